// corvane gui [FOLDER | TEMPLATE.tmp | SURFACE.tmt] [--tablet MODEL]: starts
// the desktop window (corvane-gui, a program of its own over the shared
// library), naming for it the user's template folder, the bundled sample
// and this command (which plays its dry runs).
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "TemplateFolder.h"

#ifndef CORVANE_GUI_FROM_BINDIR
// Path of the window's program relative to the folder holding this program; a build may define its
// own. With this program at /usr/bin/corvane it gives /usr/bin/../libexec/corvane/corvane-gui,
// which lexically_normal turns into /usr/libexec/corvane/corvane-gui.
#define CORVANE_GUI_FROM_BINDIR "../libexec/corvane"
#endif
#ifndef CORVANE_GUI_INSTALL_DIR
// Absolute folder tried second, when the path relative to this program has no executable there.
#define CORVANE_GUI_INSTALL_DIR "/usr/local/libexec/corvane"
#endif

namespace corvane::cli {

namespace {

const char* kGuiHelp =
    "usage: corvane gui [FOLDER | TEMPLATE.tmp | SURFACE.tmt] [--tablet MODEL]\n"
    "Opens the desktop window: a template folder (default: your own,\n"
    "~/.config/corvane/templates, else the bundled sample) with its templates,\n"
    "macros and actions, and a tablet surface (a .tmt file, else the tablet the\n"
    "tablet driver describes, else the sample's), to edit them in the library's\n"
    "sheets, save them, and play a macro for real or as a dry run.\n"
    "  --tablet MODEL  start on the surface of that tablet model (corvane tablets\n"
    "                  lists them; \"auto\": the one named in your setting or\n"
    "                  attached)\n"
    "See docs/gui.md.\n";

// access with X_OK asks whether the real user may run the file; an empty path is refused before
// any system call.
bool Executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// The window's program: CORVANE_GUI_PROGRAM, else where this install put it
// (relative to this program, then the folder it was configured for), else
// where this build made it.
std::string GuiProgram(const std::string& self) {
  // A variable that is set but empty counts as unset; a named program is returned as it is,
  // without the Executable check the candidates get.
  if (const char* named = std::getenv("CORVANE_GUI_PROGRAM"); named && *named) return named;
  std::vector<std::string> candidates;
  if (!self.empty())
    candidates.push_back(
        (std::filesystem::path(self).parent_path() / CORVANE_GUI_FROM_BINDIR / "corvane-gui").lexically_normal().string());
  candidates.push_back(std::string(CORVANE_GUI_INSTALL_DIR) + "/corvane-gui");
#ifdef CORVANE_GUI_BUILD_PATH
  // Compiled in only when the build defines it, and tried last.
  candidates.push_back(CORVANE_GUI_BUILD_PATH);
#endif
  for (const std::string& candidate : candidates)
    if (Executable(candidate)) return candidate;
  // Empty when no candidate is executable; both callers turn this into "not found" or a failure.
  return "";
}

}  // namespace

int RunGui(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"tablet"}, {"help"})) return Fail(2, args.Error() + " (see corvane gui --help)");
  if (args.Has("help")) {
    // Help looks the program up too, so that its text can show which one would start.
    const std::string program = GuiProgram(OwnProgram());
    std::cout << kGuiHelp << "The window's program: " << (program.empty() ? "(not found)" : program) << "\n";
    return 0;
  }
  if (args.Positional().size() > 1) return Fail(2, "gui takes one folder or file (see corvane gui --help)");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either an X11 or a Wayland display is enough, but it must be set and non-empty.
  if (!(display && *display) && !(wayland && *wayland))
    return Fail(1, "cannot open a window: there is no display (DISPLAY is not set)");
  std::error_code error;
  // The error_code overload reports a path it cannot inspect as missing instead of throwing.
  if (!args.Positional().empty() && !std::filesystem::exists(args.Positional()[0], error))
    return Fail(1, "no such file or folder: " + args.Positional()[0]);
  const std::string self = OwnProgram();
  const std::string program = GuiProgram(self);
  if (program.empty()) return Fail(1, "the desktop window (corvane-gui) is not installed beside this program");

  // argv[0] is the program's path; --cli passes this program so the window can run it for its dry
  // runs.
  std::vector<std::string> argv = {program, "--cli", self};
  // The user's folder is passed only when one can be named; the sample is always passed, as the
  // folder that holds the sample template file.
  if (const std::string folder = DefaultTemplateFolder(); !folder.empty()) argv.insert(argv.end(), {"--user-folder", folder});
  argv.insert(argv.end(), {"--sample", std::filesystem::path(SampleTemplates()).parent_path().string()});
  if (const auto tablet = args.Value("tablet")) argv.insert(argv.end(), {"--tablet", *tablet});
  // The folder or file, if given, goes last, after every option.
  if (!args.Positional().empty()) argv.push_back(args.Positional()[0]);
  std::vector<char*> pointers;
  // execv takes char*, so data() of the non-const strings is used; argv must not change after
  // this, or these pointers could dangle.
  for (std::string& word : argv) pointers.push_back(word.data());
  // execv needs a null pointer to end the list.
  pointers.push_back(nullptr);
  execv(program.c_str(), pointers.data());
  // execv returns only on failure, with errno saying why.
  return Fail(1, "cannot start " + program + ": " + std::strerror(errno));
}

}  // namespace corvane::cli
