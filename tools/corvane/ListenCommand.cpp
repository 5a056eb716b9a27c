// corvane listen: the tablet daemon.  It plays the macro of a pressed key
// from the template of the program in front, as a user service; corvane
// press is the client of its control socket.  docs/listen.md tells how to
// run it.
//
// One process, one thread: the sources, the template folder's watch, the
// signals (through a signalfd) and the players' reports are waited on
// together with poll.  Each playback runs in a player process of its own
// (Player.h), which the daemon supervises; presses of one key are played
// one after another, presses of different keys at the same time, as the
// library plays macros.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "ControlSocket.h"
#include "ListenInput.h"
#include "LiveTemplates.h"
#include "Player.h"
#include "TemplateFolder.h"
#include "XDisplaySource.h"
#include "system/Desktop.h"
#include "system/DesktopMode.h"
#include "system/RecordingDesktop.h"

#if defined(CORVANE_HAVE_TABLET_MODELS)
#include "PadSource.h"
#include "drivers/wacom/TabletChoice.h"
#include "drivers/wacom/TabletModels.h"
#endif

namespace corvane::cli {

namespace {

using Clock = std::chrono::steady_clock;

const char* kListenHelp =
    "usage: corvane listen [FOLDER] [--x-device NAME] [--no-pad] [--verbose]\n"
    "The tablet daemon: plays the macro whose identifier is the key pressed, from\n"
    "the template of the program in front, on the X11 desktop in DISPLAY.  It runs\n"
    "until SIGTERM or SIGINT (SIGHUP reads the templates again), logging one line\n"
    "per press to standard error.  Run it as a user service: systemctl --user\n"
    "enable --now corvane (docs/listen.md).\n"
    "  FOLDER            the templates (base.tmp and one file per program); default\n"
    "                    ~/.config/corvane/templates, made with a first template\n"
    "                    when missing.  Changes are picked up as they are saved.\n"
    "Keys come from:\n"
    "  the tablet's pad  through libinput (needs read access to /dev/input: the\n"
    "                    \"input\" group); --no-pad leaves it out\n"
    "  --x-device NAME   the buttons of an X input device (xinput list), such as\n"
    "                    the pad of an Xorg tablet driver\n"
    "  corvane press     the control socket in $XDG_RUNTIME_DIR/corvane\n"
    "  --verbose         also log every pad event and X button\n";

const char* kPressHelp =
    "usage: corvane press KEY [--app EXE]\n"
    "Presses the function key KEY (a macro identifier) through the running\n"
    "corvane listen, and prints its log line once the macro has played.  --app\n"
    "plays the template of program EXE instead of the one in front (the macro\n"
    "still plays into the window in front).  Exit status: 0 played, 1 not played\n"
    "(the line says why), 3 no corvane listen runs.\n";

// How many presses of a key may wait while its macro plays; more are dropped.
constexpr std::size_t kMaxWaiting = 4;
// How long players get to stop between actions when the daemon ends, then
// to end on SIGTERM, before they are killed.
constexpr auto kStopBound = std::chrono::seconds(3);
// After a stop is asked, players get kStopBound to stop between actions, then SIGTERM and
// kTermBound more, then SIGKILL: asked at t, SIGTERM near t+3 s, SIGKILL near t+4 s, as Run checks
// these deadlines after each poll.
constexpr auto kTermBound = std::chrono::seconds(1);

// The line goes out in one fwrite and is flushed at once, so each log line reaches standard error
// whole.
void Log(const std::string& line) {
  const std::string text = "corvane listen: " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Two decimals: 1.234 gives "1.23 s".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Owns the input sources and a state per key. Run polls them all: input events go to Handle, which
// plays a press or queues it behind its key's player. Start makes a player and Finish reports its
// end and starts the next waiting press. BeginStop and Run's deadlines bring every player down
// before Run returns.
class Daemon {
 public:
  Daemon(LiveTemplates& templates, XDisplaySource& display) : m_templates(templates), m_display(display) {}

  // Sources are polled, and their timers run, in the order they were added.
  void Add(std::unique_ptr<InputSource> source) { m_sources.push_back(std::move(source)); }
  // The sources' names joined by "; ", such as "A; B".
  std::string Names() const {
    std::string names;
    for (const auto& source : m_sources) names += (names.empty() ? "" : "; ") + source->Name();
    return names;
  }
  int Run(int signals);

 private:
  // The time a press arrived, kept to tell how long it waited before its player started.
  struct Press {
    InputEvent event;
    Clock::time_point at;
  };
  // While a press of the key plays, player is set and playing is that press; later presses queue
  // in waiting. Start and Finish erase the entry once no player runs and nothing waits.
  struct Key {
    std::unique_ptr<Player> player;
    Press playing;
    std::deque<Press> waiting;
  };

  void Handle(InputEvent event);
  void Start(int key, Press press);
  void Finish(int key, Key& state);
  void Answer(const Press& press, bool played, const std::string& line);
  std::string Head(int key, const Press& press) const;
  void OnSignal(int fd);
  void Reap();
  void BeginStop(const std::string& why);
  bool PlayersLeft() const;

  LiveTemplates& m_templates;
  XDisplaySource& m_display;
  std::vector<std::unique_ptr<InputSource>> m_sources;
  std::map<int, Key> m_keys;
  // Players that have reported their end but whose process has not exited; Reap drops each when
  // its pid exits.
  std::vector<std::unique_ptr<Player>> m_lingering;  // past their end, keeping the clipboard
  bool m_stopping = false;
  int m_status = 0;
  // max means no deadline; Run sets a poll timeout only when some deadline is not max.
  Clock::time_point m_termAt = Clock::time_point::max(), m_killAt = Clock::time_point::max();
};

std::string Daemon::Head(int key, const Press& press) const {
  return "key " + std::to_string(key) + " from " + press.event.source;
}

// Every answer is logged; presses from the control socket also carry a callback that sends played
// and the line back to the client.
void Daemon::Answer(const Press& press, bool played, const std::string& line) {
  Log(line);
  if (press.event.answer) press.event.answer(played, line);
}

void Daemon::Handle(InputEvent event) {
  // Scrolls skip the templates and the per-key queue and go straight to the display; while
  // stopping they are dropped unanswered.
  if (event.kind == InputEvent::Kind::Scroll) {
    if (!m_stopping) m_display.Scroll(event.steps);
    return;
  }
  const int key = event.key;
  Press press{std::move(event), Clock::now()};
  if (m_stopping) return Answer(press, false, Head(key, press) + ": not played: corvane listen is stopping");
  if (m_templates.Templates().empty())
    return Answer(press, false, Head(key, press) + ": not played: " + m_templates.Summary());
  // operator[] makes the key's entry on its first press.
  Key& state = m_keys[key];
  if (state.player) {
    // One playback per key: the press waits for the one that plays, as
    // the library's macros wait for their own end.
    if (state.waiting.size() >= kMaxWaiting)
      return Answer(press, false,
                    Head(key, press) + ": dropped: key " + std::to_string(key) + " plays and " +
                        std::to_string(state.waiting.size()) + " presses of it wait already");
    state.waiting.push_back(std::move(press));
    return;
  }
  Start(key, std::move(press));
}

void Daemon::Start(int key, Press press) {
  std::string error;
  std::unique_ptr<Player> player = Player::Start(key, press.event.app, m_templates.Templates(), error);
  // Looked up with operator[] so that the entry exists even when Start is reached for a key not in
  // the map.
  Key& state = m_keys[key];
  if (!player) {
    Answer(press, false, Head(key, press) + ": not played: " + error);
    if (state.waiting.empty()) {
      // Nothing waits: the entry goes, so m_keys holds only keys with a player or a queue.
      m_keys.erase(key);
      return;
    }
    // The presses that waited for this key are not left waiting for nothing.
    Press next = std::move(state.waiting.front());
    state.waiting.pop_front();
    // Each failed start uses up one waiting press, so the recursion is at most kMaxWaiting deep.
    return Start(key, std::move(next));
  }
  state.player = std::move(player);
  state.playing = std::move(press);
}

// The player of key has reported its end, or ended: one line for its press,
// and the next press of the key plays.
void Daemon::Finish(int key, Key& state) {
  Player& player = *state.player;
  const Press& press = state.playing;
  std::string line = Head(key, press) + ": ";
  // Time from the press to its player's start: a press at 0 whose player started 0.3 s later adds
  // "(after waiting 0.30 s)"; under 0.05 s nothing is added.
  const double waited = std::chrono::duration<double>(player.Started() - press.at).count();
  if (!player.App().empty()) {
    line += player.App() + " -> " + player.Template();
    if (!player.Macro().empty()) {
      line += ", " + player.Macro();
      // The macro came from another template than the program's own, which the line names as the
      // base.
      if (player.Owner() != player.Template())
        line += " of the base " + player.Owner() + " (the program's template has none)";
    }
    line += ": ";
  }
  bool played = false;
  switch (player.Ending()) {
    case Player::End::Played:
      played = true;
      line += "played in " + Seconds(player.Seconds());
      break;
    case Player::End::Stopped:
      line += "stopped between actions after " + Seconds(player.Seconds()) + ", as corvane listen is stopping";
      break;
    case Player::End::NoMacro:
      line += "no macro " + std::to_string(key) + " there nor in the base: nothing played";
      break;
    case Player::End::Failed:
      line += "not played: " + player.Why();
      break;
    // None is reached through Reap: the process exited without reporting an end.
    case Player::End::None: {
      // Supervision: the player died in the middle; what it held goes up.
      const int released = m_display.ReleaseHeld();
      line += "the player ended with " + player.HowItEnded() + " during the playback; " +
              (released ? std::to_string(released) + " key(s) it left down were released" : "no key was left down");
      break;
    }
  }
  if (waited >= 0.05) line += " (after waiting " + Seconds(waited) + ")";
  if (!player.Problems().empty()) {
    line += "; the desktop reported:";
    for (const std::string& problem : player.Problems()) line += " " + problem + ";";
    // Each problem is added as " p;", so the list reads " p1; p2;" and pop_back takes off the
    // final ";".
    line.pop_back();
    // Counts problems the player did not list.
    if (player.ProblemsLeftOut()) line += "; and " + std::to_string(player.ProblemsLeftOut()) + " more";
  }
  Answer(press, played, line);
  // A player that reported but has not exited is kept in m_lingering until Reap sees its pid; one
  // that exited is destroyed by the reset.
  if (!player.Exited()) m_lingering.push_back(std::move(state.player));
  state.player.reset();
  // While stopping no next press starts; BeginStop has already answered and cleared the queue.
  if (state.waiting.empty() || m_stopping) {
    if (state.waiting.empty()) m_keys.erase(key);
    return;
  }
  Press next = std::move(state.waiting.front());
  state.waiting.pop_front();
  Start(key, std::move(next));
}

// waitpid with WNOHANG is repeated until no exited child is left, since one SIGCHLD read can stand
// for several children.
void Daemon::Reap() {
  for (;;) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid <= 0) return;
    for (auto it = m_lingering.begin(); it != m_lingering.end(); ++it)
      if ((*it)->Pid() == pid) {
        m_lingering.erase(it);
        break;
      }
    for (auto& [key, state] : m_keys)
      if (state.player && state.player->Pid() == pid) {
        state.player->Reaped(status);
        // Finish may erase this key from m_keys, so the loop must break at once rather than go on
        // over the map.
        Finish(key, state);
        break;
      }
  }
}

// Runs once; later stop requests, from signals or dead sources, do nothing.
void Daemon::BeginStop(const std::string& why) {
  if (m_stopping) return;
  m_stopping = true;
  // Tells systemd the service is stopping.
  sd_notify(0, "STOPPING=1");
  Log("stopping (" + why + ")");
  for (auto& [key, state] : m_keys) {
    for (const Press& press : state.waiting)
      Answer(press, false, Head(key, press) + ": dropped: corvane listen is stopping");
    state.waiting.clear();
    // Players are asked to stop between actions; m_termAt starts the clock after which Run
    // escalates to signals.
    if (state.player) state.player->AskToStop();
  }
  for (auto& player : m_lingering) player->AskToStop();
  m_termAt = Clock::now() + kStopBound;
}

// Run ends only once this is false while stopping.
bool Daemon::PlayersLeft() const {
  if (!m_lingering.empty()) return true;
  for (const auto& [key, state] : m_keys)
    if (state.player) return true;
  return false;
}

void Daemon::OnSignal(int fd) {
  signalfd_siginfo info{};
  // The signalfd is non-blocking: each read takes one signal, until read fails with nothing left.
  while (read(fd, &info, sizeof info) == sizeof info) {
    switch (info.ssi_signo) {
      case SIGCHLD: Reap(); break;
      case SIGHUP:
        Log("SIGHUP: reading every template again");
        m_templates.ReloadAll();
        break;
      // Only SIGTERM and SIGINT reach here, as the descriptor was made for four signals.
      default: BeginStop(info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM"); break;
    }
  }
}

int Daemon::Run(int signals) {
  for (;;) {
    // Leaves only when stopping and no player process is left to wait for.
    if (m_stopping && !PlayersLeft()) break;
    // The pollfd list is built again each round, as sources' descriptors and players come and go.
    std::vector<pollfd> fds;
    std::vector<InputSource*> owners;
    std::vector<Player*> players;
    // Three parallel vectors, so each polled descriptor maps back to its source or player; a
    // negative descriptor is not polled.
    const auto add = [&](int fd, InputSource* source, Player* player) {
      if (fd < 0) return;
      fds.push_back({fd, POLLIN, 0});
      owners.push_back(source);
      players.push_back(player);
    };
    add(signals, nullptr, nullptr);
    add(m_templates.WatchFd(), nullptr, nullptr);
    for (auto& source : m_sources)
      for (int fd : source->Fds()) add(fd, source.get(), nullptr);
    for (auto& [key, state] : m_keys)
      if (state.player) add(state.player->Fd(), nullptr, state.player.get());
    // The earliest of the templates' timer, the stop deadlines and each source's timer.
    Clock::time_point due = std::min(m_templates.NextDue(), std::min(m_termAt, m_killAt));
    for (auto& source : m_sources) due = std::min(due, source->NextDue());
    int timeout = -1;
    if (due != Clock::time_point::max())
      timeout = static_cast<int>(std::clamp<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count() + 1, 0, 60000));
    // A signal interrupting poll is not an error; the round goes on with the revents poll
    // returned.
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      Log(std::string("poll failed: ") + std::strerror(errno));
      return 1;
    }
    // Events from every source are gathered first and handled only after all descriptors and
    // timers have been served.
    std::vector<InputEvent> events;
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == signals) {
        OnSignal(signals);
      } else if (fds[i].fd == m_templates.WatchFd() && !owners[i] && !players[i]) {
        m_templates.OnWatchReadable();
      } else if (owners[i]) {
        owners[i]->OnReady(fds[i].fd, fds[i].revents, events);
      } else if (players[i]) {
        // The player may have been reaped and replaced meanwhile.
        for (auto& [key, state] : m_keys)
          if (state.player.get() == players[i]) {
            players[i]->OnReadable();
            // OnReadable takes in the player's report; once it carries an ending the press is
            // finished without waiting for the exit.
            if (players[i]->Ending() != Player::End::None) Finish(key, state);
            break;
          }
      }
    }
    const Clock::time_point now = Clock::now();
    m_templates.OnTimer(now);
    for (auto& source : m_sources)
      if (source->NextDue() <= now) source->OnTimer(now, events);
    for (InputEvent& event : events) Handle(std::move(event));
    for (auto& source : m_sources) {
      std::string why;
      // A source that died stops the daemon with status 1, unless it is stopping already.
      if (!source->Alive(why) && !m_stopping) {
        m_status = 1;
        BeginStop(why);
      }
    }
    // The first deadline sends SIGTERM and sets the second; the second sends SIGKILL; each is then
    // cleared so it fires once.
    if (now >= m_termAt) {
      // Players that did not stop between actions end on SIGTERM (their
      // desktop releases what they hold), then are killed.
      for (auto& [key, state] : m_keys)
        if (state.player) state.player->Signal(SIGTERM);
      for (auto& player : m_lingering) player->Signal(SIGTERM);
      m_termAt = Clock::time_point::max();
      m_killAt = now + kTermBound;
    } else if (now >= m_killAt) {
      for (auto& [key, state] : m_keys)
        if (state.player) state.player->Signal(SIGKILL);
      for (auto& player : m_lingering) player->Signal(SIGKILL);
      m_killAt = Clock::time_point::max();
    }
  }
  // Keys still held by players that ended are released before the daemon exits.
  if (const int released = m_display.ReleaseHeld())
    Log("released " + std::to_string(released) + " key(s) left down on the display");
  // Destroying the sources closes them, the control socket among them; the display reference is
  // not used after this.
  m_sources.clear();  // the socket goes
  Log("stopped");
  return m_status;
}

#if defined(CORVANE_HAVE_TABLET_MODELS)
// The model the user's setting names (as the tablet driver reads it), or
// null; the database stays loaded for the pads' own models.
const tablet::TabletModel* SettingModel(const tablet::TabletDatabase* db) {
  // No database or no words in the setting means no model from the setting.
  const tablet::ModelSetting setting = tablet::ReadModelSetting();
  if (!db || setting.words.empty()) return nullptr;
  const tablet::ModelChoice choice = tablet::ChooseModel(*db, setting, {});
  for (const std::string& note : choice.notes) Log("tablet setting: " + note);
  if (choice.model) Log("tablet model from " + setting.origin + ": " + choice.model->Label());
  return choice.model;
}
#endif

}  // namespace

// Steps run in order: arguments, backend check, the per-user lock, the recording desktop, signals,
// tablet model, display, templates, sources, then readiness and the loop; each failure before the
// loop exits through Fail.
int RunListen(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"x-device"}, {"no-pad", "verbose", "help"}))
    return Fail(2, args.Error() + " (see corvane listen --help)");
  if (args.Has("help")) {
    std::cout << kListenHelp;
    return 0;
  }
  if (args.Positional().size() > 1) return Fail(2, "listen takes one template folder (see corvane listen --help)");
  // A desktop set to record would make players record instead of acting.
  if (!DefaultDesktopActs())
    return Fail(1, "cannot start: the desktop is set to record (CORVANE_DESKTOP_BACKEND=record), and corvane listen "
                   "only plays for real");
  const bool verbose = args.Has("verbose");

  // One daemon per user.
  std::string error;
  const std::string runtime = RuntimeFolder(error);
  if (runtime.empty()) return Fail(1, "cannot start: " + error);
  pid_t other = 0;
  // When another daemon holds the lock, Take returns null with error empty and, when known, its
  // pid in other.
  std::unique_ptr<InstanceLock> lock = InstanceLock::Take(runtime, other, error);
  if (!lock) {
    if (!error.empty()) return Fail(1, "cannot start: " + error);
    return Fail(1, "corvane listen runs already" + (other > 0 ? " (pid " + std::to_string(other) + ")" : "") +
                       ": stop that one first (systemctl --user stop corvane, or kill " +
                       (other > 0 ? std::to_string(other) : std::string("it")) + ")");
  }

  // The daemon itself drives no desktop (its players do, each in a process
  // of its own): what the library asks of one here, while it reads and
  // lists templates, goes to a recorder.  The platform's desktop, made on
  // first use, would start threads in the process the players are forked
  // from.
  RecordingDesktop quiet;
  // At most 64 records are kept.
  quiet.SetRecordLimit(64);
  // The recorder stands in as the desktop for as long as noDesktop lives, which is until RunListen
  // returns.
  ScopedDesktopBackend noDesktop(quiet);

  // The signals come through a descriptor; the players set their own.
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&handled, signal);
  // The signals are blocked before signalfd so they queue on the descriptor instead of taking
  // their default action.
  sigprocmask(SIG_BLOCK, &handled, nullptr);
  const int signals = signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
  // A write to a closed client socket then fails with an error instead of ending the daemon.
  signal(SIGPIPE, SIG_IGN);
  // SIGUSR1 stops a player's macro; a player is born with it blocked, until
  // it has its handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGUSR1);
  // Blocked here so each forked player starts with it blocked, until it sets its handler.
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  const tablet::TabletModel* model = nullptr;
#if defined(CORVANE_HAVE_TABLET_MODELS)
  std::string dbError;
  const std::unique_ptr<tablet::TabletDatabase> db = tablet::TabletDatabase::Load(dbError);
  // Without the database the daemon still starts, with pad button n as key n+1.
  if (!db) Log("the tablet models are not known (" + dbError + "): pad button n is key n+1");
  model = SettingModel(db.get());
#endif
  std::vector<std::string> devices;
  if (auto device = args.Value("x-device")) devices.push_back(*device);
  std::unique_ptr<XDisplaySource> display = XDisplaySource::Open(devices, model, Log, verbose, error);
  if (!display) return Fail(1, "cannot start: " + error);
  // Keys left down by an earlier process are released before any press is played.
  if (const int released = display->ReleaseHeld())
    Log("released " + std::to_string(released) + " key(s) that an ended process had left down on the display");

  std::string folder;
  if (!args.Positional().empty()) {
    folder = args.Positional()[0];
    std::error_code code;
    // An explicit folder must exist as a folder; the error_code overload keeps this from throwing.
    if (!std::filesystem::is_directory(folder, code)) return Fail(1, "cannot start: no template folder " + folder);
  } else {
    folder = DefaultTemplateFolder();
    if (folder.empty()) return Fail(1, "cannot start: neither XDG_CONFIG_HOME nor HOME names a folder for templates");
    // True when the folder was made; false with an empty error when it existed already.
    if (CreateTemplateFolder(folder, error))
      Log("made the template folder " + folder + " with a first template, base.tmp (Undo, Redo, Copy, Paste, Save " +
          "as keys 1 to 5)");
    else if (!error.empty())
      return Fail(1, "cannot start: " + error);
  }
  LiveTemplates templates(folder, Log);
  templates.Start();
  Log(templates.Summary());

  // The reference is taken before the pointer moves into the daemon, which keeps the display alive
  // in m_sources.
  XDisplaySource& displayRef = *display;
  Daemon daemon(templates, displayRef);
  daemon.Add(std::move(display));
#if defined(CORVANE_HAVE_TABLET_MODELS)
  if (!args.Has("no-pad")) {
    // Pads are optional: failing to open them is logged and the daemon goes on without them.
    if (std::unique_ptr<PadSource> pads = PadSource::Open(db.get(), model, Log, verbose, error))
      daemon.Add(std::move(pads));
    else
      Log("no tablet pads: " + error);
  }
#endif
  std::unique_ptr<ControlSocketSource> socket = ControlSocketSource::Open(runtime + "/listen.socket", Log, error);
  // The control socket is required, unlike the pads.
  if (!socket) return Fail(1, "cannot start: " + error);
  daemon.Add(std::move(socket));
  Log("listening to " + daemon.Names());
  // Readiness is told to systemd only after every source is open.
  sd_notify(0, "READY=1");
  return daemon.Run(signals);
}

int RunPress(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"app"}, {"help"})) return Fail(2, args.Error() + " (see corvane press --help)");
  if (args.Has("help")) {
    std::cout << kPressHelp;
    return 0;
  }
  if (args.Positional().size() != 1) return Fail(2, "press takes one key (see corvane press --help)");
  const std::string& text = args.Positional()[0];
  char* end = nullptr;
  errno = 0;
  // Base-10 parse: "12a" leaves end at 'a' and "3000000000" is above INT32_MAX, and both are
  // refused.
  const long long key = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno == ERANGE || key < INT32_MIN || key > INT32_MAX)
    return Fail(2, "the key \"" + text + "\" is not a key identifier (a whole number)");
  std::string error;
  const std::string runtime = RuntimeFolder(error);
  // Status 3, as when no daemon runs.
  if (runtime.empty()) return Fail(3, error);
  std::string line;
  // An empty --app means the program in front.
  const int status = PressThroughSocket(runtime + "/listen.socket", key, args.Value("app").value_or(""), line);
  // Status 3 means no daemon was reached and goes through Fail; any other status prints the
  // daemon's line and is returned as the exit status.
  if (status == 3) return Fail(3, line);
  std::cout << line << "\n";
  return status;
}

}  // namespace corvane::cli
