// The tablet daemon's control socket and its single instance.
//
// Both live in the user's runtime folder, $XDG_RUNTIME_DIR/corvane (made
// with mode 0700; without XDG_RUNTIME_DIR, /tmp/corvane-UID, which must be
// the user's own folder with no access for others):
//   listen.lock    held (flock) by the running daemon, holding its pid: a
//                  second daemon sees it and stops; a crashed one's lock
//                  goes with its process
//   listen.socket  a stream socket (mode 0600) where corvane press, a
//                  desktop's key bindings or scripts press keys; one left
//                  by a crashed daemon is removed by the next one
//
// The protocol is one line each way, fields separated by tabs:
//   request  "press" TAB KEY TAB APP LF     (APP empty: the program in front)
//   answer   "played" | "not-played" | "refused", TAB, the log line, LF
// The daemon answers once the press has been handled (its macro played,
// or why not), then closes.  Only the socket's own user may connect.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "ListenInput.h"

namespace corvane::cli {

// The runtime folder, made when missing; empty with error set when there is
// none that is safe to use.
std::string RuntimeFolder(std::string& error);

class InstanceLock {
 public:
  // Takes the lock in folder.  Null when another daemon holds it (its pid in
  // otherPid, 0 when unknown) or when it cannot be made (error says why).
  static std::unique_ptr<InstanceLock> Take(const std::string& folder, pid_t& otherPid, std::string& error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  InstanceLock() = default;
  int m_fd = -1;
  std::string m_path;
};

class ControlSocketSource final : public InputSource {
 public:
  // Binds the socket at path (with the instance lock held: a socket left
  // there is a crashed daemon's, and is removed; log says so).  Null with
  // error set on failure.
  static std::unique_ptr<ControlSocketSource> Open(const std::string& path, const Log& log, std::string& error);
  ~ControlSocketSource() override;

  std::string Name() const override { return "the control socket " + m_path; }
  std::vector<int> Fds() const override;
  void OnReady(int fd, short revents, std::vector<InputEvent>& events) override;
  Clock::time_point NextDue() const override;
  void OnTimer(Clock::time_point now, std::vector<InputEvent>& events) override;

  // Bounds: connections waiting at once, a request line's length, and how
  // long a client may take to send it.
  static constexpr std::size_t kMaxConnections = 32;
  static constexpr std::size_t kMaxRequest = 4096;
  static constexpr std::chrono::seconds kRequestBound{5};

 private:
  struct Connection {
    int fd = -1;
    std::string buffer;
    Clock::time_point deadline;  // for the request line
    bool asked = false;          // the request was read: waits for its answer
    pid_t pid = 0;
  };
  struct Shared {
    std::map<unsigned long long, Connection> connections;
  };
  ControlSocketSource() = default;
  void Accept();
  void Read(unsigned long long id, Connection& connection, std::vector<InputEvent>& events);
  void Close(unsigned long long id);

  int m_listen = -1;
  std::string m_path;
  dev_t m_device = 0;
  ino_t m_inode = 0;
  Log m_log;
  unsigned long long m_nextId = 1;
  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

// corvane press: sends a press to the running daemon and waits for its
// answer.  Answers 0 when the macro played, 1 when it did not or the daemon
// refused the request (line says why), 3 when no daemon runs or the socket
// fails (line says why).
int PressThroughSocket(const std::string& path, long long key, const std::string& app, std::string& line);

}  // namespace corvane::cli
