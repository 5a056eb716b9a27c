// Never a key left down: after a failed action, an exception, SIGTERM and
// SIGINT of the playing process, and at the next start after a SIGKILL.
#include <algorithm>
#include <stdexcept>

#include "support/X11Fixture.h"
#include "actions/Action.h"
#include "macros/MacroAction.h"

namespace corvane::test {
namespace {

// An action that presses a key and then fails: by answering 0, or by
// throwing.
class FailingAction : public CAction {
 public:
  FailingAction(BYTE vk, bool throws) : m_vk(vk), m_throws(throws) {}
  FailingAction(const FailingAction& other) = default;
  CContainer* Clone() override { return new FailingAction(*this); }
  int Execute(HWND) override {
    keybd_event(m_vk, 0, 0, 0);
    if (m_throws) throw std::runtime_error("the test action failed");
    return 0;
  }
  BYTE m_vk;
  bool m_throws;
};

class WaitableMacro : public CMacroAction {
 public:
  using CMacroAction::WaitUntilIdle;
};

TEST_F(X11Test, AFailedActionOrAnExceptionLeavesNoKeyDown) {
  auto editor = Client("editor");
  WaitableMacro macro;
  macro.Add(new FailingAction(VK_SHIFT, false));
  macro.Add(new FailingAction(VK_CONTROL, true));
  macro.Add(new FailingAction(VK_MENU, false));  // never played: the macro stopped
  macro.Play(nullptr);
  macro.WaitUntilIdle();
  editor->WaitFor("key", [](const std::string& l) { return Field(l, "keysym") == "Control_L" && Field(l, "down") == "false"; });
  EXPECT_EQ(editor->Keys(), (std::vector<std::string>{"down Shift_L 0", "up Shift_L 1", "down Control_L 0",
                                                      "up Control_L 4"}));
  EXPECT_TRUE(m_desktop->HeldKeycodes().empty());
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("the test action failed"), std::string::npos) << problems[0];
}

class X11SignalTest : public X11Test, public ::testing::WithParamInterface<int> {
 protected:
  // Starts the helper and waits until it holds its keys.
  pid_t StartHolder() {
    const std::string out = m_folder.file("holder.out");
    const pid_t pid = Spawn({CORVANE_TEST_HOLDKEYS}, out);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(Eventually([&] { return ReadFile(out) == "held\n"; }));
    return pid;
  }
  std::vector<int> HeldOnServer() {
    std::vector<int> held = m_desktop->ServerHeldKeycodes();
    for (int button : m_desktop->ServerHeldButtons()) held.push_back(1000 + button);
    return held;
  }
};

TEST_P(X11SignalTest, AnEndedPlayerLeavesNoKeyDown) {
  const int signal = GetParam();
  const pid_t holder = StartHolder();
  const std::vector<int> expected = {m_desktop->KeycodeOf(VK_CONTROL, false), m_desktop->KeycodeOf(VK_SHIFT, false),
                                     1001};
  std::vector<int> held = HeldOnServer();
  std::sort(held.begin(), held.end());
  std::vector<int> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(held, sorted) << "the helper does not hold its keys: the test would prove nothing";
  kill(holder, signal);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  // The process still ends by its signal, as without the release.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
  if (signal == SIGKILL) {
    // Nothing could run: the keys are still down until the next start.
    EXPECT_FALSE(HeldOnServer().empty());
    std::string problem;
    auto next = X11Desktop::Open(nullptr, problem);
    ASSERT_TRUE(next) << problem;
    const std::vector<std::string> problems = Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("released 3 key(s) or button(s)"), std::string::npos) << problems.back();
  }
  EXPECT_TRUE(HeldOnServer().empty());
}

TEST_F(X11Test, APlayerThatExitsWithKeysDownLetsThemGo) {
  const std::string out = m_folder.file("holder.out");
  const pid_t holder = Spawn({CORVANE_TEST_HOLDKEYS, "exit"}, out);
  int status = -1;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  ASSERT_EQ(ReadFile(out), "held\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(m_desktop->ServerHeldKeycodes().empty());
  EXPECT_TRUE(m_desktop->ServerHeldButtons().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, X11SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM"
                                              : info.param == SIGINT ? "SIGINT"
                                                                     : "SIGKILL");
                         });

}  // namespace
}  // namespace corvane::test
