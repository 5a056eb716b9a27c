/*
 * Wraps the Win32 private-profile calls for whole sections: name lists and section lines are read
 * into string vectors through a growing buffer, and sections are written, deleted or moved aside
 * under free "Unread.<n>." names. Two writers leave a longer stored value or a larger stored count
 * alone. SectionCarry keeps, per thread, the lines of sections taken before a save rewrites them,
 * and Prepare copies those lines into the section an object is written to.
 */
#include "container/ProfileSections.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/Profile.h"

namespace corvane {

namespace {

// A list the section functions fill, read with as much room as it needs.
template <typename Fill>
std::vector<std::string> ReadList(Fill fill) {
  std::vector<char> buffer(4096);
  DWORD length = 0;
  for (;;) {
    length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    // A list that did not fit comes back as size - 2, so a shorter answer fits; otherwise the
    // buffer grows fourfold (4096, 16384, ...) up to 1 GiB.
    if (length + 2 < buffer.size() || buffer.size() >= (1u << 30)) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> items;
  // The list is zero-terminated strings ended by an empty one; each string's length plus its zero
  // steps to the next.
  for (DWORD at = 0; at < length && buffer[at];) {
    items.emplace_back(buffer.data() + at);
    at += static_cast<DWORD>(items.back().size()) + 1;
  }
  return items;
}

std::string Lower(const char* text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Each thread has its own active carry.
thread_local SectionCarry* t_activeCarry = nullptr;

}  // namespace

std::vector<std::string> ProfileSectionNames(LPCSTR file) {
  return ReadList([file](char* out, DWORD size) { return GetPrivateProfileSectionNamesA(out, size, file); });
}

std::vector<std::string> ProfileSectionLines(LPCSTR file, LPCSTR section, bool* exists) {
  std::vector<std::string> lines =
      ReadList([file, section](char* out, DWORD size) { return GetPrivateProfileSectionA(section, out, size, file); });
  if (exists) *exists = !lines.empty();
  return lines;
}

bool ProfileSectionExists(LPCSTR file, LPCSTR section) {
  char probe[4];
  // Four bytes suffice: the answer is nonzero as soon as the section has any line, whether or not
  // it fit.
  return GetPrivateProfileSectionA(section, probe, sizeof probe, file) > 0;
}

void WriteProfileSectionLines(LPCSTR file, LPCSTR section, const std::vector<std::string>& lines) {
  std::string packed;
  for (const std::string& line : lines) {
    // An empty line or an embedded zero would end the zero-separated list early; the final extra
    // zero ends it.
    if (line.empty() || line.find('\0') != std::string::npos) continue;
    packed += line;
    packed += '\0';
  }
  packed += '\0';
  WritePrivateProfileSectionA(section, packed.data(), file);
}

// A null key removes the whole section; in DeleteProfileKey a null value removes the key.
void DeleteProfileSection(LPCSTR file, LPCSTR section) { WritePrivateProfileStringA(section, nullptr, nullptr, file); }

void DeleteProfileKey(LPCSTR file, LPCSTR section, LPCSTR key) {
  WritePrivateProfileStringA(section, key, nullptr, file);
}

void WriteProfileStringKeepingLonger(LPCSTR file, LPCSTR section, LPCSTR key, const CString& value,
                                     size_t readLimit) {
  if (static_cast<size_t>(value.GetLength()) == readLimit) {
    // With readLimit 1023 and 1500 stored characters, the 1025-byte buffer fills and the read
    // answers 1024, above the limit, so matching first 1023 characters keep the stored value.
    std::vector<char> stored(readLimit + 2);
    const DWORD length =
        GetPrivateProfileStringA(section, key, "", stored.data(), static_cast<DWORD>(stored.size()), file);
    if (length > readLimit && std::memcmp(stored.data(), value.GetString(), readLimit) == 0) return;
  }
  WritePrivateProfileStringA(section, key, value, file);
}

void WriteProfileCountKeepingLarger(LPCSTR file, LPCSTR section, LPCSTR key, int count, int limit) {
  if (count == limit) {
    char stored[32] = "";
    GetPrivateProfileStringA(section, key, "", stored, sizeof stored, file);
    // A missing key reads as 0 and is written over; with limit 100, count 100 and a stored 250,
    // nothing is written.
    const long long storedCount = std::strtoll(stored, nullptr, 10);
    if (storedCount > limit) return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  WritePrivateProfileStringA(section, key, text, file);
}

namespace {

// "Unread.<n>." with the first n for which the section named after it is
// free.
std::string FreeUnreadPrefix(LPCSTR file, const std::string& section) {
  for (int n = 1;; ++n) {
    std::string prefix = kUnreadPrefix + std::to_string(n) + ".";
    if (!ProfileSectionExists(file, (prefix + section).c_str())) return prefix;
  }
}

// A section's name as a write stores it: a CR inside it is a blank (see
// Profile.h), so that a name found free is the one written.
std::string StoredName(std::string name) {
  for (char& c : name)
    if (c == '\r') c = ' ';
  return name;
}

}  // namespace

void KeepUnreadSections(LPCSTR file, const std::vector<std::string>& group) {
  if (group.empty()) return;
  // The group shares the first section's prefix so its members stay together; a member whose name
  // under it is taken gets a prefix of its own.
  const std::string prefix = FreeUnreadPrefix(file, StoredName(group.front()));
  for (const std::string& section : group) {
    // A section of the same name further down (a damaged file's) would
    // count once the first is gone: it goes aside too, under a name of its
    // own.
    const std::string stored = StoredName(section);
    // Each pass moves what the read finds under that name and deletes it; at most 64 duplicates
    // are moved.
    for (int copies = 0; copies < 64; ++copies) {
      bool exists = false;
      const std::vector<std::string> lines = ProfileSectionLines(file, section.c_str(), &exists);
      if (!exists) break;
      std::string aside = prefix + stored;
      if (ProfileSectionExists(file, aside.c_str())) aside = FreeUnreadPrefix(file, stored) + stored;
      WriteProfileSectionLines(file, aside.c_str(), lines);
      DeleteProfileSection(file, section.c_str());
    }
  }
}

// Only the first carry on a thread becomes active; a nested one stays inactive, and its destructor
// leaves the pointer alone.
SectionCarry::SectionCarry() {
  if (!t_activeCarry) {
    t_activeCarry = this;
    m_active = true;
  }
}

SectionCarry::~SectionCarry() {
  if (m_active) t_activeCarry = nullptr;
}

SectionCarry* SectionCarry::Active() { return t_activeCarry; }

void SectionCarry::Take(LPCSTR file, const CString& origin, const CString& target) {
  if (origin.IsEmpty() || origin.CompareNoCase(target) == 0) return;
  std::string key = Lower(origin);
  // The first take of an origin wins, so its lines are those the file held before the save wrote
  // to it.
  if (m_taken.count(key)) return;
  m_taken.emplace(std::move(key), ProfileSectionLines(file, origin));
}

void SectionCarry::Prepare(LPCSTR file, const CString& target, const CString& origin) {
  if (!origin.IsEmpty() && origin.CompareNoCase(target) == 0) return;
  std::vector<std::string> lines;
  if (!origin.IsEmpty()) {
    bool found = false;
    if (SectionCarry* carry = Active()) {
      const auto taken = carry->m_taken.find(Lower(origin));
      if (taken != carry->m_taken.end()) {
        lines = taken->second;
        found = true;
      }
    }
    // Without an active carry, or for an origin never taken, the file is read as it stands now.
    if (!found) lines = ProfileSectionLines(file, origin);
  }
  // An empty result is written only over a target that has lines, so a new object clears the
  // section it takes over without creating an empty one.
  if (!lines.empty() || ProfileSectionExists(file, target)) WriteProfileSectionLines(file, target, lines);
}

}  // namespace corvane
