// Small helpers over XCB shared by the X11 desktop, its clipboard owner and
// the query of the program in front: a connection that closes itself, atoms
// by name, window properties, and client messages to the window manager.
// Every request here checks its own reply: an X error (a window that has just
// closed) is an empty answer, never a crash and never a process-wide error
// handler.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::x11 {

struct ConnectionCloser {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// Opens the display (null: DISPLAY).  On failure answers null and sets
// problem to a sentence that names the cause.
Connection Connect(const char* display, int& screenNumber, std::string& problem);
xcb_screen_t* ScreenOf(xcb_connection_t* connection, int screenNumber);

// Atoms by name, asked for together (one round trip); XCB_ATOM_NONE for a
// name the server could not give.
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names);

// A window property read whole (up to 16 MiB): its type and its items
// (format 8 as bytes, 32 as 32-bit values).  None when the window or the
// property is not there.
struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  int format = 0;
  std::vector<std::uint8_t> bytes;      // format 8
  std::vector<std::uint32_t> values;    // format 32
};
std::optional<Property> GetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type = XCB_ATOM_ANY, bool remove = false);
// The first 32-bit value of a property, none when it has none.
std::optional<std::uint32_t> GetCardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type);

// Sends a client message of format 32 to the root window, as EWMH asks
// clients to talk to the window manager.
void SendRootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                     std::initializer_list<std::uint32_t> data);

// True when the window exists on the server.
bool WindowExists(xcb_connection_t* connection, xcb_window_t window);

// The window manager's check window (_NET_SUPPORTING_WM_CHECK), when a window
// manager that follows EWMH runs.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supportingCheck);

// Waits until the connection has an event or until the deadline, whichever
// comes first; answers false once the deadline has passed.
bool WaitForEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline);

}  // namespace corvane::x11
