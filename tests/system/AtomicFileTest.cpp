/*
 * Tests for the whole-file helpers: ReadWholeFile either fills its output with every byte of a
 * file or fails and leaves the output as it was, ReplaceFileContent writes a list of pieces in
 * order as the file's new content, and CopyFileReplacing replaces the target only when the source
 * can be read. Every test works inside its own test::TempDir.
 */
#include "system/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace corvane {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOrFails) {
  test::TempDir dir;
  // 200 KiB of bytes cycling through 0..252, zero bytes included, so a read that stops at a zero
  // byte or returns part of the file fails the comparison.
  std::string content(200 * 1024, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
  test::WriteFile(dir.file("file"), content);
  test::WriteFile(dir.file("empty"), "");
  std::string read = "unchanged";
  ASSERT_TRUE(ReadWholeFile(dir.file("file"), read));
  EXPECT_EQ(read, content);
  ASSERT_TRUE(ReadWholeFile(dir.file("empty"), read));
  EXPECT_EQ(read, "");

  // Reset so that the failing calls below can show they leave the output string untouched.
  read = "unchanged";
  EXPECT_FALSE(ReadWholeFile(dir.file("missing"), read));
  EXPECT_FALSE(ReadWholeFile(dir.path().string(), read));  // a folder
#if defined(__linux__)
  EXPECT_FALSE(ReadWholeFile("/proc/self/mem", read));  // opens, then fails to read
#endif
  EXPECT_EQ(read, "unchanged");
}

// Content in pieces (a saved profile file's runs of lines) is written in
// order, more pieces than one write call takes, empty ones among them.
TEST(ReplaceFileContent, PiecesAreWrittenInOrder) {
  test::TempDir dir;
  std::vector<std::string> texts;
  // Every seventh piece, the first one included, is empty; the rest have i bytes of one letter.
  for (int i = 0; i < 300; ++i) texts.push_back(i % 7 == 0 ? std::string() : std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26)));
  texts.push_back(std::string(100000, 'z'));
  std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string whole;
  for (const std::string& text : texts) whole += text;
  ASSERT_TRUE(ReplaceFileContent(dir.file("target"), pieces));
  EXPECT_EQ(test::ReadFile(dir.file("target")), whole);
  // An empty list of pieces still succeeds and leaves an empty file.
  ASSERT_TRUE(ReplaceFileContent(dir.file("target"), std::vector<std::string_view>{}));
  EXPECT_EQ(test::ReadFile(dir.file("target")), "");
}

TEST(CopyFileReplacing, AnUnreadableSourceLeavesTheTarget) {
  test::TempDir dir;
  test::WriteFile(dir.file("target"), "old");
  std::filesystem::create_directory(dir.path() / "folder");
  // A folder as the source, then a missing source: both fail, and the target keeps "old".
  EXPECT_FALSE(CopyFileReplacing(dir.file("folder"), dir.file("target")));
  EXPECT_FALSE(CopyFileReplacing(dir.file("missing"), dir.file("target")));
  EXPECT_EQ(test::ReadFile(dir.file("target")), "old");
  test::WriteFile(dir.file("source"), "new");
  EXPECT_TRUE(CopyFileReplacing(dir.file("source"), dir.file("target")));
  EXPECT_EQ(test::ReadFile(dir.file("target")), "new");
}

}  // namespace
}  // namespace corvane
