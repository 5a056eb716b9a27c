/*
 * Simulates desktop calls without performing them, keeping them in a bounded log. Each recording
 * backend call takes m_mutex, then hands a trace entry to Record. Record stamps the entry with the
 * virtual clock, optionally streams it as a JSON line, and appends it to the deque. Setters change
 * the fields that later calls answer from. Only Sleep and synchronous PlaySoundName advance the
 * clock. Clipboard calls follow the open, empty, set, close sequence, and SetClipboardData takes
 * its text block out of the global-memory table.
 */
#include "system/RecordingDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <new>
#include <ostream>
#include <stdexcept>

#include "system/Json.h"
#include "system/UsKeyboardLayout.h"

namespace corvane {

// ---- The record

RecordingDesktop::RecordingDesktop() = default;
RecordingDesktop::~RecordingDesktop() = default;

void RecordingDesktop::Record(Call call) {
  // The timestamp is assigned here, so every entry carries the clock at the moment it was
  // recorded, whatever the trace factory put in t.
  call.t = m_clock;
  // The file gets the line before the deque is trimmed, so a stream keeps every call even when the
  // record limit drops old ones; the flush lets another reader see each line as soon as it is
  // recorded.
  if (m_stream) {
    std::string line = call.ToJson();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), m_stream);
    std::fflush(m_stream);
  }
  m_calls.push_back(std::move(call));
  // Each Record adds one entry, so one pop restores the limit: with limit 2, the third call drops
  // the first. A limit of 0 never trims.
  if (m_limit && m_calls.size() > m_limit) m_calls.pop_front();
}

// Returns a copy taken under the lock, so the caller can read it while a playback thread keeps
// recording.
std::vector<RecordingDesktop::Call> RecordingDesktop::Calls() const {
  std::lock_guard lock(m_mutex);
  return {m_calls.begin(), m_calls.end()};
}

std::size_t RecordingDesktop::CallCount() const {
  std::lock_guard lock(m_mutex);
  return m_calls.size();
}

std::uint64_t RecordingDesktop::Now() const {
  std::lock_guard lock(m_mutex);
  return m_clock;
}

// The clock restarts but the stream stays set, so later streamed lines restart their times at 0.
void RecordingDesktop::Clear() {
  std::lock_guard lock(m_mutex);
  m_calls.clear();
  m_clock = 0;
}

// A loop is needed because lowering the limit may leave many surplus entries: 10 calls with a new
// limit of 3 drops the 7 oldest.
void RecordingDesktop::SetRecordLimit(std::size_t limit) {
  std::lock_guard lock(m_mutex);
  m_limit = limit;
  while (m_limit && m_calls.size() > m_limit) m_calls.pop_front();
}

std::string RecordingDesktop::ToJsonLines() const {
  std::lock_guard lock(m_mutex);
  std::string out;
  for (const Call& call : m_calls) {
    out += call.ToJson();
    out += '\n';
  }
  return out;
}

// ToJsonLines takes the lock itself, so the stream write happens after the lock is released.
void RecordingDesktop::WriteJsonLines(std::ostream& out) const { out << ToJsonLines(); }

// ---- State

void RecordingDesktop::SetForeground(HWND window) {
  std::lock_guard lock(m_mutex);
  m_foreground = window;
}

void RecordingDesktop::SetActive(HWND window) {
  std::lock_guard lock(m_mutex);
  m_active = window;
}

// The list holds each window at most once, so a single SetZoomed(window, false) always unmaximizes
// it.
void RecordingDesktop::SetZoomed(HWND window, bool zoomed) {
  std::lock_guard lock(m_mutex);
  auto it = std::find(m_zoomed.begin(), m_zoomed.end(), window);
  if (zoomed && it == m_zoomed.end()) m_zoomed.push_back(window);
  if (!zoomed && it != m_zoomed.end()) m_zoomed.erase(it);
}

void RecordingDesktop::SetClipboardAvailable(bool available) {
  std::lock_guard lock(m_mutex);
  m_clipboardAvailable = available;
}

void RecordingDesktop::SetMemoryAvailable(bool available) {
  std::lock_guard lock(m_mutex);
  m_memoryAvailable = available;
}

void RecordingDesktop::SetLocalTime(const SYSTEMTIME& time) {
  std::lock_guard lock(m_mutex);
  m_fixedTime = true;
  m_localTime = time;
}

void RecordingDesktop::UseRealLocalTime() {
  std::lock_guard lock(m_mutex);
  m_fixedTime = false;
}

void RecordingDesktop::SetSoundDuration(DWORD milliseconds) {
  std::lock_guard lock(m_mutex);
  m_soundDuration = milliseconds;
}

void RecordingDesktop::SetShellExecuteResult(std::uintptr_t result) {
  std::lock_guard lock(m_mutex);
  m_shellResult = result;
}

void RecordingDesktop::SetExitWindowsResult(BOOL result) {
  std::lock_guard lock(m_mutex);
  m_exitResult = result;
}

void RecordingDesktop::SetSendMessageResult(LRESULT result) {
  std::lock_guard lock(m_mutex);
  m_sendResult = result;
}

// Scanning by index yields the codes in ascending order.
std::vector<BYTE> RecordingDesktop::PressedKeys() const {
  std::lock_guard lock(m_mutex);
  std::vector<BYTE> keys;
  for (std::size_t vk = 0; vk < m_keyDown.size(); ++vk)
    if (m_keyDown[vk]) keys.push_back(static_cast<BYTE>(vk));
  return keys;
}

DWORD RecordingDesktop::PressedMouseButtons() const {
  std::lock_guard lock(m_mutex);
  return m_mouseDown;
}

bool RecordingDesktop::AllReleased() const {
  std::lock_guard lock(m_mutex);
  return m_mouseDown == 0 && std::none_of(m_keyDown.begin(), m_keyDown.end(), [](bool down) { return down; });
}

bool RecordingDesktop::IsClipboardOpen() const {
  std::lock_guard lock(m_mutex);
  return m_clipboardOpen;
}

UINT RecordingDesktop::ClipboardFormat() const {
  std::lock_guard lock(m_mutex);
  return m_clipboardFormat;
}

std::string RecordingDesktop::ClipboardText() const {
  std::lock_guard lock(m_mutex);
  return m_clipboardText;
}

std::size_t RecordingDesktop::LiveMemoryBlocks() const { return m_memory.Live(); }

// ---- Keyboard and mouse

void RecordingDesktop::KeybdEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo) {
  std::lock_guard lock(m_mutex);
  Record(trace::KeybdEvent(vk, scan, flags, extraInfo));
  // vk is a BYTE, so it always indexes within the 256 entries. A key-up clears the entry; any
  // other flags mark the key down.
  m_keyDown[vk] = (flags & KEYEVENTF_KEYUP) == 0;
}

SHORT RecordingDesktop::VkKeyScanChar(CHAR ch) { return UsLayoutVkKeyScan(ch); }

void RecordingDesktop::MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
  std::lock_guard lock(m_mutex);
  Record(trace::MouseEvent(flags, dx, dy, data, extraInfo));
  // A down and an up of the same button in one event leave it up.
  constexpr std::pair<DWORD, DWORD> kButtons[] = {
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
      {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
  };
  // Only down bits are stored: an up flag clears its matching down bit, and because down is
  // applied first, both in one event leave the button up.
  for (const auto& [down, up] : kButtons) {
    if (flags & down) m_mouseDown |= down;
    if (flags & up) m_mouseDown &= ~down;
  }
}

// ---- Windows

HWND RecordingDesktop::GetForegroundWindow() {
  std::lock_guard lock(m_mutex);
  return m_foreground;
}

// Recorded even for a null window, which fails and leaves the foreground unchanged.
BOOL RecordingDesktop::SetForegroundWindow(HWND window) {
  std::lock_guard lock(m_mutex);
  Record(trace::SetForegroundWindow(window));
  if (!window) return FALSE;
  m_foreground = window;
  return TRUE;
}

HWND RecordingDesktop::GetActiveWindow() {
  std::lock_guard lock(m_mutex);
  return m_active;
}

BOOL RecordingDesktop::IsZoomed(HWND window) {
  std::lock_guard lock(m_mutex);
  // A null window is never reported as zoomed, even if it was added with SetZoomed.
  return window && std::find(m_zoomed.begin(), m_zoomed.end(), window) != m_zoomed.end();
}

LRESULT RecordingDesktop::SendWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(m_mutex);
  Record(trace::SendMessage(window, msg, wParam, lParam));
  return m_sendResult;
}

BOOL RecordingDesktop::PostWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(m_mutex);
  Record(trace::PostMessage(window, msg, wParam, lParam));
  return TRUE;
}

BOOL RecordingDesktop::ExitWindowsEx(UINT flags, DWORD reason) {
  std::lock_guard lock(m_mutex);
  Record(trace::ExitWindowsEx(flags, reason));
  return m_exitResult;
}

// ---- Clipboard and global memory

BOOL RecordingDesktop::OpenClipboard(HWND newOwner) {
  std::lock_guard lock(m_mutex);
  Record(trace::OpenClipboard(newOwner));
  if (!m_clipboardAvailable) return FALSE;
  m_clipboardOpen = true;
  return TRUE;
}

// Recorded even when the clipboard is closed; in that case it fails and the previous format and
// text remain.
BOOL RecordingDesktop::EmptyClipboard() {
  std::lock_guard lock(m_mutex);
  Record(trace::EmptyClipboard());
  if (!m_clipboardOpen) return FALSE;
  m_clipboardFormat = 0;
  m_clipboardText.clear();
  return TRUE;
}

HANDLE RecordingDesktop::SetClipboardData(UINT format, HANDLE memory) {
  std::lock_guard lock(m_mutex);
  // The text is read before recording so the entry can show it. When there is none, the entry
  // carries null, the call fails, and the block stays in the table.
  const std::optional<std::string> text = m_memory.Text(memory);
  Record(trace::SetClipboardData(format, text ? &*text : nullptr));
  if (!m_clipboardOpen || !text) return nullptr;
  m_clipboardFormat = format;
  // The clipboard keeps its own copy of the text, so LiveMemoryBlocks no longer counts this block.
  m_clipboardText = *m_memory.Take(memory);  // the clipboard owns the block now
  return memory;
}

BOOL RecordingDesktop::CloseClipboard() {
  std::lock_guard lock(m_mutex);
  Record(trace::CloseClipboard());
  if (!m_clipboardOpen) return FALSE;
  m_clipboardOpen = false;
  return TRUE;
}

HGLOBAL RecordingDesktop::GlobalAlloc(UINT flags, SIZE_T bytes) {
  std::lock_guard lock(m_mutex);
  // Recorded before the availability check, so a failed allocation still appears in the record;
  // flags do not reach the table.
  Record(trace::GlobalAlloc(flags, bytes));
  if (!m_memoryAvailable) return nullptr;
  return m_memory.Alloc(bytes);
}

LPVOID RecordingDesktop::GlobalLock(HGLOBAL memory) { return m_memory.Lock(memory); }
BOOL RecordingDesktop::GlobalUnlock(HGLOBAL memory) { return m_memory.Unlock(memory); }
HGLOBAL RecordingDesktop::GlobalFree(HGLOBAL memory) { return m_memory.Free(memory); }

// ---- Shell, sound, time

HINSTANCE RecordingDesktop::ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                             LPCSTR directory, INT showCommand) {
  std::lock_guard lock(m_mutex);
  Record(trace::ShellExecute(window, verb, file, parameters, directory, showCommand));
  return reinterpret_cast<HINSTANCE>(m_shellResult);
}

BOOL RecordingDesktop::PlaySoundName(LPCSTR sound, HMODULE, DWORD flags) {
  std::lock_guard lock(m_mutex);
  Record(trace::PlaySound(sound, flags));
  // A synchronous call returns when its sound has ended; a null sound only
  // stops what plays.
  if (sound && (flags & SND_ASYNC) == 0) m_clock += m_soundDuration;
  // With a duration of 500, two synchronous plays move the clock from 0 to 1000, while
  // asynchronous ones leave it unchanged.
  return TRUE;
}

void RecordingDesktop::Sleep(DWORD milliseconds) {
  std::lock_guard lock(m_mutex);
  // The Sleep entry carries its start time and the clock moves afterwards: Sleep(100) at 0 is
  // stamped 0, and the next call is stamped 100.
  Record(trace::Sleep(milliseconds));
  m_clock += milliseconds;
}

void RecordingDesktop::GetLocalTime(LPSYSTEMTIME time) {
  // A null pointer returns before locking and writes nothing; like other queries, GetLocalTime is
  // never recorded.
  if (!time) return;
  std::lock_guard lock(m_mutex);
  if (m_fixedTime) {
    *time = m_localTime;
    return;
  }
  ReadClockLocalTime(*time);
}

void RecordingDesktop::StreamTo(std::FILE* out) {
  std::lock_guard lock(m_mutex);
  // Swapped under the lock, so a Record in progress finishes writing to the previous file.
  m_stream = out;
}


}  // namespace corvane
