// The installer's application object and the program's entry point.
#include <cstdio>
#include <cstring>

#include "corvane/Version.h"
#include "installer/InstallerApp.h"

namespace corvane {
namespace {

CInstallerApp theApp;

const char* kUsage =
    "usage: inkstall [--help | --version]\n"
    "Installs the Word template of the annotation product Scribora for the\n"
    "current user: copies Scribora.dot from the product's folder (the \"Path\"\n"
    "of its App Paths entry in the registry) into the user's data folder,\n"
    "Scribora/Scribora.dot, when it is missing or another template version\n"
    "was installed, and records the version.  Without arguments it does that,\n"
    "prints nothing and exits 0, also when the product is not installed.\n";

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  // The only arguments are the two that tell about the program: they, and
  // anything else that looks like an option, never run the install.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(corvane::kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::fputs("inkstall " CORVANE_VERSION_STRING "\n", stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "inkstall: unknown option %s (see inkstall --help)\n", argv[i]);
      return 2;
    }
  return corvane::AfxWinMain(argc, argv);
}
