// ExitWindowsEx on Linux: logging off, rebooting and powering off through
// logind (org.freedesktop.login1) on the system bus, whose address
// DBUS_SYSTEM_BUS_ADDRESS may set.
#pragma once

#include <string>

#include "system/Win32.h"

namespace corvane {

// The logind request for ExitWindowsEx's flags: "Reboot" for EWX_REBOOT,
// "PowerOff" for EWX_SHUTDOWN or EWX_POWEROFF, else "TerminateSession" (log
// off).  Other flags (EWX_FORCE...) change nothing.
const char* LogindMethodFor(UINT flags);

// The session that logging off ends: XDG_SESSION_ID when it holds a session
// name, else "auto", which logind reads as the caller's own session or, for
// a process outside any session (a user service), the user's graphical one.
std::string SessionToEnd();

// Asks logind as ExitWindowsEx(flags) would; true when logind accepted.
// Authorization may be interactive (a password prompt of the desktop's
// polkit agent), as from the desktop's own menu.  On refusal, reason says
// what logind answered.
bool EndSession(UINT flags, std::string& reason);

}  // namespace corvane
