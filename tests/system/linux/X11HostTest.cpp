// corvane play for real on the test desktop: the template of the program in
// front, its keys and text in that program's window, --trace in the dry
// run's format, and a clear error without a display.
#include <regex>

#include "support/X11Fixture.h"

namespace corvane::test {
namespace {

// A folder of templates: the base plays Ctrl+S as macro 1; the template for
// the test client (by its executable's name, as a Windows template writes
// it) types a text; one for another program plays Ctrl+Q.
std::string WriteTemplates(const TempDir& folder) {
  const std::string dir = folder.file("templates");
  std::filesystem::create_directory(dir);
  const auto hotKey = [](const char* name, const char* exe, const char* klass, int key) {
    return std::string("[Template]\nTemplateName=") + name + "\nExeName=" + exe + "\nModuleName=NONE\nClassName=" +
           klass + "\nCount=1\n\n[MacroSection.1]\nID=1\nCount=1\n\n[MacroSection.1.01]\nType=3\nCtrl=1\nchar=" +
           std::to_string(key) + "\n";
  };
  WriteFile(dir + "/base.tmp", hotKey("Base", "NONE", "NONE", 'S'));
  WriteFile(dir + "/other.tmp", hotKey("Other", "gimp.exe", "NONE", 'Q'));
  WriteFile(dir + "/client.tmp",
            "[Template]\nTemplateName=Client\nExeName=C:\\Tools\\CORVANE-TEST-XCLIENT.EXE\nModuleName=NONE\n"
            "ClassName=NONE\nCount=1\n\n[MacroSection.1]\nID=1\nCount=1\n\n[MacroSection.1.01]\nType=4\n"
            "Text=Hello from the template\n");
  WriteFile(dir + "/byclass.tmp", hotKey("By class", "NONE", "CorvaneClassed", 'W'));
  return dir;
}

// Runs corvane with arguments for real (without the tests' recording
// desktop); answers the exit status, with its output in out.
int Play(const std::vector<std::string>& arguments, const std::string& outPath, const std::vector<std::string>& unset = {}) {
  std::vector<std::string> args = {CORVANE_CLI};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> drop = {"CORVANE_DESKTOP_BACKEND"};
  drop.insert(drop.end(), unset.begin(), unset.end());
  const pid_t pid = Spawn(args, outPath, drop);
  int status = -1;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(X11Test, PlayChoosesTheTemplateOfTheProgramInFrontAndTracesItsCalls) {
  const std::string templates = WriteTemplates(m_folder);
  auto client = Client("editor");
  const std::string trace = m_folder.file("real.jsonl");
  ASSERT_EQ(Play({"play", templates, "--key", "1", "--trace", trace}, m_folder.file("out")), 0)
      << ReadFile(m_folder.file("out"));
  const std::string pasted = client->WaitFor("paste");
  EXPECT_EQ(FromHex(Field(pasted, "hex")), "Hello from the template");
  // The trace is the dry run's, call for call, with the real window.
  ASSERT_EQ(Play({"play", templates, "--key", "1", "--app", "corvane-test-xclient", "--dry-run"},
                 m_folder.file("dry.jsonl")),
            0);
  static const std::regex time("\"t\":[0-9]+,"), window("\"hwnd\":[0-9]+");
  const auto normal = [&](const std::string& text) {
    return std::regex_replace(std::regex_replace(text, time, ""), window, "\"hwnd\":W");
  };
  EXPECT_EQ(normal(ReadFile(trace)), normal(ReadFile(m_folder.file("dry.jsonl"))));
  EXPECT_NE(ReadFile(trace).find("\"fn\":\"SetClipboardData\""), std::string::npos);

  // By window class; and --app wins over the program in front.
  auto classed = Client("Classed");
  ASSERT_EQ(Play({"play", templates, "--key", "1"}, m_folder.file("out")), 0);
  EXPECT_EQ(classed->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "w"; }).empty(), false);
  classed->Mark();
  ASSERT_EQ(Play({"play", templates, "--key", "1", "--app", "/usr/bin/gimp"}, m_folder.file("out")), 0);
  EXPECT_EQ(classed->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "q"; }).empty(), false);
}

TEST_F(X11Test, PlayWithoutADisplayNamesTheCause) {
  // Standard error is what tells.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u CORVANE_DESKTOP_BACKEND ") +
                              CORVANE_CLI + " play --key 1 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buffer[1024] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::string(buffer, n),
            "corvane: cannot play: there is no X display to play into: DISPLAY is not set. Run Corvane inside an "
            "X11 desktop session (or set DISPLAY), or use --dry-run to see what a macro would do\n");
}

}  // namespace
}  // namespace corvane::test
