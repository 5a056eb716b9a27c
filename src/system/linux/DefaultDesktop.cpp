// The desktop a host gets on Linux without asking for one: the X11 desktop of
// DISPLAY, which plays for real.  CORVANE_DESKTOP_BACKEND=record gives the
// recording desktop instead (a dry run, and every test that does not drive
// its own X server).  Without a display, a desktop that refuses every side
// effect, after one report that names the cause.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "system/Desktop.h"
#include "system/DesktopLog.h"
#include "system/DesktopMode.h"
#include "system/GlobalMemory.h"
#include "system/RecordingDesktop.h"
#include "system/UsKeyboardLayout.h"
#include "system/linux/X11Desktop.h"

namespace corvane {
namespace {

bool RecordingAsked() {
  const char* choice = std::getenv("CORVANE_DESKTOP_BACKEND");
  return choice && std::strcmp(choice, "record") == 0;
}

// No desktop can be driven: nothing is pressed, no window is in front (so a
// macro plays nothing), and every side effect answers as a failure.
class UnavailableDesktop final : public DesktopBackend {
 public:
  void KeybdEvent(BYTE, BYTE, DWORD, ULONG_PTR) override {}
  SHORT VkKeyScanChar(CHAR ch) override { return static_cast<unsigned char>(ch) >= 0x80 ? -1 : UsLayoutVkKeyScan(ch); }
  void MouseEvent(DWORD, DWORD, DWORD, DWORD, ULONG_PTR) override {}
  HWND GetForegroundWindow() override { return nullptr; }
  BOOL SetForegroundWindow(HWND) override { return FALSE; }
  HWND GetActiveWindow() override { return nullptr; }
  BOOL IsZoomed(HWND) override { return FALSE; }
  LRESULT SendWindowMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
  BOOL PostWindowMessage(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }
  BOOL ExitWindowsEx(UINT, DWORD) override { return FALSE; }
  BOOL OpenClipboard(HWND) override { return FALSE; }
  BOOL EmptyClipboard() override { return FALSE; }
  HANDLE SetClipboardData(UINT, HANDLE) override { return nullptr; }
  BOOL CloseClipboard() override { return FALSE; }
  HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) override { return m_memory.Alloc(bytes); }
  LPVOID GlobalLock(HGLOBAL memory) override { return m_memory.Lock(memory); }
  BOOL GlobalUnlock(HGLOBAL memory) override { return m_memory.Unlock(memory); }
  HGLOBAL GlobalFree(HGLOBAL memory) override { return m_memory.Free(memory); }
  HINSTANCE ShellExecuteFile(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) override {
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(31));  // SE_ERR_NOASSOC
  }
  BOOL PlaySoundName(LPCSTR, HMODULE, DWORD) override { return FALSE; }
  void Sleep(DWORD milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  void GetLocalTime(LPSYSTEMTIME time) override {
    if (time) ReadClockLocalTime(*time);
  }

 private:
  GlobalMemoryTable m_memory;
};

std::string& DefaultProblem() {
  static std::string problem;
  return problem;
}

}  // namespace

DesktopBackend* CreateDefaultDesktopBackend() {
  if (RecordingAsked()) {
    auto* backend = new RecordingDesktop;
    // A host that runs for days must not grow without bound; a caller that
    // wants a whole record (a dry run, a test) makes its own recorder.
    backend->SetRecordLimit(65536);
    return backend;
  }
  std::string problem;
  if (std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, problem)) return desktop.release();
  DefaultProblem() = problem;
  ReportDesktopProblem("nothing will be played: " + problem);
  return new UnavailableDesktop;
}

bool DefaultDesktopActs() { return !RecordingAsked(); }

std::string DefaultDesktopProblem() {
  GetDesktopBackend();  // the default desktop is made on first use
  return DefaultProblem();
}

bool ShareForegroundInput() {
  // Any thread may ask the X server which window is in front.
  return DefaultDesktopActs() && GetDesktopBackend().GetActiveWindow() != nullptr;
}

}  // namespace corvane
