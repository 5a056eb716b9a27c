// What the platform's own desktop is, for hosts that choose between playing
// for real and a dry run.  Each platform folder provides these.
#pragma once

namespace corvane {

// Whether the platform's default desktop acts for real (Windows) rather
// than recording what it is asked to do (Linux).
bool DefaultDesktopActs();

// Lets this thread share the input state of the foreground window's thread,
// so that GetActiveWindow() here answers the window the user is working in
// (a console program has no window of its own).  Acts on the platform's real
// desktop whatever backend is current; false when there is no foreground
// window or no real desktop.
bool ShareForegroundInput();

}  // namespace corvane
