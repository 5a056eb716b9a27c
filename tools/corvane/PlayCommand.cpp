// corvane play [PATH] --key ID [--app EXE] [--dry-run] ...: plays one macro
// of a template, into the window the user works in on the platform's real
// desktop (Windows), or on the recording desktop, printing what it did (the
// dry run, and the only mode where the desktop is not driven).
#include <cstdint>
#include <iostream>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "TemplateTree.h"
#include "corvane/Corvane.h"
#include "system/Desktop.h"
#include "system/DesktopMode.h"
#include "system/RecordingDesktop.h"

namespace corvane::cli {

namespace {

const char* kPlayHelp =
    "usage: corvane play [PATH] --key ID [--app EXE] [--dry-run] [options]\n"
    "Loads a template file or folder, picks the template for the application EXE\n"
    "(compared by file name, without letter case; the base template when none\n"
    "matches or no --app is given) and plays its macro with identifier ID.\n"
#if defined(_WIN32)
    "Without --dry-run the macro plays for real into the foreground window, and\n"
    "the command returns when it has ended.\n"
    "The dry run performs nothing: it prints the\n"
#else
    "The dry run (the only mode on this platform) performs nothing: it prints the\n"
#endif
    "timed trace of key presses, messages, clipboard texts, programs and sounds as\n"
    "JSON Lines (docs/trace.md) on a virtual clock, and waits for the macro to end.\n"
    "Its virtual desktop (the options below are the dry run's):\n"
    "window 1 is the foreground and the active window.\n"
    "  --zoomed            window 1 is maximized\n"
    "  --main-window       window 1 is the host's main window (ACTSetMainWnd)\n"
    "  --time \"YYYY-MM-DD HH:MM:SS\"   the local time (default: the real one)\n"
    "  --sound-ms N        length of a synchronous sound (default 1000)\n";

// Loads the templates and picks the one for --app; false (after printing the
// error) when the path cannot be read or the template has no such macro.
bool ChooseMacro(const Arguments& args, long long key, TemplateTree& tree, const TemplateInfo*& chosen,
                 int& status) {
  const std::string path = args.Positional().empty() ? SampleTemplates() : args.Positional()[0];
  std::string error;
  if (!tree.Load(path, error)) {
    status = Fail(1, error);
    return false;
  }
  chosen = &tree.Choose(args.Value("app").value_or(""));
  bool found = false;
  for (const MacroInfo& macro : chosen->macros) found = found || macro.id == key;
  if (!found) {
    status = Fail(1, "template \"" + chosen->name + "\" (" + FileNamePart(chosen->file) + ") has no macro " +
                         std::to_string(key));
    return false;
  }
  return true;
}

// Plays into the foreground window on the real desktop: its thread's input
// state is shared, so that the window is the one the macro plays for.
int PlayForReal(const Arguments& args, long long key) {
  TemplateTree tree;
  const TemplateInfo* chosen = nullptr;
  int status = 0;
  if (!ChooseMacro(args, key, tree, chosen, status)) return status;
  if (!ShareForegroundInput()) return Fail(1, "there is no window to play into (no foreground window)");
  ACTPlay(chosen->handle, reinterpret_cast<void*>(static_cast<std::intptr_t>(key)));
  // Deleting the templates (the tree's destructor) waits for the playback
  // to end.
  return 0;
}

}  // namespace

int RunPlay(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"key", "app", "time", "sound-ms"}, {"dry-run", "zoomed", "main-window", "help"}))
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
  // Every call is on standard output; the record kept in memory stays
  // bounded however long the macro plays.
  desktop.SetRecordLimit(65536);
  desktop.StreamTo(stdout);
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
