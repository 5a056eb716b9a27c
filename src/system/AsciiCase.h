// Letter case of ASCII text, as the profile files, the registry, file names
// and the names of an edit script compare it: A to Z fold to a to z, every
// other byte (UTF-8 included) stays as it is, whatever the locale.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace corvane {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The same by table, for names folded on every lookup (the profile engine's).
struct AsciiLowerTable {
  char value[256] = {};
  constexpr AsciiLowerTable() {
    for (int c = 0; c < 256; ++c) value[c] = AsciiLower(static_cast<char>(c));
  }
};
inline constexpr AsciiLowerTable kAsciiLower;
inline char AsciiLowerByTable(char c) { return kAsciiLower.value[static_cast<unsigned char>(c)]; }

inline std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

inline bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  return true;
}

inline bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiLowerByTable(a[i]) != AsciiLowerByTable(b[i])) return false;
  return true;
}

}  // namespace corvane
