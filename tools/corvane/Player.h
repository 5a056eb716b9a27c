// One playback of the tablet daemon, in a child process of its own.
//
// The daemon forks a player for each press it plays.  The player opens the
// X11 desktop, finds the program in front (or takes the one the press
// names), chooses the template and macro with the hosts' one rule
// (ChooseMacroFor), plays the macro through the library and reports each
// step to the daemon on a pipe, one line each:
//   chose TAB app TAB template TAB owner TAB macro    what plays (macro empty: none)
//   problem TAB text                                  a problem of the desktop
//   played TAB ms | stopped TAB ms | none | failed TAB why   the end
// After its report of the end it may stay a while, owning the clipboard
// until a paste or a clipboard manager has taken a text it put there.
//
// The daemon supervises: a player that dies before its end (a crash, a
// kill) may leave keys down on the X server, which the daemon then releases.
// A player asked to stop (SIGUSR1) ends its macro before the next action;
// one that dies with the daemon (SIGKILL of the daemon) gets SIGTERM, on
// which the X11 desktop releases its keys.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TemplateTree.h"

namespace corvane::cli {

class Player {
 public:
  using Clock = std::chrono::steady_clock;
  enum class End { None, Played, Stopped, NoMacro, Failed };

  // Forks a player for key (app: the program named by the press, empty for
  // the one in front).  The templates are the child's copy of the daemon's.
  // Null with error set when no process could be made.
  static std::unique_ptr<Player> Start(int key, const std::string& app, const std::vector<TemplateInfo>& templates,
                                       std::string& error);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  pid_t Pid() const { return m_pid; }
  // The report pipe (-1 once it has closed) and what to do when it is
  // readable.
  int Fd() const { return m_fd; }
  void OnReadable();
  // The exit status of the process, once reaped by the daemon.
  void Reaped(int status);
  bool Exited() const { return m_exited; }
  // Whether the process ended without reporting the end of its playback
  // (killed or crashed while it played), and how.
  bool Died() const { return m_exited && m_end == End::None; }
  std::string HowItEnded() const;

  // Stops the macro between actions (SIGUSR1) while it plays; ends a
  // player that only keeps the clipboard (SIGTERM).
  void AskToStop();
  void Signal(int signal);

  // What it reported.
  End Ending() const { return m_end; }
  bool Over() const { return m_end != End::None || m_exited; }
  const std::string& App() const { return m_app; }
  const std::string& Template() const { return m_template; }
  const std::string& Owner() const { return m_owner; }
  const std::string& Macro() const { return m_macro; }
  const std::string& Why() const { return m_why; }
  const std::vector<std::string>& Problems() const { return m_problems; }
  // Problems beyond the first kMaxProblems, which are only counted.
  std::size_t ProblemsLeftOut() const { return m_problemsLeftOut; }
  static constexpr std::size_t kMaxProblems = 10;
  double Seconds() const { return m_milliseconds / 1000.0; }
  Clock::time_point Started() const { return m_started; }

 private:
  Player() = default;
  void Take(const std::string& line);

  pid_t m_pid = 0;
  int m_fd = -1;
  std::string m_buffer;
  bool m_exited = false;
  int m_status = 0;
  Clock::time_point m_started;
  End m_end = End::None;
  std::string m_app, m_template, m_owner, m_macro, m_why;
  std::vector<std::string> m_problems;
  std::size_t m_problemsLeftOut = 0;
  long long m_milliseconds = 0;
};

}  // namespace corvane::cli
