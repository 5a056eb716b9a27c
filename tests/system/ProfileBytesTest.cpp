// The bytes a sequence of writes leaves on disk, compared with golden files
// (tests/data/profile/sequence-*.ini).  The sequence mixes what the library
// and people do to profile files: new and rewritten keys, names in another
// letter case or with blanks, values with line ends or line breaks in them,
// unchanged values, runs on one section and jumps between sections, a
// section large enough to be indexed, on files with CRLF, LF, a byte-order
// mark, comments, duplicates and no final line end.
//
// Set CORVANE_UPDATE_GOLDEN=1 to write the golden files from the current
// engine (only after checking that a change of bytes is intended).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "system/IniDocument.h"
#include "system/ProfileStore.h"
#include "system/WriteBatch.h"

namespace corvane {
namespace {

struct WriteStep {
  std::string section, key, value;
};

// A fixed pseudo-random sequence (the same on every platform and run).
std::vector<WriteStep> Sequence() {
  static const char* sections[] = {"Macro", "macro", " Macro.01 ", "Macro.02", "Big", "BIG", "Other", "new one",
                                   "Dup"};
  static const char* keys[] = {"Count", "count", " Name ", "ID", "Type", "a=b", "Key\nrest", "k"};
  static const char* values[] = {"1",           "2\n",       "255,128,0\n", "1,2,3,4\r\n", "",
                                 "  blanks  ",  "a\r\nb",    "\"quoted, with comma\"", "x=y", "Arial,-13,700,1,0,0,0\n",
                                 "tab\tinside", "\rleading", "last"};
  std::vector<WriteStep> steps;
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int i = 0; i < 300; ++i) {
    const std::uint32_t s = next(std::size(sections));
    std::string key;
    if (std::string_view(sections[s]).find_first_not_of("BIGbig") == std::string_view::npos) {
      key = (next(2) ? "Entry" : "ENTRY") + std::to_string(next(24));  // beyond a short scan: indexed
    } else {
      key = keys[next(std::size(keys))];
    }
    steps.push_back({sections[s], key, values[next(std::size(values))]});
    if (next(4) == 0) steps.push_back(steps.back());  // the same value again
  }
  return steps;
}

struct StartFile {
  const char* name;
  const char* content;  // null: no file yet
};

const StartFile kStartFiles[] = {
    {"new", nullptr},
    {"crlf-bom", "\xEF\xBB\xBF[Macro]\r\nCount=5\r\nName=Save\r\n\r\n[Other]\r\nk = v \r\n\r\n"},
    {"lf-by-hand",
     "; notes\n[macro]\n  Count = 2 \nName\n\n[Dup]\nk=first\n[Other\nx=1\n[dup]\nk=second\nonly=here\n\n\n"},
    {"no-final-line-end", "[Big]\r\nEntry3=old\r\nentry5=old"},
};

std::string GoldenPath(const StartFile& start) {
  return std::string(CORVANE_TEST_DATA_DIR) + "/profile/sequence-" + start.name + ".ini";
}

TEST(ProfileBytes, ASequenceOfWritesGivesTheGoldenBytes) {
  const std::vector<WriteStep> steps = Sequence();
  const bool update = std::getenv("CORVANE_UPDATE_GOLDEN") != nullptr;
  for (const StartFile& start : kStartFiles) {
    SCOPED_TRACE(start.name);
    // In memory.
    IniDocument document = start.content ? IniDocument::Parse(start.content) : IniDocument();
    for (const WriteStep& step : steps) document.Set(step.section, step.key, step.value);
    const std::string inMemory = document.Serialize();

    // Through the store, inside one batch (the zero-terminated form, as the
    // profile functions call it).
    test::TempDir dir;
    const std::string batched = dir.file("batched.ini");
    if (start.content) test::WriteFile(batched, start.content);
    ProfileStore::Reset();
    {
      WriteBatch batch;
      for (const WriteStep& step : steps)
        ProfileStore::Write(batched.c_str(), step.section.c_str(), step.key.c_str(), step.value.c_str());
    }
    ProfileStore::Reset();

    if (update) test::WriteFile(GoldenPath(start), inMemory);
    const std::string golden = test::ReadFile(GoldenPath(start));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(inMemory, golden);
    EXPECT_EQ(test::ReadFile(batched), golden);
  }
}

}  // namespace
}  // namespace corvane
