// What a save needs beyond reading and writing single values, so that it
// keeps what it did not read: whole sections (their names, their lines,
// replacing them, moving them aside), removing a key, and writing a value
// without shortening a stored one that a read cut.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/CString.h"
#include "system/Win32.h"

namespace corvane {

// The names of a file's sections, in file order.
std::vector<std::string> ProfileSectionNames(LPCSTR file);
// The lines of a section ("key=value" and lines that hold no key); exists
// tells whether it holds any.
std::vector<std::string> ProfileSectionLines(LPCSTR file, LPCSTR section, bool* exists = nullptr);
// Whether a section holds any line.
bool ProfileSectionExists(LPCSTR file, LPCSTR section);
// Makes lines the whole content of a section.
void WriteProfileSectionLines(LPCSTR file, LPCSTR section, const std::vector<std::string>& lines);
void DeleteProfileSection(LPCSTR file, LPCSTR section);
void DeleteProfileKey(LPCSTR file, LPCSTR section, LPCSTR key);

// Writes a value that a read cuts to readLimit characters.  When the value
// is as long as that and the stored one is longer and begins with it, the
// stored value stays: a save of what was read unchanged does not shorten
// it.
void WriteProfileStringKeepingLonger(LPCSTR file, LPCSTR section, LPCSTR key, const CString& value,
                                     size_t readLimit);

// Writes a count that a read bounds to limit: a stored count above the
// limit stays while the count written is the limit itself (everything the
// read could take is still there); otherwise the count is written.
void WriteProfileCountKeepingLarger(LPCSTR file, LPCSTR section, LPCSTR key, int count, int limit);

// Moves the sections of a group that a read skipped (an unknown kind of
// macro or action, and the sections that belong to it) to names that no
// written object takes: "Unread.<n>.<name>", with the first n for which
// the first section's new name is free.  Sections that hold nothing stay
// where they are.
void KeepUnreadSections(LPCSTR file, const std::vector<std::string>& group);

// The lines of the sections that the objects of a save were read from,
// taken before the save writes anything, so that an object written to
// another section than the one it was read from (a macro after a removed or
// skipped one, an action after an inserted one) takes along the keys it does
// not write itself (another program's), and a section that gets another
// object loses the keys of the one it held.  The first carry made on a
// thread is the active one until it goes; saves nested in it use it.
class SectionCarry {
 public:
  SectionCarry();
  ~SectionCarry();
  SectionCarry(const SectionCarry&) = delete;
  SectionCarry& operator=(const SectionCarry&) = delete;

  static SectionCarry* Active();
  // Takes the lines of origin (once) when an object read from it will be
  // written to target, another section.
  void Take(LPCSTR file, const CString& origin, const CString& target);
  // Makes target ready for an object read from origin (empty for a new
  // object): its own section stays as it stands; any other gets the lines
  // taken from origin (none for a new object).
  static void Prepare(LPCSTR file, const CString& target, const CString& origin);

 private:
  bool m_active = false;
  std::unordered_map<std::string, std::vector<std::string>> m_taken;  // section (lower case) -> lines
};

// The prefix of the names of kept sections.
constexpr const char* kUnreadPrefix = "Unread.";

}  // namespace corvane
