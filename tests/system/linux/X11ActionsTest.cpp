// Every kind of action that plays keys, windows and the clipboard, played on
// the real X11 backend into test clients, with what the client received.
#include <X11/keysym.h>

#include "support/X11Fixture.h"
#include "actions/ActionHotKey.h"
#include "actions/ActionInternet.h"
#include "actions/ActionRun.h"
#include "actions/ActionMenu.h"
#include "actions/ActionSystem.h"
#include "actions/ActionText.h"
#include "actions/SystemTable.h"
#include "system/UsKeyboardLayout.h"

namespace corvane::test {
namespace {

constexpr unsigned kShiftMask = 1, kControlMask = 4, kAltMask = 8;

// The state of the first press of that keysym, or -1.
int StateOfPress(const TestClient& client, const std::string& keysym) {
  const std::string line = client.WaitFor("key", [&](const std::string& l) {
    return Field(l, "down") == "true" && Field(l, "keysym") == keysym;
  });
  return line.empty() ? -1 : std::stoi(Field(line, "state"));
}

std::string PastedText(const TestClient& client) {
  const std::string line = client.WaitFor("paste");
  EXPECT_FALSE(line.empty()) << "nothing was pasted";
  return FromHex(Field(line, "hex"));
}

TEST_F(X11Test, HotKeyArrivesWithItsModifierInTheWindowInFront) {
  auto editor = Client("editor");
  CActionHotKey save;
  save.m_bCtrl = 1;
  save.m_cKey = 'S';
  EXPECT_EQ(save.Execute(nullptr), 1);
  editor->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "Control_L" && Field(l, "down") == "false"; });
  EXPECT_EQ(editor->Keys(), (std::vector<std::string>{"down Control_L 0", "down s 4", "up Control_L 4", "up s 0"}));
  EXPECT_TRUE(m_desktop->HeldKeycodes().empty());
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
}

TEST_F(X11Test, MenuLettersArriveAsAltWithTheFirstLetterThenTheRest) {
  auto editor = Client("editor");
  CActionMenu menu;
  menu.m_strMenu = "fs";
  EXPECT_EQ(menu.Execute(nullptr), 1);
  editor->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "s" && Field(l, "down") == "false"; });
  EXPECT_EQ(editor->Keys(),
            (std::vector<std::string>{"down Alt_L 0", "down f 8", "up f 8", "up Alt_L 8", "down s 0", "up s 0"}));
}

TEST_F(X11Test, TextIsPastedExactlyInEveryScript) {
  auto editor = Client("editor");
  std::string long_text;
  for (int i = 0; long_text.size() < 10000; ++i) long_text += "line " + std::to_string(i) + " \xE4\xB8\xAD ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"English", "Dear Sir or Madam,"},
      {"Chinese", "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C"},
      {"Korean", "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94"},
      {"emoji", "\xF0\x9F\x98\x80 \xF0\x9F\x8E\x89"},
      {"10,000 characters", long_text},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    editor->Mark();
    CActionText action;
    action.m_strText = CString(text);
    EXPECT_EQ(action.Execute(nullptr), 1);
    EXPECT_EQ(PastedText(*editor), text);
  }
  // Windows line ends become Linux ones; the rest stays as written.
  editor->Mark();
  CActionText lines;
  lines.m_strText = CString("one\r\ntwo\rthree\n");
  lines.Execute(nullptr);
  EXPECT_EQ(PastedText(*editor), "one\ntwo\rthree\n");
}

TEST_F(X11Test, TheClipboardAnswersTargetsLatin1AndLargeTextsInPieces) {
  ASSERT_TRUE(PutTextOnClipboard(CString("caf\xC3\xA9 \xE4\xB8\xAD")));
  const std::string targets = m_folder.file("targets");
  const auto fetch = [&](const std::string& target) {
    const pid_t pid = Spawn({CORVANE_TEST_XCLIENT, "--fetch", target}, targets);
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadFile(targets) : std::string("refused");
  };
  const std::string list = fetch("TARGETS");
  for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT", "TIMESTAMP", "MULTIPLE"})
    EXPECT_NE(list.find(std::string(target) + "\n"), std::string::npos) << target << " missing from\n" << list;
  // STRING is ISO Latin-1: é is one byte, a character beyond it a "?".
  EXPECT_EQ(fetch("STRING"), "STRING 636166e9203f\n");
  EXPECT_EQ(fetch("UTF8_STRING"), "UTF8_STRING 636166c3a920e4b8ad\n");
  EXPECT_EQ(fetch("image/png"), "refused");

  // Four megabytes: far more than one request holds.
  std::string large(4 << 20, 'x');
  for (std::size_t i = 0; i < large.size(); i += 4096) large[i] = static_cast<char>('a' + (i / 4096) % 26);
  ASSERT_TRUE(PutTextOnClipboard(CString(large)));
  const std::string answer = fetch("UTF8_STRING");
  ASSERT_EQ(answer.rfind("UTF8_STRING ", 0), 0u) << answer.substr(0, 100);
  EXPECT_TRUE(FromHex(answer.substr(12, answer.size() - 13)) == large);
}

// The text of the clipboard as another program reads it ("refused" when the
// owner refuses).
std::string FetchClipboard(const std::string& folder, const std::string& target) {
  const std::string out = folder + "/fetched";
  const pid_t pid = Spawn({CORVANE_TEST_XCLIENT, "--fetch", target}, out);
  int status = -1;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ReadFile(out) : std::string("refused");
}

TEST_F(X11Test, AnExitingHostWaitsForThePasteOrHandsTheTextToAClipboardManager) {
  using Clock = std::chrono::steady_clock;
  // No clipboard manager: the text is kept until a paste fetched it, or
  // until the bound.
  ASSERT_TRUE(PutTextOnClipboard(CString("kept")));
  auto start = Clock::now();
  m_desktop->HandOverClipboard(300);
  EXPECT_GE(Clock::now() - start, 290ms) << "nothing fetched the text, yet the wait ended early";
  EXPECT_EQ(FetchClipboard(m_folder.path().string(), "UTF8_STRING"), "UTF8_STRING 6b657074\n");
  start = Clock::now();
  m_desktop->HandOverClipboard(10000);
  EXPECT_LT(Clock::now() - start, 5000ms) << "the text was fetched, yet the wait went on";

  // A clipboard manager takes the text, which outlives the process.
  const std::string managerReady = m_folder.file("manager.ready");
  const std::string managerLog = m_folder.file("manager.log");
  const pid_t manager = Spawn({CORVANE_TEST_XCLIENT, "--manager", "--log", managerLog}, managerReady);
  ASSERT_TRUE(Eventually([&] { return ReadFile(managerReady).rfind("ready", 0) == 0; }));
  ASSERT_TRUE(PutTextOnClipboard(CString("handed \xE4\xB8\xAD")));
  start = Clock::now();
  m_desktop->HandOverClipboard(10000);
  EXPECT_LT(Clock::now() - start, 5000ms);
  // The manager said it had the text before the wait ended.
  EXPECT_NE(ReadFile(managerLog).find("\"saved\",\"hex\":\"68616e64656420e4b8ad\""), std::string::npos)
      << ReadFile(managerLog);
  EXPECT_TRUE(Eventually([&] { return !m_desktop->OwnsClipboard(); }));
  m_scope.reset();
  m_desktop.reset();
  EXPECT_EQ(FetchClipboard(m_folder.path().string(), "UTF8_STRING"), "UTF8_STRING 68616e64656420e4b8ad\n");
  kill(manager, SIGTERM);
  waitpid(manager, nullptr, 0);
}

TEST_F(X11Test, SystemFunctionsMaximizeRestoreMinimizeAndClose) {
  auto window = Client("window");
  CActionSystem action;
  const auto play = [&](int id) {
    action.m_nSystemID = id;
    window->Mark();
    EXPECT_EQ(action.Execute(nullptr), 1);
  };
  const auto state = [&](const char* maximized, const char* hidden) {
    return !window->WaitFor("state", [&](const std::string& l) {
                     return Field(l, "maximized") == maximized && Field(l, "hidden") == hidden;
                   }).empty();
  };
  play(SYSTEM_MAXIMIZE);
  EXPECT_TRUE(state("true", "false"));
  EXPECT_TRUE(m_desktop->IsZoomed(window->Window()));
  play(SYSTEM_MAXIMIZE);  // on a maximized window: restores it
  EXPECT_TRUE(state("false", "false"));
  EXPECT_FALSE(m_desktop->IsZoomed(window->Window()));
  play(SYSTEM_MINIMIZE);
  EXPECT_TRUE(state("false", "true"));
  // The minimized window is no longer in front: restore it by its handle.
  EXPECT_EQ(m_desktop->PostWindowMessage(window->Window(), WM_SYSCOMMAND, SC_RESTORE, 0), TRUE);
  EXPECT_TRUE(state("false", "false"));
  ASSERT_TRUE(m_desktop->SetForegroundWindow(window->Window()));
  play(SYSTEM_CLOSE);
  EXPECT_FALSE(window->WaitFor("delete").empty());
  EXPECT_TRUE(Eventually([&] { return window->Ended(); }));
}

TEST_F(X11Test, ScrollingAndClicksReachTheWindow) {
  auto window = Client("window", "400x300+100+100");
  CActionSystem action;
  // Scrolling reaches the window in front even with the pointer elsewhere.
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 65535, 65535, 0, 0);
  const std::vector<std::pair<int, std::pair<int, int>>> scrolls = {
      {SYSTEM_VSCROLL, {2, 4}}, {SYSTEM_VSCROLL, {3, 5}}, {SYSTEM_HSCROLL, {2, 6}}, {SYSTEM_HSCROLL, {1, 7}},
      {SYSTEM_VSCROLL, {0, 4}}};
  for (const auto& [id, paramButton] : scrolls) {
    SCOPED_TRACE(paramButton.first);
    window->Mark();
    action.m_nSystemID = id;
    action.m_nSystemParam = paramButton.first;
    action.Execute(nullptr);
    const int steps = paramButton.first >= 2 ? 1 : 5;  // line, page
    Eventually([&] { return window->Lines().size() >= static_cast<std::size_t>(2 * steps); }, 2000ms);
    int presses = 0;
    for (const std::string& line : window->Lines())
      if (Field(line, "ev") == "button" && Field(line, "down") == "true") {
        ++presses;
        EXPECT_EQ(Field(line, "button"), std::to_string(paramButton.second));
      }
    EXPECT_EQ(presses, steps);
  }
  // Clicks land where the pointer is: over the window.
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 200 * 65536 / 1280, 200 * 65536 / 800, 0, 0);
  for (const auto& [id, button] : std::vector<std::pair<int, int>>{
           {SYSTEM_LEFT_CLICK, 1}, {SYSTEM_RIGHT_CLICK, 3}, {SYSTEM_MIDDLE_CLICK, 2}}) {
    window->Mark();
    action.m_nSystemID = id;
    action.Execute(nullptr);
    const std::string up = window->WaitFor("button", [](const std::string& l) { return Field(l, "down") == "false"; });
    EXPECT_EQ(Field(up, "button"), std::to_string(button));
  }
  EXPECT_TRUE(m_desktop->ServerHeldButtons().empty());
}

TEST_F(X11Test, TheDateIsTypedAndTheNextWindowComesToTheFront) {
  auto first = Client("first", "300x200+50+50");
  auto second = Client("second", "300x200+500+50");
  CActionSystem date;
  date.m_nSystemID = SYSTEM_DATE;
  date.m_nSystemParam = 1;
  SYSTEMTIME before{}, after{};
  GetLocalTime(&before);
  date.Execute(nullptr);
  GetLocalTime(&after);
  const std::string pasted = PastedText(*second);
  EXPECT_TRUE(pasted == (FormatDate(before, 1) + " ").str() || pasted == (FormatDate(after, 1) + " ").str())
      << pasted;

  // Alt+Tab: the window manager brings the other window to the front.
  CActionSystem next;
  next.m_nSystemID = SYSTEM_NEXT_WINDOW;
  next.Execute(nullptr);
  EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == first->Window(); }))
      << NumberFromWindow(GetForegroundWindow()) << " first " << NumberFromWindow(first->Window()) << " second "
      << NumberFromWindow(second->Window());
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
}

TEST_F(X11Test, KeysLandInTheWindowInFrontNotInTheOtherOne) {
  auto own = Client("own", "300x200+50+50");
  auto front = Client("front", "300x200+500+50");
  EXPECT_EQ(GetForegroundWindow(), front->Window());
  own->Mark();
  CActionHotKey key;
  key.m_bShift = 1;
  key.m_cKey = 'Q';
  key.Execute(nullptr);
  EXPECT_EQ(StateOfPress(*front, "Q"), static_cast<int>(kShiftMask));
  // Posted keys go to their window, which comes to the front first.
  EXPECT_EQ(PostMessageA(own->Window(), WM_KEYDOWN, 'W', 1), TRUE);
  EXPECT_EQ(PostMessageA(own->Window(), WM_KEYUP, 'W', 0xC0000001), TRUE);
  EXPECT_EQ(StateOfPress(*own, "w"), 0);
  EXPECT_EQ(GetForegroundWindow(), own->Window());
  for (const std::string& line : front->Lines())
    EXPECT_NE(Field(line, "keysym"), "w") << "a key landed in the wrong window";
}

TEST_F(X11Test, MessagesWithoutAnX11MeaningAreRefusedAndReported) {
  auto window = Client("window");
  EXPECT_EQ(SendMessageA(window->Window(), WM_COMMAND, 0x1234, 0), 0);
  EXPECT_EQ(PostMessageA(window->Window(), WM_SYSCOMMAND, 0xF180 /* SC_TASKLIST */, 0), FALSE);
  EXPECT_EQ(PostMessageA(window->Window(), WM_VSCROLL, 7 /* SB_BOTTOM */, 0), FALSE);
  EXPECT_EQ(PostMessageA(nullptr, WM_SYSCOMMAND, SC_MAXIMIZE, 0), FALSE);
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(problems[0].find("SendMessageA of message 0x111"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("no meaning on an X11 desktop"), std::string::npos) << problems[0];
  EXPECT_NE(problems[3].find("no window"), std::string::npos) << problems[3];
  EXPECT_FALSE(m_desktop->IsZoomed(window->Window()));
}

TEST_F(X11Test, ACharactersKeyIsAnsweredFromTheKeyboardMapAsOnAUsWindows) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(VkKeyScanA(static_cast<CHAR>(c)), c < 128 ? UsLayoutVkKeyScan(static_cast<char>(c)) : -1)
        << "character " << c;
}

class X11LayoutTest : public X11Test {
 protected:
  void SetLayout(const char* layout) {
    const pid_t pid = Spawn({"/usr/bin/setxkbmap", layout});
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "setxkbmap " << layout;
  }
  void TearDown() override {
    SetLayout("us");
    X11Test::TearDown();
  }
};

TEST_F(X11LayoutTest, OnAFrenchOrGermanLayoutShortcutsPressTheKeysOfTheirLetters) {
  for (const char* layout : {"fr", "de"}) {
    SCOPED_TRACE(layout);
    SetLayout(layout);
    auto editor = Client(std::string("editor-") + layout);
    CActionHotKey undo;
    undo.m_bCtrl = 1;
    undo.m_cKey = 'Z';
    undo.Execute(nullptr);
    EXPECT_EQ(StateOfPress(*editor, "z"), static_cast<int>(kControlMask));
    editor->Mark();
    CActionMenu menu;
    menu.m_strMenu = "AY";
    menu.Execute(nullptr);
    EXPECT_EQ(StateOfPress(*editor, "a"), static_cast<int>(kAltMask));
    EXPECT_EQ(StateOfPress(*editor, "y"), 0);
    // A character answers with its key and shift state on this layout: on
    // both, "Z" is Shift and the key that types z.
    EXPECT_EQ(VkKeyScanA('Z'), 0x15A);
  }
  // On the French layout the digits are shifted.
  SetLayout("fr");
  EXPECT_EQ(VkKeyScanA('1'), 0x131);
}

// Programs, addresses and the session go to the desktop's services
// (the services' own tests do in depth, sounds included): here, that the X11
// desktop hands them over with the actions' answers.
TEST_F(X11Test, ProgramsAddressesAndTheSessionReachTheDesktopsServices) {
  const std::string made = m_folder.file("made by the run action");
  CActionRun run;
  run.m_strApplication = "/usr/bin/touch";
  run.m_strParameter = CString("\"" + made + "\"");
  EXPECT_EQ(run.Execute(nullptr), 1);
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(made); }));

  const std::string opened = std::getenv("CORVANE_TEST_OPENED");
  const std::size_t before = ReadFile(opened).size();
  CActionInternet internet;
  internet.m_nService = 0;
  internet.m_strAddress = "example.org/corvane";
  EXPECT_EQ(internet.Execute(nullptr), 1);
  EXPECT_TRUE(Eventually([&] { return ReadFile(opened).substr(before).find("example.org/corvane") != std::string::npos; }))
      << ReadFile(opened);

  const std::string logind = std::getenv("CORVANE_TEST_LOGIND_LOG");
  const std::size_t logged = ReadFile(logind).size();
  CActionSystem reboot;
  reboot.m_nSystemID = SYSTEM_REBOOT;
  EXPECT_EQ(reboot.Execute(nullptr), 1);
  EXPECT_TRUE(Eventually([&] { return ReadFile(logind).substr(logged).find("Reboot True") != std::string::npos; }))
      << ReadFile(logind).substr(logged);
  // A program that is not there: the Win32 answer, and a report.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ShellExecuteA(nullptr, "open", "no-such-program-anywhere", nullptr, nullptr,
                                                            SW_SHOWNORMAL)),
            2u);
  EXPECT_FALSE(Problems().empty());
}

TEST(X11Open, WithoutADisplayTheProblemIsNamed) {
  X11Test::CheckTestDesktop();
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  std::string problem;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(X11Desktop::Open(nullptr, problem));
  EXPECT_NE(problem.find("DISPLAY is not set"), std::string::npos) << problem;
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_FALSE(X11Desktop::Open(nullptr, problem));
  EXPECT_NE(problem.find("Wayland session without XWayland"), std::string::npos) << problem;
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(X11Desktop::Open(":99999", problem));
  EXPECT_NE(problem.find("cannot open the X display \":99999\""), std::string::npos) << problem;
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace corvane::test
