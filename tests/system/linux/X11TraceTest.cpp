// A real run's trace (the tracing desktop over the X11 one) equals the dry
// run's trace of the same macro, call for call, times aside.
#include <cstdio>
#include <regex>

#include "support/X11Fixture.h"
#include "actions/ActionHotKey.h"
#include "actions/ActionMenu.h"
#include "actions/ActionSystem.h"
#include "actions/ActionText.h"
#include "actions/SystemTable.h"
#include "macros/MacroAction.h"
#include "system/DesktopTrace.h"
#include "system/RecordingDesktop.h"

namespace corvane::test {
namespace {

// Re-declares CMacroAction::WaitUntilIdle in this public section, so the test can block until
// playback ends before it closes the trace or compares it.
class WaitableMacro : public CMacroAction {
 public:
  using CMacroAction::WaitUntilIdle;
};

// Both runs call this, so the real and the dry trace come from the same six actions in the same
// order; any change here applies to both runs.
void Fill(CMacroAction& macro) {
  auto* save = new CActionHotKey;
  save->m_bCtrl = 1;
  save->m_cKey = 'S';
  macro.Add(save);
  auto* menu = new CActionMenu;
  menu->m_strMenu = "FS";
  macro.Add(menu);
  auto* text = new CActionText;
  text->m_strText = CString("Best regards, \xE4\xB8\xAD");
  macro.Add(text);
  auto* maximize = new CActionSystem;
  maximize->m_nSystemID = SYSTEM_MAXIMIZE;
  macro.Add(maximize);
  auto* scroll = new CActionSystem;
  scroll->m_nSystemID = SYSTEM_VSCROLL;
  scroll->m_nSystemParam = 3;
  macro.Add(scroll);
  auto* date = new CActionSystem;
  date->m_nSystemID = SYSTEM_DATE;
  date->m_nSystemParam = 6;
  macro.Add(date);
}

// Splits the trace into lines at '\n' and rewrites a leading {"t":<digits>, into "{", so
// {"t":1234,"x":1} becomes {"x":1}. A final '\n' adds no empty entry, because the loop stops once
// start reaches the size.
std::vector<std::string> WithoutTimes(const std::string& lines) {
  static const std::regex time("^\\{\"t\":[0-9]+,");
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    out.push_back(std::regex_replace(lines.substr(start, end - start), time, "{"));
    start = end + 1;
  }
  return out;
}

TEST_F(X11Test, ARealRunsTraceEqualsTheDryRunsCallForCall) {
  auto editor = Client("editor");
  // Taken before the real run and given to the dry desktop, so the date action reads the same
  // local time in both runs.
  SYSTEMTIME now{};
  GetLocalTime(&now);

  const std::string path = m_folder.file("real.jsonl");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_TRUE(file);
  {
    // The tracing desktop and the backend scope are destroyed at the closing brace, before fclose,
    // so every traced call is written while the file is still open.
    TracingDesktop tracing(*m_desktop, file);
    ScopedDesktopBackend scope(tracing);
    WaitableMacro macro;
    Fill(macro);
    macro.Play(nullptr);
    macro.WaitUntilIdle();
  }
  std::fclose(file);
  EXPECT_FALSE(editor->WaitFor("paste").empty());
  EXPECT_TRUE(m_desktop->IsZoomed(editor->Window()));

  RecordingDesktop recording;
  // The dry desktop starts with the editor as the foreground and active window, as it is in the
  // real run, so calls that ask which window is in front answer the same.
  recording.SetForeground(editor->Window());
  recording.SetActive(editor->Window());
  recording.SetLocalTime(now);
  {
    ScopedDesktopBackend scope(recording);
    WaitableMacro macro;
    Fill(macro);
    macro.Play(nullptr);
    macro.WaitUntilIdle();
  }
  const std::vector<std::string> real = WithoutTimes(ReadFile(path));
  const std::vector<std::string> dry = WithoutTimes(recording.ToJsonLines());
  // Guards against two empty traces, which would also compare equal.
  EXPECT_GT(real.size(), 30u);
  EXPECT_EQ(real, dry);
}

}  // namespace
}  // namespace corvane::test
