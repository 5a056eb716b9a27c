// Finding and loading the toolkit module (Toolkit.h) on need.
#pragma once

#include "system/Toolkit.h"

namespace corvane {

// The toolkit when a window can be shown: a display is named (DISPLAY or
// WAYLAND_DISPLAY), the module loads and its toolkit opens the display.
// Null otherwise; the first answer is kept for the process.
//
// The module is the file CORVANE_TOOLKIT_MODULE names when it is set, else
// corvane/libcorvane-gtk.so beside the file that holds the library's code
// (libcorvane.so), else the one in the installed library folder's corvane/,
// else the one this build tree made.  A process that runs GTK 4 gets none.
toolkit::Toolkit* GetToolkit();

}  // namespace corvane
