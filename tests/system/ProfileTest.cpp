// The profile functions over real files: reading files written by Windows,
// by hand or damaged, and writing them without losing anything.
#include "system/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "system/IniDocument.h"
#include "system/ProfileStore.h"
#include "system/WriteBatch.h"

namespace corvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr const char* kMissing = "<missing>";

struct Profile : ::testing::Test {
  TempDir dir;
  std::string file = dir.file("test.ini");
  void TearDown() override { ProfileStore::Reset(); }

  std::string Get(const char* section, const char* key, DWORD size = 4096) {
    std::vector<char> buffer(size + 1, '#');
    const DWORD n = GetPrivateProfileStringA(section, key, kMissing, buffer.data(), size, file.c_str());
    EXPECT_EQ(buffer[n], '\0');
    return std::string(buffer.data(), n);
  }
  void Put(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA(section, key, value, file.c_str()));
  }
  // The content a file has: written by someone else, not by this process.
  void Replace(const std::string& content) {
    WriteFile(file, content);
    ProfileStore::Reset();
  }
};

struct ReadCase {
  const char* name;
  const char* content;
  const char* section;
  const char* key;
  const char* expected;
};

// Every case runs on the content as given, with CRLF line ends and with a
// UTF-8 byte-order mark in front.
const ReadCase kReadCases[] = {
    {"plain", "[S]\nk=v\n", "S", "k", "v"},
    {"names without case", "[Section]\nKey=v\n", "sECTION", "kEY", "v"},
    {"blanks and tabs around key and value", "[S]\n \tk \t= \ta b \t\n", "S", "k", "a b"},
    {"blanks around the header and the name", "  [ S ]  \nk=v\n", "S", "k", "v"},
    {"blanks around the asked names", "[S]\nk=v\n", " S ", "\tk ", "v"},
    {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"quote marks are kept", "[S]\nk=\"a, b\"\n", "S", "k", "\"a, b\""},
    {"empty value", "[S]\nk=\n", "S", "k", ""},
    {"line without equals sign", "[S]\nk\n", "S", "k", kMissing},
    {"missing key", "[S]\nk=v\n", "S", "j", kMissing},
    {"missing section", "[S]\nk=v\n", "T", "k", kMissing},
    {"duplicate key: the first wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"duplicate section: the first wins", "[S]\nk=1\n[T]\nx=0\n[s]\nk=2\nj=3\n", "S", "k", "1"},
    {"only the first of duplicate sections counts", "[S]\nk=1\n[S]\nj=2\n", "S", "j", kMissing},
    {"header without closing bracket", "[S\nk=v\n", "S", "k", "v"},
    {"header with a bracket in its name", "[a]b]\nk=v\n", "a]b", "k", "v"},
    {"text after the closing bracket", "[S] note\nk=v\n", "S", "k", "v"},
    {"key before any header", "k=v\n[S]\nj=w\n", "", "k", kMissing},
    {"empty section name", "[]\nk=v\n", "", "k", "v"},
    {"comment lines are plain lines", "[S]\n;k=v\nk=w\n", "S", ";k", "v"},
    {"no final line end", "[S]\nk=v", "S", "k", "v"},
    {"binary garbage before", "\x01\x02\xff garbage\n[S]\nk=v\n", "S", "k", "v"},
    {"carriage return inside a line", "[S]\nk=a\rb\n", "S", "k", "a\rb"},
    {"carriage returns doubled before the line end", "[S]\nk=v\r\r\nj=w\r\r", "S", "k", "v"},
    {"carriage returns among the blanks at the value's end", "[S]\nk=\t\t\r\t\r\n", "S", "k", ""},
    {"carriage returns among the blanks at the key's end", "[S]\nk\r =v \r \n", "S", "k", "v"},
    {"no line ends at all", "[S] k=v", "S", "k", kMissing},
    {"keys of the next section", "[S]\nk=v\n[T]\nk=w\n", "T", "k", "w"},
    {"many sections", "[A]\na=1\n\n[B]\nb=2\n\n; note\n[C]\nc=3\n", "C", "c", "3"},
};

std::string WithCrlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A file as Windows writes one in UTF-16: its byte-order mark, then every
// character as a code unit in the given order.
std::string Utf16File(std::u16string_view text, bool littleEndian = true) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += littleEndian ? lo : hi;
    out += littleEndian ? hi : lo;
  }
  return out;
}

TEST_F(Profile, ReadsFilesFromWindowsFromPeopleAndDamagedOnes) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  const char* const forms[] = {"", " (CRLF)", " (BOM)", " (UTF-16)", " (UTF-16, big-endian)"};
  for (const ReadCase& c : kReadCases) {
    for (int form = 0; form < 5; ++form) {
      SCOPED_TRACE(std::string(c.name) + forms[form]);
      std::string content = c.content;
      if (form == 1) content = WithCrlf(content);
      if (form == 2) content = "\xEF\xBB\xBF" + content;
      if (form >= 3) {
        // Every byte of the case as a character of its own: the damaged
        // cases' bytes become characters, read back as their UTF-8.
        std::u16string wide;
        for (char ch : WithCrlf(content)) wide += static_cast<char16_t>(static_cast<unsigned char>(ch));
        content = Utf16File(wide, form == 3);
      }
      Replace(content);
      std::string expected = c.expected;
      if (form >= 3) {
        expected.clear();
        for (char ch : std::string(c.expected)) {
          const auto byte = static_cast<unsigned char>(ch);
          if (byte < 0x80) {
            expected += ch;
          } else {
            expected += static_cast<char>(0xC0 | (byte >> 6));
            expected += static_cast<char>(0x80 | (byte & 0x3F));
          }
        }
      }
      EXPECT_EQ(Get(c.section, c.key), expected);
    }
  }
}

TEST_F(Profile, AUtf16FileFromWindowsStaysUtf16AndWhole) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  // Windows writes a profile file in UTF-16 once it holds a text its code
  // page cannot: such a file reads as UTF-8 and is written back in UTF-16,
  // in its own byte order, with every line the writes did not touch as it
  // was.
  for (bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "little-endian" : "big-endian");
    Replace(Utf16File(u"[Macro]\r\nAlias=\u5FA9\u539F\r\nCount=2\r\n\r\n[Other]\r\nx = keep \U0001F600\r\n",
                      littleEndian));
    EXPECT_EQ(Get("Macro", "Alias"), "\xE5\xBE\xA9\xE5\x8E\x9F");  // 復原
    EXPECT_EQ(Get("Other", "x"), "keep \xF0\x9F\x98\x80");
    Put("Macro", "Count", "3");
    Put("Macro", "Alias", "\xE4\xBF\x9D\xE5\xAD\x98 ok");  // 保存 ok
    Put("New", "k", "\xC3\xA9");
    EXPECT_EQ(ReadFile(file),
              Utf16File(u"[Macro]\r\nAlias=\u4FDD\u5B58 ok\r\nCount=3\r\n\r\n[Other]\r\nx = keep \U0001F600\r\n"
                        u"\r\n[New]\r\nk=\u00E9\r\n",
                        littleEndian));
    ProfileStore::Reset();
    EXPECT_EQ(Get("New", "k"), "\xC3\xA9");
  }
}

// Some programs write UTF-16 without the byte-order mark: a file whose first
// line shows it (every other byte a zero) reads as UTF-16 and is written
// back as UTF-16 with the mark (so that the profile functions of Windows
// take it for UTF-16 too); one whose first line holds other characters is
// not recognised (it reads as the bytes it holds, as before).
TEST_F(Profile, AUtf16FileWithoutItsMarkIsRecognisedByItsFirstLine) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  for (bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "little-endian" : "big-endian");
    const auto withoutMark = [&](std::u16string_view text) { return Utf16File(text, littleEndian).substr(2); };
    Replace(withoutMark(u"[Macro]\r\nAlias=\u5FA9\u539F\r\nCount=2\r\n"));
    EXPECT_EQ(Get("Macro", "Alias"), "\xE5\xBE\xA9\xE5\x8E\x9F");
    EXPECT_EQ(Get("Macro", "Count"), "2");
    Put("Macro", "Count", "3");
    EXPECT_EQ(ReadFile(file), Utf16File(u"[Macro]\r\nAlias=\u5FA9\u539F\r\nCount=3\r\n", littleEndian));
    Replace(withoutMark(u"[\u5FA9]\r\nk=v\r\n"));
    EXPECT_EQ(Get("\xE5\xBE\xA9", "k"), kMissing);
  }
}

TEST_F(Profile, ValuesAreCutToTheBufferAndDefaultsApply) {
  Replace("[S]\r\nk=" + std::string(3000, 'x') + "\r\nnul=ab" + std::string(1, '\0') + "cd\r\nblank=\r\r \t" +
          std::string(1, '\0') + "cd\r\n");
  for (DWORD size : {1u, 2u, 10u, 512u, 1024u}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Get("S", "k", size), std::string(size - 1, 'x'));
  }
  EXPECT_EQ(Get("S", "k", 5000), std::string(3000, 'x'));
  EXPECT_EQ(Get("S", "nul"), "ab") << "a zero byte ends the value";
  // As at the end of a line, the blanks and CRs before it go with it: a
  // value read is one a write stores as it is.
  EXPECT_EQ(Get("S", "blank"), "");
  char buffer[8] = "#######";
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, 0, file.c_str()), 0u);
  EXPECT_EQ(buffer[0], '#') << "nothing is written to a buffer of size 0";
  // The default: when the file, the section or the key is missing, cut too.
  EXPECT_EQ(GetPrivateProfileStringA("S", "none", "default", buffer, 4, file.c_str()), 3u);
  EXPECT_STREQ(buffer, "def");
  EXPECT_EQ(GetPrivateProfileStringA("S", "none", nullptr, buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, sizeof buffer, dir.file("absent.ini").c_str()), 1u);
  EXPECT_STREQ(buffer, "d");
  struct stat info;
  EXPECT_NE(::stat(dir.file("absent.ini").c_str(), &info), 0) << "reading never creates a file";
}

TEST_F(Profile, IntegersParseLikeWindows) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  struct IntCase {
    const char* value;  // null: the key is missing
    int defaultValue;
    UINT expected;
  } cases[] = {
      {"42", 7, 42},
      {"  42  ", 7, 42},
      {"-7", 0, static_cast<UINT>(-7)},
      {"+5", 0, 5},
      {"12abc", 0, 12},
      {"abc", 9, 0},
      {"", 9, 0},
      {"0x1F", 0, 0},
      {"007", 0, 7},
      {"4294967295", 0, 4294967295u},
      {"4294967297", 0, 1},  // wraps around
      {"-", 4, 0},
      {nullptr, -3, static_cast<UINT>(-3)},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    Replace(c.value ? std::string("[S]\r\nk=") + c.value + "\r\n" : std::string("[S]\r\nj=1\r\n"));
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", c.defaultValue, file.c_str()), c.expected);
  }
}

TEST_F(Profile, WritesCreateFileSectionAndKeyAndLeaveTheRestAlone) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  Put("Macro", "Count", "2");
  Put("Macro", "Name", "Save");
  Put("Macro.01", "Type", "3");
  EXPECT_EQ(ReadFile(file), "[Macro]\r\nCount=2\r\nName=Save\r\n\r\n[Macro.01]\r\nType=3\r\n");

  // Hand-written file with LF line ends, comments, odd spacing and a BOM.
  const std::string original =
      "\xEF\xBB\xBF; settings\n[Macro]\n  Count = 2 \nName=Save\n\n[Other]\nx = \"keep  me\" \n\n";
  Replace(original);
  Put("macro", "COUNT", "3");      // replaces, keeping the key's spelling
  Put("Macro", "New", "value");    // after the section's last key
  Put("Third", "k", "v");          // a new section at the end
  EXPECT_EQ(ReadFile(file),
            "\xEF\xBB\xBF; settings\n[Macro]\nCount=3\nName=Save\nNew=value\n\n[Other]\nx = \"keep  me\" \n\n"
            "[Third]\nk=v\n");
  EXPECT_EQ(Get("Other", "x"), "\"keep  me\"");
}

TEST_F(Profile, AValueIsOneLineWhateverItHolds) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  Put("S", "color", "255,128,0\n");
  Put("S", "rect", "1,2,3,4\r\n");
  Put("S", "inject", "a\r\n[Evil]\r\nk=v");
  Put("S", "after", "ok");
  EXPECT_EQ(Get("S", "color"), "255,128,0");
  EXPECT_EQ(Get("S", "rect"), "1,2,3,4");
  EXPECT_EQ(Get("S", "inject"), "a");
  EXPECT_EQ(Get("Evil", "k"), kMissing);
  EXPECT_EQ(ReadFile(file), "[S]\r\ncolor=255,128,0\r\nrect=1,2,3,4\r\ninject=a\r\nafter=ok\r\n");
  // Names that cannot be stored as given.
  EXPECT_FALSE(WritePrivateProfileStringA("S", "[x", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("S", " ", "v", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("S", "a=b", "v", file.c_str()));
  EXPECT_EQ(Get("S", "a"), "v");
  EXPECT_TRUE(WritePrivateProfileStringA("two\nlines", "k", "v", file.c_str()));
  EXPECT_EQ(Get("two", "k"), "v");
  // The profile functions of Windows read a lone CR as a line end, so that a
  // CR written inside a value would add a key there ("a\rk=v"): it is written
  // as a blank, a name's too, and the file reads the same on both.  The rest
  // of the value stays (a font keeps its size and weight).
  Put("S", "face", "D\rejaVu Sans,10,700\r");
  Put("S", "lone", "a\rk=v");
  Put("S", "lead", "\rleading");
  EXPECT_TRUE(WritePrivateProfileStringA("S", "x\r[Evil]", "v", file.c_str()));
  ProfileStore::Reset();
  const std::string written = ReadFile(file);
  for (size_t at = written.find('\r'); at != std::string::npos; at = written.find('\r', at + 1))
    EXPECT_EQ(written[at + 1], '\n') << "a CR that is no line end at " << at;
  EXPECT_EQ(Get("S", "face"), "D ejaVu Sans,10,700");
  EXPECT_EQ(Get("S", "lone"), "a k=v");
  EXPECT_EQ(Get("S", "lead"), "leading");
  EXPECT_EQ(Get("S", "x [Evil]"), "v");
  EXPECT_EQ(Get("S", "k"), kMissing);
  // A value read with a CR from a file made by hand is written back without.
  Replace("[S]\r\nface=D\rejaVu Sans,10\r\n");
  Put("S", "face", Get("S", "face").c_str());
  ProfileStore::Reset();
  EXPECT_EQ(ReadFile(file), "[S]\r\nface=D ejaVu Sans,10\r\n");
}

TEST_F(Profile, WritingToADamagedFileKeepsWhatCouldBeRead) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  const std::string garbage("\x00\x01garbage\xff\n", 11);
  const std::string damaged = garbage + "[A]\nk=1\n[B\nj=2\n" + std::string(100000, 'z') + "\n[C]\nm=3";
  Replace(damaged);
  Put("A", "new", "x");
  ProfileStore::Reset();
  EXPECT_EQ(Get("A", "k"), "1");
  EXPECT_EQ(Get("B", "j"), "2");
  EXPECT_EQ(Get("C", "m"), "3");
  EXPECT_EQ(Get("A", "new"), "x");
  // Every byte that was not touched is still there.
  const std::string now = ReadFile(file);
  const std::string expected = garbage + "[A]\nk=1\nnew=x\n[B\nj=2\n";
  EXPECT_EQ(now.substr(0, expected.size()), expected);
  EXPECT_NE(now.find(std::string(100000, 'z')), std::string::npos);
}

TEST_F(Profile, AFileChangedOnDiskIsReadAgain) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  Replace("[S]\nk=1\n");
  EXPECT_EQ(Get("S", "k"), "1");
  WriteFile(file, "[S]\nk=2\n");  // same size, at once
  EXPECT_EQ(Get("S", "k"), "2");
  // Our write goes on top of the new content.
  WriteFile(file, "[S]\nk=3\nother=x\n");
  Put("S", "k", "4");
  EXPECT_EQ(ReadFile(file), "[S]\nk=4\nother=x\n");
}

TEST_F(Profile, OneReplacementPerFileAndBatch) {
  CORVANE_SKIP_ON_WINDOWS("the Windows build reads and writes profile files with the platform's functions, not the INI engine (win32/ProfileDifferentialTest compares the two)");
  Replace("[S]\r\nk=0\r\n");
  const std::string other = dir.file("other.ini");
  struct stat before, during, after;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  {
    WriteBatch batch;
    for (int i = 0; i < 100; ++i) {
      Put("S", ("k" + std::to_string(i)).c_str(), std::to_string(i).c_str());
      EXPECT_TRUE(WritePrivateProfileStringA("T", "k", std::to_string(i).c_str(), other.c_str()));
    }
    EXPECT_EQ(Get("S", "k99"), "99") << "reads inside the batch see its writes";
    ASSERT_EQ(::stat(file.c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino) << "nothing replaced while the batch is open";
    EXPECT_NE(::stat(other.c_str(), &during), 0) << "a new file appears only when the batch ends";
  }
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  ProfileStore::Reset();
  EXPECT_EQ(Get("S", "k42"), "42");
  char buffer[8];
  GetPrivateProfileStringA("T", "k", "", buffer, sizeof buffer, other.c_str());
  EXPECT_STREQ(buffer, "99");
  // Writing the value a key already has does not touch the file.
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  Put("S", "k42", "42");
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Outside a batch every write goes through at once.
  Put("S", "k42", "43");
  EXPECT_NE(ReadFile(file).find("k42=43\r\n"), std::string::npos);
}

TEST_F(Profile, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  const std::string blocked = dir.file("blocker") + "/test.ini";
  WriteFile(dir.file("blocker"), "a file where a folder should be");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", blocked.c_str()));
  char buffer[8];
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, blocked.c_str()), 0u)
      << "a write that failed is not seen by later reads";
}

TEST(IniDocumentText, SerializeGivesBackWhatWasParsed) {
  const std::string inputs[] = {
      "", "\r\n", "[S]", "k=v\r\n[S]\r\n  k  =  v  \r\n\r\n; c\r\n", "\xEF\xBB\xBF[S]\nk=v\n\n\n",
      std::string("a\0b\n[x]\ny=\0\n", 12),
  };
  for (const std::string& input : inputs) {
    const std::string once = IniDocument::Parse(input).Serialize();
    // Untouched lines come back byte for byte (a final line end is added).
    EXPECT_EQ(once.substr(0, input.size()), input);
    EXPECT_EQ(IniDocument::Parse(once).Serialize(), once);
  }
}

// A file whose lines end differently (LF first, then CRLF or a doubled CR)
// is saved with one line end throughout: every value must read the same
// after the save, and a second save must change nothing.
TEST(IniDocumentText, MixedLineEndsKeepEveryValueThroughASave) {
  const std::string inputs[] = {
      ";c\n[S]\r\nk=v\r\r\nj=w\r\n",
      "[S]\r\nk=v\r\r\nj=w\n",
      "\xEF\xBB\xBF;c\n[S]\r\nk=v\r\r\r\n[T]\r\r\nj=w",
      "[S]\nk=a\rb\r\r\nj=w\r \r\n",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const IniDocument parsed = IniDocument::Parse(input);
    const std::string saved = parsed.Serialize();
    const IniDocument reread = IniDocument::Parse(saved);
    for (const char* section : {"S", "T"})
      for (const char* key : {"k", "j"}) {
        std::string_view before, after;
        const bool found = parsed.Find(section, key, before);
        ASSERT_EQ(reread.Find(section, key, after), found) << section << " " << key;
        if (found) {
          EXPECT_EQ(after, before) << section << " " << key;
        }
      }
    std::string_view value;
    ASSERT_TRUE(parsed.Find("S", "k", value));
    EXPECT_TRUE(value == "v" || value == "a\rb") << "a CR of the line end is not part of the value";
    EXPECT_EQ(reread.Serialize(), saved);
  }
}

TEST(IniDocumentText, LiteralsAndNullsAreAccepted) {
  // (The view points into the document, which must outlive it.)
  const IniDocument document = IniDocument::Parse("[S]\nk=v\n");
  std::string_view value;
  EXPECT_TRUE(document.Find("s", "K", value));
  EXPECT_EQ(value, "v");
  EXPECT_EQ(IniDocument::Parse(static_cast<const char*>(nullptr)).KeyCount(), 0u);
}

// Keys added to a section that is no longer the last one go after its last
// key, before its blank lines; the pieces a save writes are the same bytes.
TEST(IniDocumentText, KeysAddedToEarlierSectionsStayInThem) {
  IniDocument doc = IniDocument::Parse("[A]\nk=1\n\n\n[B]\nj=2\n; end\n");
  ASSERT_TRUE(doc.Set("B", "m", "3"));
  ASSERT_TRUE(doc.Set("a", "n", "4"));
  ASSERT_TRUE(doc.Set("C", "o", "5"));
  ASSERT_TRUE(doc.Set("A", "p", "6"));
  ASSERT_TRUE(doc.Set("A", "K", "7"));  // keeps its spelling and its place
  const std::string expected = "[A]\nk=7\nn=4\np=6\n\n\n[B]\nj=2\n; end\nm=3\n\n[C]\no=5\n";
  EXPECT_EQ(doc.Serialize(), expected);
  std::string joined;
  for (std::string_view piece : doc.Pieces()) joined += piece;
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(IniDocument::Parse(expected).Serialize(), expected);
}

// A section name with a zero byte in it (from a file, or a counted text) is
// a name of its own: a zero-terminated name that stops there is another one.
TEST(IniDocumentText, NamesWithAZeroByteAreNotTheirShorterPrefix) {
  IniDocument doc = IniDocument::Parse(std::string("[a\0b]\nk=1\n", 10));
  ASSERT_TRUE(doc.Set(std::string_view("a\0b", 3), "j", "2"));
  ASSERT_TRUE(doc.Set("a", "k", "3"));
  ASSERT_TRUE(doc.Set("a", "k", "4"));
  std::string_view value;
  ASSERT_TRUE(doc.Find(std::string_view("a\0b", 3), "k", value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(doc.Find("A", "K", value));
  EXPECT_EQ(value, "4");
  EXPECT_EQ(doc.Serialize(), std::string("[a\0b]\nk=1\nj=2\n\n[a]\nk=4\n", 23));
}

TEST(IniDocumentText, ManyKeysInOneSectionAndRepeatedWrites) {
  IniDocument doc;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(doc.Set("S", "Key" + std::to_string(i), std::to_string(i)));
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 300; i += 7) ASSERT_TRUE(doc.Set("s", "KEY" + std::to_string(i), "r" + std::to_string(round)));
  std::string_view value;
  ASSERT_TRUE(doc.Find("S", "key21", value));
  EXPECT_EQ(value, "r2");
  ASSERT_TRUE(doc.Find("S", "key22", value));
  EXPECT_EQ(value, "22");
  EXPECT_EQ(doc.KeyCount(), 300u);
  // A large value rewritten many times: the text is compacted, not grown.
  const std::string big(300000, 'b');
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(doc.Set("Big", "v", big + std::to_string(i)));
  IniDocument reread = IniDocument::Parse(doc.Serialize());
  ASSERT_TRUE(reread.Find("big", "V", value));
  EXPECT_EQ(value, big + "19");
  EXPECT_LT(doc.Serialize().size(), big.size() + 10000);
}

}  // namespace
}  // namespace corvane
