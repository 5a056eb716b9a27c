/*
 * Keeps one process-wide problem sink behind a mutex; a report goes to the sink when one is set,
 * otherwise as a line prefixed corvane: on standard error.
 */
#include "system/DesktopLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace corvane {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DesktopProblemSink& Sink() {
  static DesktopProblemSink sink;
  return sink;
}

}  // namespace

void ReportDesktopProblem(const std::string& message) {
  // The lock is held while the sink runs, so sink calls never overlap.
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    Sink()(message);
    return;
  }
  const std::string line = "corvane: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

DesktopProblemSink SetDesktopProblemSink(DesktopProblemSink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace corvane
