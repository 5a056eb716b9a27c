// The rules of the Linux desktop services that need no desktop: how a
// Windows command line splits, which names are Windows names, which logind
// request each ExitWindowsEx flag makes, where a sound name leads, and the
// ShellExecuteA failures that are found before anything is started.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "system/linux/SessionControl.h"
#include "system/linux/ShellLauncher.h"
#include "system/linux/SoundPlayer.h"
#include "system/linux/UserNotice.h"

namespace corvane {
namespace {

using Arguments = std::vector<std::string>;

TEST(WindowsCommandLine, SplitsAsAWindowsProgramsRuntimeDoes) {
  const struct {
    const char* line;
    Arguments expected;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {R"("two words" x)", {"two words", "x"}},
      {R"(C:\Program Files\x)", {R"(C:\Program)", R"(Files\x)"}},
      {R"("C:\Program Files\x")", {R"(C:\Program Files\x)"}},
      {R"(a\\b)", {R"(a\\b)"}},                           // backslashes not before a quote stay
      {R"(a\"b)", {R"(a"b)"}},                            // 2n+1 backslashes: n and a quote
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"(a\\"b c")", {R"(a\b c)"}},                      // 2n backslashes: n, and the quote groups
      {R"("end\\")", {R"(end\)"}},
      {R"("a""b")", {R"(a"b)"}},                          // a doubled quote inside quotes is one
      {R"("" x)", {"", "x"}},                             // an empty argument in quotes
      {R"(pre"mid dle"post)", {"premid dlepost"}},
      {R"("unterminated arg)", {"unterminated arg"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.line), c.expected) << c.line;
}

TEST(WindowsNames, SchemesDrivesAndProgramNames) {
  for (const char* yes : {"https://x", "mailto:a@b", "x-y+z.w:rest", "HTTP://X"}) EXPECT_TRUE(HasUriScheme(yes)) << yes;
  for (const char* no : {"C:\\x", "c:x", "ab", "1http://x", "", "/path:x", "a b:c"}) EXPECT_FALSE(HasUriScheme(no)) << no;

  for (const char* yes : {"C:\\x", "c:", "d:relative", "\\\\server\\share"}) EXPECT_TRUE(IsWindowsRootedPath(yes)) << yes;
  for (const char* no : {"/c:", "rel\\x", "\\single", "", "1:"}) EXPECT_FALSE(IsWindowsRootedPath(no)) << no;

  const struct {
    const char* name;
    const char* stem;
  } stems[] = {
      {"GIMP.EXE", "GIMP"},      {"notepad++.exe", "notepad++"}, {"tool.com", "tool"}, {"inkscape.Exe", "inkscape"},
      {"shutdown.exe", ""},      {"Find.EXE", ""},               {"calc.exe", ""},     {"notepad.exe", ""},
      {"tool", ""},              {".exe", ""},                   {"x.exe.txt", ""},
  };
  for (const auto& c : stems) EXPECT_EQ(LinuxProgramStem(c.name), c.stem) << c.name;

  // A file name in a notification shows as it is, not as markup.
  EXPECT_EQ(EscapeNoticeMarkup("R&D <draft>.txt"), "R&amp;D &lt;draft&gt;.txt");
}

TEST(ExitWindowsFlags, EachAsksLogindForWhatWindowsDoes) {
  const struct {
    UINT flags;
    const char* method;
  } cases[] = {
      {EWX_LOGOFF, "TerminateSession"},
      {EWX_LOGOFF | EWX_FORCE, "TerminateSession"},
      {EWX_SHUTDOWN, "PowerOff"},
      {EWX_POWEROFF, "PowerOff"},
      {EWX_SHUTDOWN | EWX_FORCE, "PowerOff"},
      {EWX_REBOOT, "Reboot"},
      {EWX_REBOOT | EWX_SHUTDOWN, "Reboot"},
  };
  for (const auto& c : cases) EXPECT_STREQ(LogindMethodFor(c.flags), c.method) << c.flags;
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) m_oldDataHome = old;
    m_hadDataHome = old != nullptr;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
  }
  void TearDown() override {
    if (m_hadDataHome) setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
  }
  std::string Touch(const std::string& relative) {
    const std::string path = dir.file(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
    return path;
  }

  test::TempDir dir;

 private:
  std::string m_oldDataHome;
  bool m_hadDataHome = false;
};

TEST_F(SoundFiles, SystemSoundNamesLeadToTheThemesSoundsAndFilesToThemselves) {
  const std::string warning = Touch("sounds/freedesktop/stereo/dialog-warning.oga");
  const std::string bell = Touch("sounds/freedesktop/stereo/bell.wav");
  const std::string file = Touch("ding.wav");
  const std::string nested = Touch("media/chimes.wav");
  const std::string windowsStyle = dir.file("media\\chimes.wav");

  EXPECT_EQ(FindSoundFile("SystemExclamation", 0), warning);
  EXPECT_EQ(FindSoundFile("systemexclamation", SND_ALIAS), warning);  // Windows compares names without case
  EXPECT_EQ(FindSoundFile(".Default", SND_ASYNC), bell);
  EXPECT_EQ(FindSoundFile("SystemHand", 0), "");  // the theme lacks it
  EXPECT_EQ(FindSoundFile("SystemExclamation", SND_FILENAME), "");
  EXPECT_EQ(FindSoundFile(file.c_str(), 0), file);
  EXPECT_EQ(FindSoundFile(file.c_str(), SND_FILENAME), file);
  EXPECT_EQ(FindSoundFile(file.c_str(), SND_ALIAS), "");
  EXPECT_EQ(FindSoundFile(windowsStyle.c_str(), 0), nested);
  EXPECT_EQ(FindSoundFile("C:\\Windows\\Media\\chimes.wav", 0), "");
  EXPECT_EQ(FindSoundFile(dir.file("missing.wav").c_str(), 0), "");
  EXPECT_EQ(FindSoundFile(dir.path().c_str(), 0), "");  // a folder
  EXPECT_EQ(FindSoundFile("", 0), "");
}

// Failures that are known before anything is started, so nothing of the
// desktop is touched.
TEST(ShellFailures, AnswerTheWin32CodeWithAReason) {
  test::TempDir dir;
  const std::string script = dir.file("script.sh");
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  chmod(script.c_str(), 0644);
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string existing = dir.file("exists");
  std::ofstream(existing) << "#!/bin/sh\nexit 0\n";
  chmod(existing.c_str(), 0755);

  const struct {
    const char* verb;
    std::string file;
    std::string directory;  // empty: none
    int code;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"open", "", "", kShellFileNotFound, "no file was named"},
      {"print", existing, "", kShellNoAssociation, "verb \"print\""},
      {nullptr, "corvane-no-such-program-here", "", kShellFileNotFound, "no program"},
      {"open", dir.file("missing.txt"), "", kShellFileNotFound, "does not exist"},
      {"open", dir.file("no-folder/missing.txt"), "", kShellPathNotFound, "folder"},
      {"open", "C:\\Users\\me\\report.docx", "", kShellPathNotFound, "Windows path"},
      {"open", "notepad.exe", "", kShellFileNotFound, "Windows itself"},
      {"open", "C:\\Windows\\System32\\shutdown.exe", "", kShellFileNotFound, "Windows itself"},
      {"open", "C:\\Tools\\corvane-absent-tool.exe", "", kShellFileNotFound, "corvane-absent-tool"},
      {"OPEN", script, "", kShellAccessDenied, "not marked as executable"},
      {"open", fifo, "", kShellNoAssociation, "neither a file nor a folder"},
      {"open", existing, dir.file("no-folder"), kShellPathNotFound, "does not exist"},
      {"open", existing, "D:\\Work", kShellPathNotFound, "Windows path"},
      {"explore", existing, "", kShellNoAssociation, "not a folder"},
  };
  for (const auto& c : cases) {
    const ShellOutcome outcome =
        ShellOpen(c.verb, c.file.c_str(), nullptr, c.directory.empty() ? nullptr : c.directory.c_str());
    EXPECT_EQ(outcome.code, c.code) << c.file;
    EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.file << ": " << outcome.reason;
  }
}

// "Tapdeck.exe", the host launcher that template-load actions start with a
// layout file, is the desktop window here: a layout this system cannot have
// is refused before anything starts.
TEST(HostLauncher, IsTheDesktopWindowAndRefusesLayoutsThatAreNotHere) {
  for (const char* yes : {"Tapdeck.exe", "TAPDECK.EXE", "C:\\Program Files\\Tablet\\Tapdeck.exe", "tapdeck"})
    EXPECT_TRUE(IsHostLauncher(yes)) << yes;
  for (const char* no : {"Tapdeck.exe.bak", "tap.exe", "corvane", ""}) EXPECT_FALSE(IsHostLauncher(no)) << no;
  test::TempDir dir;
  const struct {
    std::string parameters;
    int code;
    const char* reason;
  } cases[] = {
      {"D:\\Pads\\office.tmt", kShellPathNotFound, "Windows path"},
      {"/Load=D:\\Pads\\office.tmt", kShellPathNotFound, "Windows path"},
      {"\"" + dir.file("missing layout.tmt") + "\"", kShellFileNotFound, "does not exist"},
  };
  for (const auto& c : cases) {
    const ShellOutcome outcome = ShellOpen("open", "Tapdeck.exe", c.parameters.c_str(), nullptr);
    EXPECT_EQ(outcome.code, c.code) << c.parameters;
    EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.parameters << ": " << outcome.reason;
  }
}

}  // namespace
}  // namespace corvane
