/*
 * Converts text between UTF-8 and UTF-16 with the platform's conversion functions. Each direction
 * makes two calls: the first, with no output buffer, asks for the length, and the second fills a
 * string of exactly that length.
 */
#include "system/win32/WideText.h"

#include <climits>

#include "system/win32/WindowsApi.h"

namespace corvane::win32 {

std::wstring Utf8ToWide(std::string_view text) {
  // Empty input, or input longer than an int count can carry, returns an empty string without
  // calling the platform.
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  // A zero or negative count means the conversion failed, and the result is then empty.
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  // The limit is a third of INT_MAX because each UTF-16 unit gives at most three UTF-8 bytes, so
  // the byte count still fits in an int.
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX / 3)) return std::string();
  const int length = static_cast<int>(text.size());
  const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

}  // namespace corvane::win32
