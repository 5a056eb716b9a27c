// The window's own dialogs: questions, messages, and the forms for a
// template's names and a macro's key.  Each runs modally over its parent.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "Documents.h"
#include "Strings.h"

namespace corvane::gui {

// A question with buttons (text, response id), the last one the default.
// Answers the response of the button pressed, GTK_RESPONSE_DELETE_EVENT
// when the window was closed.
int Ask(GtkWindow* parent, GtkMessageType type, const std::string& primary, const std::string& secondary,
        const std::vector<std::pair<Text, int>>& buttons);
void ShowError(GtkWindow* parent, const std::string& primary, const std::string& secondary);

// A template's names; names holds what the fields start with and, on true,
// what the user confirmed.  needsProgram: a program, module or window class
// must be named (every template but the base one).
bool AskTemplateNames(GtkWindow* parent, Text title, TemplateNames& names, bool needsProgram);
// A macro's key and name; for a new macro (title kNewMacroTitle) the form
// says that its first action comes next.
bool AskMacro(GtkWindow* parent, Text title, int& key, std::string& name);

// Shows a dry run's trace in a window of its own (not modal).
void ShowTrace(GtkWindow* parent, const std::string& title, const std::string& trace);

}  // namespace corvane::gui
