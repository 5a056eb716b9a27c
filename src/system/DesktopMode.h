// What the platform's own desktop is, for hosts that choose between playing
// for real and a dry run.  Each platform folder provides these.
#pragma once

#include <string>

namespace corvane {

// Whether the platform's default desktop acts for real (Windows, an X11
// desktop on Linux) rather than recording what it is asked to do (on Linux
// when CORVANE_DESKTOP_BACKEND=record, as every test program sets it).
bool DefaultDesktopActs();

// Why the default desktop, which should act, cannot (no display on Linux);
// empty when it can or when it records.  Makes the default desktop.
std::string DefaultDesktopProblem();

// Lets this thread share the input state of the foreground window's thread,
// so that GetActiveWindow() here answers the window the user is working in
// (a console program has no window of its own).  Acts on the platform's real
// desktop whatever backend is current; false when there is no foreground
// window or no real desktop.  (On Linux any thread can ask the X server which
// window is in front: this only checks that there is one.)
bool ShareForegroundInput();

}  // namespace corvane
