// A whole template read from a damaged or hand-edited template file through
// the exported functions, then written back: the template written, read again
// and written again gives the same bytes, and so does its clone.  Saved over
// the file it was read from, every section its read skipped is still there,
// aside under an "Unread." name with its lines, and the file reads as the
// template was.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "corvane/Corvane.h"
#include "support/FuzzSupport.h"
#include "container/ProfileSections.h"
#include "macros/MacroAction.h"
#include "surface/Template.h"
#include "system/AtomicFile.h"
#include "system/ProfileStore.h"

using namespace corvane;

namespace {

std::string WriteTemplate(void* container, const std::string& path) {
  std::remove(path.c_str());
  ProfileStore::Reset();
  ACTWriteContainer(container, path.c_str());
  std::string content;
  ReadWholeFile(path, content);
  return content;
}

// A line as a write leaves it: a CR inside is a blank.
std::string Cleaned(std::string text) {
  for (char& c : text)
    if (c == '\r') c = ' ';
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::vector<std::string> CleanedLines(const std::string& file, const std::string& section) {
  std::vector<std::string> lines;
  for (const std::string& line : ProfileSectionLines(file.c_str(), section.c_str()))
    if (std::string text = Cleaned(line); !text.empty() && text.front() != '[') lines.push_back(text);
  return lines;
}

// Whether the lines of section are somewhere in file under "Unread.<n>.".
bool KeptAside(const std::string& file, const std::string& section, const std::vector<std::string>& lines) {
  for (int n = 1; n <= 64; ++n) {
    const std::string aside = Cleaned(kUnreadPrefix + std::to_string(n) + "." + section);
    // (A group goes under the first n free for its first section: a later
    // section of it may find a lower n taken by nothing.)
    if (ProfileSectionExists(file.c_str(), aside.c_str()) && CleanedLines(file, aside) == lines) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string input = fuzz::ScratchFile("input.tmp");
  static const std::string first = fuzz::ScratchFile("first.tmp");
  static const std::string second = fuzz::ScratchFile("second.tmp");
  ProfileStore::Reset();
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(bytes), size));

  void* read = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  FUZZ_CHECK(ACTReadContainer(read, input.c_str()) == 1);
  const int count = ACTGetCount(read);
  FUZZ_CHECK(count >= 0);
  for (int i = 0; i < count; ++i) FUZZ_CHECK(ACTGetAt(read, i) != nullptr);
  FUZZ_CHECK(ACTGetAt(read, count) == nullptr);

  const std::string written = WriteTemplate(read, first);
  void* reread = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  ProfileStore::Reset();
  FUZZ_CHECK(ACTReadContainer(reread, first.c_str()) == 1);
  FUZZ_CHECK(ACTGetCount(reread) == count);
  FUZZ_CHECK(WriteTemplate(reread, second) == written);

  void* copy = ACTClone(read);
  FUZZ_CHECK(copy != nullptr && ACTGetCount(copy) == count);
  FUZZ_CHECK(WriteTemplate(copy, second) == written);

  // Saved over the file it came from: what the read skipped stays.
  static const std::string saved = fuzz::ScratchFile("saved.tmp");
  fuzz::WriteBytes(saved, std::string_view(reinterpret_cast<const char*>(bytes), size));
  ProfileStore::Reset();
  void* edited = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  FUZZ_CHECK(ACTReadContainer(edited, saved.c_str()) == 1);
  std::vector<std::pair<std::string, std::vector<std::string>>> unread;
  auto* edit = static_cast<CTemplate*>(static_cast<CContainer*>(edited));
  for (const auto& group : edit->m_unreadMacros)
    for (const std::string& section : group) unread.emplace_back(section, CleanedLines(saved, section));
  for (int i = 0; i < count; ++i)
    for (const std::string& section : static_cast<CMacroAction*>(edit->GetAt(i))->m_unreadActions)
      unread.emplace_back(section, CleanedLines(saved, section));
  ACTWriteContainer(edited, saved.c_str());
  ProfileStore::Reset();
  for (const auto& [section, lines] : unread)
    if (!lines.empty()) FUZZ_CHECK(KeptAside(saved, section, lines));
  void* again = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  FUZZ_CHECK(ACTReadContainer(again, saved.c_str()) == 1);
  FUZZ_CHECK(ACTGetCount(again) == count);
  FUZZ_CHECK(WriteTemplate(again, second) == written);

  ACTDeleteContainer(again);
  ACTDeleteContainer(edited);
  ACTDeleteContainer(copy);
  ACTDeleteContainer(reread);
  ACTDeleteContainer(read);
  return 0;
}
