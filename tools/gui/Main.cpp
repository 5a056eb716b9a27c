// corvane-gui: the desktop window over the Corvane library, a GTK 3 host
// built on the public header and the shared library alone.  `corvane gui`
// starts it with the user's template folder, the bundled sample and itself
// (for dry runs) named; see docs/gui.md.
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MainWindow.h"
#include "Strings.h"
#include "corvane/Version.h"

// Under LeakSanitizer (the sanitizer builds): fontconfig, under GTK's and
// the library's text layout, keeps its font caches for the life of the
// process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

const char* kUsage =
    "usage: corvane-gui [--user-folder DIR] [--sample DIR] [--cli CORVANE] [--tablet [MODEL]]\n"
    "                   [--countdown SECONDS] [FOLDER | TEMPLATE.tmp | SURFACE.tmt]\n"
    "The desktop window of Corvane: templates and the tablet surface.  Started\n"
    "by `corvane gui`, which names the user's template folder, the sample and\n"
    "itself; see corvane gui --help.  --version names the version.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!std::strcmp(argv[i], "--version")) {
      std::fputs("corvane-gui " CORVANE_VERSION_STRING "\n", stdout);
      return 0;
    }
  // The library plays and parents its sheets on X11 (XWayland in a Wayland
  // session): the window is an X11 window where one can be.
  gdk_set_allowed_backends("x11,*");
  g_set_prgname("corvane");
  g_set_application_name("Corvane");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "corvane gui: cannot open the display (DISPLAY or WAYLAND_DISPLAY)\n");
    return 1;
  }
  // Numbers in files keep their one form whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  corvane::gui::GuiOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    bool ok = true;
    if (word == "--user-folder") {
      ok = value(options.userFolder);
    } else if (word == "--sample") {
      ok = value(options.sample);
    } else if (word == "--cli") {
      ok = value(options.cli);
    } else if (word == "--countdown") {
      ok = value(text);
      char* end = nullptr;
      const long seconds = std::strtol(text.c_str(), &end, 10);
      ok = ok && !text.empty() && !*end && seconds >= 0 && seconds <= 60;
      options.countdown = static_cast<int>(seconds);
    } else if (word == "--tablet") {
      options.tablet = true;
      // The model, as the tablet driver's setting names it, for this
      // process (before the driver is first bound).
      if (i + 1 < argc && argv[i + 1][0] != '-' && !std::strchr(argv[i + 1], '/') &&
          !corvane::gui::EndsWithNoCase(argv[i + 1], ".tmt") && !corvane::gui::EndsWithNoCase(argv[i + 1], ".tmp")) {
        const std::string model = argv[++i];
        if (model != "auto") setenv("CORVANE_TABLET_MODEL", model.c_str(), 1);
      }
    } else if (!word.empty() && word[0] == '-') {
      ok = false;
    } else if (options.path.empty()) {
      options.path = word;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "corvane gui: cannot take \"%s\"\n%s", word.c_str(), kUsage);
      return 2;
    }
  }

  corvane::gui::MainWindow window(options);
  window.onClosed = [] { gtk_main_quit(); };
  gtk_widget_show(GTK_WIDGET(window.Window()));
  window.OpenStart();
  gtk_main();
  return 0;
}
