// corvane-test-holdkeys: presses Ctrl and Shift and the left mouse button
// through the X11 desktop, prints "held", and waits to be ended by a signal:
// the release tests end it with SIGTERM, SIGINT or SIGKILL.  With "exit" it
// exits at once instead, with the keys still down.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/Desktop.h"
#include "system/linux/X11Desktop.h"

int main(int argc, char** argv) {
  // Never outlives the test that started it (a test that aborts included).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  using namespace corvane;
  std::string problem;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, problem);
  if (!desktop) {
    std::fprintf(stderr, "corvane-test-holdkeys: %s\n", problem.c_str());
    return 2;
  }
  ScopedDesktopBackend scope(*desktop);
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event(VK_SHIFT, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  std::printf("held\n");
  std::fflush(stdout);
  if (argc > 1 && std::string(argv[1]) == "exit") std::exit(0);
  for (;;) pause();
}
