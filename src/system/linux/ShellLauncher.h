// ShellExecuteA on Linux: a program is started detached with its parameters
// and working folder; a document, a folder or an address goes to the
// desktop's default handler (GIO, which reads the same mimeapps.list files
// as the desktop itself).  Names written on Windows ("C:\Tools\gimp.exe",
// "notepad.exe", "IEXPLORE.EXE") are understood where that is safe, and the
// host launcher "Tapdeck.exe" is the desktop window (corvane gui).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/Win32.h"

namespace corvane {

// ShellExecuteA's answers: at most 32 on failure, above 32 on success.
enum ShellResult : int {
  kShellOutOfResources = 0,
  kShellFileNotFound = 2,
  kShellPathNotFound = 3,
  kShellAccessDenied = 5,
  kShellOutOfMemory = 8,
  kShellBadFormat = 11,
  kShellShareViolation = 26,
  kShellAssociationIncomplete = 27,
  kShellNoAssociation = 31,
  kShellStarted = 42,
};

struct ShellOutcome {
  int code = kShellStarted;
  std::string reason;  // empty on success; otherwise why, for the user
};

// Splits a Windows command line into arguments as a Windows program's C
// runtime does: blanks separate, double quotes group (a doubled quote inside
// quotes is one quote), 2n backslashes before a quote are n backslashes and
// the quote groups, 2n+1 are n backslashes and a literal quote, and any
// other backslash is itself.
std::vector<std::string> SplitWindowsCommandLine(std::string_view line);

// Whether text starts with a URI scheme ("https:", "mailto:"); a drive
// letter ("C:") is not one.
bool HasUriScheme(std::string_view text);

// Whether path is a Windows path with no meaning here: a drive ("C:\x",
// "C:x") or a UNC path ("\\server\share").
bool IsWindowsRootedPath(std::string_view path);

// The Linux program name for a Windows program file name: "GIMP.EXE" gives
// "GIMP" (and "gimp" is also tried), "notepad++.exe" gives "notepad++".
// Empty when name is not a Windows program name (".exe" or ".com") or names
// one of Windows' own commands, whose namesakes here do something else
// ("shutdown.exe", "find.exe", "calc.exe"...).
std::string LinuxProgramStem(std::string_view name);

// Whether name is the host launcher "Tapdeck.exe" (any folder, any letter
// case), which template-load actions start with a layout file.  On Linux
// the host launcher is the desktop window, `corvane gui LAYOUT`.
bool IsHostLauncher(std::string_view name);
// The program started for it: CORVANE_HOST_LAUNCHER when set (it gets the
// same arguments), else the corvane program installed with the library (its
// program folder, relative to the library's, then the folder the install
// was configured for, then the build's), else corvane on PATH; empty when
// there is none.
std::string HostLauncherProgram();

// Opens file as ShellExecuteA does (verb null, "" or "open"; "explore" for
// folders), for the default handler or as a program started with the
// parameters (a Windows command line) in directory (null or empty: the
// current folder).  Thread-safe.
ShellOutcome ShellOpen(const char* verb, const char* file, const char* parameters, const char* directory);

}  // namespace corvane
