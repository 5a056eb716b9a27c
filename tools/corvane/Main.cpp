// corvane: a command-line host over the Corvane library.
#include <cstring>
#include <iostream>
#include <string>

#include "Commands.h"
#include "corvane/Version.h"

namespace {

// The listen, press and gui lines are compiled in only off Windows, matching the commands
// kCommands registers there.
const char* kHelp =
    "usage: corvane COMMAND [ARGS]\n"
    "A command-line host over the Corvane library.\n"
    "commands:\n"
    "  show [PATH] [--json]            print a template, a template folder or a\n"
    "                                  surface (.tmt)\n"
    "  play [PATH] --key ID [--app EXE] [--dry-run]\n"
    "                                  play a macro and print its timed trace\n"
    "  edit TEMPLATE --key ID (--insert | --edit POS [--preset N]) [SCRIPT]\n"
    "                                  edit an action in the action sheet\n"
    "  dialog --page PAGE [--lang LANGID] -o PAGE.png\n"
    "                                  draw a page of the library's dialogs\n"
    "  render SURFACE.tmt -o OUT.png [--size WxH] [--select N] [--preview]\n"
    "                                  draw a surface into a PNG image\n"
    "  hit SURFACE.tmt X Y [--screen W H]\n"
    "                                  the cell under a point of the tablet\n"
    "  tablets [MODEL] [--all] [--json]\n"
    "                                  the tablet models the tablet driver knows;\n"
    "                                  show, render and hit take --tablet MODEL\n"
    "                                  in place of a surface file\n"
#if !defined(_WIN32)
    "  listen [FOLDER] [--x-device NAME]\n"
    "                                  the tablet daemon: plays the pressed key's\n"
    "                                  macro for the program in front\n"
    "  press KEY [--app EXE]           press a key through the running daemon\n"
    "  gui [FOLDER | FILE]             the desktop window: templates and the\n"
    "                                  tablet surface\n"
#endif
    "show and play without PATH use the bundled sample.  corvane COMMAND --help\n"
    "(or -h) tells more; corvane --version names the version.\n";

// Pairs a command word with the function that receives the words after it; that function's return
// value becomes the exit status.
struct Command {
  const char* name;
  int (*run)(const corvane::cli::Words&);
};

// Searched in order by exact, case-sensitive name; a name that is not listed falls through to the
// unknown-command error.
const Command kCommands[] = {
    {"show", corvane::cli::RunShow},
    {"play", corvane::cli::RunPlay},
    {"edit", corvane::cli::RunEdit},
    {"dialog", corvane::cli::RunDialog},
    {"render", corvane::cli::RunRender},
    {"hit", corvane::cli::RunHit},
    {"tablets", corvane::cli::RunTablets},
#if !defined(_WIN32)
    {"listen", corvane::cli::RunListen},
    {"press", corvane::cli::RunPress},
    {"gui", corvane::cli::RunGui},
#endif
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    // No command is a usage error: the help goes where errors go.
    std::cerr << kHelp;
    // Exit status 2 marks a usage error, the same status an unknown command gets.
    return 2;
  }
  // Help is caught here only when it is the command word itself; in "corvane show --help" the
  // --help is passed on to the command.
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    std::cout << kHelp;
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::cout << "corvane " CORVANE_VERSION_STRING "\n";
    return 0;
  }
  // The program name and the command word are dropped: "corvane play x --key 3" gives the words x,
  // --key, 3.
  const corvane::cli::Words words(argv + 2, argv + argc);
  for (const Command& command : kCommands)
    if (!std::strcmp(argv[1], command.name)) return command.run(words);
  // Fail's result becomes the exit status.
  return corvane::cli::Fail(2, std::string("unknown command \"") + argv[1] + "\" (see corvane --help)");
}
