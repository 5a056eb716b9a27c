/*
 * Builds the records of desktop side effects and a backend that writes them. Each trace:: function
 * turns one call's arguments into a DesktopCall holding the Win32 name and named values in
 * parameter order, and ToJson renders it as one JSON object with the time first. TracingDesktop
 * writes the record of each side effect before passing the call to its inner backend; queries,
 * memory locks and frees, and the two release calls pass on unrecorded. It remembers each block's
 * allocated size, so SetClipboardData can record the block's text without reading past it.
 */
#include "system/DesktopTrace.h"

#include <cstring>


namespace corvane {
namespace {

using Value = DesktopCall::Value;

Value Unsigned(std::uint64_t value) { return value; }
Value Signed(std::int64_t value) { return value; }
// A window is recorded as the number of its handle (NumberFromWindow).
Value Window(HWND window) { return static_cast<std::uint64_t>(NumberFromWindow(window)); }
// Message parameters are 32-bit values on the desktop this format describes.
Value Param32(std::uint64_t value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); }
// A null pointer is recorded as null, not as an empty text, so a parameter the caller left out
// stays distinct from "".
Value TextOrNull(LPCSTR text) {
  if (!text) return nullptr;
  return std::string(text);
}

DesktopCall Make(const char* fn, std::vector<std::pair<std::string, Value>> args) {
  DesktopCall call;
  call.fn = fn;
  call.args = std::move(args);
  return call;
}

// Numbers go out as bare decimals, texts escaped by AppendJsonString, and the null alternative as
// JSON null.
void AppendValue(std::string& out, const DesktopCall::Value& value) {
  if (std::holds_alternative<std::nullptr_t>(value)) {
    out += "null";
  } else if (const auto* s = std::get_if<std::int64_t>(&value)) {
    out += std::to_string(*s);
  } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    out += std::to_string(*u);
  } else {
    AppendJsonString(out, std::get<std::string>(value));
  }
}

}  // namespace

// ---- Call

const DesktopCall::Value* DesktopCall::Find(const std::string& name) const {
  for (const auto& [key, value] : args)
    if (key == name) return &value;
  return nullptr;
}

std::int64_t DesktopCall::Number(const std::string& name) const {
  const Value* value = Find(name);
  if (!value) return 0;
  if (const auto* s = std::get_if<std::int64_t>(value)) return *s;
  // An unsigned value above the int64 range wraps, so an extrainfo of 18446744073709551615 comes
  // back as -1.
  if (const auto* u = std::get_if<std::uint64_t>(value)) return static_cast<std::int64_t>(*u);
  return 0;
}

std::string DesktopCall::Text(const std::string& name) const {
  const Value* value = Find(name);
  if (!value) return {};
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  return {};
}

// Keys come as t, fn, then the arguments in order, e.g. {"t":12,"fn":"Sleep","ms":50}.
std::string DesktopCall::ToJson() const {
  std::string out = "{\"t\":";
  out += std::to_string(t);
  out += ",\"fn\":";
  AppendJsonString(out, fn);
  for (const auto& [key, value] : args) {
    out += ',';
    AppendJsonString(out, key);
    out += ':';
    AppendValue(out, value);
  }
  out += '}';
  return out;
}

// ---- The calls

namespace trace {

DesktopCall KeybdEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  return Make("keybd_event", {{"vk", Unsigned(vk)}, {"scan", Unsigned(scan)}, {"flags", Unsigned(flags)},
                              {"extrainfo", Unsigned(extraInfo)}});
}

// dx, dy and data are read back as signed 32-bit values, so a move of -5 passed as the DWORD
// 4294967291 is recorded as -5, and a wheel turn of -120 as -120.
DesktopCall MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  return Make("mouse_event", {{"flags", Unsigned(flags)},
                              {"dx", Signed(static_cast<std::int32_t>(dx))},
                              {"dy", Signed(static_cast<std::int32_t>(dy))},
                              {"data", Signed(static_cast<std::int32_t>(data))},
                              {"extrainfo", Unsigned(extraInfo)}});
}

DesktopCall SetForegroundWindow(HWND window) { return Make("SetForegroundWindow", {{"hwnd", Window(window)}}); }

namespace {
// Both parameters are cut to 32 bits by Param32, so an LPARAM of -1 on a 64-bit build is recorded
// as 4294967295, as on a 32-bit desktop.
DesktopCall Message(const char* fn, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Make(fn, {{"hwnd", Window(window)}, {"msg", Unsigned(msg)},
                   {"wparam", Param32(static_cast<std::uint64_t>(wParam))},
                   {"lparam", Param32(static_cast<std::uint64_t>(lParam))}});
}
}  // namespace

DesktopCall SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Message("SendMessageA", window, msg, wParam, lParam);
}

DesktopCall PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Message("PostMessageA", window, msg, wParam, lParam);
}

DesktopCall ExitWindowsEx(UINT flags, DWORD reason) {
  return Make("ExitWindowsEx", {{"flags", Unsigned(flags)}, {"reason", Unsigned(reason)}});
}

DesktopCall OpenClipboard(HWND newOwner) { return Make("OpenClipboard", {{"hwnd", Window(newOwner)}}); }
DesktopCall EmptyClipboard() { return Make("EmptyClipboard", {}); }

DesktopCall GlobalAlloc(UINT flags, SIZE_T bytes) {
  return Make("GlobalAlloc", {{"flags", Unsigned(flags)}, {"bytes", Unsigned(bytes)}});
}

// With text null the record's text is JSON null, which tells a block this desktop never saw from
// an empty one.
DesktopCall SetClipboardData(UINT format, const std::string* text) {
  return Make("SetClipboardData", {{"format", Unsigned(format)}, {"text", text ? Value(*text) : Value(nullptr)}});
}

DesktopCall CloseClipboard() { return Make("CloseClipboard", {}); }

DesktopCall ShellExecute(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                         INT showCommand) {
  return Make("ShellExecuteA", {{"hwnd", Window(window)}, {"verb", TextOrNull(verb)}, {"file", TextOrNull(file)},
                                {"params", TextOrNull(parameters)}, {"dir", TextOrNull(directory)},
                                {"show", Signed(showCommand)}});
}

// The module handle is left out of the record; only the sound and flags are kept.
DesktopCall PlaySound(LPCSTR sound, DWORD flags) {
  return Make("PlaySoundA", {{"sound", TextOrNull(sound)}, {"flags", Unsigned(flags)}});
}

DesktopCall Sleep(DWORD milliseconds) { return Make("Sleep", {{"ms", Unsigned(milliseconds)}}); }

}  // namespace trace

// ---- TracingDesktop

TracingDesktop::TracingDesktop(DesktopBackend& inner, std::FILE* out)
    : m_inner(inner), m_out(out), m_start(std::chrono::steady_clock::now()) {}

// The time is taken and the line built before the lock, so only the write is serialised; lines
// from two threads can land slightly out of time order.
void TracingDesktop::Write(DesktopCall call) {
  call.t = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
  std::string line = call.ToJson();
  line += '\n';
  std::lock_guard lock(m_mutex);
  // Without a file the record is dropped; the member calling Write still passes the call on.
  if (!m_out) return;
  std::fwrite(line.data(), 1, line.size(), m_out);
  std::fflush(m_out);
}

// Each side effect is written before the inner call, so the trace holds a call even when it blocks
// or throws.
void TracingDesktop::KeybdEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  Write(trace::KeybdEvent(vk, scan, flags, extraInfo));
  m_inner.KeybdEvent(vk, scan, flags, extraInfo);
}
SHORT TracingDesktop::VkKeyScanChar(CHAR ch) { return m_inner.VkKeyScanChar(ch); }
void TracingDesktop::MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  Write(trace::MouseEvent(flags, dx, dy, data, extraInfo));
  m_inner.MouseEvent(flags, dx, dy, data, extraInfo);
}
HWND TracingDesktop::GetForegroundWindow() { return m_inner.GetForegroundWindow(); }
BOOL TracingDesktop::SetForegroundWindow(HWND window) {
  Write(trace::SetForegroundWindow(window));
  return m_inner.SetForegroundWindow(window);
}
HWND TracingDesktop::GetActiveWindow() { return m_inner.GetActiveWindow(); }
BOOL TracingDesktop::IsZoomed(HWND window) { return m_inner.IsZoomed(window); }
LRESULT TracingDesktop::SendWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  Write(trace::SendMessage(window, msg, wParam, lParam));
  return m_inner.SendWindowMessage(window, msg, wParam, lParam);
}
BOOL TracingDesktop::PostWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  Write(trace::PostMessage(window, msg, wParam, lParam));
  return m_inner.PostWindowMessage(window, msg, wParam, lParam);
}
BOOL TracingDesktop::ExitWindowsEx(UINT flags, DWORD reason) {
  Write(trace::ExitWindowsEx(flags, reason));
  return m_inner.ExitWindowsEx(flags, reason);
}
BOOL TracingDesktop::OpenClipboard(HWND newOwner) {
  Write(trace::OpenClipboard(newOwner));
  return m_inner.OpenClipboard(newOwner);
}
BOOL TracingDesktop::EmptyClipboard() {
  Write(trace::EmptyClipboard());
  return m_inner.EmptyClipboard();
}
HANDLE TracingDesktop::SetClipboardData(UINT format, HANDLE memory) {
  // The block's text, read within the size it was allocated with.
  std::string text;
  bool known = false;
  {
    std::lock_guard lock(m_mutex);
    // A null handle, or one not allocated through this desktop, leaves known false and the text
    // recorded as null.
    auto it = memory ? m_sizes.find(memory) : m_sizes.end();
    if (it != m_sizes.end()) {
      if (const char* bytes = static_cast<const char*>(m_inner.GlobalLock(memory))) {
        // strnlen stops at the allocated size, so a 5-byte block holding hello without a
        // terminator yields "hello" and nothing past it.
        text.assign(bytes, strnlen(bytes, it->second));
        m_inner.GlobalUnlock(memory);
      }
      // Known even when the lock fails: the record then carries an empty text rather than null.
      known = true;
    }
  }
  // Written after the block above releases m_mutex, because Write takes the same non-recursive
  // mutex.
  Write(trace::SetClipboardData(format, known ? &text : nullptr));
  HANDLE taken = m_inner.SetClipboardData(format, memory);
  // The size is forgotten only when the clipboard took the block; on null the caller still owns it
  // and may retry or free it.
  if (taken) {
    std::lock_guard lock(m_mutex);
    m_sizes.erase(memory);
  }
  return taken;
}
BOOL TracingDesktop::CloseClipboard() {
  Write(trace::CloseClipboard());
  return m_inner.CloseClipboard();
}
HGLOBAL TracingDesktop::GlobalAlloc(UINT flags, SIZE_T bytes) {
  // Recorded even if the allocation fails; only a non-null handle's size is kept.
  Write(trace::GlobalAlloc(flags, bytes));
  HGLOBAL memory = m_inner.GlobalAlloc(flags, bytes);
  if (memory) {
    std::lock_guard lock(m_mutex);
    m_sizes[memory] = bytes;
  }
  return memory;
}
LPVOID TracingDesktop::GlobalLock(HGLOBAL memory) { return m_inner.GlobalLock(memory); }
BOOL TracingDesktop::GlobalUnlock(HGLOBAL memory) { return m_inner.GlobalUnlock(memory); }
// Not recorded. GlobalFree answers null on success, so only then is the size forgotten; on failure
// the handle stays tracked.
HGLOBAL TracingDesktop::GlobalFree(HGLOBAL memory) {
  HGLOBAL answer = m_inner.GlobalFree(memory);
  if (!answer) {
    std::lock_guard lock(m_mutex);
    m_sizes.erase(memory);
  }
  return answer;
}
HINSTANCE TracingDesktop::ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                           LPCSTR directory, INT showCommand) {
  Write(trace::ShellExecute(window, verb, file, parameters, directory, showCommand));
  return m_inner.ShellExecuteFile(window, verb, file, parameters, directory, showCommand);
}
BOOL TracingDesktop::PlaySoundName(LPCSTR sound, HMODULE module, DWORD flags) {
  Write(trace::PlaySound(sound, flags));
  return m_inner.PlaySoundName(sound, module, flags);
}
void TracingDesktop::Sleep(DWORD milliseconds) {
  Write(trace::Sleep(milliseconds));
  m_inner.Sleep(milliseconds);
}
void TracingDesktop::GetLocalTime(LPSYSTEMTIME time) { m_inner.GetLocalTime(time); }
void TracingDesktop::ReleaseHeldInput() { m_inner.ReleaseHeldInput(); }
void TracingDesktop::HandOverClipboard(DWORD milliseconds) { m_inner.HandOverClipboard(milliseconds); }

}  // namespace corvane
