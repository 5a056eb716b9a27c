#include "Player.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "TabFields.h"
#include "corvane/Corvane.h"
#include "macros/MacroAction.h"
#include "system/Desktop.h"
#include "system/DesktopLog.h"
#include "system/linux/X11Desktop.h"

namespace corvane::cli {

namespace {

// How long a player keeps a text it put on the clipboard for a paste that
// has not fetched it yet (without a clipboard manager), as corvane play.
constexpr DWORD kClipboardHandOverBound = 3000;
constexpr int kReportFd = 3;

void Report(const std::string& kind, std::initializer_list<std::string> fields) {
  std::string line = kind;
  for (const std::string& field : fields) line += "\t" + TabField(field);
  line += "\n";
  for (size_t done = 0; done < line.size();) {
    const ssize_t wrote = write(kReportFd, line.data() + done, line.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<size_t>(wrote);
  }
}

std::string Describe(const TemplateInfo& info) { return "\"" + info.name + "\" (" + FileNamePart(info.file) + ")"; }

void OnStopSignal(int) { CMacroAction::StopAllPlaybacks(); }

// The child: plays and reports, then ends without running anything of the
// daemon's (no destructors, no exit handlers).
[[noreturn]] void RunPlayer(pid_t daemon, int key, const std::string& named,
                            const std::vector<TemplateInfo>& templates) {
  // The daemon takes its signals through a descriptor, with them blocked:
  // the player has its own.
  sigset_t none;
  sigemptyset(&none);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGPIPE, SIGUSR1}) ::signal(signal, SIG_DFL);
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &stop, nullptr);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Ends with the daemon (the X11 desktop releases its keys on SIGTERM).
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != daemon) _exit(1);

  SetDesktopProblemSink([](const std::string& problem) { Report("problem", {problem}); });
  std::string problem;
  std::unique_ptr<X11Desktop> desktop = X11Desktop::Open(nullptr, problem);
  if (!desktop) {
    Report("failed", {"cannot play: " + problem});
    _exit(1);
  }
  ScopedDesktopBackend installed(*desktop);
  // The macro plays into the window in front, whichever program's
  // template the press names.
  const HWND front = desktop->GetForegroundWindow();
  if (!front) {
    Report("failed", {"there is no window in front to play into"});
    _exit(0);
  }
  ApplicationIdentity application;
  std::string described;
  if (!named.empty()) {
    application.executable = named;
    described = named + " (named by the press)";
  } else {
    application = desktop->ApplicationOf(front);
    described = application.Describe();
  }
  const MacroChoice choice = ChooseMacroFor(templates, application, key);
  std::string macro;
  if (choice.macro)
    macro = "macro " + std::to_string(choice.macro->id) +
            (choice.macro->alias.empty() ? "" : " \"" + choice.macro->alias + "\"");
  Report("chose", {described, Describe(*choice.chosen), choice.owner ? Describe(*choice.owner) : "", macro});
  if (!choice.macro) {
    Report("none", {});
    _exit(0);
  }
  const auto started = std::chrono::steady_clock::now();
  if (!CMacroAction::PlaybacksStopped()) {
    ACTPlay(choice.owner->handle, reinterpret_cast<void*>(static_cast<std::intptr_t>(key)));
    // Deleting the template waits for the playback to end.
    ACTDeleteContainer(choice.owner->handle);
  }
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  const bool stopped = CMacroAction::PlaybacksStopped();
  Report(stopped ? "stopped" : "played", {std::to_string(ms)});
  if (!stopped) desktop->HandOverClipboard(kClipboardHandOverBound);
  _exit(0);
}

}  // namespace

std::unique_ptr<Player> Player::Start(int key, const std::string& app, const std::vector<TemplateInfo>& templates,
                                      std::string& error) {
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for the player: ") + std::strerror(errno);
    return nullptr;
  }
  const pid_t daemon = getpid();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start a player: ") + std::strerror(errno);
    close(pipe[0]);
    close(pipe[1]);
    return nullptr;
  }
  if (pid == 0) {
    // Only the report pipe stays open (as descriptor 3) besides the
    // standard ones: the daemon's socket, lock, watches and display are
    // not the player's.
    if (dup2(pipe[1], kReportFd) < 0) _exit(1);
    close_range(kReportFd + 1, ~0u, 0);
    RunPlayer(daemon, key, app, templates);
  }
  close(pipe[1]);
  fcntl(pipe[0], F_SETFL, O_NONBLOCK);
  std::unique_ptr<Player> player(new Player);
  player->m_pid = pid;
  player->m_fd = pipe[0];
  player->m_started = Clock::now();
  return player;
}

Player::~Player() {
  if (m_fd >= 0) close(m_fd);
}

void Player::OnReadable() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(m_fd, buffer, sizeof buffer);
    if (got > 0) {
      m_buffer.append(buffer, static_cast<size_t>(got));
      for (size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
        Take(m_buffer.substr(0, end));
        m_buffer.erase(0, end + 1);
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    close(m_fd);
    m_fd = -1;
    return;
  }
}

void Player::Take(const std::string& line) {
  std::vector<std::string> fields = SplitTabFields(line);
  fields.resize(5);
  const std::string& kind = fields[0];
  if (kind == "chose") {
    m_app = fields[1];
    m_template = fields[2];
    m_owner = fields[3];
    m_macro = fields[4];
  } else if (kind == "problem") {
    // A macro of many failing actions reports as many problems: the log
    // line keeps the first ones.
    if (m_problems.size() < kMaxProblems)
      m_problems.push_back(fields[1]);
    else
      ++m_problemsLeftOut;
  } else if (kind == "played" || kind == "stopped") {
    m_end = kind == "played" ? End::Played : End::Stopped;
    m_milliseconds = std::atoll(fields[1].c_str());
  } else if (kind == "none") {
    m_end = End::NoMacro;
  } else if (kind == "failed") {
    m_end = End::Failed;
    m_why = fields[1];
  }
}

void Player::Reaped(int status) {
  m_exited = true;
  m_status = status;
  if (m_fd >= 0) OnReadable();  // what it wrote before it ended
}

std::string Player::HowItEnded() const {
  if (WIFSIGNALED(m_status)) {
    const char* name = strsignal(WTERMSIG(m_status));
    return "signal " + std::to_string(WTERMSIG(m_status)) + (name ? std::string(" (") + name + ")" : "");
  }
  return "exit status " + std::to_string(WEXITSTATUS(m_status));
}

void Player::Signal(int signal) {
  if (!m_exited) kill(m_pid, signal);
}

void Player::AskToStop() { Signal(m_end == End::None ? SIGUSR1 : SIGTERM); }

}  // namespace corvane::cli
