// The profile functions on Windows: the platform's own, through their wide
// forms so that UTF-8 texts inside the library and file names with any
// characters reach the file intact.  The platform reads ANSI files in the
// system's code page and Unicode (UTF-16) files as they are, and writes each
// in its own form.  A text that the code page cannot hold would turn into
// question marks in an ANSI file, so such a write first turns the file into a
// Unicode file (its old content converted, atomically replaced); files whose
// texts all fit stay as they were.  A file without a byte-order mark whose
// bytes are UTF-8 beyond ASCII (made by the Linux build, or by hand) would be
// read and rewritten through the code page, garbling its texts: its values
// are read as the UTF-8 they are (where the code page gives the bytes back),
// and before the first write it becomes a Unicode file, converted from
// UTF-8.  Two rules keep the platforms alike: a
// path is made absolute first (the platform would otherwise look for a bare
// file name in the Windows folder), and a value is one line (the text before
// any line break is written, so that no value can add keys or sections).
#include "system/Profile.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "system/ProfileEngine.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include "system/Utf8.h"

namespace corvane {

namespace {

using win32::Utf8ToWide;
using win32::WideToUtf8;

std::wstring FullPath(LPCSTR file) {
  std::wstring path = Utf8ToWide(file);
  if (path.empty()) return path;
  DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  DWORD written = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.resize(written);
  return full;
}

DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::size_t copied = Utf8PrefixLength(text, size - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<DWORD>(copied);
}

// The value, or false when the file, section or key is missing.  The
// platform answers its default for a missing key, so two different defaults
// tell a missing key from a stored value that equals one of them.
bool ReadValue(const std::wstring& section, const std::wstring& key, const std::wstring& file, std::wstring& out) {
  std::vector<wchar_t> buffer(512);
  for (;;) {
    const DWORD capacity = static_cast<DWORD>(buffer.size());
    DWORD length = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), L"\x1\x2", buffer.data(), capacity,
                                              file.c_str());
    if (length + 1 < capacity || capacity >= (1u << 24)) {
      out.assign(buffer.data(), length);
      break;
    }
    buffer.resize(buffer.size() * 4);  // cut short: read again with more room
  }
  if (out != L"\x1\x2") return true;
  wchar_t probe[4];
  DWORD length = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), L"\x3", probe, 4, file.c_str());
  return !(length == 1 && probe[0] == L'\x3');
}

enum class FileForm { kMissing, kAnsi, kUnicode };

HANDLE OpenForReading(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file that starts with a UTF-16 or UTF-8 byte-order mark is one the
// platform reads and writes without the code page.
FileForm FormOf(const std::wstring& path) {
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return FileForm::kMissing;
  unsigned char head[3] = {};
  ::DWORD got = 0;
  const bool read = ::ReadFile(file, head, sizeof head, &got, nullptr);
  ::CloseHandle(file);
  if (!read || got == 0) return FileForm::kAnsi;
  if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
    return FileForm::kUnicode;
  if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return FileForm::kUnicode;
  return FileForm::kAnsi;
}

bool IsUtf8(std::string_view bytes) {
  return bytes.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool ReadAll(const std::wstring& path, std::string& content);

// Whether a file without a byte-order mark holds UTF-8 beyond ASCII.  Known
// per file until its size or time of writing changes, so that reads and
// writes do not read the whole file each time.
bool IsUtf8WithoutMark(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  struct Known {
    FILETIME written;
    DWORD sizeHigh, sizeLow;
    bool utf8;
  };
  static std::mutex lock;
  static std::unordered_map<std::wstring, Known> known;
  {
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(path);
    if (it != known.end() && ::CompareFileTime(&it->second.written, &data.ftLastWriteTime) == 0 &&
        it->second.sizeHigh == data.nFileSizeHigh && it->second.sizeLow == data.nFileSizeLow)
      return it->second.utf8;
  }
  std::string content;
  bool utf8 = false;
  if (ReadAll(path, content)) {
    const bool marked = content.size() >= 2 && ((content[0] == '\xFF' && content[1] == '\xFE') ||
                                                (content[0] == '\xFE' && content[1] == '\xFF') ||
                                                content.compare(0, 3, "\xEF\xBB\xBF") == 0);
    utf8 = !marked && !IsAscii(content) && IsUtf8(content);
  }
  std::lock_guard<std::mutex> guard(lock);
  if (known.size() > 256) known.clear();
  known[path] = Known{data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow, utf8};
  return utf8;
}

// A value as UTF-8.  The platform reads a file without a byte-order mark in
// the code page; the value of a UTF-8 file is what the code page gives back
// as bytes, when they are those of the file (every single-byte code page
// gives them back; a multi-byte one may not, and then the platform's reading
// stands).
std::string ValueText(const std::wstring& value, const std::wstring& path) {
  std::string text = WideToUtf8(value);
  if (IsAscii(text) || !IsUtf8WithoutMark(path)) return text;
  BOOL lossy = FALSE;
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, value.data(), static_cast<int>(value.size()),
                                      nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return text;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, value.data(), static_cast<int>(value.size()), bytes.data(), n,
                        nullptr, &lossy);
  return !lossy && IsUtf8(bytes) ? bytes : text;
}

bool FitsCodePage(const std::wstring& text) {
  if (text.empty()) return true;
  const UINT codePage = ::GetACP();
  if (codePage == CP_UTF8 || codePage == CP_UTF7) return true;
  BOOL lossy = FALSE;
  const int n = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, &lossy);
  return n > 0 && !lossy;
}

bool ReadAll(const std::wstring& path, std::string& content) {
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30);
  if (ok) {
    content.resize(static_cast<std::size_t>(size.QuadPart));
    ::DWORD got = 0;
    ok = content.empty() || (::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr) &&
                             got == content.size());
  }
  ::CloseHandle(file);
  return ok;
}

// Writes bytes to a new file beside path and moves it over path, so that the
// file is at every moment either the old one or the new one, whole.
bool ReplaceAtomically(const std::wstring& path, const void* bytes, DWORD size) {
  // Never ".tmp": a template folder scan would take a leftover for a template.
  const std::wstring temporary = path + L".~" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(::GetTickCount()) + L".new";
  HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::DWORD written = 0;
  bool ok = ::WriteFile(file, bytes, size, &written, nullptr) && written == size && ::FlushFileBuffers(file);
  ok = ::CloseHandle(file) && ok;
  if (ok) ok = ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(temporary.c_str());
  return ok;
}

// Rewrites an ANSI (or missing) file as UTF-16 with its byte-order mark,
// its text converted from UTF-8 when it is UTF-8, else from the code page.
bool MakeUnicodeFile(const std::wstring& path) {
  std::string ansi;
  ReadAll(path, ansi);  // a missing file converts as an empty one
  std::wstring wide(1, L'\xFEFF');
  if (!ansi.empty()) {
    const UINT from = !IsAscii(ansi) && IsUtf8(ansi) ? CP_UTF8 : CP_ACP;
    const int n = ::MultiByteToWideChar(from, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(1 + static_cast<std::size_t>(n));
    ::MultiByteToWideChar(from, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data() + 1, n);
  }
  // The platform keeps parsed files: let it write out and forget this one.
  ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
  return ReplaceAtomically(path, wide.data(), static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR file) {
  std::wstring value;
  if (section && key && file && *file) {
    const std::wstring path = FullPath(file);
    if (ReadValue(Utf8ToWide(section), Utf8ToWide(key), path, value)) return CopyOut(ValueText(value, path), buffer, size);
  }
  return CopyOut(defaultText ? defaultText : "", buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  if (!section || !key || !file || !*file) return static_cast<UINT>(defaultValue);
  return ::GetPrivateProfileIntW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(), defaultValue,
                                 FullPath(file).c_str());
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section || !file || !*file) return FALSE;
  const std::wstring path = FullPath(file);
  if (!key || !value) {
    // A null key removes the section, a null value the key.
    const std::wstring wideKey = key ? Utf8ToWide(key) : std::wstring();
    return ::WritePrivateProfileStringW(Utf8ToWide(section).c_str(), key ? wideKey.c_str() : nullptr, nullptr,
                                        path.c_str())
               ? TRUE
               : FALSE;
  }
  const std::wstring wideSection = Utf8ToWide(section);
  const std::wstring wideKey = Utf8ToWide(key);
  const std::wstring wideValue = Utf8ToWide(std::string_view(value, std::strcspn(value, "\r\n")));
  const bool fits = FitsCodePage(wideSection) && FitsCodePage(wideKey) && FitsCodePage(wideValue);
  if ((!fits || IsUtf8WithoutMark(path)) && FormOf(path) != FileForm::kUnicode && !MakeUnicodeFile(path))
    return FALSE;
  return ::WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideValue.c_str(), path.c_str()) ? TRUE
                                                                                                              : FALSE;
}

namespace {

// A list the platform filled (texts each ended by a zero, one more zero
// after the last), read with as much room as it needs.
template <typename Fill>
std::vector<std::string> ReadList(const std::wstring& path, Fill fill) {
  std::vector<wchar_t> buffer(4096);
  ::DWORD length = 0;
  for (;;) {
    length = fill(buffer.data(), static_cast<::DWORD>(buffer.size()));
    if (length + 2 < buffer.size() || buffer.size() >= (1u << 26)) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> items;
  for (::DWORD at = 0; at < length && buffer[at];) {
    const std::wstring item(buffer.data() + at);
    items.push_back(ValueText(item, path));
    at += static_cast<::DWORD>(item.size()) + 1;
  }
  return items;
}

}  // namespace

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
  std::vector<std::string> names;
  if (file && *file) {
    const std::wstring path = FullPath(file);
    names = ReadList(path, [&](wchar_t* out, ::DWORD room) {
      return ::GetPrivateProfileSectionNamesW(out, room, path.c_str());
    });
  }
  return PackProfileList(names, buffer, size);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  std::vector<std::string> lines;
  if (section && file && *file) {
    const std::wstring path = FullPath(file);
    const std::wstring wideSection = Utf8ToWide(section);
    lines = ReadList(path, [&](wchar_t* out, ::DWORD room) {
      return ::GetPrivateProfileSectionW(wideSection.c_str(), out, room, path.c_str());
    });
  }
  return PackProfileList(lines, buffer, size);
}

BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR lines, LPCSTR file) {
  if (!section || !file || !*file) return FALSE;
  if (!lines) return WritePrivateProfileStringA(section, nullptr, nullptr, file);
  const std::wstring path = FullPath(file);
  const std::wstring wideSection = Utf8ToWide(section);
  // Each line is one line, as a value is.
  std::wstring wideLines;
  bool fits = FitsCodePage(wideSection);
  for (const std::string& line : UnpackProfileList(lines)) {
    const std::wstring wide = Utf8ToWide(std::string_view(line).substr(0, line.find_first_of("\r\n")));
    if (wide.empty()) continue;
    fits = fits && FitsCodePage(wide);
    wideLines += wide;
    wideLines += L'\0';
  }
  wideLines += L'\0';
  if ((!fits || IsUtf8WithoutMark(path)) && FormOf(path) != FileForm::kUnicode && !MakeUnicodeFile(path))
    return FALSE;
  return ::WritePrivateProfileSectionW(wideSection.c_str(), wideLines.c_str(), path.c_str()) ? TRUE : FALSE;
}

}  // namespace corvane
