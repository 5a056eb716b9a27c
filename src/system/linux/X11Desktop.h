// The real desktop on Linux: an X11 server (Xorg, or the X clients of a
// Wayland session through XWayland).  Keys and mouse buttons go through the
// XTEST extension with the current keyboard map, windows are X window ids
// managed through the window manager's EWMH requests, the clipboard is the
// CLIPBOARD selection, owned by a thread of this backend.  docs/x11-desktop.md
// has the table of what each call and message means here.
//
// Every key and button it presses is kept in a ledger until released: the
// end of each action releases what its thread left down (ReleaseHeldInput),
// SIGINT, SIGTERM, SIGHUP and SIGQUIT of the process release everything
// before the process ends, and opening the backend releases what the
// server's XTEST devices still hold from a process that was killed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/ApplicationIdentity.h"
#include "system/Desktop.h"

namespace corvane {

class X11Desktop final : public DesktopBackend {
 public:
  // Opens the display (null: the one in DISPLAY).  Answers null and a
  // sentence for the user in problem when there is none (no DISPLAY, a
  // Wayland session without XWayland, a display that refuses, no XTEST).
  static std::unique_ptr<X11Desktop> Open(const char* display, std::string& problem);
  ~X11Desktop() override;

  void KeybdEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) override;
  SHORT VkKeyScanChar(CHAR ch) override;
  void MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) override;
  HWND GetForegroundWindow() override;
  BOOL SetForegroundWindow(HWND window) override;
  HWND GetActiveWindow() override;
  BOOL IsZoomed(HWND window) override;
  LRESULT SendWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL PostWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL ExitWindowsEx(UINT flags, DWORD reason) override;
  BOOL OpenClipboard(HWND newOwner) override;
  BOOL EmptyClipboard() override;
  HANDLE SetClipboardData(UINT format, HANDLE memory) override;
  BOOL CloseClipboard() override;
  HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) override;
  LPVOID GlobalLock(HGLOBAL memory) override;
  BOOL GlobalUnlock(HGLOBAL memory) override;
  HGLOBAL GlobalFree(HGLOBAL memory) override;
  HINSTANCE ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                             INT showCommand) override;
  BOOL PlaySoundName(LPCSTR sound, HMODULE module, DWORD flags) override;
  void Sleep(DWORD milliseconds) override;
  void GetLocalTime(LPSYSTEMTIME time) override;
  void ReleaseHeldInput() override;
  void HandOverClipboard(DWORD milliseconds) override;

  // Releases every key and button this backend holds, whichever thread
  // pressed them, and refuses presses from then on when final is set (the
  // process is ending).
  void ReleaseEverything(bool final);
  // The keycodes and buttons this backend holds down now.
  std::vector<int> HeldKeycodes() const;
  std::vector<int> HeldButtons() const;
  // The keycodes and buttons the server's XTEST devices hold down now,
  // whoever pressed them (read through the X Input extension).
  std::vector<int> ServerHeldKeycodes();
  std::vector<int> ServerHeldButtons();
  // The program a window belongs to: its _NET_WM_PID's executable and
  // command line (/proc/PID), its WM_CLASS and GTK application id.  Empty
  // names where the window does not say.
  ApplicationIdentity ApplicationOf(HWND window);
  // Whether this process owns the CLIPBOARD selection now.
  bool OwnsClipboard() const;
  // The keycode a virtual-key code presses on the current keyboard map.
  int KeycodeOf(BYTE vk, bool extended);

  struct State;

 private:
  X11Desktop();
  std::unique_ptr<State> m;
};

// The sentence a host shows when no X11 desktop can be driven from this
// environment (no DISPLAY; a Wayland session without XWayland).
std::string NoX11DisplayProblem();

}  // namespace corvane
