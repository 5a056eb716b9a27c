// corvane-test-xclient: a small X program for the desktop tests that records
// what it receives, as an editor would see it.  One JSON object a line, each
// flushed at once, to the log file (--log) or standard output:
//   {"ev":"ready","window":N}                 mapped and ready (also printed on stdout)
//   {"ev":"key","down":B,"keycode":N,"keysym":"NAME","state":N}
//   {"ev":"button","down":B,"button":N,"state":N}
//   {"ev":"focus","in":B}
//   {"ev":"state","maximized":B,"hidden":B}  when _NET_WM_STATE changes
//   {"ev":"paste","target":"NAME","hex":"..."} the clipboard's text, asked for on Ctrl+V
//   {"ev":"delete"}                           WM_DELETE_WINDOW: the program then exits
// Other modes:
//   --fetch TARGET   prints the CLIPBOARD selection converted to TARGET (as
//                    hex; TARGETS as atom names) and exits: 0, or 1 when refused
//   --manager        a clipboard manager: owns CLIPBOARD_MANAGER, and on
//                    SAVE_TARGETS copies the clipboard's UTF8_STRING and owns
//                    CLIPBOARD itself from then on; logs {"ev":"saved","hex":...}
// Texts larger than one request are received through INCR, as ICCCM asks.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

Display* g_display;
Window g_window;
FILE* g_log = stdout;

Atom A(const char* name) { return XInternAtom(g_display, name, False); }

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void Log(const std::string& line) {
  std::fprintf(g_log, "%s\n", line.c_str());
  std::fflush(g_log);
}

const char* JsonBool(bool value) { return value ? "true" : "false"; }

// Events that arrived while waiting for another one, handled afterwards in
// their order.
std::deque<XEvent> g_pending;

void NextEvent(XEvent& event) {
  if (!g_pending.empty()) {
    event = g_pending.front();
    g_pending.pop_front();
    return;
  }
  XNextEvent(g_display, &event);
}

// Waits for an event of the type, at most timeoutMs; false on time-out.
// Other events are kept for later.
bool WaitFor(int type, XEvent& event, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs;) {
    while (XPending(g_display)) {
      XNextEvent(g_display, &event);
      if (event.type == type) return true;
      g_pending.push_back(event);
    }
    pollfd fd{ConnectionNumber(g_display), POLLIN, 0};
    poll(&fd, 1, 10);
    waited += 10;
  }
  return false;
}

// Reads a property whole and deletes it.
bool ReadProperty(Window window, Atom property, Atom& type, int& format, std::string& data) {
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  if (XGetWindowProperty(g_display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                         &after, &bytes) != Success)
    return false;
  const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  data.assign(reinterpret_cast<char*>(bytes), bytes ? count * unit : 0);
  if (bytes) XFree(bytes);
  return true;
}

// Converts the selection to target into property on window; INCR included.
bool Convert(Atom selection, Atom target, std::string& data, Atom& type) {
  const Atom property = A("CORVANE_TEST_PASTE");
  XSelectInput(g_display, g_window, PropertyChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                        ButtonReleaseMask | FocusChangeMask | StructureNotifyMask);
  XConvertSelection(g_display, selection, target, property, g_window, CurrentTime);
  XEvent event;
  if (!WaitFor(SelectionNotify, event, 5000) || event.xselection.property == None) return false;
  int format = 0;
  if (!ReadProperty(g_window, property, type, format, data)) return false;
  if (type != A("INCR")) return true;
  // In pieces: each deletion of the property (done by reading it) asks for
  // the next one; an empty piece ends the transfer.
  data.clear();
  for (;;) {
    do {
      if (!WaitFor(PropertyNotify, event, 5000)) return false;
    } while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
    std::string piece;
    if (!ReadProperty(g_window, property, type, format, piece)) return false;
    if (piece.empty()) return true;
    data += piece;
  }
}

void Paste() {
  std::string data;
  Atom type = None;
  const char* target = std::getenv("CORVANE_TEST_PASTE_TARGET");
  if (!target) target = "UTF8_STRING";
  if (Convert(A("CLIPBOARD"), A(target), data, type))
    Log(std::string("{\"ev\":\"paste\",\"target\":\"") + target + "\",\"hex\":\"" + Hex(data) + "\"}");
  else
    Log(std::string("{\"ev\":\"paste\",\"target\":\"") + target + "\",\"refused\":true}");
}

void LogState() {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* bytes = nullptr;
  bool maximizedV = false, maximizedH = false, hidden = false;
  if (XGetWindowProperty(g_display, g_window, A("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &bytes) == Success && bytes) {
    const Atom* atoms = reinterpret_cast<Atom*>(bytes);
    for (unsigned long i = 0; i < count; ++i) {
      maximizedV = maximizedV || atoms[i] == A("_NET_WM_STATE_MAXIMIZED_VERT");
      maximizedH = maximizedH || atoms[i] == A("_NET_WM_STATE_MAXIMIZED_HORZ");
      hidden = hidden || atoms[i] == A("_NET_WM_STATE_HIDDEN");
    }
    XFree(bytes);
  }
  Log(std::string("{\"ev\":\"state\",\"maximized\":") + JsonBool(maximizedV && maximizedH) + ",\"hidden\":" +
      JsonBool(hidden) + "}");
}

int Fetch(const char* target) {
  g_window = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 0, 0, 1, 1, 0, 0, 0);
  std::string data;
  Atom type = None;
  if (!Convert(A("CLIPBOARD"), A(target), data, type)) return 1;
  if (std::strcmp(target, "TARGETS") == 0) {
    const long* atoms = reinterpret_cast<const long*>(data.data());
    for (std::size_t i = 0; i < data.size() / sizeof(long); ++i) {
      char* name = XGetAtomName(g_display, static_cast<Atom>(atoms[i]));
      std::printf("%s\n", name ? name : "?");
      if (name) XFree(name);
    }
  } else {
    char* typeName = XGetAtomName(g_display, type);
    std::printf("%s %s\n", typeName ? typeName : "?", Hex(data).c_str());
    if (typeName) XFree(typeName);
  }
  return 0;
}

// A clipboard manager after the freedesktop protocol, reduced to text.
int Manage() {
  g_window = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(g_display, g_window, PropertyChangeMask);
  XSetSelectionOwner(g_display, A("CLIPBOARD_MANAGER"), g_window, CurrentTime);
  XSync(g_display, False);
  std::printf("ready %lu\n", g_window);
  std::fflush(stdout);
  std::string saved;
  bool owning = false;
  for (;;) {
    XEvent event;
    NextEvent(event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent notify{};
    notify.type = SelectionNotify;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.time = request.time;
    notify.property = None;
    if (request.selection == A("CLIPBOARD_MANAGER") && request.target == A("SAVE_TARGETS")) {
      std::string data;
      Atom type;
      if (Convert(A("CLIPBOARD"), A("UTF8_STRING"), data, type)) {
        saved = data;
        XSetSelectionOwner(g_display, A("CLIPBOARD"), g_window, CurrentTime);
        owning = true;
        Log("{\"ev\":\"saved\",\"hex\":\"" + Hex(saved) + "\"}");
        notify.property = request.property;
      }
    } else if (request.selection == A("CLIPBOARD") && owning && request.target == A("UTF8_STRING")) {
      XChangeProperty(g_display, request.requestor, request.property, A("UTF8_STRING"), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(saved.data()), static_cast<int>(saved.size()));
      notify.property = request.property;
    }
    XSendEvent(g_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&notify));
    XFlush(g_display);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Never outlives the test that started it (a test that aborts included).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::string name = "corvane-test-client", windowClass = "CorvaneTestClient", logPath, fetch;
  int width = 400, height = 300, x = 0, y = 0;
  bool manager = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (arg == "--name") name = next();
    else if (arg == "--class") windowClass = next();
    else if (arg == "--log") logPath = next();
    else if (arg == "--fetch") fetch = next();
    else if (arg == "--manager") manager = true;
    else if (arg == "--geometry") std::sscanf(next().c_str(), "%dx%d+%d+%d", &width, &height, &x, &y);
  }
  g_display = XOpenDisplay(nullptr);
  if (!g_display) {
    std::fprintf(stderr, "corvane-test-xclient: cannot open the display\n");
    return 2;
  }
  if (!logPath.empty() && !(g_log = std::fopen(logPath.c_str(), "a"))) return 2;
  if (!fetch.empty()) return Fetch(fetch.c_str());
  if (manager) return Manage();

  g_window = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), x, y, width, height, 0, 0,
                                 WhitePixel(g_display, DefaultScreen(g_display)));
  XStoreName(g_display, g_window, name.c_str());
  // Placed where asked: the tests click at known points.
  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition | USSize;
  size->x = x;
  size->y = y;
  size->width = width;
  size->height = height;
  XSetWMNormalHints(g_display, g_window, size);
  XFree(size);
  XClassHint hint{name.data(), windowClass.data()};
  XSetClassHint(g_display, g_window, &hint);
  const long pid = getpid();
  XChangeProperty(g_display, g_window, A("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom protocols[] = {A("WM_DELETE_WINDOW")};
  XSetWMProtocols(g_display, g_window, protocols, 1);
  XSelectInput(g_display, g_window, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                        FocusChangeMask | PropertyChangeMask | StructureNotifyMask);
  XMapWindow(g_display, g_window);
  XEvent event;
  do XNextEvent(g_display, &event);
  while (event.type != MapNotify);
  Log("{\"ev\":\"ready\",\"window\":" + std::to_string(g_window) + "}");
  if (g_log != stdout) {
    std::printf("ready %lu\n", g_window);
    std::fflush(stdout);
  }

  for (;;) {
    NextEvent(event);
    switch (event.type) {
      case KeyPress:
      case KeyRelease: {
        KeySym keysym = NoSymbol;
        char text[16];
        XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        const char* keysymName = XKeysymToString(keysym);
        Log(std::string("{\"ev\":\"key\",\"down\":") + JsonBool(event.type == KeyPress) +
            ",\"keycode\":" + std::to_string(event.xkey.keycode) + ",\"keysym\":\"" +
            (keysymName ? keysymName : "NoSymbol") + "\",\"state\":" + std::to_string(event.xkey.state) + "}");
        if (event.type == KeyPress && (event.xkey.state & ControlMask) && (keysym == XK_v || keysym == XK_V))
          Paste();
        break;
      }
      case ButtonPress:
      case ButtonRelease:
        Log(std::string("{\"ev\":\"button\",\"down\":") + JsonBool(event.type == ButtonPress) +
            ",\"button\":" + std::to_string(event.xbutton.button) + ",\"state\":" +
            std::to_string(event.xbutton.state) + "}");
        break;
      case FocusIn:
      case FocusOut:
        if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed)
          Log(std::string("{\"ev\":\"focus\",\"in\":") + JsonBool(event.type == FocusIn) + "}");
        break;
      case PropertyNotify:
        if (event.xproperty.atom == A("_NET_WM_STATE")) LogState();
        break;
      case ClientMessage:
        if (event.xclient.message_type == A("WM_PROTOCOLS") &&
            static_cast<Atom>(event.xclient.data.l[0]) == A("WM_DELETE_WINDOW")) {
          Log("{\"ev\":\"delete\"}");
          XCloseDisplay(g_display);
          return 0;
        }
        break;
      default:
        break;
    }
  }
}
