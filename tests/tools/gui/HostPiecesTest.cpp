// The window's pieces that need no desktop: its texts in the library's four
// languages, what it reads of files, when it takes a file for changed, the
// dry run's trace, and the documents it edits through the exports.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Documents.h"
#include "HostFiles.h"
#include "Playback.h"
#include "Strings.h"
#include "corvane/Corvane.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane::gui;

// Owns a fresh folder under /tmp for one test and removes it with everything in it when the test
// ends; if mkdtemp fails the path stays empty.
class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/corvane-gui-pieces-XXXXXX";
    m_path = mkdtemp(pattern) ? pattern : "";
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name, const std::string& content) const {
    const std::string path = m_path + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// Reads a whole file as raw bytes, so line endings and any byte-order mark come back exactly as
// written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Visits every text id in each of the four languages, then restores the language that was current,
// so later tests see no change.
TEST(WindowTexts, EveryTextInEveryLanguageWithTheSameArguments) {
  const Language before = CurrentLanguage();
  for (int id = 0; id < static_cast<int>(Text::kCount); ++id) {
    std::set<std::string> arguments[4];
    for (int language = 0; language < 4; ++language) {
      SetLanguage(static_cast<Language>(language));
      const std::string text = T(static_cast<Text>(id));
      EXPECT_FALSE(text.empty()) << "text " << id << ", language " << language;
      // Collects the positional arguments %1 to %9, so a translation that drops or adds an
      // argument shows up as a different set.
      const std::regex argument("%[1-9]");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), argument); it != std::sregex_iterator(); ++it)
        arguments[language].insert(it->str());
      EXPECT_LE(std::count(text.begin(), text.end(), '_'), 1) << text;  // one mnemonic at most
    }
    // Each language's argument set must equal the first language's; order within the text may
    // differ.
    for (int language = 1; language < 4; ++language)
      EXPECT_EQ(arguments[language], arguments[0]) << "text " << id << ", language " << language;
  }
  // Positional arguments let each language reorder them: with {"Copy", "3"}, %2 comes first in the
  // Taiwan text and last in the English one.
  SetLanguage(Language::kChineseTaiwan);
  EXPECT_EQ(Format(Text::kCountdown, {"Copy", "3"}), "3 秒後播放「Copy」：請按一下要接收的視窗。");
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(Format(Text::kCountdown, {"Copy", "3"}), "Playing “Copy” in 3 s: click the window it is meant for.");
  SetLanguage(before);

  // LC_ALL outranks LANG, zh_HK counts as Taiwan, an unlisted language such as de_DE and an empty
  // environment both give English.
  const struct {
    const char* lcAll;
    const char* lang;
    Language expected;
  } cases[] = {
      {nullptr, "ko_KR.UTF-8", Language::kKorean},          {nullptr, "zh_TW.UTF-8", Language::kChineseTaiwan},
      {nullptr, "zh_HK.UTF-8", Language::kChineseTaiwan},   {nullptr, "zh_CN.UTF-8", Language::kChinesePrc},
      {nullptr, "de_DE.UTF-8", Language::kEnglish},         {"zh_CN.UTF-8", "ko_KR.UTF-8", Language::kChinesePrc},
      {nullptr, nullptr, Language::kEnglish},
  };
  for (const auto& c : cases) {
    // LC_MESSAGES is cleared each time so a value from the test's own environment cannot decide
    // the case; the variables are left as the last case set them.
    unsetenv("LC_MESSAGES");
    c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    EXPECT_EQ(InterfaceLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
  }
}

// The file starts with the UTF-8 byte-order mark and uses CRLF endings, and both must be stripped
// before sections are matched.
TEST(HostFiles, SectionsAsTheProfileFunctionsReadThem) {
  Folder folder;
  const std::string utf8 = folder.File("a.tmp",
                                        "\xEF\xBB\xBF[Template]\r\nTemplateName = Writer \r\nexename=WINWORD.EXE\r\n"
                                        "ExeName=second\r\n[template]\r\nClassName=later section\r\n[Other]\r\nk=v\r\n");
  // Section names match without regard to case, keys come back lowercased and values trimmed, so "
  // Writer " reads as "Writer".
  const auto keys = ReadSection(utf8, "TEMPLATE");
  EXPECT_EQ(keys.at("templatename"), "Writer");
  EXPECT_EQ(keys.at("exename"), "WINWORD.EXE");  // the first of a name counts
  EXPECT_EQ(keys.count("classname"), 0u);        // and the first section of a name
  // A missing section and a missing file both give an empty map rather than an error.
  EXPECT_TRUE(ReadSection(utf8, "Missing").empty());
  EXPECT_TRUE(ReadSection(folder.Path() + "/none.tmp", "Template").empty());
  // A UTF-16 file from Windows, with its mark.
  const std::string text = "[Template]\r\nTemplateName=筆記\r\n";
  gsize written = 0;
  // g_convert returns a newly allocated buffer and its byte count in written; the count is used
  // because UTF-16 text holds zero bytes, and the buffer is freed once copied.
  gchar* utf16 = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-16LE", "UTF-8", nullptr, &written, nullptr);
  const std::string wide = folder.File("w.tmp", std::string("\xFF\xFE", 2) + std::string(utf16, written));
  g_free(utf16);
  EXPECT_EQ(ReadSection(wide, "Template").at("templatename"), "筆記");
}

// Existing keys are replaced in place, new keys go after the section's last key and before its
// blank line, and an absent section is appended at the end of the file.
TEST(HostFiles, SetKeysReplacesOrAddsInItsSection) {
  Folder folder;
  const std::string file = folder.File("t.tmp", "[Template]\nTemplateName=Old\nCount=1\n\n[MacroSection.1]\nID=-1\n\n");
  ASSERT_TRUE(SetKeys(file, "Template", {{"TemplateName", "New\nline"}, {"ExeName", "gimp"}}));
  ASSERT_TRUE(SetKeys(file, "MacroSection.1", {{"ID", "7"}}));
  ASSERT_TRUE(SetKeys(file, "Notes", {{"By", "me"}}));
  // Text after a newline in a value is dropped, so "New\nline" is stored as "New" and cannot start
  // a new line of the file.
  EXPECT_EQ(Slurp(file),
            "[Template]\nTemplateName=New\nCount=1\nExeName=gimp\n\n[MacroSection.1]\nID=7\n\n[Notes]\nBy=me\n");
  // SetKeys does not create a file; it returns false when the file is missing.
  EXPECT_FALSE(SetKeys(folder.Path() + "/missing.tmp", "Template", {{"a", "b"}}));
}

TEST(HostFiles, AFileIsChangedWhenItsContentIsAnother) {
  Folder folder;
  const std::string file = folder.File("t.tmp", "[Template]\nCount=0\n");
  // The stamp is taken while the file exists, so later checks compare against this content.
  const FileStamp stamp = FileStamp::Of(file);
  EXPECT_FALSE(stamp.ChangedOnDisk(file));
  // Replaced by another file of the same content (a save that changed
  // nothing): not a change.
  const std::string copy = folder.File("copy.tmp", "[Template]\nCount=0\n");
  // The rename swaps in another file with equal bytes, which a stamp based only on file identity
  // would report as changed.
  fs::rename(copy, file);
  EXPECT_FALSE(stamp.ChangedOnDisk(file));
  folder.File("t.tmp", "[Template]\nCount=1\n");
  EXPECT_TRUE(stamp.ChangedOnDisk(file));
  fs::remove(file);
  EXPECT_TRUE(stamp.ChangedOnDisk(file));  // removed
  // A stamp of a missing file is unchanged while the file stays missing and changed once any file,
  // even an empty one, appears.
  const FileStamp none = FileStamp::Of(file);
  EXPECT_FALSE(none.ChangedOnDisk(file));
  folder.File("t.tmp", "");
  EXPECT_TRUE(none.ChangedOnDisk(file));  // made by another program
}

TEST(HostFiles, ATemplateFolderListsBaseFirstThenByName) {
  Folder folder;
  // Only regular files ending in lowercase .tmp are listed: a.TMP, notes and the folder.tmp
  // directory are left out.
  for (const char* name : {"writer.tmp", "Base.tmp", "a.TMP", "sketch.tmp", "notes", "base.tmp"}) folder.File(name, "");
  fs::create_directory(folder.Path() + "/folder.tmp");
  const auto files = TemplateFiles(folder.Path());
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(BaseName(file));
  // Lowercase base.tmp leads; Base.tmp is an ordinary name sorted with the rest.
  EXPECT_EQ(names, (std::vector<std::string>{"base.tmp", "Base.tmp", "sketch.tmp", "writer.tmp"}));
  fs::remove(folder.Path() + "/base.tmp");
  EXPECT_TRUE(TemplateFiles(folder.Path()).empty());  // no base.tmp: not a template folder
}

// Blank lines are skipped, so five input lines give four entries, kept in input order even though
// the times do not rise.
TEST(DryRunTrace, CallsArgumentsAndLinesThatAreNotJson) {
  const auto lines = ParseTrace(
      "{\"t\":0,\"fn\":\"Sleep\",\"ms\":200}\n"
      "{\"t\":200,\"fn\":\"SetClipboardData\",\"format\":1,\"text\":\"a\\\"b\\n\\u00e9\"}\n"
      "\n"
      "not json\n"
      "{\"t\":5,\"fn\":\"ShellExecuteA\",\"dir\":null}");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].time, 0);
  EXPECT_EQ(lines[0].function, "Sleep");
  // Every key but t and fn becomes an argument, written as key=value and joined with ", ".
  EXPECT_EQ(lines[0].arguments, "ms=200");
  EXPECT_EQ(lines[1].arguments, "format=1, text=\"a\"b\né\"");
  EXPECT_EQ(lines[2].function, "not json");
  EXPECT_EQ(lines[3].arguments, "dir=null");
}

// The names and keys the exports cannot set, set through a private file:
// everything else the template holds comes back as it was.
TEST(TemplateFolderDocument, NamesAndKeysChangeAndTheMacrosStay) {
  Folder folder;
  // The templates are copied so that the test can change them without touching the examples in the
  // source tree.
  fs::copy(fs::path(CORVANE_SOURCE_DIR) / "examples/templates", folder.Path(), fs::copy_options::recursive);
  TemplateFolder templates;
  std::string error;
  ASSERT_TRUE(templates.Open(folder.Path(), error)) << error;
  ASSERT_EQ(templates.Count(), 3);
  EXPECT_EQ(templates.Entries()[0].names.name, "Base");
  EXPECT_EQ(templates.Entries()[2].names.exe, "WINWORD.EXE");
  EXPECT_FALSE(templates.Dirty());

  void* writer = templates.Entries()[2].handle;
  const std::string before = ListingOf(writer);
  // Renaming keeps the template's listing, turns an empty module into "NONE", and puts the renamed
  // handle back into the collection at the same index.
  ASSERT_TRUE(templates.Rename(2, {"Writer 2", "lowriter", "", "libreoffice-writer"}));
  EXPECT_EQ(ListingOf(templates.Entries()[2].handle), before);
  EXPECT_EQ(templates.Entries()[2].names.module, "NONE");
  EXPECT_EQ(ACTGetAt(templates.Collection(), 2), templates.Entries()[2].handle);
  EXPECT_TRUE(templates.Dirty());

  // Only child 1's key changes; child 0 keeps its key and child 1 keeps its one child and its
  // alias.
  ASSERT_TRUE(templates.SetMacroKey(2, 1, 42));
  void* handle = templates.Entries()[2].handle;
  EXPECT_EQ(ChildKey(handle, 1), 42);
  EXPECT_EQ(ChildKey(handle, 0), 1);
  EXPECT_EQ(ACTGetCount(ACTGetAt(handle, 1)), 1);
  EXPECT_STREQ(ACTGetAliasString(ACTGetAt(handle, 1)).GetString(), "Signature");

  // Nothing was written: reading the file again drops the changes.
  ASSERT_TRUE(templates.Reload(2));
  EXPECT_EQ(ListingOf(templates.Entries()[2].handle), before);
  EXPECT_EQ(templates.Entries()[2].names.name, "Writer");
  EXPECT_FALSE(templates.Dirty());

  // New templates are named after their program, never over another file.
  EXPECT_EQ(templates.FileNameFor({"GIMP", "C:\\Program Files\\GIMP 2\\bin\\gimp-2.10.exe", "", ""}), "gimp-2.10.tmp");
  EXPECT_EQ(templates.FileNameFor({"Writer", "WINWORD.EXE", "", ""}), "winword.tmp");
  EXPECT_EQ(templates.FileNameFor({"Sketch", "", "", "Sketch"}), "sketch-2.tmp");
  EXPECT_EQ(templates.FileNameFor({"Mine", "NONE", "", "NONE"}), "mine.tmp");
  EXPECT_EQ(templates.FileNameFor({"Base", "", "", ""}), "base-program.tmp");
  EXPECT_EQ(templates.FileNameFor({"/..", "", "", ""}), "template.tmp");
  // Add returns the new entry's index and places its path in the open folder.
  const int added = templates.Add({"GIMP", "gimp", "", "Gimp"}, error);
  ASSERT_EQ(added, 3);
  EXPECT_EQ(templates.Entries()[3].path, folder.Path() + "/gimp.tmp");
  EXPECT_FALSE(fs::exists(folder.Path() + "/gimp.tmp"));  // until it is saved
  EXPECT_EQ(ACTGetCount(templates.Collection()), 4);

  EXPECT_FALSE(templates.Remove(0));  // never the base template
  // Removing entry 1 shifts the added GIMP template down to index 2; a removed file is only listed
  // in Removed().
  ASSERT_TRUE(templates.Remove(1));
  EXPECT_EQ(templates.Removed(), (std::vector<std::string>{folder.Path() + "/sketch.tmp"}));
  ASSERT_TRUE(templates.Remove(2));  // the new one: it has no file to remove
  EXPECT_EQ(templates.Removed().size(), 1u);
  EXPECT_EQ(ACTGetCount(templates.Collection()), 2);
  EXPECT_TRUE(fs::exists(folder.Path() + "/sketch.tmp"));  // until the save
}

// Open takes a single template file as well as a folder holding base.tmp.
TEST(TemplateFolderDocument, ALoneTemplateAndFoldersThatAreNotTemplateFolders) {
  Folder folder;
  const std::string lone = folder.File("gimp.tmp", "[Template]\nTemplateName=GIMP\nExeName=gimp\nCount=0\n");
  TemplateFolder templates;
  std::string error;
  ASSERT_TRUE(templates.Open(lone, error));
  ASSERT_EQ(templates.Count(), 1);
  EXPECT_EQ(templates.Entries()[0].names.name, "GIMP");
  // A failed Open reports why in error and keeps the document that was open, so the count stays 1.
  EXPECT_FALSE(templates.Open(folder.Path(), error));
  EXPECT_EQ(error, "no base.tmp");
  EXPECT_FALSE(templates.Open(folder.Path() + "/missing", error));
  EXPECT_EQ(templates.Count(), 1);  // what was open stays open
}

TEST(SurfaceDocument, KeysHaveTheirRectanglesAndACopyDrawsAfresh) {
  SurfaceDocument surface;
  std::string error;
  ASSERT_TRUE(surface.OpenFile(std::string(CORVANE_SOURCE_DIR) + "/examples/surface/sample.tmt", error)) << error;
  ASSERT_EQ(surface.Shapes().size(), 12u);
  const CellShape& save = surface.Shapes()[0];
  // Shape rectangles and label rectangles are read from the sample file in its own units, with the
  // label lying to the right of its key.
  EXPECT_EQ(std::vector<int>({save.left, save.top, save.right, save.bottom}), std::vector<int>({150, 2800, 450, 3500}));
  EXPECT_EQ(std::vector<int>({save.labelLeft, save.labelTop, save.labelRight, save.labelBottom}),
            std::vector<int>({570, 3000, 1270, 3300}));
  const std::string before = ListingOf(surface.Surface());
  ACTSetCurSel(surface.Surface(), 5);
  // Renew rebuilds the surface from the document; the listing and the current selection must both
  // survive it.
  surface.Renew();
  EXPECT_EQ(ListingOf(surface.Surface()), before);
  EXPECT_EQ(ACTGetCurSel(surface.Surface()), 5);
  // A failed OpenFile leaves the surface that was open, so Open() still reports true.
  EXPECT_FALSE(surface.OpenFile("/nonexistent.tmt", error));
  EXPECT_TRUE(surface.Open());  // the one open stays
}

}  // namespace
