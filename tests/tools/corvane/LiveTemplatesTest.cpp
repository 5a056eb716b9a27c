// The daemon's templates: a folder loaded base first, changes picked up
// through inotify, damaged files that never replace what is loaded, the
// choice of template and macro for a program, and the user's first folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LiveTemplates.h"
#include "TemplateFolder.h"
#include "corvane/Corvane.h"
#include "support/TestSupport.h"
#include "system/ApplicationIdentity.h"

namespace corvane::cli {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A template: its program (ExeName, ClassName) and macros of one hot key
// each (Ctrl with the letter), by identifier.
std::string Template(const std::string& name, const std::string& exe, const std::string& klass,
                     const std::vector<std::pair<int, char>>& macros) {
  std::string text = "[Template]\nTemplateName=" + name + "\nExeName=" + exe + "\nModuleName=NONE\nClassName=" + klass +
                     "\nCount=" + std::to_string(macros.size()) + "\n";
  for (size_t i = 0; i < macros.size(); ++i) {
    const std::string section = "MacroSection." + std::to_string(i + 1);
    text += "[" + section + "]\nID=" + std::to_string(macros[i].first) + "\nAlias=Ctrl+" + macros[i].second +
            "\nCount=1\n[" + section + ".01]\nType=3\nCtrl=1\nchar=" + std::to_string(int(macros[i].second)) + "\n";
  }
  return text;
}

// Writes a file the way a save does: a new file renamed over the old one.
void Replace(const std::string& path, const std::string& text) {
  WriteFile(path + ".new", text);
  std::filesystem::rename(path + ".new", path);
}

class LiveTemplatesTest : public ::testing::Test {
 protected:
  LiveTemplatesTest() : m_live(m_dir.path().string(), [this](const std::string& line) { m_log.push_back(line); }) {}

  std::string Path(const std::string& name) const { return m_dir.file(name); }

  // Serves the watch until a log line holds text (at most 5 s); answers it.
  std::string WaitForLog(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (size_t seen = 0; std::chrono::steady_clock::now() < deadline;) {
      for (; seen < m_log.size(); ++seen)
        if (m_log[seen].find(text) != std::string::npos) return m_log[seen];
      pollfd watch{m_live.WatchFd(), POLLIN, 0};
      poll(&watch, 1, 10);
      if (watch.revents) m_live.OnWatchReadable();
      m_live.OnTimer();
    }
    ADD_FAILURE() << "no log line with \"" << text << "\"";
    return "";
  }

  // The macro a key plays for a program: "template/alias", or "none".
  std::string Plays(const std::string& exe, const std::string& klass, int key) const {
    ApplicationIdentity application;
    application.executable = exe;
    application.windowClass = klass;
    const MacroChoice choice = ChooseMacroFor(m_live.Templates(), application, key);
    if (!choice.chosen) return "no templates";
    if (!choice.macro) return "none in " + choice.chosen->name;
    return choice.owner->name + "/" + choice.macro->alias;
  }

  TempDir m_dir;
  std::vector<std::string> m_log;
  LiveTemplates m_live;
};

TEST_F(LiveTemplatesTest, LoadsTheBaseFirstAndChoosesTheProgramsTemplateWithTheBaseForTheRest) {
  WriteFile(Path("zeta.tmp"), Template("Zeta", "C:\\Apps\\GIMP.EXE", "NONE", {{1, 'G'}}));
  WriteFile(Path("alpha.tmp"), Template("Alpha", "NONE", "Gedit", {{2, 'E'}}));
  WriteFile(Path("base.tmp"), Template("Base", "NONE", "NONE", {{1, 'Z'}, {2, 'Y'}}));
  // Not the base, and not templates at all.
  WriteFile(Path("Base.tmp"), Template("Cased", "NONE", "NONE", {{1, 'C'}}));
  WriteFile(Path("upper.TMP"), Template("Upper", "gimp", "NONE", {{1, 'U'}}));
  WriteFile(Path("notes"), "hello");
  EXPECT_TRUE(m_live.Start());
  std::vector<std::string> names;
  for (const TemplateInfo& info : m_live.Templates()) names.push_back(info.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Base", "Cased", "Alpha", "Zeta"}));  // base first, then by file name

  EXPECT_EQ(Plays("/usr/bin/gimp", "Gimp", 1), "Zeta/Ctrl+G");  // the program's own
  EXPECT_EQ(Plays("/usr/bin/gimp", "Gimp", 2), "Base/Ctrl+Y");  // the base has the key the program's lacks
  EXPECT_EQ(Plays("/usr/bin/gedit", "Gedit", 2), "Alpha/Ctrl+E");
  EXPECT_EQ(Plays("/usr/bin/xterm", "XTerm", 1), "Base/Ctrl+Z");  // no template: the base
  EXPECT_EQ(Plays("/usr/bin/gimp", "Gimp", 9), "none in Zeta");
}

TEST_F(LiveTemplatesTest, ChangesArePickedUpAndADamagedFileNeverReplacesALoadedTemplate) {
  WriteFile(Path("base.tmp"), Template("Base", "NONE", "NONE", {{1, 'Z'}}));
  WriteFile(Path("gimp.tmp"), Template("Gimp", "gimp", "NONE", {{1, 'A'}, {2, 'B'}}));
  ASSERT_TRUE(m_live.Start());
  ASSERT_EQ(Plays("gimp", "", 2), "Gimp/Ctrl+B");

  // A save (a rename over the file) and a write in place are both seen.
  Replace(Path("gimp.tmp"), Template("Gimp", "gimp", "NONE", {{1, 'A'}, {2, 'N'}}));
  WaitForLog("reloaded template \"Gimp\" (gimp.tmp): 2 macros");
  EXPECT_EQ(Plays("gimp", "", 2), "Gimp/Ctrl+N");
  WriteFile(Path("gimp.tmp"), Template("Gimp", "gimp", "NONE", {{2, 'W'}}));
  WaitForLog("reloaded template \"Gimp\" (gimp.tmp): 1 macro");
  EXPECT_EQ(Plays("gimp", "", 2), "Gimp/Ctrl+W");
  EXPECT_EQ(Plays("gimp", "", 1), "Base/Ctrl+Z");

  const std::string whole = Template("Gimp", "gimp", "NONE", {{1, 'A'}, {2, 'B'}, {3, 'C'}});
  const std::string cutInSection3 = whole.substr(0, whole.find("[MacroSection.3]") + 8);
  std::string twoActions = Template("Gimp", "gimp", "NONE", {{1, 'A'}});
  twoActions.replace(twoActions.find("Count=1\n[MacroSection.1.01]"), 7, "Count=2");
  const struct {
    const char* what;
    std::string content;
    const char* problem;
  } damaged[] = {
      {"empty", "", "it is empty"},
      {"not a template", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "it has no [Template] section"},
      {"cut inside its first section", whole.substr(0, whole.find("Count=")), "its [Template] section has no Count"},
      {"cut before its last macro", cutInSection3, "it ends before MacroSection.3 (its Count is 3)"},
      {"cut before its last action", twoActions,
       "it ends before MacroSection.1.02 (the Count of MacroSection.1 is 2)"},
  };
  for (const auto& file : damaged) {
    WriteFile(Path("gimp.tmp"), file.content);
    const std::string line = WaitForLog(std::string("is damaged (") + file.problem);
    EXPECT_NE(line.find("the loaded version of \"Gimp\" (gimp.tmp) stays in use"), std::string::npos) << file.what;
    EXPECT_EQ(Plays("gimp", "", 2), "Gimp/Ctrl+W") << file.what;
  }
  // A damaged new file is not loaded; its whole version is.
  WriteFile(Path("inkscape.tmp"), "");
  WaitForLog("inkscape.tmp is damaged (it is empty): it is not loaded");
  Replace(Path("inkscape.tmp"), Template("Ink", "inkscape", "NONE", {{1, 'I'}}));
  WaitForLog("loaded template \"Ink\" (inkscape.tmp): 1 macro");
  EXPECT_EQ(Plays("inkscape", "", 1), "Ink/Ctrl+I");

  // A removed template no longer plays; a removed base stays (nothing
  // could play without one) until a new one comes.
  std::filesystem::remove(Path("gimp.tmp"));
  WaitForLog("template \"Gimp\" (gimp.tmp) was removed: it no longer plays");
  EXPECT_EQ(Plays("gimp", "", 1), "Base/Ctrl+Z");
  std::filesystem::remove(Path("base.tmp"));
  WaitForLog("base.tmp was removed");
  EXPECT_EQ(Plays("gimp", "", 1), "Base/Ctrl+Z");
  Replace(Path("base.tmp"), Template("New base", "NONE", "NONE", {{1, 'X'}}));
  WaitForLog("loaded template \"New base\"");
  EXPECT_EQ(Plays("gimp", "", 1), "New base/Ctrl+X");
}

TEST_F(LiveTemplatesTest, AFolderWithoutABaseTemplatePlaysNothingUntilOneIsWritten) {
  WriteFile(Path("gimp.tmp"), Template("Gimp", "gimp", "NONE", {{1, 'A'}}));
  m_live.Start();
  EXPECT_TRUE(m_live.Templates().empty());
  EXPECT_EQ(m_live.Summary(), "no templates: " + m_dir.path().string() +
                                  " holds no base.tmp, so nothing plays until one is written there (1 other "
                                  "template(s) wait for it)");
  EXPECT_EQ(Plays("gimp", "", 1), "no templates");
  Replace(Path("base.tmp"), Template("Base", "NONE", "NONE", {{1, 'Z'}}));
  WaitForLog("loaded template \"Base\"");
  EXPECT_EQ(Plays("gimp", "", 1), "Gimp/Ctrl+A");
}

TEST(TemplateFolder, TheUsersFolderIsMadeOnceWithAFirstTemplate) {
  TempDir home;
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
  const std::string folder = DefaultTemplateFolder();
  unsetenv("XDG_CONFIG_HOME");
  const char* realHome = std::getenv("HOME");
  if (realHome && realHome[0] == '/') {
    EXPECT_EQ(DefaultTemplateFolder(), std::string(realHome) + "/.config/corvane/templates");
  }
  if (oldConfig) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  EXPECT_EQ(folder, home.file("config") + "/corvane/templates");

  std::string error;
  ASSERT_TRUE(CreateTemplateFolder(folder, error)) << error;
  EXPECT_EQ(ReadFile(folder + "/base.tmp"), FirstBaseTemplate());
  TemplateInfo base;
  std::string problem;
  ASSERT_TRUE(LiveTemplates::LoadTemplateFile(folder + "/base.tmp", base, problem)) << problem;
  EXPECT_EQ(base.name, "Base");
  std::vector<std::string> macros;
  for (const MacroInfo& macro : base.macros)
    macros.push_back(std::to_string(macro.id) + " " + macro.alias + ": " + ActionListingLine(ListActions(macro.handle).at(0)));
  EXPECT_EQ(macros, (std::vector<std::string>{"1 Undo: Hot Key -- Ctrl + Z", "2 Redo: Hot Key -- Ctrl + Shift + Z",
                                              "3 Copy: Hot Key -- Ctrl + C", "4 Paste: Hot Key -- Ctrl + V",
                                              "5 Save: Hot Key -- Ctrl + S"}));
  // Made once: a folder that is there is the user's, as it is.
  WriteFile(folder + "/base.tmp", "mine");
  EXPECT_FALSE(CreateTemplateFolder(folder, error));
  EXPECT_EQ(ReadFile(folder + "/base.tmp"), "mine");
  ACTDeleteContainer(base.handle);
}

}  // namespace
}  // namespace corvane::cli
