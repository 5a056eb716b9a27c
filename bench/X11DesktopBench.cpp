// The X11 desktop on a real X server (run inside scripts/test-desktop, which
// scripts/bench does for this program): how soon a key reaches a program, how
// much a played macro adds to its own pauses, how long bringing a window to
// the front takes with openbox.  Each figure is checked against its bound
// (the "limit_" counters) in the same run.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/ActionHotKey.h"
#include "actions/ActionMenu.h"
#include "actions/ActionSystem.h"
#include "actions/ActionText.h"
#include "actions/SystemTable.h"
#include "macros/MacroAction.h"
#include "system/Desktop.h"
#include "system/RecordingDesktop.h"
#include "system/linux/X11Desktop.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

// A window of this process's own X client, which receives the keys.
class Window {
 public:
  explicit Window(int x) : m_connection(xcb_connect(nullptr, nullptr)) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {screen->white_pixel,
                                    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, static_cast<std::int16_t>(x), 50,
                      300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
    WaitFor(XCB_MAP_NOTIFY, std::chrono::seconds(5));
  }
  ~Window() { xcb_disconnect(m_connection); }
  HWND Handle() const { return WindowFromNumber(m_window); }
  // Waits for an event of that type; false after the bound.
  bool WaitFor(std::uint8_t type, Clock::duration bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const bool found = (event->response_type & 0x7F) == type;
        std::free(event);
        if (found) return true;
      }
      if (Clock::now() >= deadline) return false;
      pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
      poll(&fd, 1, 10);
    }
  }
  void Drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) std::free(event);
  }

 private:
  xcb_connection_t* m_connection;
  xcb_window_t m_window;
};

std::unique_ptr<X11Desktop> OpenDesktop(benchmark::State& state) {
  if (!std::getenv("CORVANE_TEST_DESKTOP")) {
    state.SkipWithError("runs only inside scripts/test-desktop (scripts/bench starts it)");
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, problem);
  if (!desktop) state.SkipWithError(problem.c_str());
  return desktop;
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
}

// From the library's keybd_event to the KeyPress in a program's window.
void KeyToKeyPress(benchmark::State& state) {
  std::unique_ptr<X11Desktop> desktop = OpenDesktop(state);
  if (!desktop) return;
  ScopedDesktopBackend use(*desktop);
  Window window(100);
  if (!desktop->SetForegroundWindow(window.Handle())) {
    state.SkipWithError("the window could not be brought to the front");
    return;
  }
  window.Drain();
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    keybd_event('A', 0, 0, 0);
    const bool arrived = window.WaitFor(XCB_KEY_PRESS, std::chrono::seconds(1));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
    window.WaitFor(XCB_KEY_RELEASE, std::chrono::seconds(1));
    if (!arrived) {
      state.SkipWithError("a key did not arrive");
      return;
    }
    samples.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["median_ms"] = Percentile(samples, 0.5) * 1e3;
  state.counters["limit_median_ms"] = 1;
  state.counters["p99_ms"] = Percentile(samples, 0.99) * 1e3;
  state.counters["limit_p99_ms"] = 5;
}
BENCHMARK(KeyToKeyPress)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

void FillMacro(CMacroAction& macro) {
  for (char key : {'S', 'C', 'V'}) {
    auto* hotKey = new CActionHotKey;
    hotKey->m_bCtrl = 1;
    hotKey->m_cKey = static_cast<BYTE>(key);
    macro.Add(hotKey);
  }
  auto* menu = new CActionMenu;
  menu->m_strMenu = "FS";
  macro.Add(menu);
  auto* text = new CActionText;
  text->m_strText = CString("Best regards,");
  macro.Add(text);
  auto* maximize = new CActionSystem;
  maximize->m_nSystemID = SYSTEM_MAXIMIZE;
  macro.Add(maximize);
  auto* scroll = new CActionSystem;
  scroll->m_nSystemID = SYSTEM_VSCROLL;
  scroll->m_nSystemParam = 3;
  macro.Add(scroll);
}

void PlayToEnd(CMacroAction& macro) {
  macro.Play(nullptr);
  while (!macro.IsIdle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// A played macro's wall time against its dry run's virtual time: what the
// real desktop adds to the pauses, per action.
void MacroWallTimeOverVirtualTime(benchmark::State& state) {
  std::unique_ptr<X11Desktop> desktop = OpenDesktop(state);
  if (!desktop) return;
  Window window(100);
  if (!desktop->SetForegroundWindow(window.Handle())) {
    state.SkipWithError("the window could not be brought to the front");
    return;
  }
  CMacroAction macro;
  FillMacro(macro);
  const int actions = macro.GetCount();
  RecordingDesktop recording;
  recording.SetForeground(window.Handle());
  recording.SetActive(window.Handle());
  {
    ScopedDesktopBackend use(recording);
    PlayToEnd(macro);
  }
  const double virtualSeconds = static_cast<double>(recording.Now()) / 1e3;
  ScopedDesktopBackend use(*desktop);
  std::vector<double> overheads;
  for (auto _ : state) {
    const auto start = Clock::now();
    PlayToEnd(macro);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    overheads.push_back((seconds - virtualSeconds) / actions);
    window.Drain();
  }
  state.counters["actions"] = actions;
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["overhead_per_action_ms"] = Percentile(overheads, 0.5) * 1e3;
  state.counters["limit_overhead_per_action_ms"] = 5;
}
BENCHMARK(MacroWallTimeOverVirtualTime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// SetForegroundWindow until the window manager confirms it, alternating
// between two windows.
void ActivationConfirmed(benchmark::State& state) {
  std::unique_ptr<X11Desktop> desktop = OpenDesktop(state);
  if (!desktop) return;
  Window first(100), second(600);
  std::vector<double> samples;
  bool toFirst = true;
  for (auto _ : state) {
    const HWND target = toFirst ? first.Handle() : second.Handle();
    toFirst = !toFirst;
    const auto start = Clock::now();
    const BOOL done = desktop->SetForegroundWindow(target);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!done) {
      state.SkipWithError("an activation was not confirmed");
      return;
    }
    samples.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["median_ms"] = Percentile(samples, 0.5) * 1e3;
  state.counters["limit_median_ms"] = 20;
}
BENCHMARK(ActivationConfirmed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
