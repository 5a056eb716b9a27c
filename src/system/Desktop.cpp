/*
 * Routes the Windows-named input, window, clipboard, memory, shell, sound and clock calls to one
 * DesktopBackend: the one given to SetDesktopBackend, else a default made once on first use. Key
 * and mouse calls also record, per thread, what is still pressed. ReleaseHeldInput then lets go of
 * it, newest first, before the backend releases its own. Off Windows, Sleep and GetLocalTime use
 * the clock directly while no backend is set and the default has not been made.
 */
#include "system/Desktop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "system/GlobalMemory.h"

namespace corvane {
namespace {

// The backend set by SetDesktopBackend, not owned here; null sends calls to the default backend.
std::atomic<DesktopBackend*> g_currentBackend{nullptr};

// What this thread pressed and has not released, oldest first.
thread_local std::vector<HeldInput> t_held;

void NoteKey(BYTE vk, BYTE scan, DWORD flags) {
  auto same = [vk](const HeldInput& held) { return !held.button && held.code == vk; };
  // The search starts from the newest entry. A press of a key already held adds nothing, and a
  // release removes that entry; only the extended-key flag is kept, so the release can repeat it.
  auto it = std::find_if(t_held.rbegin(), t_held.rend(), same);
  if (flags & KEYEVENTF_KEYUP) {
    if (it != t_held.rend()) t_held.erase(std::next(it).base());
  } else if (it == t_held.rend()) {
    t_held.push_back({false, vk, scan, flags & KEYEVENTF_EXTENDEDKEY});
  }
}

constexpr std::pair<DWORD, DWORD> kMouseButtons[] = {
    {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
    {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
};

// Down is handled before up for each button, so flags holding both for one button leave it not
// held. The second search is needed because push_back may have added the entry and invalidated the
// iterator.
void NoteButtons(DWORD flags) {
  for (const auto& [down, up] : kMouseButtons) {
    auto same = [down = down](const HeldInput& held) { return held.button && held.code == down; };
    auto it = std::find_if(t_held.begin(), t_held.end(), same);
    if ((flags & down) && it == t_held.end()) t_held.push_back({true, down, 0, 0});
    it = std::find_if(t_held.begin(), t_held.end(), same);
    if ((flags & up) && it != t_held.end()) t_held.erase(it);
  }
}

// Set once the default backend exists, which tells ClockAlone that the display may already be
// open.
std::atomic<bool> g_defaultMade{false};

DesktopBackend& DefaultBackend() {
  // Made once, on first use, and kept for the life of the process: playback
  // threads may still be inside it while the process shuts down.
  static DesktopBackend* const backend = [] {
    DesktopBackend* made = CreateDefaultDesktopBackend();
    g_defaultMade.store(true, std::memory_order_release);
    return made;
  }();
  return *backend;
}

// Whether the clock alone answers: on Linux, the time and a pause need no
// desktop, and a program that only describes a macro (its date format) must
// not open the display for them.  Every desktop of the platform answers them
// from the clock too.
bool ClockAlone() {
#if defined(_WIN32)
  return false;
#else
  return g_currentBackend.load(std::memory_order_acquire) == nullptr &&
         !g_defaultMade.load(std::memory_order_acquire);
#endif
}

}  // namespace

DesktopBackend& GetDesktopBackend() {
  DesktopBackend* backend = g_currentBackend.load(std::memory_order_acquire);
  return backend ? *backend : DefaultBackend();
}

DesktopBackend* SetDesktopBackend(DesktopBackend* backend) {
  // The previous backend is handed back so the caller can restore it.
  DesktopBackend* previous = g_currentBackend.exchange(backend, std::memory_order_acq_rel);
  return previous;
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  // The press or release is recorded before the backend sees it.
  NoteKey(vk, scan, flags);
  GetDesktopBackend().KeybdEvent(vk, scan, flags, extraInfo);
}
SHORT VkKeyScanA(CHAR ch) { return GetDesktopBackend().VkKeyScanChar(ch); }
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  NoteButtons(flags);
  GetDesktopBackend().MouseEvent(flags, dx, dy, data, extraInfo);
}

HWND GetForegroundWindow() { return GetDesktopBackend().GetForegroundWindow(); }
BOOL SetForegroundWindow(HWND window) { return GetDesktopBackend().SetForegroundWindow(window); }
HWND GetActiveWindow() { return GetDesktopBackend().GetActiveWindow(); }
BOOL IsZoomed(HWND window) { return GetDesktopBackend().IsZoomed(window); }
LRESULT SendMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return GetDesktopBackend().SendWindowMessage(window, msg, wParam, lParam);
}
BOOL PostMessageA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return GetDesktopBackend().PostWindowMessage(window, msg, wParam, lParam);
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) { return GetDesktopBackend().ExitWindowsEx(flags, reason); }

BOOL OpenClipboard(HWND newOwner) { return GetDesktopBackend().OpenClipboard(newOwner); }
BOOL EmptyClipboard() { return GetDesktopBackend().EmptyClipboard(); }
HANDLE SetClipboardData(UINT format, HANDLE memory) { return GetDesktopBackend().SetClipboardData(format, memory); }
BOOL CloseClipboard() { return GetDesktopBackend().CloseClipboard(); }
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return GetDesktopBackend().GlobalAlloc(flags, bytes); }
LPVOID GlobalLock(HGLOBAL memory) { return GetDesktopBackend().GlobalLock(memory); }
BOOL GlobalUnlock(HGLOBAL memory) { return GetDesktopBackend().GlobalUnlock(memory); }
HGLOBAL GlobalFree(HGLOBAL memory) { return GetDesktopBackend().GlobalFree(memory); }

HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand) {
  return GetDesktopBackend().ShellExecuteFile(window, verb, file, parameters, directory, showCommand);
}
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  return GetDesktopBackend().PlaySoundName(sound, module, flags);
}

void Sleep(DWORD milliseconds) {
  if (ClockAlone())
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  else
    GetDesktopBackend().Sleep(milliseconds);
}

void ReleaseHeldInput() {
  // Taken first: the releases below go through keybd_event and mouse_event,
  // which would otherwise edit the list being walked.
  std::vector<HeldInput> held;
  held.swap(t_held);
  // Entries are released in reverse order of pressing. A button is matched to its down flag in
  // kMouseButtons and sent the paired up flag.
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    if (it->button) {
      for (const auto& [down, up] : kMouseButtons)
        if (it->code == down) mouse_event(up, 0, 0, 0, 0);
    } else {
      // The key-up carries the scan code and extended flag recorded at the press.
      keybd_event(static_cast<BYTE>(it->code), it->scan, it->flags | KEYEVENTF_KEYUP, 0);
    }
  }
  // The backend releases whatever it holds itself only after this thread's own entries are
  // released.
  GetDesktopBackend().ReleaseHeldInput();
}

// Returns a copy, so later presses and releases do not change it.
std::vector<HeldInput> HeldInputOfThisThread() { return t_held; }
void GetLocalTime(LPSYSTEMTIME time) {
  // A null pointer is ignored rather than passed on.
  if (!time) return;
  if (ClockAlone())
    ReadClockLocalTime(*time);
  else
    GetDesktopBackend().GetLocalTime(time);
}

}  // namespace corvane
