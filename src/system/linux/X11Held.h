// What the X server's XTEST devices hold down, whoever pressed it, and its
// release: a process killed while it held a key through XTEST (SIGKILL
// cannot be caught) leaves that key down for the whole server.  The X11
// desktop releases it when it opens; the tablet daemon when one of its
// players dies.
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace corvane::x11 {

// The keycodes (buttons: the button numbers) that "Virtual core XTEST
// keyboard" ("pointer") holds down now, read through the X Input extension;
// empty without it.
std::vector<int> XTestHeld(xcb_connection_t* connection, bool buttons);

// Releases every key and button the XTEST devices hold, and waits until the
// server has done it; answers how many there were.
int ReleaseXTestHeld(xcb_connection_t* connection);

}  // namespace corvane::x11
