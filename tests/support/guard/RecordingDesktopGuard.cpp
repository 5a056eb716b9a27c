// Linked into every Linux test program: before main, the desktop a program
// gets without asking for one becomes the recording desktop, for the program
// and for every host it starts.  A test that drives a real X server opens
// that server's desktop itself (tests/system/linux, inside scripts/test-desktop).
#include <cstdlib>

namespace {

const bool g_recordingDesktop = [] {
  setenv("CORVANE_DESKTOP_BACKEND", "record", 1);
  return true;
}();

}  // namespace
