// What the Linux desktop services cost a macro: starting a program (up to
// the moment its exec is known to have succeeded) against a plain
// posix_spawn of the same program, handing an address to the desktop's
// default handler, starting and stopping a sound, and asking logind.  They
// act on a desktop, so they run only on the private test desktop:
//   scripts/test-desktop run build/release-bench/bench/bench_services
// and skip themselves elsewhere (scripts/bench runs them skipped).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "system/linux/DesktopServices.h"

extern char** environ;

namespace corvane {
namespace {

bool OnTestDesktop(benchmark::State& state) {
  if (std::getenv("CORVANE_TEST_DESKTOP")) return true;
  state.SkipWithError("run under scripts/test-desktop");
  return false;
}

DesktopServices& Services() {
  static std::unique_ptr<DesktopServices> services = CreateDesktopServices();
  return *services;
}

void StartProgram(benchmark::State& state) {
  if (!OnTestDesktop(state)) return;
  for (auto _ : state) {
    const auto answer = reinterpret_cast<std::intptr_t>(
        Services().ShellExecuteFile(nullptr, "open", "/bin/true", "a b", nullptr, SW_SHOWNORMAL));
    if (answer <= 32) state.SkipWithError("the program did not start");
  }
}
BENCHMARK(StartProgram)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A spawn that is not detached and reports no exec failure, waited for.
void StartProgram_Baseline(benchmark::State& state) {
  if (!OnTestDesktop(state)) return;
  char program[] = "/bin/true";
  char first[] = "a";
  char second[] = "b";
  char* argv[] = {program, first, second, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) state.SkipWithError("no spawn");
    waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(StartProgram_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

void OpenAddress(benchmark::State& state) {
  if (!OnTestDesktop(state)) return;
  for (auto _ : state) {
    const auto answer = reinterpret_cast<std::intptr_t>(
        Services().ShellExecuteFile(nullptr, "open", "https://example.com/bench", nullptr, nullptr, SW_SHOWNORMAL));
    if (answer <= 32) state.SkipWithError("the address was not opened");
  }
}
BENCHMARK(OpenAddress)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the call to a sound that plays (its stream ready on the server), and
// stopping it.
void StartAndStopSound(benchmark::State& state) {
  if (!OnTestDesktop(state)) return;
  const std::string tone = (std::filesystem::temp_directory_path() / "corvane-bench-tone.wav").string();
  const std::string make = "sox -n -r 48000 -c 1 -b 16 " + tone + " synth 1 sine 440 vol 0.1";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("sox failed");
    return;
  }
  for (auto _ : state) {
    if (!Services().PlaySoundName(tone.c_str(), nullptr, SND_ASYNC)) state.SkipWithError("no sound");
    Services().PlaySoundName(nullptr, nullptr, 0);
  }
  std::filesystem::remove(tone);
}
BENCHMARK(StartAndStopSound)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reboot, as the logind stand-in (a Python program) answers it.
void AskLogind(benchmark::State& state) {
  if (!OnTestDesktop(state)) return;
  for (auto _ : state) {
    if (!Services().ExitWindowsEx(EWX_REBOOT, 0)) state.SkipWithError("refused");
  }
}
BENCHMARK(AskLogind)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
