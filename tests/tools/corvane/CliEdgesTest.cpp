// The command line's edges: numbers that overflow, texts from files that
// would steer the terminal, files that cannot be read, editors at the same
// time, and the messages that say what is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunCorvane.h"
#include "support/TestSupport.h"

namespace corvane {
namespace {

using test::Corvane;
using test::Outcome;
namespace fs = std::filesystem;

std::string Sample(const char* file) { return std::string(CORVANE_SOURCE_DIR) + "/examples/" + file; }

struct CliEdges : ::testing::Test {
  test::TempDir dir;
  std::string base = dir.file("base.tmp");
  std::string surface = dir.file("s.tmt");
  void SetUp() override {
    fs::copy_file(Sample("templates/base.tmp"), base);
    fs::copy_file(Sample("surface/sample.tmt"), surface);
  }
  // The first line that corvane prints on standard error.
  static std::string Message(const Outcome& run) { return run.out.substr(0, run.out.find('\n')); }
};

// Each row: the arguments, the exit code, and what the message says.
TEST_F(CliEdges, EachMistakeGetsAMessageThatSaysWhatIsWrong) {
  fs::create_directory(dir.path() / "folder");
  test::WriteFile(dir.file("empty.txt"), "");
  test::WriteFile(dir.file("empty.tmt"), "[Template]\nDimention=4000,3000\nCount=0\n");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      // Numbers are parsed whole, with their limits.
      {"render " + surface + " -o x.png --size 4294967297x1", 2,
       "corvane: option --size wants WxH, each side a whole number from 1 to 16384, not \"4294967297x1\""},
      {"render " + surface + " -o x.png --size 16384x16384", 2,
       "corvane: option --size 16384x16384 is 268435456 pixels; an image has at most 67108864 (8192x8192, or "
       "16384x4096)"},
      {"hit " + surface + " 10000000000 1", 2,
       "corvane: X and Y must be whole numbers from -1000000000 to 1000000000, not \"10000000000\" \"1\""},
      // A surface without cells.
      {"render " + dir.file("empty.tmt") + " -o " + dir.file("none.png") + " --select 0", 1,
       "corvane: the surface " + dir.file("empty.tmt") + " has no cells, and one without cells draws nothing; " +
           dir.file("none.png") + " is not written"},
      // edit: what is missing, what does not go together, what is empty.
      {"edit --key 1 --insert 'page=Hot Key; key=S; OK'", 2,
       "corvane: edit needs a template file before the script (\"page=Hot Key; key=S; OK\" is no file; see corvane "
       "edit --help)"},
      {"edit " + base + " --key 1 --edit 1 --insert 'OK'", 2,
       "corvane: --insert and --edit POS do not go together: give one of them"},
      {"edit " + base + " --key 1 --insert ''", 2,
       "corvane: the script is empty: an edit script sets the page's controls and ends with OK, such as "
       "'page=Hot Key; Ctrl; key=S; OK' (see docs/edit-script.md)"},
      {"edit " + base + " --key 1 --insert --script /dev/null", 2,
       "corvane: the script file /dev/null is empty: an edit script sets the page's controls and ends with OK, such "
       "as 'page=Hot Key; Ctrl; key=S; OK' (see docs/edit-script.md)"},
      {"edit " + base + " --key 1 --insert --script " + dir.file("empty.txt"), 2,
       "corvane: the script file " + dir.file("empty.txt") + " is empty: an edit script sets the page's controls and "
       "ends with OK, such as 'page=Hot Key; Ctrl; key=S; OK' (see docs/edit-script.md)"},
      {"edit " + base + " --key 1 --insert --script " + dir.file("missing.txt"), 1,
       "corvane: cannot read the script file " + dir.file("missing.txt") + ": No such file or directory"},
      {"edit " + base + " --key 1 --insert --script " + dir.file("folder"), 1,
       "corvane: the script file " + dir.file("folder") + " is a folder"},
      {"edit " + base + " --key 1 --insert 'page=Hot Key; OK'", 1,
       "corvane: edit script: line 1, \"OK\": the page \"Hot Key\" builds no action: no key is chosen (the page "
       "opens on \"0\"; choose one with key=NAME, key=0 for that key) (" + base + " is unchanged)"},
      // A template is not a surface, nor the other way round.
      {"edit " + base + " --cell 1 'OK'", 2,
       "corvane: " + base + " is a template file: --surface and --cell edit a surface file (.tmt); a template's "
       "macros are edited with --key ID"},
      {"edit " + surface + " --key 1 --insert 'page=Hot Key; key=S; OK'", 2,
       "corvane: " + surface + " is a surface file: --key edits a template's macro; a surface is edited with "
       "--surface, its cells with --cell N"},
      // A file that cannot be read is not shown as an empty one.
      {"show /proc/self/mem", 1, "corvane: cannot read /proc/self/mem: Input/output error"},
  };
  const std::string before = test::ReadFile(base);
  for (const Case& c : cases) {
    const Outcome run = Corvane(c.arguments, true);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
    EXPECT_EQ(Message(run), c.message) << c.arguments;
  }
  EXPECT_EQ(test::ReadFile(base), before);
  EXPECT_FALSE(fs::exists(dir.file("none.png")));
  EXPECT_FALSE(fs::exists(dir.file("x.png")));
}

TEST_F(CliEdges, HelpAndTheDocumentedLimitsHoldTrue) {
  for (const char* command : {"show", "play", "edit", "render", "hit", "dialog"}) {
    const Outcome run = Corvane(std::string(command) + " -h", true);
    EXPECT_EQ(run.status, 0) << command << ": " << run.out;
    EXPECT_EQ(run.out.rfind("usage: corvane " + std::string(command), 0), 0u) << command << ": " << run.out;
  }
  const Outcome help = Corvane("--help");
  EXPECT_NE(help.out.find("show and play without PATH use the bundled sample"), std::string::npos);
  // The longest side works.
  const Outcome wide = Corvane("render " + surface + " -o " + dir.file("wide.png") + " --size 16384x2", true);
  EXPECT_EQ(wide.status, 0) << wide.out;
  // The dialog knows a page by the names edit scripts know it by.
  const Outcome page = Corvane("dialog --page Background -o " + dir.file("bitmap.png"), true);
  EXPECT_EQ(page.status, 0) << page.out;
  EXPECT_TRUE(fs::exists(dir.file("bitmap.png")));
}

// Texts from a file are printed with their control characters escaped, and
// a success line does not print a whole long text.
TEST_F(CliEdges, TextsFromFilesCannotSteerTheTerminal) {
  test::WriteFile(dir.file("evil.tmp"),
                  "[Template]\nTemplateName=Safe\rEVIL\nExeName=A\x1b]0;title\x07\nCount=1\n[MacroSection.1]\nID=1\n"
                  "Alias=Copy\x1b[2J\nCount=1\n[MacroSection.1.01]\nType=4\nText=hi\n");
  const Outcome shown = Corvane("show " + dir.file("evil.tmp"));
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("\"Safe\\rEVIL\"  exe=A\\u001b]0;title\\u0007 "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("macro 1 \"Copy\\u001b[2J\""), std::string::npos) << shown.out;
  for (char c : shown.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);

  const std::string text(100000, 'x');
  const Outcome edited = Corvane("edit " + base + " --key 1 --insert 'page=Text; text=" + text + "; OK'", true);
  ASSERT_EQ(edited.status, 0) << edited.out.substr(0, 300);
  EXPECT_LT(edited.out.size(), 400u);
  EXPECT_NE(edited.out.find("xxx... ("), std::string::npos) << edited.out;
  EXPECT_NE(edited.out.find(" characters)\n"), std::string::npos) << edited.out;
}

// The library reads a file it cannot read as an empty one; the host says
// why it cannot, and fails.
TEST_F(CliEdges, AFileThatCannotBeReadIsReportedWithItsCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the host as another user";
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(base.c_str(), 0600);
  ::chmod(surface.c_str(), 0600);
  const std::string asNobody = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " CORVANE_CLI " ";
  const struct {
    std::string arguments;
    std::string path;
  } cases[] = {
      {"show " + base, base},
      {"play " + base + " --key 1 --dry-run", base},
      {"show " + surface, surface},
      {"render " + surface + " -o " + dir.file("never.png"), surface},
      {"hit " + surface + " 300 2250", surface},
      {"edit " + base + " --key 1 --insert 'page=Text; text=x; OK'", base},
      {"edit " + surface + " --cell 1 'OK'", surface},
  };
  for (const auto& c : cases) {
    FILE* pipe = popen((asNobody + c.arguments + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = "";
    const size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    buffer[n] = '\0';
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.arguments << ": " << buffer;
    EXPECT_EQ(std::string(buffer), "corvane: cannot read " + c.path + ": Permission denied\n") << c.arguments;
  }
  EXPECT_FALSE(fs::exists(dir.file("never.png")));
}

// Two editors of one file at once: each edit waits for the other, and none
// is lost.
TEST_F(CliEdges, EditorsAtTheSameTimeLoseNoEdit) {
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    const std::string first = "edit " + base + " --key 1 --insert 'page=Text; text=first" + std::to_string(round) +
                              "; OK' >/dev/null 2>&1 &";
    const std::string second = "edit " + base + " --key 2 --insert 'page=Text; text=second" +
                               std::to_string(round) + "; OK' >/dev/null 2>&1; wait";
    ASSERT_EQ(std::system((std::string(CORVANE_CLI) + " " + first + " " + CORVANE_CLI + " " + second).c_str()), 0);
  }
  const std::string shown = Corvane("show " + base).out;
  for (int round = 0; round < kRounds; ++round) {
    EXPECT_NE(shown.find("Text -- first" + std::to_string(round) + "\n"), std::string::npos) << round;
    EXPECT_NE(shown.find("Text -- second" + std::to_string(round) + "\n"), std::string::npos) << round;
  }
}

// An edit keeps what is the user's: a link stays a link, the file keeps its
// mode, a read-only file is refused before the sheet is played, and the
// copy a killed edit left behind is cleared by the next edit.
TEST_F(CliEdges, AnEditKeepsTheFileAsTheUserHasIt) {
  fs::create_directory(dir.path() / "real");
  const std::string real = dir.file("real/t.tmp");
  fs::copy_file(base, real);
  ::chmod(real.c_str(), 0640);
  const std::string link = dir.file("link.tmp");
  fs::create_symlink(real, link);
  test::WriteFile(dir.file("real/.t.tmp.edit-dead1234"), "left by a killed edit");
  Outcome run = Corvane("edit " + link + " --key 1 --insert 'page=Text; text=through the link; OK'", true);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(test::ReadFile(real).find("through the link"), std::string::npos);
  struct stat info;
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path() / "real")) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"t.tmp"});

  ::chmod(real.c_str(), 0444);
  const std::string before = test::ReadFile(real);
  run = Corvane("edit " + real + " --key 1 --insert 'page=Text; text=no; OK'", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "corvane: " + real + " is read-only (or not yours to write): nothing is edited\n");
  EXPECT_EQ(test::ReadFile(real), before);
}

}  // namespace
}  // namespace corvane
