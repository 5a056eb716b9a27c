// corvane play [PATH] --key ID [--app EXE] [--dry-run] [--trace FILE] ...:
// plays one macro of a template, into the window the user works in on the
// platform's real desktop (Windows, an X11 desktop on Linux), or on the
// recording desktop, printing what it did (the dry run, the only mode where
// the desktop is not driven).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "TemplateTree.h"
#include "corvane/Corvane.h"
#include "system/Desktop.h"
#include "system/DesktopMode.h"
#include "system/LocalTime.h"
#include "system/RecordingDesktop.h"
#if !defined(_WIN32)
#include "system/linux/X11Desktop.h"
#endif

namespace corvane::cli {

namespace {

const char* kPlayHelp =
    "usage: corvane play [PATH] --key ID [--app EXE] [--dry-run] [--trace FILE] [options]\n"
    "Loads a template file or folder, picks the template for the application EXE\n"
    "(compared by file name, without letter case and \".exe\"; without --app, the\n"
    "application of the window in front; the base template when none matches)\n"
    "and plays its macro with identifier ID (the base template's when that\n"
    "template has none).\n"
#if defined(_WIN32)
    "Without --dry-run the macro plays for real into the foreground window, and\n"
    "the command returns when it has ended.\n"
#else
    "Without --dry-run the macro plays for real into the window in front on the\n"
    "X11 display in DISPLAY, and the command returns when it has ended and a text\n"
    "it put on the clipboard has been pasted or handed to a clipboard manager\n"
    "(at most 3 seconds later).\n"
#endif
    "  --trace FILE        also write the calls to the desktop to FILE, as JSON\n"
    "                      Lines in the dry run's format (times in real milliseconds)\n"
    "The dry run performs nothing: it prints the\n"
    "timed trace of key presses, messages, clipboard texts, programs and sounds as\n"
    "JSON Lines (docs/trace.md) on a virtual clock, and waits for the macro to end.\n"
    "Its virtual desktop (the options below are the dry run's):\n"
    "window 1 is the foreground and the active window.\n"
    "  --zoomed            window 1 is maximized\n"
    "  --main-window       window 1 is the host's main window (ACTSetMainWnd)\n"
    "  --time \"YYYY-MM-DD HH:MM:SS\"   the local time (default: the real one)\n"
    "  --sound-ms N        length of a synchronous sound (default 1000)\n";

// Loads the templates and picks the macro of key for --app: the one of the
// program's template, else the base template's (as the tablet daemon
// does); chosen is the template that plays it.  False (after printing the
// error) when the path cannot be read or neither template has the macro.
// Without --app, front (when given) is the application in front.
bool ChooseMacro(const Arguments& args, long long key, TemplateTree& tree, const TemplateInfo*& chosen,
                 int& status, const ApplicationIdentity* front = nullptr) {
  const std::string path = args.Positional().empty() ? SampleTemplates() : args.Positional()[0];
  std::string error;
  if (!tree.Load(path, error)) {
    status = Fail(1, error);
    return false;
  }
  ApplicationIdentity application;
  application.executable = args.Value("app").value_or("");
  const MacroChoice choice =
      ChooseMacroFor(tree.Templates(), front && !args.Has("app") ? *front : application, key);
  if (!choice.macro) {
    const TemplateInfo& base = tree.Templates().front();
    status = Fail(1, "template \"" + choice.chosen->name + "\" (" + FileNamePart(choice.chosen->file) +
                         ") has no macro " + std::to_string(key) +
                         (choice.chosen == &base ? std::string() : ", nor has the base template"));
    return false;
  }
  chosen = choice.owner;
  return true;
}

// The file of --trace, closed when the command ends.
struct TraceFile {
  std::FILE* file = nullptr;
  TraceFile() = default;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile() {
    if (file) std::fclose(file);
  }
};

// Opens the trace file of --trace (none without the option); false after
// printing the error when it cannot be made.
bool OpenTrace(const Arguments& args, TraceFile& trace, int& status) {
  if (auto path = args.Value("trace")) {
    trace.file = std::fopen(path->c_str(), "w");
    if (!trace.file) {
      status = Fail(1, "cannot write the trace to " + *path + ": " + std::strerror(errno));
      return false;
    }
  }
  return true;
}

#if defined(_WIN32)
// Plays into the foreground window on the real desktop: its thread's input
// state is shared, so that the window is the one the macro plays for.
int PlayForReal(const Arguments& args, long long key) {
  TraceFile trace;
  int status = 0;
  if (!OpenTrace(args, trace, status)) return status;
  std::unique_ptr<TracingDesktop> tracing;
  std::optional<ScopedDesktopBackend> traced;
  if (trace.file) {
    tracing = std::make_unique<TracingDesktop>(GetDesktopBackend(), trace.file);
    traced.emplace(*tracing);
  }
  TemplateTree tree;
  const TemplateInfo* chosen = nullptr;
  if (!ChooseMacro(args, key, tree, chosen, status)) return status;
  if (!ShareForegroundInput()) return Fail(1, "there is no window to play into (no foreground window)");
  ACTPlay(chosen->handle, reinterpret_cast<void*>(static_cast<std::intptr_t>(key)));
  // Deleting the templates (the tree's destructor, before the desktops')
  // waits for the playback to end.
  return 0;
}
#else
// How long an ending host keeps a text it put on the clipboard for a paste
// that has not fetched it yet (without a clipboard manager).
constexpr DWORD kClipboardHandOverBound = 3000;

// Plays on the X11 desktop of DISPLAY, into the window in front, with the
// template of that window's program unless --app names one.
int PlayForReal(const Arguments& args, long long key) {
  std::string problem;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, problem);
  if (!desktop) return Fail(1, "cannot play: " + problem);
  TraceFile trace;
  int status = 0;
  if (!OpenTrace(args, trace, status)) return status;
  std::unique_ptr<TracingDesktop> tracing;
  if (trace.file) tracing = std::make_unique<TracingDesktop>(*desktop, trace.file);
  DesktopBackend& backend = tracing ? static_cast<DesktopBackend&>(*tracing) : *desktop;
  {
    ScopedDesktopBackend installed(backend);
    const HWND front = desktop->GetForegroundWindow();
    if (!front) return Fail(1, "there is no window to play into (no window is in front on this display)");
    const ApplicationIdentity application = desktop->ApplicationOf(front);
    TemplateTree tree;
    const TemplateInfo* chosen = nullptr;
    if (!ChooseMacro(args, key, tree, chosen, status, &application)) return status;
    ACTPlay(chosen->handle, reinterpret_cast<void*>(static_cast<std::intptr_t>(key)));
    // Deleting the templates (the tree's destructor) waits for the playback
    // to end.
  }
  // The clipboard dies with its owner: a text the macro put there stays
  // until it is pasted or a clipboard manager has it.
  desktop->HandOverClipboard(kClipboardHandOverBound);
  return 0;
}
#endif

}  // namespace

int RunPlay(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"key", "app", "time", "sound-ms", "trace"}, {"dry-run", "zoomed", "main-window", "help"}))
    return Fail(2, args.Error() + " (see corvane play --help)");
  if (args.Has("help")) {
    std::cout << kPlayHelp;
    return 0;
  }
  std::optional<long long> key, soundMs;
  if (!args.Integer("key", INT32_MIN, INT32_MAX, key) || !args.Integer("sound-ms", 0, UINT32_MAX, soundMs))
    return Fail(2, args.Error());
  if (!key) return Fail(2, "play needs --key ID (see corvane play --help)");
  if (args.Positional().size() > 1) return Fail(2, "play takes one path (see corvane play --help)");
  // Where the desktop is real, only --dry-run records; elsewhere every play
  // is a dry run.
  const bool dryRun = args.Has("dry-run") || !DefaultDesktopActs();
  if (!dryRun) {
    for (const char* option : {"zoomed", "main-window", "time", "sound-ms"})
      if (args.Has(option))
        return Fail(2, std::string("--") + option + " describes the dry run's virtual desktop: add --dry-run");
    return PlayForReal(args, *key);
  }

  // The virtual desktop of the dry run: window 1 in front, every call
  // streamed to standard output as it is made.  It is the library's desktop
  // until the templates are gone (declared after it, the tree goes first).
  RecordingDesktop desktop;
  const HWND window = WindowFromNumber(1);
  desktop.SetForeground(window);
  desktop.SetActive(window);
  desktop.SetSoundDuration(static_cast<DWORD>(soundMs.value_or(1000)));
  if (args.Has("zoomed")) desktop.SetZoomed(window, true);
  if (auto time = args.Value("time")) {
    SYSTEMTIME parsed{};
    if (!ParseLocalTime(time->c_str(), parsed))
      return Fail(2, "--time wants a date and time as \"YYYY-MM-DD HH:MM:SS\", not \"" + *time + "\"");
    desktop.SetLocalTime(parsed);
  }
  // Every call is on standard output (or in the --trace file); the record
  // kept in memory stays bounded however long the macro plays.
  desktop.SetRecordLimit(65536);
  TraceFile trace;
  int traceStatus = 0;
  if (!OpenTrace(args, trace, traceStatus)) return traceStatus;
  desktop.StreamTo(trace.file ? trace.file : stdout);
  ScopedDesktopBackend installed(desktop);

  TemplateTree tree;
  const TemplateInfo* chosen = nullptr;
  int status = 0;
  if (!ChooseMacro(args, *key, tree, chosen, status)) return status;
  if (args.Has("main-window")) ACTSetMainWnd(window);
  ACTPlay(chosen->handle, reinterpret_cast<void*>(static_cast<std::intptr_t>(*key)));
  // Deleting the templates waits for the playback to end (the tree's
  // destructor), so the whole trace is out before the process exits.
  return 0;
}

}  // namespace corvane::cli
