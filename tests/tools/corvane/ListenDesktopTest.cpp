// corvane listen end to end on the private test desktop: the daemon runs,
// real X clients of different programs come to the front in turn, keys are
// pressed through the XI2 source (buttons of the XTEST pointer) and through
// corvane press, and each time the macro of the right template arrives in
// the right client.  Templates edited while it runs, SIGTERM in the middle
// of a long macro, a player that dies, and the bad inputs a user meets.
#include <sys/wait.h>

#include <filesystem>
#include <future>
#include <map>
#include <regex>

#include "ControlSocket.h"
#include "XDisplaySource.h"
#include "support/X11Fixture.h"

namespace corvane::test {
namespace {

// Templates: the base types Ctrl+B as key 4 and Ctrl+U twice as key 5; the
// editor's and the painter's templates (by window class) type a text as
// key 4; key 6 of the base is long (25 times Ctrl+Shift+A, 0.5 s each).
std::string HotKeys(int id, const char* alias, int times, bool shift, char letter) {
  std::string text = "[MacroSection.X]\nID=" + std::to_string(id) + "\nAlias=" + alias + "\nCount=" +
                     std::to_string(times) + "\n";
  for (int i = 1; i <= times; ++i) {
    char section[48];
    std::snprintf(section, sizeof section, "[MacroSection.X.%02d]\n", i);
    text += section + std::string("Type=3\nCtrl=1\nShift=") + (shift ? "1" : "0") + "\nchar=" +
            std::to_string(static_cast<int>(letter)) + "\n";
  }
  return text;
}

std::string TemplateFile(const std::string& name, const std::string& klass, const std::vector<std::string>& macros) {
  std::string text = "[Template]\nTemplateName=" + name + "\nExeName=NONE\nModuleName=NONE\nClassName=" + klass +
                     "\nCount=" + std::to_string(macros.size()) + "\n";
  for (size_t i = 0; i < macros.size(); ++i)
    text += std::regex_replace(macros[i], std::regex("MacroSection\\.X"), "MacroSection." + std::to_string(i + 1));
  return text;
}

std::string TextMacro(int id, const std::string& text) {
  return "[MacroSection.X]\nID=" + std::to_string(id) + "\nAlias=Text\nCount=1\n[MacroSection.X.01]\nType=4\nText=" +
         text + "\n";
}

// Runs a program with its standard output and error in files (which may be
// one); answers its pid.  The real desktop is its own
// (CORVANE_DESKTOP_BACKEND unset).
pid_t RunProgram(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                 std::vector<std::string> unset = {}) {
  unset.push_back("CORVANE_DESKTOP_BACKEND");
  return Spawn(args, out, unset, err);
}

// Waits for a process; its exit status, -1 when it did not end within
// bound (it is then left running), -2 when a signal ended it.
int WaitExit(pid_t pid, std::chrono::milliseconds bound = 10000ms) {
  int status = 0;
  if (!Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, bound)) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

class ListenTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    m_templates = m_folder.file("templates");
    std::filesystem::create_directory(m_templates);
    WriteFile(m_templates + "/base.tmp", TemplateFile("Base", "NONE",
                                                      {HotKeys(4, "Bold", 1, false, 'B'), HotKeys(5, "Underline", 2, false, 'U'),
                                                       HotKeys(6, "Long", 25, true, 'A')}));
    WriteFile(m_templates + "/editor.tmp",
              TemplateFile("Editor", "CorvaneEditor", {TextMacro(4, "from the editor template")}));
    WriteFile(m_templates + "/painter.tmp",
              TemplateFile("Painter", "CorvanePainter", {TextMacro(4, "from the painter template")}));
  }
  void TearDown() override {
    if (m_daemon > 0) {
      kill(m_daemon, SIGTERM);
      if (WaitExit(m_daemon) == -1) {
        kill(m_daemon, SIGKILL);
        waitpid(m_daemon, nullptr, 0);
      }
    }
    X11Test::TearDown();
  }

  // Starts the daemon on the template folder, reading the buttons of the
  // XTEST pointer unless told otherwise, and waits until it listens.  Each
  // daemon logs into a file of its own.
  void StartDaemon(const std::string& folder,
                   const std::vector<std::string>& options = {"--x-device", "Virtual core XTEST pointer"}) {
    m_log = m_folder.file("listen-" + std::to_string(++m_started) + ".log");
    std::vector<std::string> args = {CORVANE_CLI, "listen", folder, "--no-pad"};
    args.insert(args.end(), options.begin(), options.end());
    m_daemon = RunProgram(args, m_log, m_log);
    ASSERT_GT(m_daemon, 0);
    ASSERT_NE(WaitLog("listening to", 0), "") << ReadFile(m_log);
    m_mark = LogLines().size();
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The first log line from line from on that holds text (within bound).
  std::string WaitLog(const std::string& text, size_t from, std::chrono::milliseconds bound = 10000ms) const {
    std::string found;
    Eventually(
        [&] {
          const std::vector<std::string> lines = LogLines();
          for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) {
              found = lines[i];
              return true;
            }
          return false;
        },
        bound);
    return found;
  }
  // The next press's log line (one per press), after the mark.
  std::string NextPressLine() {
    std::string line;
    Eventually([&] {
      const std::vector<std::string> lines = LogLines();
      for (; m_mark < lines.size(); ++m_mark)
        if (lines[m_mark].find("corvane listen: key ") == 0) {
          line = lines[m_mark++];
          return true;
        }
      return false;
    });
    return line;
  }

  // corvane press KEY [ARGS]: its exit status and output line.
  int Press(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> all = {CORVANE_CLI, "press"};
    all.insert(all.end(), args.begin(), args.end());
    const std::string file = m_folder.file("press.out");
    std::filesystem::remove(file);
    const int status = WaitExit(RunProgram(all, file, file), 30000ms);
    if (out) *out = ReadFile(file);
    return status;
  }

  // Presses X button 8 + n - 4 of the XTEST pointer: pad button n - 1 of
  // an Xorg pad, key n.
  void PressXButton(int key) {
    const DWORD side = key == 4 ? 1 : 2;  // X buttons 8 and 9
    mouse_event(MOUSEEVENTF_XDOWN, 0, 0, side, 0);
    mouse_event(MOUSEEVENTF_XUP, 0, 0, side, 0);
  }

  void Front(TestClient& client) {
    ASSERT_TRUE(m_desktop->SetForegroundWindow(client.Window()));
    client.Mark();
  }

  static std::string Pasted(const TestClient& client) { return FromHex(Field(client.WaitFor("paste"), "hex")); }

  int Threads() const {
    std::error_code error;
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(m_daemon) + "/task", error))
      ++count;
    return count;
  }

  std::string m_templates, m_log;
  int m_started = 0;
  pid_t m_daemon = 0;
  size_t m_mark = 0;
};

TEST_F(ListenTest, EachProgramInFrontGetsItsTemplatesMacroThroughXButtonsAndCorvanePress) {
  StartDaemon(m_templates);
  auto editor = Client("Editor");
  auto painter = Client("Painter", "400x300+600+100");
  auto other = Client("Other", "300x200+300+450");

  Front(*editor);
  PressXButton(4);
  EXPECT_EQ(Pasted(*editor), "from the editor template");
  EXPECT_EQ(NextPressLine().find("corvane listen: key 4 from X button 8 of \"Virtual core XTEST pointer\": "), 0u);
  editor->Mark();

  Front(*painter);
  std::string out;
  EXPECT_EQ(Press({"4"}, &out), 0) << out;
  EXPECT_EQ(Pasted(*painter), "from the painter template");
  EXPECT_NE(out.find("-> \"Painter\" (painter.tmp), macro 4 \"Text\": played in "), std::string::npos) << out;
  EXPECT_NE(NextPressLine().find(out.substr(0, out.size() - 1)), std::string::npos);
  EXPECT_EQ(editor->WaitFor("paste", nullptr, 0ms), "");  // nothing went elsewhere

  // A key the program's template lacks is the base's; a program without a
  // template gets the base.
  PressXButton(5);
  EXPECT_EQ(painter->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "u"; }).empty(), false);
  EXPECT_NE(NextPressLine().find("macro 5 \"Underline\" of the base \"Base\" (base.tmp)"), std::string::npos);
  Front(*other);
  EXPECT_EQ(Press({"4"}, &out), 0) << out;
  EXPECT_EQ(other->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "b"; }).empty(), false);
  EXPECT_NE(out.find("-> \"Base\" (base.tmp), macro 4 \"Bold\": played"), std::string::npos) << out;
  NextPressLine();
  // --app names the program whose template plays, into the window in front.
  EXPECT_EQ(Press({"4", "--app", "CorvaneEditor"}, &out), 0) << out;
  EXPECT_EQ(Pasted(*other), "from the editor template");
  NextPressLine();

  // Bad presses: a key no template has, a second daemon.
  EXPECT_EQ(Press({"77"}, &out), 1);
  EXPECT_NE(out.find(": no macro 77 there nor in the base: nothing played"), std::string::npos) << out;
  const std::string second = m_folder.file("second.log");
  EXPECT_EQ(WaitExit(RunProgram({CORVANE_CLI, "listen", m_templates}, second, second)), 1);
  EXPECT_EQ(ReadFile(second), "corvane: corvane listen runs already (pid " + std::to_string(m_daemon) +
                                  "): stop that one first (systemctl --user stop corvane, or kill " +
                                  std::to_string(m_daemon) + ")\n");
  // The daemon itself stays one thread: its players are forked from it.
  EXPECT_EQ(Threads(), 1);
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
}

TEST_F(ListenTest, ATemplateEditedWhileTheDaemonRunsPlaysItsNewMacroAtTheNextPress) {
  StartDaemon(m_templates);
  auto editor = Client("Editor");
  EXPECT_EQ(Press({"4"}), 0);
  EXPECT_EQ(Pasted(*editor), "from the editor template");

  // corvane edit (a new file renamed over the old one).
  std::string out;
  const std::string edited = m_folder.file("edit.out");
  ASSERT_EQ(WaitExit(RunProgram({CORVANE_CLI, "edit", m_templates + "/editor.tmp", "--key", "4", "--edit", "1",
                          "page=Text; text=\"edited with corvane edit\"; OK"},
                         edited, edited)),
            0)
      << ReadFile(edited);
  ASSERT_NE(WaitLog("reloaded template \"Editor\" (editor.tmp)", m_mark), "") << ReadFile(m_log);
  editor->Mark();
  EXPECT_EQ(Press({"4"}), 0);
  EXPECT_EQ(Pasted(*editor), "edited with corvane edit");

  // By hand, in place; then a damaged write, which changes nothing.
  const size_t before = LogLines().size();
  WriteFile(m_templates + "/editor.tmp", TemplateFile("Editor", "CorvaneEditor", {TextMacro(4, "edited by hand")}));
  ASSERT_NE(WaitLog("reloaded template \"Editor\"", before), "");
  const std::string whole = ReadFile(m_templates + "/editor.tmp");
  WriteFile(m_templates + "/editor.tmp", whole.substr(0, whole.find("[MacroSection.1]")));
  EXPECT_NE(WaitLog("editor.tmp is damaged (it ends before MacroSection.1 (its Count is 1)): the loaded version of "
                    "\"Editor\" (editor.tmp) stays in use",
                    before),
            "");
  editor->Mark();
  EXPECT_EQ(Press({"4"}), 0);
  EXPECT_EQ(Pasted(*editor), "edited by hand");
}

TEST_F(ListenTest, SigtermInTheMiddleOfALongMacroStopsBetweenActionsWithNoKeyDown) {
  StartDaemon(m_templates);
  auto editor = Client("Editor");
  const std::string file = m_folder.file("long.out");
  const pid_t press = RunProgram({CORVANE_CLI, "press", "6"}, file, file);
  const std::string a = std::to_string(m_desktop->KeycodeOf('A', false));
  const auto presses = [&] {
    int count = 0;
    for (const std::string& line : editor->Lines())
      count += Field(line, "ev") == "key" && Field(line, "down") == "true" && Field(line, "keycode") == a;
    return count;
  };
  ASSERT_TRUE(Eventually([&] { return presses() >= 2; }, 10000ms));
  kill(m_daemon, SIGTERM);
  EXPECT_EQ(WaitExit(m_daemon, 8000ms), 0);
  m_daemon = 0;
  EXPECT_EQ(WaitExit(press), 1);
  EXPECT_NE(ReadFile(file).find("macro 6 \"Long\" of the base \"Base\" (base.tmp) (the program's template has none): stopped between actions after"), std::string::npos)
      << ReadFile(file);
  EXPECT_LT(presses(), 25);
  // Every key that went down came up, and the server holds none.
  std::map<std::string, int> down;
  for (const std::string& line : editor->Lines())
    if (Field(line, "ev") == "key") down[Field(line, "keycode")] += Field(line, "down") == "true" ? 1 : -1;
  for (const auto& [keycode, count] : down) EXPECT_EQ(count, 0) << "keycode " << keycode;
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
  EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/corvane/listen.socket"));
  EXPECT_NE(ReadFile(m_log).find("corvane listen: stopped"), std::string::npos);
}

TEST_F(ListenTest, APlayerThatDiesHasItsKeysReleasedAndTheDaemonGoesOn) {
  StartDaemon(m_templates);
  auto editor = Client("Editor");
  const std::string file = m_folder.file("long.out");
  const pid_t press = RunProgram({CORVANE_CLI, "press", "6"}, file, file);
  ASSERT_TRUE(Eventually([&] { return !editor->Keys().empty(); }, 10000ms));
  // The player is the daemon's child.
  pid_t player = 0;
  std::istringstream children(ReadFile("/proc/" + std::to_string(m_daemon) + "/task/" + std::to_string(m_daemon) +
                                       "/children"));
  children >> player;
  ASSERT_GT(player, 0);
  // A key held on the server when the player dies: the moment between a
  // player's press and its release cannot be hit from outside, so this
  // test holds Shift itself, as the dead player would have.
  keybd_event(VK_SHIFT, 0, 0, 0);
  ASSERT_FALSE(m_desktop->ServerHeldKeycodes().empty());
  kill(player, SIGKILL);
  EXPECT_EQ(WaitExit(press), 1);
  EXPECT_NE(ReadFile(file).find("the player ended with signal 9 (Killed) during the playback; "), std::string::npos)
      << ReadFile(file);
  EXPECT_NE(ReadFile(file).find("key(s) it left down were released"), std::string::npos) << ReadFile(file);
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);

  // The daemon plays on; presses of one key wait for each other, and
  // beyond four waiting they are dropped.
  editor->Mark();
  const std::string runtime = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/corvane/listen.socket";
  std::vector<std::future<int>> quick;
  for (int i = 0; i < 6; ++i)
    quick.push_back(std::async(std::launch::async, [&] {
      std::string line;
      return cli::PressThroughSocket(runtime, 5, "", line);
    }));
  std::map<int, int> statuses;
  for (auto& status : quick) ++statuses[status.get()];
  EXPECT_EQ(statuses, (std::map<int, int>{{0, 5}, {1, 1}}));
  std::string log = ReadFile(m_log);
  EXPECT_NE(log.find(": dropped: key 5 plays and 4 presses of it wait already"), std::string::npos) << log;
  EXPECT_NE(log.find("(after waiting "), std::string::npos);
  int underlines = 0;
  for (const std::string& key : editor->Keys()) underlines += key.rfind("down u ", 0) == 0;
  EXPECT_EQ(underlines, 10);  // five playbacks of two
}

TEST_F(ListenTest, BadInputsGetWhatAUserExpects) {
  // No daemon yet.
  std::string out;
  EXPECT_EQ(Press({"4"}, &out), 3);
  EXPECT_NE(out.find("corvane listen is not running"), std::string::npos) << out;
  // None can start without a display; nor when asked to record.
  const std::string refused = m_folder.file("refused.log");
  EXPECT_EQ(WaitExit(RunProgram({CORVANE_CLI, "listen", m_templates}, refused, refused, {"DISPLAY"})), 1);
  EXPECT_EQ(ReadFile(refused), "corvane: cannot start: " + NoX11DisplayProblem() + "\n");
  std::filesystem::remove(refused);
  EXPECT_EQ(WaitExit(RunProgram({"/usr/bin/env", "CORVANE_DESKTOP_BACKEND=record", CORVANE_CLI, "listen", m_templates},
                                refused, refused)),
            1);
  EXPECT_NE(ReadFile(refused).find("corvane listen only plays for real"), std::string::npos) << ReadFile(refused);

  // A folder without templates: presses say so, until a base is written.
  const std::string empty = m_folder.file("empty");
  std::filesystem::create_directory(empty);
  StartDaemon(empty);
  auto editor = Client("Editor");
  EXPECT_EQ(Press({"4"}, &out), 1);
  EXPECT_NE(out.find("not played: no templates: " + empty + " holds no base.tmp"), std::string::npos) << out;
  std::filesystem::copy_file(m_templates + "/base.tmp", empty + "/base.tmp");
  ASSERT_NE(WaitLog("loaded template \"Base\"", m_mark), "");
  EXPECT_EQ(Press({"4"}, &out), 0) << out;

  // A daemon killed outright leaves its socket: the next one replaces it.
  kill(m_daemon, SIGKILL);
  waitpid(m_daemon, nullptr, 0);
  m_daemon = 0;
  const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/corvane/listen.socket";
  EXPECT_TRUE(std::filesystem::exists(socket));
  EXPECT_EQ(Press({"4"}, &out), 3);
  StartDaemon(empty);
  EXPECT_NE(WaitLog("removed the control socket that a daemon which did not stop cleanly left at " + socket, 0, 0ms),
            "");
  editor->Mark();
  EXPECT_EQ(Press({"5"}, &out), 0) << out;
  EXPECT_EQ(editor->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "u"; }).empty(), false);

  // Usage errors of corvane press.
  EXPECT_EQ(Press({"four"}, &out), 2);
  EXPECT_EQ(out, "corvane: the key \"four\" is not a key identifier (a whole number)\n");
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

TEST_F(ListenTest, WheelStepsOfRingsReachTheWindowUnderThePointer) {
  auto editor = Client("Editor");
  // The pointer over the client (absolute motion, 0-65535 across the screen).
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 300 * 65536 / 1280, 250 * 65536 / 800, 0, 0);
  std::string error;
  auto display = cli::XDisplaySource::Open({}, nullptr, [](const std::string&) {}, false, error);
  ASSERT_TRUE(display) << error;
  display->Scroll(-2);
  display->Scroll(1);
  std::vector<std::string> buttons;
  Eventually([&] {
    buttons.clear();
    for (const std::string& line : editor->Lines())
      if (Field(line, "ev") == "button" && Field(line, "down") == "true") buttons.push_back(Field(line, "button"));
    return buttons.size() >= 3;
  });
  EXPECT_EQ(buttons, (std::vector<std::string>{"4", "4", "5"}));
  EXPECT_TRUE(m_desktop->ServerHeldButtons().empty());
}

TEST_F(ListenTest, AnXInputDeviceThatComesLaterIsReadWhenItAppears) {
  StartDaemon(m_templates, {"--x-device", "Corvane test XTEST pointer"});
  EXPECT_NE(WaitLog("there is no X input device \"Corvane test XTEST pointer\" now", 0, 0ms), "");
  // A new master device brings its own XTEST pointer.
  ASSERT_EQ(std::system("xinput create-master 'Corvane test'"), 0);
  EXPECT_NE(WaitLog("reading the buttons of X input device \"Corvane test XTEST pointer\"", 0), "");
  ASSERT_EQ(std::system("xinput remove-master 'Corvane test pointer'"), 0);
  EXPECT_NE(WaitLog("X input device \"Corvane test XTEST pointer\" is gone", 0), "");
}

}  // namespace
}  // namespace corvane::test
