// File locks on Windows: a named mutex of the file's full path (letter case
// folded), which the thread that owns it may take again.
#include "system/FileLock.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>

#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"

namespace corvane {

FileLock::FileLock(const std::string& path) {
  const std::wstring wide = win32::Utf8ToWide(path);
  wchar_t full[32768];
  const ::DWORD length = ::GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
  std::wstring name = length > 0 && length < 32768 ? std::wstring(full, length) : wide;
  // FNV-1a of the path: mutex names are limited to MAX_PATH characters.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (wchar_t c : name) {
    hash ^= static_cast<std::uint64_t>(std::towlower(c));
    hash *= 0x100000001b3ull;
  }
  wchar_t mutexName[64];
  std::swprintf(mutexName, 64, L"Local\\corvane-file-%016llx", static_cast<unsigned long long>(hash));
  ::HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName);
  if (!mutex) return;
  const ::DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    ::CloseHandle(mutex);
    return;
  }
  m_entry = mutex;
  m_held = true;
}

FileLock::~FileLock() {
  if (!m_held) return;
  ::ReleaseMutex(static_cast<::HANDLE>(m_entry));
  ::CloseHandle(static_cast<::HANDLE>(m_entry));
}

}  // namespace corvane
