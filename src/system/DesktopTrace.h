// The record of the desktop's side effects, one call each (docs/trace.md):
// the recording desktop keeps these on a virtual clock, and a tracing desktop
// writes them, on the real clock, for the calls it passes to a real backend.
// Both build each call with the same functions below, so that a real run's
// trace and a dry run's trace of one macro can be compared call for call.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "system/Desktop.h"
#include "system/Json.h"

namespace corvane {

struct DesktopCall {
  // One argument value: null (a text the caller did not pass), a signed or an
  // unsigned number, or a text (8-bit, normally UTF-8).
  using Value = std::variant<std::nullptr_t, std::int64_t, std::uint64_t, std::string>;

  std::uint64_t t = 0;  // milliseconds since the record started
  std::string fn;       // the Win32 function name
  std::vector<std::pair<std::string, Value>> args;  // in the order of the parameters

  // The argument of that name, or null when the call has none.
  const Value* Find(const std::string& name) const;
  // The argument as a number (0 when missing, null or a text).
  std::int64_t Number(const std::string& name) const;
  // The argument as a text (empty when missing, null or a number).
  std::string Text(const std::string& name) const;
  // The call as one JSON object, without a line break.
  std::string ToJson() const;
};

// The record of each side effect, without its time.
namespace trace {
DesktopCall KeybdEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo);
DesktopCall MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo);
DesktopCall SetForegroundWindow(HWND window);
DesktopCall SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
DesktopCall PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
DesktopCall ExitWindowsEx(UINT flags, DWORD reason);
DesktopCall OpenClipboard(HWND newOwner);
DesktopCall EmptyClipboard();
DesktopCall GlobalAlloc(UINT flags, SIZE_T bytes);
// text: the block's text, null when there is no block.
DesktopCall SetClipboardData(UINT format, const std::string* text);
DesktopCall CloseClipboard();
DesktopCall ShellExecute(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                         INT showCommand);
DesktopCall PlaySound(LPCSTR sound, DWORD flags);
DesktopCall Sleep(DWORD milliseconds);
}  // namespace trace

// A backend that passes every call to another one and writes each side
// effect, as it starts, as one JSON line with the real milliseconds since the
// tracing desktop was made.  The file stays the caller's; it is flushed after
// each line.
class TracingDesktop : public DesktopBackend {
 public:
  TracingDesktop(DesktopBackend& inner, std::FILE* out);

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

 private:
  void Write(DesktopCall call);

  DesktopBackend& m_inner;
  std::FILE* m_out;
  const std::chrono::steady_clock::time_point m_start;
  std::mutex m_mutex;
  std::unordered_map<HGLOBAL, SIZE_T> m_sizes;  // blocks allocated through this desktop
};

}  // namespace corvane
