// The GTK 3 toolkit module's own pieces (libcorvane-gtk.so).
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "system/Toolkit.h"

namespace corvane::gtk {

class SheetWindowImpl;

std::unique_ptr<toolkit::SheetWindow> MakeSheetWindow(const toolkit::SheetSpec& spec, toolkit::SheetEvents& events);

// A window's owner: the X window the host named, else the window the
// process shows on top (a running sheet, or the host's active window).
void SetOwner(GtkWindow* window, std::uintptr_t owner);
// The sheets running, innermost last: dialogs opened meanwhile belong to it.
void PushModal(GtkWindow* window);
void PopModal(GtkWindow* window);

// A template text ("&File", "&&") as a GTK mnemonic label ("_File", "&").
std::string MnemonicLabel(const std::string& text);
cairo_surface_t* SurfaceOf(const toolkit::Image& image);
GdkPixbuf* PixbufOf(const toolkit::Image& image);

}  // namespace corvane::gtk
