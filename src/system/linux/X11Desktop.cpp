#include "system/linux/X11Desktop.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "system/DesktopLog.h"
#include "system/GlobalMemory.h"
#include "system/linux/DesktopServices.h"
#include "system/linux/X11Clipboard.h"
#include "system/linux/X11Held.h"
#include "system/linux/X11Keymap.h"
#include "system/linux/X11Util.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;
using x11::Keycode;

// How long a window manager gets to carry out an activation, and a maximize,
// minimize or restore, before the request counts as not done.
constexpr auto kActivationBound = std::chrono::milliseconds(1000);
constexpr auto kStateBound = std::chrono::milliseconds(500);
// Openbox sets _NET_ACTIVE_WINDOW to None for a moment during each switch.
constexpr auto kNoActiveWindowGrace = std::chrono::milliseconds(50);
// A window manager takes its shortcuts (Alt+Tab, Super+D) with a grab that it
// completes only after it has read the key: a modifier let go sooner reaches
// the program in front instead, and the window manager waits for a release
// that already went by.  Alt and Super are released at least this long after
// a key was pressed with them.
constexpr auto kShortcutModifierGap = std::chrono::milliseconds(10);
// Wheel steps of one page of WM_VSCROLL / WM_HSCROLL (a line is one step).
constexpr int kWheelStepsPerPage = 5;
// EWMH: requests from a pager or a tool acting for the user (source 2) are
// carried out without focus-stealing prevention.
constexpr std::uint32_t kSourceUser = 2;
constexpr std::uint32_t kIconicState = 3;

enum AtomIndex {
  kActiveWindow, kSupportingCheck, kWmState, kMaxVert, kMaxHorz, kHidden, kCloseWindow, kChangeState, kIcccmState,
  kProtocols, kDeleteWindow, kPid, kGtkApplicationId, kUtf8String, kAtomCount
};

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Take(Reply* reply) {
  return {reply, &std::free};
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

xcb_window_t XWindow(HWND window) { return static_cast<xcb_window_t>(NumberFromWindow(window)); }

// ---- Release on signals: every open X11 desktop of the process, and a
// thread that releases their keys when the process is told to end.

std::mutex g_registryMutex;
std::vector<X11Desktop*> g_desktops;
int g_signalPipe[2] = {-1, -1};
int g_ackPipe[2] = {-1, -1};
pid_t g_installedBy = 0;
constexpr int kReleaseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[65];

void OnEndingSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only the process that installed the handler releases (a child between
  // fork and exec has its own ending).  write, poll and read are safe here;
  // the releasing itself happens on the watcher thread.
  if (getpid() == g_installedBy) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (write(g_signalPipe[1], &byte, 1) == 1) {
      pollfd ack{g_ackPipe[0], POLLIN, 0};
      poll(&ack, 1, 2000);
      char drained;
      [[maybe_unused]] ssize_t got = read(g_ackPipe[0], &drained, 1);
    }
  }
  const struct sigaction& previous = g_previous[signal];
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // Ends the process as the signal would have: it is blocked while this
    // handler runs, and delivered with the default action on return.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
  errno = savedErrno;
}

void WatchSignals() {
  for (;;) {
    unsigned char byte;
    const ssize_t got = read(g_signalPipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    {
      std::lock_guard lock(g_registryMutex);
      for (X11Desktop* desktop : g_desktops) desktop->ReleaseEverything(true);
    }
    const char ack = 1;
    [[maybe_unused]] ssize_t written = write(g_ackPipe[1], &ack, 1);
  }
}

// A process that exits while a playback holds a key (exit from another
// thread) lets it go too.
void ReleaseAtExit() {
  std::lock_guard lock(g_registryMutex);
  for (X11Desktop* desktop : g_desktops) desktop->ReleaseEverything(true);
}

// Installed once per process, for the signals whose action is not "ignore"
// (a host's own handlers run after the release), and for a normal exit.
void InstallSignalRelease() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pipe2(g_signalPipe, O_CLOEXEC) != 0 || pipe2(g_ackPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      ReportDesktopProblem("cannot watch for SIGINT and SIGTERM: keys pressed by a playback that is interrupted "
                           "are released only at the next start");
      return;
    }
    g_installedBy = getpid();
    std::atexit(ReleaseAtExit);
    // The watcher blocks every signal, so that none is delivered to it.
    sigset_t all, previousMask;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previousMask);
    std::thread(WatchSignals).detach();
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    for (int signal : kReleaseSignals) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0) continue;
      if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
      g_previous[signal] = current;
      struct sigaction ours {};
      ours.sa_sigaction = OnEndingSignal;
      ours.sa_flags = SA_SIGINFO | SA_RESTART;
      sigemptyset(&ours.sa_mask);
      sigaction(signal, &ours, nullptr);
    }
  });
}

}  // namespace

std::string NoX11DisplayProblem() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland)
    return "this is a Wayland session without XWayland (WAYLAND_DISPLAY is set, DISPLAY is not): Corvane can "
           "drive only X11 windows today. Log in to an X11 session (\"GNOME on Xorg\", Plasma (X11)), or make "
           "sure XWayland runs and DISPLAY is set; docs/x11-desktop.md says what works where";
  return "there is no X display to play into: DISPLAY is not set. Run Corvane inside an X11 desktop session "
         "(or set DISPLAY), or use --dry-run to see what a macro would do";
}

struct X11Desktop::State {
  std::string displayName;
  x11::Connection connection;
  xcb_window_t root = XCB_WINDOW_NONE;
  std::uint16_t screenWidth = 0, screenHeight = 0;
  std::vector<xcb_atom_t> atoms;
  bool hasInput = false;

  // Requests that wait for events or use the keyboard map.
  std::mutex mutex;
  x11::Keymap keymap;
  bool keymapValid = false;
  // The menu action: after SC_KEYMENU to a window, its first letter is
  // pressed with Alt.
  xcb_window_t menuWindow = XCB_WINDOW_NONE;
  bool menuLetterPending = false;
  int menuLetterKeycode = 0;

  // The ledger of what this backend holds down.
  struct Held {
    bool button;
    int code;
    std::thread::id thread;
  };
  mutable std::mutex ledgerMutex;
  std::vector<Held> held;
  bool ending = false;
  // Keycodes of Alt and Super held now, and when a key was last pressed
  // with one of them.
  std::vector<int> shortcutModifiersDown;
  Clock::time_point lastShortcutPress{};

  // The clipboard.
  std::unique_ptr<x11::Clipboard> clipboard;
  std::mutex clipboardMutex;
  bool clipboardOpen = false;
  std::thread::id clipboardOpener;
  bool clipboardEmptied = false;
  std::optional<std::string> clipboardText;
  GlobalMemoryTable memory;

  // Programs, documents, sounds and the session: no display server needed.
  std::unique_ptr<DesktopServices> services = CreateDesktopServices();

  xcb_connection_t* c() const { return connection.get(); }
  xcb_atom_t atom(AtomIndex index) const { return atoms[index]; }

  // ---- Events and waits (mutex held)
  void DrainEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c())) {
      if ((event->response_type & 0x7F) == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (mapping->request == XCB_MAPPING_KEYBOARD) keymapValid = false;
      }
      std::free(event);
    }
  }
  // Waits until done() holds, checking again at every event and at least
  // every 5 ms; false when the bound passed first.
  bool WaitUntil(const std::function<bool()>& done, Clock::duration bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
      if (done()) return true;
      if (Clock::now() >= deadline) return false;
      x11::WaitForEvent(c(), std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
      DrainEvents();
    }
  }

  // ---- The keyboard map
  const x11::Keymap& Keymap() {
    DrainEvents();
    if (keymapValid) return keymap;
    const xcb_setup_t* setup = xcb_get_setup(c());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto reply = Take(xcb_get_keyboard_mapping_reply(
        c(), xcb_get_keyboard_mapping(c(), setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
    keymap = x11::Keymap{};
    if (reply) {
      keymap.minKeycode = setup->min_keycode;
      keymap.maxKeycode = setup->max_keycode;
      keymap.keysymsPerKeycode = reply->keysyms_per_keycode;
      const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
      keymap.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
      keymapValid = true;
    }
    return keymap;
  }

  // ---- Pressing, with the ledger
  void Fake(std::uint8_t type, int code, bool press, bool button) {
    std::lock_guard lock(ledgerMutex);
    auto same = [&](const Held& held) { return held.button == button && held.code == code; };
    auto it = std::find_if(held.begin(), held.end(), same);
    if (press) {
      if (ending) return;  // the process is ending: nothing new goes down
      if (it == held.end()) held.push_back({button, code, std::this_thread::get_id()});
    } else if (it != held.end()) {
      held.erase(it);
    }
    xcb_test_fake_input(c(), type, static_cast<std::uint8_t>(code), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(c());
  }
  // shortcutModifier: Alt or Super (see kShortcutModifierGap).
  void Key(int keycode, bool press, bool shortcutModifier = false) {
    if (keycode <= 0) return;
    auto& down = shortcutModifiersDown;
    if (shortcutModifier && press) {
      if (std::find(down.begin(), down.end(), keycode) == down.end()) down.push_back(keycode);
    } else if (shortcutModifier) {
      std::erase(down, keycode);
      std::this_thread::sleep_until(lastShortcutPress + kShortcutModifierGap);
    } else if (press && !down.empty()) {
      lastShortcutPress = Clock::now();
    }
    Fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, press, false);
  }
  void Button(int button, bool press) { Fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, press, true); }
  void Click(int button, int times) {
    for (int i = 0; i < times; ++i) {
      Button(button, true);
      Button(button, false);
    }
  }
  void Release(const std::vector<Held>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      xcb_test_fake_input(c(), it->button ? XCB_BUTTON_RELEASE : XCB_KEY_RELEASE, static_cast<std::uint8_t>(it->code),
                          XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    // A round trip: the releases have been carried out when this returns.
    std::free(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  }

  // ---- Windows (mutex held)
  std::optional<xcb_window_t> ActiveProperty() {
    std::optional<std::uint32_t> active = x11::GetCardinal(c(), root, atom(kActiveWindow), XCB_ATOM_WINDOW);
    if (!active) return std::nullopt;
    return *active;
  }
  bool HasWindowManager() { return x11::WindowManagerRuns(c(), root, atom(kSupportingCheck)); }
  xcb_window_t TopLevelOf(xcb_window_t window) {
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < 64; ++depth) {
      auto tree = Take(xcb_query_tree_reply(c(), xcb_query_tree(c(), window), nullptr));
      if (!tree) return XCB_WINDOW_NONE;
      if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) return window;
      window = tree->parent;
    }
    return XCB_WINDOW_NONE;
  }
  xcb_window_t InputFocus() {
    auto focus = Take(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == root)
      return XCB_WINDOW_NONE;
    return TopLevelOf(focus->focus);
  }
  xcb_window_t Active() {
    std::optional<xcb_window_t> active = ActiveProperty();
    if (!active) return InputFocus();  // no window manager that follows EWMH
    if (*active == XCB_WINDOW_NONE)
      WaitUntil([&] { return (active = ActiveProperty()) && *active != XCB_WINDOW_NONE; }, kNoActiveWindowGrace);
    return active.value_or(XCB_WINDOW_NONE);
  }
  bool Activate(xcb_window_t window) {
    if (!x11::WindowExists(c(), window)) return false;
    std::optional<xcb_window_t> active = ActiveProperty();
    if (active && *active == window) return true;
    if (HasWindowManager()) {
      x11::SendRootMessage(c(), root, window, atom(kActiveWindow),
                           {kSourceUser, XCB_CURRENT_TIME, active.value_or(XCB_WINDOW_NONE)});
      return WaitUntil([&] { return ActiveProperty() == window; }, kActivationBound);
    }
    // Without a window manager: raise the window and give it the focus.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(c());
    return InputFocus() == window;
  }
  std::vector<std::uint32_t> States(xcb_window_t window) {
    std::optional<x11::Property> state = x11::GetProperty(c(), window, atom(kWmState), XCB_ATOM_ATOM);
    return state ? state->values : std::vector<std::uint32_t>{};
  }
  bool HasState(xcb_window_t window, AtomIndex index) {
    const std::vector<std::uint32_t> states = States(window);
    return std::find(states.begin(), states.end(), atom(index)) != states.end();
  }
  bool Zoomed(xcb_window_t window) { return HasState(window, kMaxVert) && HasState(window, kMaxHorz); }
  bool Minimized(xcb_window_t window) {
    if (HasState(window, kHidden)) return true;
    std::optional<std::uint32_t> state = x11::GetCardinal(c(), window, atom(kIcccmState), atom(kIcccmState));
    return state && *state == kIconicState;
  }
  // Asks the window manager for a change and waits until it shows.
  bool Request(xcb_window_t window, const char* what, const std::function<void()>& send,
               const std::function<bool()>& done) {
    if (!x11::WindowExists(c(), window)) {
      ReportDesktopProblem(std::string("cannot ") + what + " window " + Hex(window) + ": there is no such window");
      return false;
    }
    if (!HasWindowManager()) {
      ReportDesktopProblem(std::string("cannot ") + what + " window " + Hex(window) +
                           ": no window manager runs on this display");
      return false;
    }
    if (done()) return true;
    send();
    if (WaitUntil(done, kStateBound)) return true;
    ReportDesktopProblem(std::string("the window manager did not ") + what + " window " + Hex(window) +
                         " within " + std::to_string(std::chrono::milliseconds(kStateBound).count()) + " ms");
    return false;
  }
  bool Maximize(xcb_window_t window, bool on) {
    return Request(
        window, on ? "maximize" : "unmaximize",
        [&] {
          x11::SendRootMessage(c(), root, window, atom(kWmState),
                               {on ? 1u : 0u, atom(kMaxVert), atom(kMaxHorz), kSourceUser, 0});
        },
        [&] { return Zoomed(window) == on && (on || (!HasState(window, kMaxVert) && !HasState(window, kMaxHorz))); });
  }
  bool Minimize(xcb_window_t window) {
    return Request(
        window, "minimize", [&] { x11::SendRootMessage(c(), root, window, atom(kChangeState), {kIconicState}); },
        [&] { return Minimized(window); });
  }
  bool Restore(xcb_window_t window) {
    if (x11::WindowExists(c(), window) && Minimized(window))
      return Request(
          window, "restore",
          [&] {
            x11::SendRootMessage(c(), root, window, atom(kActiveWindow),
                                 {kSourceUser, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
          },
          [&] { return !Minimized(window); });
    if (x11::WindowExists(c(), window) && (HasState(window, kMaxVert) || HasState(window, kMaxHorz)))
      return Maximize(window, false);
    return x11::WindowExists(c(), window);  // in its normal state already
  }
  bool Close(xcb_window_t window) {
    if (!x11::WindowExists(c(), window)) {
      ReportDesktopProblem("cannot close window " + Hex(window) + ": there is no such window");
      return false;
    }
    if (HasWindowManager()) {
      x11::SendRootMessage(c(), root, window, atom(kCloseWindow), {XCB_CURRENT_TIME, kSourceUser});
      return true;
    }
    // Without a window manager: the client is asked itself, when it takes
    // part in the WM_DELETE_WINDOW protocol; a window is never destroyed.
    std::optional<x11::Property> protocols = x11::GetProperty(c(), window, atom(kProtocols), XCB_ATOM_ATOM);
    if (!protocols || std::find(protocols->values.begin(), protocols->values.end(), atom(kDeleteWindow)) ==
                          protocols->values.end()) {
      ReportDesktopProblem("cannot close window " + Hex(window) +
                           ": no window manager runs and the program does not accept WM_DELETE_WINDOW");
      return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(kProtocols);
    event.data.data32[0] = atom(kDeleteWindow);
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c());
    return true;
  }
  // Scrolls the window with the wheel: the pointer is brought over it when it
  // is elsewhere, and put back afterwards.
  bool Scroll(xcb_window_t window, bool vertical, WPARAM code) {
    const int steps = (code == SB_LINEUP || code == SB_LINEDOWN) ? 1 : kWheelStepsPerPage;
    const bool back = code == SB_LINEUP || code == SB_PAGEUP;
    const int button = vertical ? (back ? 4 : 5) : (back ? 6 : 7);
    auto geometry = Take(xcb_get_geometry_reply(c(), xcb_get_geometry(c(), window), nullptr));
    auto pointer = Take(xcb_query_pointer_reply(c(), xcb_query_pointer(c(), root), nullptr));
    if (!geometry || !pointer) {
      ReportDesktopProblem("cannot scroll window " + Hex(window) + ": there is no such window");
      return false;
    }
    auto origin = Take(xcb_translate_coordinates_reply(
        c(), xcb_translate_coordinates(c(), window, root, 0, 0), nullptr));
    if (!origin) return false;
    const int left = origin->dst_x, top = origin->dst_y;
    const bool inside = pointer->root_x >= left && pointer->root_x < left + geometry->width &&
                        pointer->root_y >= top && pointer->root_y < top + geometry->height &&
                        TopLevelOf(pointer->child) == window;
    if (!inside) Move(left + geometry->width / 2, top + geometry->height / 2);
    Click(button, steps);
    if (!inside) Move(pointer->root_x, pointer->root_y);
    return true;
  }
  void Move(int x, int y) {
    xcb_test_fake_input(c(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_flush(c());
  }
  // Keys posted to a window: it comes to the front first; a window that
  // cannot be brought there gets no keys (they would land elsewhere).
  bool PostKey(xcb_window_t window, BYTE vk, bool extended, bool down) {
    if (!Activate(window)) {
      ReportDesktopProblem("a key for window " + Hex(window) + " was not played: the window could not be brought "
                           "to the front");
      return false;
    }
    const int keycode = x11::KeycodeForVirtualKey(Keymap(), vk, extended);
    if (keycode == 0) {
      ReportDesktopProblem("virtual key " + Hex(vk) + " has no key on this keyboard map; not played");
      return false;
    }
    const bool menuLetter = window == menuWindow && menuLetterPending;
    if (down) {
      if (menuLetter) {
        Key(x11::KeycodeForVirtualKey(Keymap(), VK_MENU, false), true, true);
        menuLetterKeycode = keycode;
      }
      Key(keycode, true);
    } else {
      Key(keycode, false);
      if (menuLetter && keycode == menuLetterKeycode) {
        Key(x11::KeycodeForVirtualKey(Keymap(), VK_MENU, false), false, true);
        menuLetterPending = false;
        menuLetterKeycode = 0;
      }
    }
    return true;
  }

  // Carries out a message; false when it has no meaning here or failed.
  bool Dispatch(const char* function, HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
    const xcb_window_t window = XWindow(handle);
    const auto refuse = [&](const std::string& why) {
      ReportDesktopProblem(std::string(function) + " of message " + Hex(msg) + " (wParam " + Hex(wParam) +
                           ") to window " + Hex(window) + " was not carried out: " + why);
      return false;
    };
    if (window == XCB_WINDOW_NONE) return refuse("no window");
    std::lock_guard lock(mutex);
    switch (msg) {
      case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
          case SC_MAXIMIZE: return Maximize(window, true);
          case SC_MINIMIZE: return Minimize(window);
          case SC_RESTORE: return Restore(window);
          case SC_CLOSE: return Close(window);
          case SC_SCREENSAVE:
            xcb_force_screen_saver(c(), XCB_SCREEN_SAVER_ACTIVE);
            xcb_flush(c());
            return true;
          case SC_KEYMENU:
            menuWindow = window;
            menuLetterPending = true;
            menuLetterKeycode = 0;
            return true;
          default: return refuse("this system command has no meaning on an X11 desktop");
        }
      case WM_CLOSE: return Close(window);
      case WM_VSCROLL:
      case WM_HSCROLL:
        if ((wParam & 0xFFFF) > SB_PAGEDOWN) return refuse("only line and page scrolling have a meaning here");
        return Scroll(window, msg == WM_VSCROLL, wParam & 0xFFFF);
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
        return PostKey(window, static_cast<BYTE>(wParam & 0xFF), (lParam >> 24) & 1,
                       msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN);
      default: return refuse("this message has no meaning on an X11 desktop");
    }
  }

  // ---- The XTEST devices' state, through the X Input extension
  std::vector<int> ServerHeld(bool buttons) { return hasInput ? x11::XTestHeld(c(), buttons) : std::vector<int>{}; }
};

X11Desktop::X11Desktop() : m(std::make_unique<State>()) {}

std::unique_ptr<X11Desktop> X11Desktop::Open(const char* display, std::string& problem) {
  const char* name = display ? display : std::getenv("DISPLAY");
  if (!name || !*name) {
    problem = NoX11DisplayProblem();
    return nullptr;
  }
  std::unique_ptr<X11Desktop> desktop(new X11Desktop);
  State& s = *desktop->m;
  s.displayName = name;
  int screenNumber = 0;
  s.connection = x11::Connect(name, screenNumber, problem);
  if (!s.connection) return nullptr;
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(s.c(), &xcb_test_id);
  if (!xtest || !xtest->present) {
    problem = std::string("the X display \"") + name + "\" has no XTEST extension: keys cannot be played";
    return nullptr;
  }
  const xcb_query_extension_reply_t* input = xcb_get_extension_data(s.c(), &xcb_input_id);
  s.hasInput = input && input->present;
  xcb_screen_t* screen = x11::ScreenOf(s.c(), screenNumber);
  s.root = screen->root;
  s.screenWidth = screen->width_in_pixels;
  s.screenHeight = screen->height_in_pixels;
  s.atoms = x11::InternAtoms(s.c(), {"_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE",
                                     "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                     "_NET_WM_STATE_HIDDEN", "_NET_CLOSE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                     "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PID", "_GTK_APPLICATION_ID",
                                     "UTF8_STRING"});
  // Property changes of the root window (the active window) wake the waits.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(s.c(), s.root, XCB_CW_EVENT_MASK, &events);
  s.clipboard = x11::Clipboard::Start(name, problem);
  if (!s.clipboard) return nullptr;

  // What a process killed while it played (SIGKILL cannot be caught) left
  // down on the server's XTEST devices is released now.
  if (const int stuck = s.hasInput ? x11::ReleaseXTestHeld(s.c()) : 0)
    ReportDesktopProblem("released " + std::to_string(stuck) +
                         " key(s) or button(s) that an ended process had left down on this display");

  InstallSignalRelease();
  std::lock_guard lock(g_registryMutex);
  g_desktops.push_back(desktop.get());
  return desktop;
}

X11Desktop::~X11Desktop() {
  {
    std::lock_guard lock(g_registryMutex);
    std::erase(g_desktops, this);
  }
  ReleaseEverything(true);
}

// ---- Keyboard and mouse

void X11Desktop::KeybdEvent(BYTE vk, BYTE, DWORD flags, ULONG_PTR) {
  std::lock_guard lock(m->mutex);
  const int keycode = x11::KeycodeForVirtualKey(m->Keymap(), vk, flags & KEYEVENTF_EXTENDEDKEY);
  if (keycode == 0) {
    ReportDesktopProblem("virtual key " + Hex(vk) + " has no key on this keyboard map; not played");
    return;
  }
  const bool shortcutModifier = vk == VK_MENU || vk == 0xA4 || vk == 0xA5 || vk == VK_LWIN || vk == 0x5C;
  m->Key(keycode, (flags & KEYEVENTF_KEYUP) == 0, shortcutModifier);
}

SHORT X11Desktop::VkKeyScanChar(CHAR ch) {
  std::lock_guard lock(m->mutex);
  return x11::VkKeyScanOnKeymap(m->Keymap(), ch);
}

void X11Desktop::MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR) {
  std::lock_guard lock(m->mutex);
  if (flags & MOUSEEVENTF_MOVE) {
    if (flags & MOUSEEVENTF_ABSOLUTE) {
      // 0 to 65535 across the screen, as on Windows.
      m->Move(static_cast<int>((dx & 0xFFFF) * m->screenWidth / 65536),
              static_cast<int>((dy & 0xFFFF) * m->screenHeight / 65536));
    } else {
      xcb_test_fake_input(m->c(), XCB_MOTION_NOTIFY, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE,
                          static_cast<std::int16_t>(static_cast<std::int32_t>(dx)),
                          static_cast<std::int16_t>(static_cast<std::int32_t>(dy)), 0);
      xcb_flush(m->c());
    }
  }
  constexpr struct {
    DWORD down, up;
    int button;
  } kButtons[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1},
                  {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 3},
                  {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 2}};
  for (const auto& button : kButtons) {
    if (flags & button.down) m->Button(button.button, true);
    if (flags & button.up) m->Button(button.button, false);
  }
  // The side buttons: data 1 is the first (X button 8), 2 the second (9).
  const int side = (data & 0xFFFF) == 2 ? 9 : 8;
  if (flags & MOUSEEVENTF_XDOWN) m->Button(side, true);
  if (flags & MOUSEEVENTF_XUP) m->Button(side, false);
  // The wheel: 120 a step, forward (away from the user) positive.
  const auto delta = static_cast<std::int32_t>(data);
  const int steps = std::max(1, std::abs(delta) / 120);
  if ((flags & MOUSEEVENTF_WHEEL) && delta != 0) m->Click(delta > 0 ? 4 : 5, steps);
  if ((flags & MOUSEEVENTF_HWHEEL) && delta != 0) m->Click(delta > 0 ? 7 : 6, steps);
}

void X11Desktop::ReleaseHeldInput() {
  std::lock_guard lock(m->mutex);
  m->menuWindow = XCB_WINDOW_NONE;
  m->menuLetterPending = false;
  std::vector<State::Held> mine;
  {
    std::lock_guard ledger(m->ledgerMutex);
    const auto thread = std::this_thread::get_id();
    for (auto it = m->held.begin(); it != m->held.end();) {
      if (it->thread == thread) {
        mine.push_back(*it);
        it = m->held.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (mine.empty()) return;
  m->Release(mine);
}

void X11Desktop::ReleaseEverything(bool final) {
  std::vector<State::Held> all;
  {
    std::lock_guard ledger(m->ledgerMutex);
    if (final) m->ending = true;
    all.swap(m->held);
  }
  if (!all.empty()) m->Release(all);
}

std::vector<int> X11Desktop::HeldKeycodes() const {
  std::lock_guard ledger(m->ledgerMutex);
  std::vector<int> codes;
  for (const State::Held& held : m->held)
    if (!held.button) codes.push_back(held.code);
  return codes;
}

std::vector<int> X11Desktop::HeldButtons() const {
  std::lock_guard ledger(m->ledgerMutex);
  std::vector<int> codes;
  for (const State::Held& held : m->held)
    if (held.button) codes.push_back(held.code);
  return codes;
}

std::vector<int> X11Desktop::ServerHeldKeycodes() {
  std::lock_guard lock(m->mutex);
  return m->ServerHeld(false);
}

std::vector<int> X11Desktop::ServerHeldButtons() {
  std::lock_guard lock(m->mutex);
  return m->ServerHeld(true);
}

int X11Desktop::KeycodeOf(BYTE vk, bool extended) {
  std::lock_guard lock(m->mutex);
  return x11::KeycodeForVirtualKey(m->Keymap(), vk, extended);
}

// ---- Windows

HWND X11Desktop::GetForegroundWindow() {
  std::lock_guard lock(m->mutex);
  return WindowFromNumber(m->Active());
}

HWND X11Desktop::GetActiveWindow() { return GetForegroundWindow(); }

BOOL X11Desktop::SetForegroundWindow(HWND window) {
  if (!window) return FALSE;
  std::lock_guard lock(m->mutex);
  if (m->Activate(XWindow(window))) return TRUE;
  ReportDesktopProblem("window " + Hex(XWindow(window)) + " could not be brought to the front");
  return FALSE;
}

BOOL X11Desktop::IsZoomed(HWND window) {
  if (!window) return FALSE;
  std::lock_guard lock(m->mutex);
  return m->Zoomed(XWindow(window));
}

LRESULT X11Desktop::SendWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A window answers 0 to the messages the actions send, and 0 is also the
  // answer of a send that failed.
  m->Dispatch("SendMessageA", window, msg, wParam, lParam);
  return 0;
}

BOOL X11Desktop::PostWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return m->Dispatch("PostMessageA", window, msg, wParam, lParam) ? TRUE : FALSE;
}

// ---- The clipboard

BOOL X11Desktop::OpenClipboard(HWND) {
  std::lock_guard lock(m->clipboardMutex);
  const auto thread = std::this_thread::get_id();
  if (m->clipboardOpen && m->clipboardOpener != thread) return FALSE;  // another thread has it open
  m->clipboardOpen = true;
  m->clipboardOpener = thread;
  m->clipboardEmptied = false;
  m->clipboardText.reset();
  return TRUE;
}

BOOL X11Desktop::EmptyClipboard() {
  std::lock_guard lock(m->clipboardMutex);
  if (!m->clipboardOpen || m->clipboardOpener != std::this_thread::get_id()) return FALSE;
  m->clipboardEmptied = true;
  m->clipboardText.reset();
  return TRUE;
}

HANDLE X11Desktop::SetClipboardData(UINT format, HANDLE memory) {
  std::lock_guard lock(m->clipboardMutex);
  if (!m->clipboardOpen || m->clipboardOpener != std::this_thread::get_id()) return nullptr;
  if (format != CF_TEXT && format != CF_OEMTEXT) {
    ReportDesktopProblem("clipboard format " + std::to_string(format) + " has no meaning on an X11 desktop; only "
                         "text is put on the clipboard");
    return nullptr;
  }
  std::optional<std::string> text = m->memory.Take(memory);
  if (!text) return nullptr;
  m->clipboardText = std::move(text);
  return memory;
}

BOOL X11Desktop::CloseClipboard() {
  std::unique_lock lock(m->clipboardMutex);
  if (!m->clipboardOpen || m->clipboardOpener != std::this_thread::get_id()) return FALSE;
  m->clipboardOpen = false;
  const bool changed = m->clipboardEmptied || m->clipboardText;
  const std::string text = m->clipboardText.value_or(std::string());
  const bool hasText = m->clipboardText.has_value();
  lock.unlock();
  if (changed && !m->clipboard->Own(text, hasText)) return FALSE;
  return TRUE;
}

HGLOBAL X11Desktop::GlobalAlloc(UINT, SIZE_T bytes) { return m->memory.Alloc(bytes); }
LPVOID X11Desktop::GlobalLock(HGLOBAL memory) { return m->memory.Lock(memory); }
BOOL X11Desktop::GlobalUnlock(HGLOBAL memory) { return m->memory.Unlock(memory); }
HGLOBAL X11Desktop::GlobalFree(HGLOBAL memory) { return m->memory.Free(memory); }

void X11Desktop::HandOverClipboard(DWORD milliseconds) { m->clipboard->HandOver(milliseconds); }

ApplicationIdentity X11Desktop::ApplicationOf(HWND handle) {
  ApplicationIdentity identity;
  const xcb_window_t window = XWindow(handle);
  if (window == XCB_WINDOW_NONE) return identity;
  std::lock_guard lock(m->mutex);
  if (std::optional<std::uint32_t> pid = x11::GetCardinal(m->c(), window, m->atom(kPid), XCB_ATOM_CARDINAL);
      pid && *pid > 0 && *pid < 0x7FFFFFFF) {
    identity.pid = static_cast<int>(*pid);
    const std::string folder = "/proc/" + std::to_string(*pid);
    char path[4096];
    const ssize_t length = readlink((folder + "/exe").c_str(), path, sizeof path - 1);
    if (length > 0) identity.executable.assign(path, static_cast<std::size_t>(length));
    if (std::FILE* cmdline = std::fopen((folder + "/cmdline").c_str(), "rb")) {
      char first[4096];
      const std::size_t read = std::fread(first, 1, sizeof first - 1, cmdline);
      std::fclose(cmdline);
      identity.startedAs.assign(first, strnlen(first, read));
    }
  }
  if (std::optional<x11::Property> names = x11::GetProperty(m->c(), window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
    const std::string both(names->bytes.begin(), names->bytes.end());
    identity.instance = both.substr(0, both.find('\0'));
    if (both.find('\0') != std::string::npos) {
      const std::string rest = both.substr(both.find('\0') + 1);
      identity.windowClass = rest.substr(0, rest.find('\0'));
    }
  }
  if (std::optional<x11::Property> id = x11::GetProperty(m->c(), window, m->atom(kGtkApplicationId), m->atom(kUtf8String)))
    identity.applicationId.assign(id->bytes.begin(), id->bytes.end());
  return identity;
}

bool X11Desktop::OwnsClipboard() const { return m->clipboard->Owns(); }

// ---- The shell, sounds and the session

HINSTANCE X11Desktop::ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                       INT showCommand) {
  return m->services->ShellExecuteFile(window, verb, file, parameters, directory, showCommand);
}

BOOL X11Desktop::PlaySoundName(LPCSTR sound, HMODULE module, DWORD flags) {
  return m->services->PlaySoundName(sound, module, flags);
}

BOOL X11Desktop::ExitWindowsEx(UINT flags, DWORD reason) { return m->services->ExitWindowsEx(flags, reason); }

// ---- Time

void X11Desktop::Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void X11Desktop::GetLocalTime(LPSYSTEMTIME time) {
  if (time) ReadClockLocalTime(*time);
}

}  // namespace corvane
