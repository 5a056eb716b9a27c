// A person at the library's real GTK windows on the private test desktop:
// a second thread that finds the windows' widgets through the GTK widget
// tree (asked on the GTK thread, which is running the modal window) and
// clicks and types at their places on the screen with XTest, as a person's
// mouse and keyboard would.  The test's own thread runs the modal sheet.
#pragma once

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace corvane::test {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

// Whether a main loop runs GTK's events now (a sheet or a dialog is open):
// the running loop owns GLib's main context.
inline bool GtkLoopRuns() {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) return true;
  g_main_context_release(context);
  return false;
}

// Runs f on the GTK thread (the one in the modal loop) and answers its
// result; the result's default at once when no loop runs GTK (no window is
// open, or the last one has just closed), or when the GTK thread has not run
// it within the bound.
template <class F>
auto OnGtkThread(F f, std::chrono::milliseconds bound = std::chrono::seconds(10)) -> decltype(f()) {
  using Result = decltype(f());
  using Value = std::conditional_t<std::is_void_v<Result>, bool, Result>;
  enum { kPending, kTaken, kAbandoned };
  struct Call {
    F f;
    std::promise<Value> promise;
    // Pending, then either taken by the GTK thread or given up by the caller.
    std::atomic<int> state{kPending};
  };
  const auto unanswered = [] {
    if constexpr (!std::is_void_v<Result>) return Result{};
  };
  if (!GtkLoopRuns()) return unanswered();
  auto call = std::make_shared<Call>(std::move(f));
  auto future = call->promise.get_future();
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,  // after the events and redraws already due
      [](gpointer data) -> gboolean {
        auto* c = static_cast<std::shared_ptr<Call>*>(data);
        int pending = kPending;
        if (!(*c)->state.compare_exchange_strong(pending, kTaken)) return G_SOURCE_REMOVE;
        if constexpr (std::is_void_v<Result>) {
          (*c)->f();
          (*c)->promise.set_value(true);
        } else {
          (*c)->promise.set_value((*c)->f());
        }
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Call>(call), [](gpointer data) { delete static_cast<std::shared_ptr<Call>*>(data); });
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (future.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() < deadline && GtkLoopRuns()) continue;
    int pending = kPending;
    if (call->state.compare_exchange_strong(pending, kAbandoned)) return unanswered();
    future.wait();  // the GTK thread has taken it: it ends soon
    break;
  }
  if constexpr (std::is_void_v<Result>) future.get();
  else return future.get();
}

// The visible widget of that name (gtk_widget_set_name) in the visible
// windows of the process; null when there is none.  GTK thread only.
GtkWidget* FindWidget(const std::string& name);
// The first visible widget under root that matches.
GtkWidget* FindWidgetIn(GtkWidget* root, const std::function<bool(GtkWidget*)>& match);
// Where a widget is on the screen.  GTK thread only.
ScreenRect ScreenRectOf(GtkWidget* widget, int x = 0, int y = 0, int width = -1, int height = -1);

// A person's keyboard on an X display, through XTest: keys go to the window
// that has the focus.
class Keyboard {
 public:
  explicit Keyboard(Display* display) : m_display(display) {}
  void Key(unsigned long keysym, unsigned modifiers = 0);  // modifiers: ShiftMask, ControlMask, Mod1Mask
  // ASCII, with Shift where the keyboard has the character on its second level.
  void Type(const std::string& text);

 private:
  Display* m_display;
};

class Person {
 public:
  // Starts the person: it waits for the widget named first (the sheet's
  // window), then takes its steps; whatever is still open afterwards is
  // cancelled, so the modal run on the test's thread always returns.
  explicit Person(std::function<void(Person&)> steps, const std::string& first = "corvane-sheet");
  ~Person();
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  void Join();
  bool SawSheet() const { return m_sawSheet; }

  // Looking.
  std::optional<ScreenRect> Find(const std::string& name);
  bool WaitFor(const std::string& name, int ms = 10000);
  bool WaitGone(const std::string& name, int ms = 10000);
  // Waits until seen, asked on the GTK thread, answers true.
  bool WaitUntil(const std::function<bool()>& seen, int ms = 10000);
  // Waits until the GTK thread has handled what was sent so far.
  void Settle();
  // Pixels of the screen.
  std::uint32_t Pixel(int x, int y);  // 0xRRGGBB
  int CountPixels(const ScreenRect& rect, std::uint32_t rgb);
  int WaitForPixels(const ScreenRect& rect, std::uint32_t rgb, int atLeast, int ms = 5000);
  // A PNG of the screen inside the rectangle.
  bool Screenshot(const ScreenRect& rect, const std::string& path);

  // Doing.
  void ClickAt(int x, int y);
  void DoubleClickAt(int x, int y);
  bool Click(const std::string& name);
  void Key(unsigned long keysym, unsigned modifiers = 0);  // modifiers: ShiftMask, ControlMask, Mod1Mask
  void Type(const std::string& text);

 private:
  void CloseWhatIsLeft();

  Display* m_display = nullptr;
  std::thread m_thread;
  bool m_sawSheet = false;
};

// The widget name of control id on page (-1: the sheet's own buttons) of
// the library's sheets.
std::string Name(int page, int id);
// What a widget shows (an entry's or a list's text, a button's or a
// label's), "(none)" when there is no such widget.
std::string TextOf(const std::string& name);
// Whether a toggle button is on.
bool Active(const std::string& name);
std::string WindowTitle(const std::string& name);
// Chooses an entry of a drop-down list with the keyboard.
void ChooseWithKeys(Person& person, const std::string& name, const std::string& entry);
// Clicks into a box, selects what it holds and types over it.
void TypeOver(Person& person, const std::string& name, const std::string& text);
// The button of a GTK dialog that gives the response, and a click on it.
std::optional<ScreenRect> ResponseButton(const std::string& dialog, int response);
bool ClickResponse(Person& person, const std::string& dialog, int response);

// GTK 3's file chooser leaks the completions of its location box, and the
// names it registers grow GLib's quark table, which keeps its old block on
// purpose.  Neither is this library's: LeakSanitizer leaves out what the GTK
// thread allocates between these two calls (made on the person's thread
// around a chooser's use; nothing without LeakSanitizer).
void PauseLeakChecks();
void ResumeLeakChecks();

// The folder screenshots go to: CORVANE_SCREENSHOT_DIR, else screenshots/
// in the build folder.
std::string ScreenshotPath(const std::string& name);

}  // namespace corvane::test
