// A host of the desktop services for their tests, which exits when its work
// is done, to show what outlives it:
//   corvane_services_host shell FILE [PARAMETERS [DIR]]  starts FILE, prints the answer
//   corvane_services_host sound FILE MS                  plays FILE asynchronously, waits MS
//                                                        milliseconds and returns from main
//   corvane_services_host exit FLAGS                     ExitWindowsEx(FLAGS), prints the answer
// The services live in a static object, as a desktop backend's do, so they
// end while the process exits.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "system/linux/DesktopServices.h"

namespace {
std::unique_ptr<corvane::DesktopServices> services;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  services = corvane::CreateDesktopServices();
  if (std::strcmp(argv[1], "shell") == 0) {
    const auto answer = reinterpret_cast<std::intptr_t>(
        services->ShellExecuteFile(nullptr, "open", argv[2], argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr, 1));
    std::printf("%ld\n", static_cast<long>(answer));
    return 0;
  }
  if (std::strcmp(argv[1], "sound") == 0 && argc > 3) {
    if (!services->PlaySoundName(argv[2], nullptr, corvane::SND_ASYNC)) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    return 0;
  }
  if (std::strcmp(argv[1], "exit") == 0) {
    std::printf("%d\n", services->ExitWindowsEx(static_cast<corvane::UINT>(std::strtoul(argv[2], nullptr, 0)), 0));
    return 0;
  }
  return 2;
}
