// Playing a macro from the window: for real, on the desktop, into the
// window the user brings to the front during a short countdown; or as a dry
// run, which `corvane play --dry-run` plays on its recording desktop and
// whose trace (JSON Lines, docs/trace.md) the window shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace corvane::gui {

// Real playback of copies of macros (the host may not change a macro while
// it plays, and the window goes on editing): each copy plays on the
// library's playback thread and is deleted, after its playback, by a thread
// of this object, which then calls done on the main thread.
class Player {
 public:
  Player() = default;
  ~Player();  // waits for the playbacks still running
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays copy (a macro made with ACTClone, which this object deletes).
  void Play(void* copy, std::function<void()> done);
  int Running() const { return m_state->running; }

 private:
  struct State {
    int running = 0;
    bool alive = true;
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
  std::vector<std::thread> m_threads;
};

// One call of a trace: its time, function and arguments.
struct TraceLine {
  long long time = 0;
  std::string function;
  std::string arguments;  // "name=value, ..." in the line's order
};

// The calls of a trace in JSON Lines; a line that is not a flat JSON object
// is kept whole as the function's text.
std::vector<TraceLine> ParseTrace(const std::string& text);

// Runs `cli play FILE --key KEY --dry-run` without waiting; done gets the
// trace (standard output), or the error (empty trace and a message).
void DryRun(const std::string& cli, const std::string& file, int key,
            std::function<void(const std::string& trace, const std::string& error)> done);

}  // namespace corvane::gui
