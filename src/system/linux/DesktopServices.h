// The desktop services that need no display server: starting programs and
// opening documents and addresses (ShellExecuteA), playing sounds
// (PlaySoundA) and ending the session or the system (ExitWindowsEx), each
// with the meaning and the answers its Win32 namesake has, so that the
// actions that call them behave and answer as they do on Windows.  A desktop
// backend of a Linux display server (X11 today) forwards these three calls
// here; they work the same under Wayland.  docs/desktop-linux.md describes
// what each call does and answers.
#pragma once

#include <memory>

#include "system/Desktop.h"

namespace corvane {

// ShellExecuteA, PlaySoundA and ExitWindowsEx with their Win32 meaning on a Linux desktop.
class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  virtual HINSTANCE ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                     LPCSTR directory, INT showCommand) = 0;
  virtual BOOL PlaySoundName(LPCSTR sound, HMODULE module, DWORD flags) = 0;
  virtual BOOL ExitWindowsEx(UINT flags, DWORD reason) = 0;
};
std::unique_ptr<DesktopServices> CreateDesktopServices();

}  // namespace corvane
