/*
 * Implements the Win32 profile calls over ProfileStore. Reads fall back to the caller's default
 * text or number. The integer reader parses the value itself. Writes choose between setting a
 * value, removing a key and removing a section by which arguments are null. Section listings go
 * through PackProfileList, whose cut-off rule gives the size - 2 answer of the platform's
 * functions.
 */
#include "system/ProfileEngine.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "system/ProfileStore.h"

namespace corvane {

namespace {

DWORD CopyOut(const char* text, size_t length, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  // Keeps one byte for the terminator: size 4 and an 8-character text copy 3 characters.
  const size_t copied = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, text, copied);
  buffer[copied] = '\0';
  return static_cast<DWORD>(copied);
}

}  // namespace

DWORD EngineGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                             LPCSTR file) {
  if (section && key && file) {
    bool found = false;
    const size_t copied = ProfileStore::ReadInto(file, section, key, buffer, size, found);
    // When not found, this falls through to the default. A found key answers ReadInto's count,
    // which is zero when buffer is null or size is zero.
    if (found) return static_cast<DWORD>(copied);
  }
  const char* fallback = defaultText ? defaultText : "";
  return CopyOut(fallback, std::strlen(fallback), buffer, size);
}

UINT EngineGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  std::string value;
  if (!section || !key || !file || !ProfileStore::Read(file, section, key, value))
    return static_cast<UINT>(defaultValue);
  const char* p = value.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::uint32_t result = 0;
  while (*p >= '0' && *p <= '9') result = result * 10u + static_cast<std::uint32_t>(*p++ - '0');
  return negative ? 0u - result : result;
}

BOOL EngineWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section || !file) return FALSE;
  // A null key removes the section, a null value the key.
  if (!key) return ProfileStore::DeleteSection(file, section) ? TRUE : FALSE;
  if (!value) return ProfileStore::DeleteKey(file, section, key) ? TRUE : FALSE;
  return ProfileStore::Write(file, section, key, value) ? TRUE : FALSE;
}

DWORD PackProfileList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  // Each text and its zero byte, and one more zero byte after the last: as
  // many whole texts as fit, the one that does not fit cut.
  DWORD used = 0;
  for (const std::string& item : items) {
    if (item.find('\0') != std::string::npos) continue;  // (cannot be listed)
    // The 2 counts the item's own zero byte and the list's final one.
    if (used + item.size() + 2 > size) {
      // With size 10, used 6 and item "abcd": 6 + 4 + 2 = 12 > 10, so room is 2, "ab" is copied,
      // bytes 8 and 9 become zero and 8 is answered.
      const DWORD room = used < size - 2 ? size - 2 - used : 0;
      std::memcpy(buffer + used, item.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, item.data(), item.size());
    used += static_cast<DWORD>(item.size());
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  // An empty list still ends in two zero bytes.
  if (used == 0 && size > 1) buffer[1] = '\0';
  return used;
}

std::vector<std::string> UnpackProfileList(LPCSTR list) {
  std::vector<std::string> items;
  if (!list) return items;
  // An empty text, which is the second zero of a pair, ends the list.
  for (const char* p = list; *p; p += std::strlen(p) + 1) items.emplace_back(p);
  return items;
}

DWORD EngineGetProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file) {
  std::vector<std::string> names;
  if (file) ProfileStore::SectionNames(file, names);
  return PackProfileList(names, buffer, size);
}

DWORD EngineGetProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  std::vector<std::string> lines;
  if (section && file) ProfileStore::SectionLines(file, section, lines);
  return PackProfileList(lines, buffer, size);
}

BOOL EngineWriteProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file) {
  if (!section || !file) return FALSE;
  // A null list removes the section, as a null key does in EngineWriteProfileString.
  if (!lines) return ProfileStore::DeleteSection(file, section) ? TRUE : FALSE;
  return ProfileStore::ReplaceSection(file, section, UnpackProfileList(lines)) ? TRUE : FALSE;
}

}  // namespace corvane
