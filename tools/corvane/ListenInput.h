// The tablet daemon's inputs (corvane listen), each a small source behind
// one interface: the tablet's pad through libinput, the buttons of an X
// input device through XI2, and the control socket of corvane press.  A
// source turns what it reads into key presses (and wheel steps, from rings
// and strips); the daemon plays them.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace corvane::cli {

struct InputEvent {
  enum class Kind { Press, Scroll };
  Kind kind = Kind::Press;
  int key = 0;          // Press: the key identifier
  int steps = 0;        // Scroll: wheel steps, positive down
  std::string source;   // where it came from, for the log: "pad button 2 of ...", "corvane press (pid 42)"
  std::string app;      // Press: the program whose template plays (empty: the one in front)
  // Press: told the outcome once the press has been handled (the control
  // socket answers its client with it); may be empty.
  std::function<void(bool played, const std::string& line)> answer;
};

class InputSource {
 public:
  using Clock = std::chrono::steady_clock;
  using Log = std::function<void(const std::string& line)>;

  virtual ~InputSource() = default;
  // What it is, for the log: "tablet pads through libinput".
  virtual std::string Name() const = 0;
  // The descriptors to wait on for input.
  virtual std::vector<int> Fds() const = 0;
  // Reads what fd has (revents as poll gave them) and adds its events.
  virtual void OnReady(int fd, short revents, std::vector<InputEvent>& events) = 0;
  // When OnTimer is due next (max(): no timer).
  virtual Clock::time_point NextDue() const { return Clock::time_point::max(); }
  virtual void OnTimer(Clock::time_point now, std::vector<InputEvent>& events) {
    (void)now;
    (void)events;
  }
  // False once the source can deliver nothing any more; why says why.
  virtual bool Alive(std::string& why) const {
    (void)why;
    return true;
  }
};

}  // namespace corvane::cli
