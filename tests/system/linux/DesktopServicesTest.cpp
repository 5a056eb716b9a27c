// The Linux desktop services on the private test desktop (scripts/test-desktop):
// programs started by run actions, documents and addresses handed to the
// desktop's default handler (which records them), tones played by sound
// actions and captured from the null sink's monitor, and log off, reboot and
// shut down asked of the logind stand-in.  Every test first checks that it
// runs inside that desktop: nothing here may reach the user's own desktop,
// sound or system bus.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "actions/ActionInternet.h"
#include "actions/ActionRun.h"
#include "actions/ActionSound.h"
#include "actions/ActionSystem.h"
#include "actions/PlayModeTable.h"
#include "actions/ServiceTable.h"
#include "actions/SystemTable.h"
#include "support/TestSupport.h"
#include "system/RecordingDesktop.h"
#include "system/linux/DesktopServices.h"
#include "system/linux/SessionControl.h"
#include "system/linux/ShellLauncher.h"
#include "system/linux/SoundPlayer.h"

extern char** environ;

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Polls until done answers true or the bound has passed; answers done().
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = 10s) {
  const auto deadline = Clock::now() + bound;
  while (!done()) {
    if (Clock::now() > deadline) return done();
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Starts argv with the environment given (null: this one's) and standard
// output into outPath (empty: inherited); answers the child's PID.
pid_t Start(const std::vector<std::string>& argv, const std::string& outPath = "", char** environment = nullptr) {
  std::vector<char*> pointers;
  for (const std::string& text : argv) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environment ? environment : environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a child to end within the bound; its exit status, or -1.
int Finish(pid_t pid, std::chrono::milliseconds bound = 20s) {
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, bound);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunCommand(const std::vector<std::string>& argv) { return Finish(Start(argv)); }

// The processes whose parent is this one (zombies included).
std::set<pid_t> Children() {
  std::set<pid_t> children;
  const pid_t self = getpid();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == self) children.insert(std::stoi(name));
  }
  return children;
}

bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  return line.substr(line.rfind(')') + 2, 1) != "Z";
}

// ---- The backend the actions play on: it records each call as the dry run
// does and performs the shell, sound and session calls with the services.
class ServicesBackend : public RecordingDesktop {
 public:
  explicit ServicesBackend(DesktopServices& services) : m_services(services) {}
  HINSTANCE ShellExecuteFile(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                             INT show) override {
    RecordingDesktop::ShellExecuteFile(window, verb, file, parameters, directory, show);
    return m_services.ShellExecuteFile(window, verb, file, parameters, directory, show);
  }
  BOOL PlaySoundName(LPCSTR sound, HMODULE module, DWORD flags) override {
    RecordingDesktop::PlaySoundName(sound, module, flags);
    return m_services.PlaySoundName(sound, module, flags);
  }
  BOOL ExitWindowsEx(UINT flags, DWORD reason) override {
    RecordingDesktop::ExitWindowsEx(flags, reason);
    return m_services.ExitWindowsEx(flags, reason);
  }

 private:
  DesktopServices& m_services;
};

// ---- What the null sink played, recorded from its monitor as 16-bit mono
// samples at 48 kHz.
constexpr int kRate = 48000;

struct Tone {
  double start;    // seconds into the capture
  double seconds;  // how long it sounded
  double hertz;
};

// The tones of a capture: runs of 10 ms windows with sound whose number of
// upward zero crossings stays alike; the frequency is measured between the
// first and last crossing of the run's longest stretch of inner windows (the
// outer ones may hold the end of another sound).  One odd window between
// windows of the same tone belongs to it: a sound server on a loaded machine
// may miss a few milliseconds of a sound (seen once in the desktop stage), which
// no listener takes for two sounds; a gap of two windows or more still ends
// the tone.
std::vector<Tone> FindTones(const std::vector<std::int16_t>& samples) {
  constexpr std::size_t kWindow = kRate / 100;
  struct Window {
    bool sound;
    int ups;
  };
  std::vector<Window> windows;
  for (std::size_t i = 0; i + kWindow <= samples.size(); i += kWindow) {
    int peak = 0, ups = 0;
    for (std::size_t j = i; j < i + kWindow; ++j) {
      peak = std::max(peak, std::abs(static_cast<int>(samples[j])));
      if (j > 0 && samples[j - 1] < 0 && samples[j] >= 0) ++ups;
    }
    windows.push_back({peak > 3000, ups});
  }
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < windows.size();) {
    if (!windows[i].sound) {
      ++i;
      continue;
    }
    std::size_t j = i;
    double total = 0;
    std::vector<std::size_t> odd;  // the odd windows the tone took in
    for (; j < windows.size(); ++j) {
      const double mean = j > i ? total / static_cast<double>(j - i) : windows[j].ups;
      const auto fits = [&](std::size_t k) {
        return windows[k].sound && std::abs(windows[k].ups - mean) <= std::max(2.0, mean * 0.25);
      };
      if (fits(j)) {
        total += windows[j].ups;
      } else if (j >= i + 3 && j + 1 < windows.size() && fits(j + 1)) {
        total += mean;
        odd.push_back(j);
      } else {
        break;
      }
    }
    if (j - i >= 3) {
      // The longest stretch of inner windows without an odd one.
      std::size_t from = i + 1, to = i + 1, stretch = i + 1;
      odd.push_back(j - 1);
      for (std::size_t end : odd) {
        if (end - stretch > to - from) from = stretch, to = end;
        stretch = end + 1;
      }
      double first = -1, last = -1;
      int crossings = 0;
      for (std::size_t k = from * kWindow; k < to * kWindow; ++k) {
        if (samples[k - 1] < 0 && samples[k] >= 0) {
          const double at = static_cast<double>(k - 1) +
                            static_cast<double>(-samples[k - 1]) / static_cast<double>(samples[k] - samples[k - 1]);
          if (first < 0) first = at;
          last = at;
          ++crossings;
        }
      }
      const double hertz = crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0;
      tones.push_back({static_cast<double>(i) / 100, static_cast<double>(j - i) / 100, hertz});
    }
    i = j;
  }
  return tones;
}

std::string Describe(const std::vector<Tone>& tones) {
  std::ostringstream out;
  for (const Tone& tone : tones)
    out << "[" << tone.start << " s: " << tone.seconds << " s of " << tone.hertz << " Hz] ";
  return tones.empty() ? "silence" : out.str();
}

class DesktopServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_why = CheckTestDesktop();
    if (!s_why.empty()) return;
    s_dir = std::make_unique<test::TempDir>();
    std::filesystem::create_directories(s_dir->file("bin"));
    std::filesystem::create_directories(s_dir->file("probe"));
    // Set once, before the services start any thread.
    setenv("PATH", (s_dir->file("bin") + ":" + Env("PATH")).c_str(), 1);
    setenv("CORVANE_PROBE_DIR", s_dir->file("probe").c_str(), 1);
    std::filesystem::create_symlink(CORVANE_PROBE, s_dir->file("bin/corvane-probe"));
    // The host launcher (corvane gui) is the probe too.
    setenv("CORVANE_HOST_LAUNCHER", s_dir->file("bin/corvane-probe").c_str(), 1);
    // An application of the desktop's menus, there before anything reads them.
    std::ofstream(Env("XDG_DATA_HOME") + "/applications/corvane-probe-app.desktop")
        << "[Desktop Entry]\nType=Application\nName=Corvane probe\nExec=corvane-probe --entry %F\n";
    s_services = CreateDesktopServices();
  }

  static void TearDownTestSuite() {
    s_services.reset();
    s_dir.reset();
  }

  // Why this is not the private test desktop, or empty when it is.
  static std::string CheckTestDesktop() {
    const std::string root = Env("CORVANE_TEST_DESKTOP");
    const std::string how = ": run these tests under scripts/test-desktop (stage 30-desktop)";
    if (root.empty()) return "CORVANE_TEST_DESKTOP is not set" + how;
    if (Env("DBUS_SYSTEM_BUS_ADDRESS").empty() || Env("DBUS_SYSTEM_BUS_ADDRESS") != FirstLine(root + "/system-bus"))
      return "DBUS_SYSTEM_BUS_ADDRESS is not the test desktop's private bus" + how;
    if (Env("DBUS_SESSION_BUS_ADDRESS") != FirstLine(root + "/session-bus"))
      return "DBUS_SESSION_BUS_ADDRESS is not the test desktop's private bus" + how;
    if (Env("PULSE_SERVER") != "unix:" + root + "/run/pulse/native")
      return "PULSE_SERVER is not the test desktop's sound server" + how;
    if (Env("XDG_CONFIG_HOME") != root + "/config" || Env("XDG_DATA_HOME") != root + "/data")
      return "the XDG folders are not the test desktop's" + how;
    if (Env("CORVANE_TEST_SINK").empty() || Env("CORVANE_TEST_LOGIND_LOG").empty() || Env("CORVANE_TEST_OPENED").empty() ||
        Env("CORVANE_TEST_NOTIFICATIONS").empty())
      return "the test desktop's variables are missing" + how;
    return {};
  }

  void SetUp() override { ASSERT_TRUE(s_why.empty()) << s_why; }

  DesktopServices& Services() { return *s_services; }

  // ---- Programs started: the probe's records.

  std::set<std::string> Records() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(s_dir->file("probe")))
      if (entry.path().extension() == ".rec") names.insert(entry.path().string());
    return names;
  }
  // The record of the one probe started since before (a set of records),
  // as key and values; empty when none came.
  std::multimap<std::string, std::string> NewRecord(const std::set<std::string>& before) {
    std::string found;
    WaitFor([&] {
      for (const std::string& name : Records())
        if (!before.count(name)) found = name;
      return !found.empty();
    });
    std::multimap<std::string, std::string> record;
    for (const std::string& line : LinesOf(found)) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) record.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return record;
  }
  static std::string One(const std::multimap<std::string, std::string>& record, const std::string& key) {
    const auto it = record.find(key);
    return it == record.end() ? "(none)" : it->second;
  }
  static std::vector<std::string> All(const std::multimap<std::string, std::string>& record, const std::string& key) {
    std::vector<std::string> values;
    for (auto [it, end] = record.equal_range(key); it != end; ++it) values.push_back(it->second);
    return values;
  }
  static void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return !Alive(pid); })) << "the started program " << pid << " did not end";
  }

  // ---- The logs of the test desktop, each named by its variable: the
  // recording handler's (CORVANE_TEST_OPENED, one address or document a
  // line), the notification server's (CORVANE_TEST_NOTIFICATIONS) and
  // logind's (CORVANE_TEST_LOGIND_LOG, one call a line after its time).

  static std::size_t LineCount(const char* log) { return LinesOf(Env(log)).size(); }
  // The lines the log gained since it had count, once it has gained
  // expected ones (or a bound has passed) and a moment more: any further
  // line would be a fault.
  static std::vector<std::string> LinesSince(const char* log, std::size_t count, std::size_t expected) {
    WaitFor([&] { return LineCount(log) >= count + expected; }, 5s);
    std::this_thread::sleep_for(100ms);
    const std::vector<std::string> lines = LinesOf(Env(log));
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())),
                                    lines.end());
  }
  static std::size_t OpenedCount() { return LineCount("CORVANE_TEST_OPENED"); }
  static std::vector<std::string> OpenedSince(std::size_t count, std::size_t expected) {
    return LinesSince("CORVANE_TEST_OPENED", count, expected);
  }
  static std::size_t NoticeCount() { return LineCount("CORVANE_TEST_NOTIFICATIONS"); }
  static std::vector<std::string> NoticesSince(std::size_t count, std::size_t expected) {
    return LinesSince("CORVANE_TEST_NOTIFICATIONS", count, expected);
  }
  static std::size_t LogindCount() { return LineCount("CORVANE_TEST_LOGIND_LOG"); }
  static std::vector<std::string> LogindCallsSince(std::size_t count, std::size_t expected) {
    std::vector<std::string> calls = LinesSince("CORVANE_TEST_LOGIND_LOG", count, expected);
    for (std::string& call : calls) call = call.substr(call.find(' ') + 1);
    return calls;
  }
  // Replaces a method of the stand-in's logind Manager with python code.
  static void MockLogind(const char* method, const char* in, const char* code) {
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_system(&bus), 0);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int result = sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.DBus.Mock", "AddMethod", &error, nullptr, "sssss",
                                          "org.freedesktop.login1.Manager", method, in, "", code);
    EXPECT_GE(result, 0) << (error.message ? error.message : "");
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
  }

  static inline std::string s_why;
  static inline std::unique_ptr<test::TempDir> s_dir;
  static inline std::unique_ptr<DesktopServices> s_services;
};

// The sound tests record what the null sink plays from its monitor, from
// before the first test to after the last: an idle sink would stretch the
// start of each sound.
class DesktopSoundTest : public DesktopServicesTest {
 protected:
  static void SetUpTestSuite() {
    DesktopServicesTest::SetUpTestSuite();
    if (!s_why.empty()) return;
    s_capture = s_dir->file("capture.raw");
    s_recorder = Start({"parec", "-d", Env("CORVANE_TEST_SINK") + ".monitor", "--raw", "--format=s16le",
                        "--rate=48000", "--channels=1", "--latency-msec=10"},
                       s_capture);
    if (s_recorder < 0) s_why = "parec cannot be started";
    std::this_thread::sleep_for(2s);
  }
  static void TearDownTestSuite() {
    if (s_recorder > 0) {
      kill(s_recorder, SIGTERM);
      Finish(s_recorder);
    }
    DesktopServicesTest::TearDownTestSuite();
  }

  // ---- What the sink played.

  static std::uintmax_t CaptureMark() { return std::filesystem::file_size(s_capture); }
  static std::vector<Tone> TonesSince(std::uintmax_t mark) {
    std::this_thread::sleep_for(400ms);  // the recorder's own delay
    std::ifstream in(s_capture, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(mark & ~std::uintmax_t{1}));
    std::vector<std::int16_t> samples;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return FindTones(samples);
  }
  std::string MakeTone(const std::string& name, int hertz, double seconds) {
    const std::string path = s_dir->file(name);
    EXPECT_EQ(RunCommand({"sox", "-n", "-r", "48000", "-c", "1", "-b", "16", path, "synth", std::to_string(seconds), "sine",
                   std::to_string(hertz), "vol", "0.5"}),
              0);
    return path;
  }

  static inline std::string s_capture;
  static inline pid_t s_recorder = -1;
};

// ---- Programs.

TEST_F(DesktopServicesTest, ARunActionStartsItsProgramDetachedWithItsParametersAndNothingOfTheHost) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  CActionRun run;
  run.m_strApplication = "corvane-probe";
  run.m_strParameter = R"("two words" plain "say \"hi\"" back\slash "" --linger)";

  // A file of the host that is not closed on exec, a blocked and an ignored
  // signal: none of them may reach the program.
  const int leaked = open("/dev/null", O_RDONLY);
  sigset_t usr1, previousMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &previousMask);
  struct sigaction ignore {}, previousAction {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR2, &ignore, &previousAction);
  const std::set<std::string> before = Records();
  const std::set<pid_t> childrenBefore = Children();

  EXPECT_EQ(run.Execute(nullptr), 1);

  // No zombie is left behind: the program is not this process's child.
  EXPECT_EQ(Children(), childrenBefore);
  sigaction(SIGUSR2, &previousAction, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  close(leaked);
  ASSERT_EQ(backend.CallCount(), 1u);
  EXPECT_EQ(backend.Calls()[0].fn, "ShellExecuteA");

  const auto record = NewRecord(before);
  ASSERT_FALSE(record.empty()) << "the program did not start";
  const pid_t pid = std::stoi(One(record, "pid"));
  EXPECT_EQ(One(record, "argv0"), "corvane-probe");
  EXPECT_EQ(All(record, "arg"), (std::vector<std::string>{"two words", "plain", R"(say "hi")", R"(back\slash)", "", "--linger"}));
  EXPECT_EQ(One(record, "cwd"), std::filesystem::current_path().string());  // the action names no folder
  EXPECT_EQ(One(record, "fds"), "0 1 2");
  for (const char* fd : {"fd0", "fd1", "fd2"}) EXPECT_EQ(One(record, fd), "/dev/null") << fd;
  EXPECT_NE(One(record, "sid"), std::to_string(getsid(0)));  // a session of its own
  EXPECT_EQ(One(record, "blocked"), "0000000000000000");
  EXPECT_EQ(One(record, "ignored"), "0000000000000000");
  EXPECT_TRUE(Alive(pid));
  Stop(pid);
}

// A template-load action starts the host launcher, "Tapdeck.exe", with its
// layout file: here that is the desktop window, corvane gui LAYOUT.
TEST_F(DesktopServicesTest, ATemplateLoadStartsTheDesktopWindowOnItsLayout) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  const std::string layout = s_dir->file("office layout.tmt");
  std::ofstream(layout) << "[Template]\nCount=0\n";
  CActionRun load;
  load.m_dwExtraType = 1;
  load.m_strApplication = "Tapdeck.exe";
  load.m_strParameter = layout.c_str();
  const std::set<std::string> before = Records();
  EXPECT_EQ(load.Execute(nullptr), 1);
  const auto record = NewRecord(before);
  ASSERT_FALSE(record.empty()) << "the window did not start";
  EXPECT_EQ(One(record, "argv0"), "corvane");
  EXPECT_EQ(All(record, "arg"), (std::vector<std::string>{"gui", layout}));
  Stop(std::stoi(One(record, "pid")));
}

TEST_F(DesktopServicesTest, AStartedProgramRunsInItsFolderAndOutlivesTheHostThatStartedIt) {
  test::TempDir folder;
  const std::set<std::string> before = Records();
  const std::string answer = s_dir->file("answer.txt");
  const pid_t host = Start({CORVANE_SERVICES_HOST, "shell", "corvane-probe", "--linger", folder.path().string()}, answer);
  ASSERT_GT(host, 0);
  EXPECT_EQ(Finish(host), 0) << "the host did not exit";
  EXPECT_EQ(FirstLine(answer), "42");

  const auto record = NewRecord(before);
  ASSERT_FALSE(record.empty()) << "the program did not start";
  const pid_t pid = std::stoi(One(record, "pid"));
  EXPECT_EQ(One(record, "cwd"), folder.path().string());
  EXPECT_TRUE(Alive(pid)) << "the program ended with its host";
  Stop(pid);
}

TEST_F(DesktopServicesTest, WindowsProgramNamesRunTheProgramOfTheSameNameButNeverAWindowsCommandsNamesake) {
  std::filesystem::create_symlink(CORVANE_PROBE, s_dir->file("bin/shutdown"));
  const struct {
    const char* file;
    int code;
  } cases[] = {
      {R"(C:\Program Files\Corvane\corvane-probe.exe)", kShellStarted},
      {"CORVANE-PROBE.EXE", kShellStarted},
      {"shutdown.exe", kShellFileNotFound},  // the "shutdown" on PATH is not Windows' shutdown.exe
      {R"(C:\Windows\System32\shutdown.exe)", kShellFileNotFound},
  };
  for (const auto& c : cases) {
    const std::set<std::string> before = Records();
    const auto answer = reinterpret_cast<std::intptr_t>(
        Services().ShellExecuteFile(nullptr, "open", c.file, "x", nullptr, SW_SHOWNORMAL));
    EXPECT_EQ(answer, c.code) << c.file;
    if (c.code == kShellStarted) {
      const auto record = NewRecord(before);
      EXPECT_EQ(One(record, "argv0"), "corvane-probe") << c.file;
      EXPECT_EQ(All(record, "arg"), std::vector<std::string>{"x"}) << c.file;
    }
  }
  std::this_thread::sleep_for(300ms);
  std::set<std::string> shutdowns;
  for (const std::string& name : Records())
    for (const std::string& line : LinesOf(name))
      if (line == "argv0=shutdown") shutdowns.insert(name);
  EXPECT_TRUE(shutdowns.empty()) << "a namesake of shutdown.exe was run";
  std::filesystem::remove(s_dir->file("bin/shutdown"));
}

TEST_F(DesktopServicesTest, ApplicationsOfTheDesktopsMenusStartWithTheParametersAsTheirFiles) {
  const std::string entry = s_dir->file("probe.desktop");
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Probe\nExec=corvane-probe --entry %F\n";
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string file;
    const char* parameters;
    std::vector<std::string> arguments;
  } cases[] = {
      {entry, R"("a file.txt" /tmp/other.txt)", {"--entry", here + "/a file.txt", "/tmp/other.txt"}},
      {"corvane-probe-app", nullptr, {"--entry"}},
      {"corvane-probe-app.desktop", "x", {"--entry", here + "/x"}},
  };
  for (const auto& c : cases) {
    const std::set<std::string> before = Records();
    const auto answer = reinterpret_cast<std::intptr_t>(
        Services().ShellExecuteFile(nullptr, "open", c.file.c_str(), c.parameters, nullptr, SW_SHOWNORMAL));
    EXPECT_EQ(answer, kShellStarted) << c.file;
    const auto record = NewRecord(before);
    EXPECT_EQ(All(record, "arg"), c.arguments) << c.file;
  }
}

TEST_F(DesktopServicesTest, ProgramsThatCannotRunAnswerTheirWin32Codes) {
  const std::string badElf = s_dir->file("bad-elf");
  std::ofstream(badElf) << "\x7f" "ELF this is no program";
  const std::string noInterpreter = s_dir->file("no-interpreter");
  std::ofstream(noInterpreter) << "#!/nonexistent/interpreter\n";
  const std::string notExecutable = s_dir->file("bin/corvane-not-executable");
  std::ofstream(notExecutable) << "#!/bin/sh\n";
  chmod(badElf.c_str(), 0755);
  chmod(noInterpreter.c_str(), 0755);
  chmod(notExecutable.c_str(), 0644);
  const std::string unknown = s_dir->file("data.corvane-unknown");
  std::ofstream(unknown) << std::string("\x00\x01\x02\xff binary", 11);

  const struct {
    std::string file;
    int code;
  } cases[] = {
      {badElf, kShellBadFormat},
      {noInterpreter, kShellFileNotFound},
      {"corvane-not-executable", kShellAccessDenied},  // found on PATH but not executable
      {"corvane-no-such-scheme:somewhere", kShellNoAssociation},
      {unknown, kShellNoAssociation},  // no application for its type
  };
  const std::size_t opened = OpenedCount();
  const std::size_t notices = NoticeCount();
  for (const auto& c : cases) {
    const auto answer = reinterpret_cast<std::intptr_t>(
        Services().ShellExecuteFile(nullptr, "open", c.file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    EXPECT_EQ(answer, c.code) << c.file;
  }
  EXPECT_EQ(OpenedSince(opened, 0), std::vector<std::string>{});
  // Each failure is shown to the user, as Windows' shell shows it.
  const std::vector<std::string> shown = NoticesSince(notices, std::size(cases));
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NE(shown[i].find("Notify \"Corvane\" 0 \"dialog-error\" \"Corvane cannot open \"" + cases[i].file + "\""),
              std::string::npos)
        << shown[i];
  }
}

// ---- Documents, folders and addresses.

TEST_F(DesktopServicesTest, DocumentsFoldersAndAddressesReachTheDefaultHandler) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  const std::string document = s_dir->file("notes.txt");
  std::ofstream(document) << "some notes\n";
  // Files on a Windows disk are all marked executable: still a document.
  const std::string marked = s_dir->file("marked.txt");
  std::ofstream(marked) << "marked executable\n";
  chmod(marked.c_str(), 0755);
  const std::string folder = s_dir->file("a folder");
  std::filesystem::create_directories(folder);
  const std::set<pid_t> childrenBefore = Children();
  const std::size_t opened = OpenedCount();
  const std::size_t notices = NoticeCount();

  for (const std::string& file : {document, marked, folder}) {
    CActionRun run;
    run.m_strApplication = file.c_str();
    run.Execute(nullptr);
  }
  const struct {
    int service;
    const char* address;
  } internet[] = {
      {SERVICE_WEB, "example.com/corvane?q=1&r=2"},
      {SERVICE_MAIL, "someone@example.com"},
      {SERVICE_WEB, ""},  // the browser on its start page, through "IEXPLORE.EXE"
  };
  for (const auto& c : internet) {
    CActionInternet action;
    action.m_nService = c.service;
    action.m_strAddress = c.address;
    action.Execute(nullptr);
  }
  EXPECT_GT(reinterpret_cast<std::intptr_t>(
                Services().ShellExecuteFile(nullptr, "open", "IEXPLORE.EXE", "-nohome www.example.org/page", nullptr, 1)),
            32);

  std::vector<std::string> lines = OpenedSince(opened, 7);
  // The handler is started for each in turn, each on its own: they may
  // record in any order.  GIO hands local files over as paths.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected = {document, marked, folder,
                                       "http://example.com/corvane?q=1&r=2", "mailto:someone@example.com", "",
                                       "http://www.example.org/page"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  // The handlers ended and none is left a zombie of this process.
  EXPECT_TRUE(WaitFor([&] { return Children() == childrenBefore; }, 3s));
  EXPECT_EQ(NoticesSince(notices, 0), std::vector<std::string>{});
}

// ---- Sounds.

TEST_F(DesktopSoundTest, ASynchronousSoundPlaysItsToneWholeBeforeTheCallReturns) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  CActionSound sound;
  sound.m_strSound = MakeTone("a440.wav", 440, 0.5).c_str();
  sound.m_nPlayMode = PLAYMODE_SYNC;
  sound.m_nRepeat = 1;
  const auto mark = CaptureMark();
  const auto start = Clock::now();
  EXPECT_EQ(sound.Execute(nullptr), 1);
  const double took = SecondsSince(start);
  EXPECT_GE(took, 0.45) << "the call returned before the sound ended";

  const std::vector<Tone> tones = TonesSince(mark);
  ASSERT_EQ(tones.size(), 1u) << Describe(tones);
  EXPECT_NEAR(tones[0].hertz, 440, 4);
  EXPECT_NEAR(tones[0].seconds, 0.5, 0.05);
}

TEST_F(DesktopSoundTest, AnAsynchronousSoundReturnsAtOnceAndANewSoundStopsIt) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  CActionSound first;
  first.m_strSound = MakeTone("long440.wav", 440, 3).c_str();
  CActionSound second;
  second.m_strSound = MakeTone("a880.wav", 880, 0.5).c_str();
  const auto mark = CaptureMark();
  const auto start = Clock::now();
  EXPECT_EQ(first.Execute(nullptr), 1);
  EXPECT_LT(SecondsSince(start), 1.0) << "the asynchronous call waited for its sound";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(second.Execute(nullptr), 1);
  std::this_thread::sleep_for(800ms);

  const std::vector<Tone> tones = TonesSince(mark);
  ASSERT_EQ(tones.size(), 2u) << Describe(tones);
  EXPECT_NEAR(tones[0].hertz, 440, 4);
  EXPECT_NEAR(tones[0].seconds, 0.5, 0.15) << "the first sound was not cut by the second";
  EXPECT_NEAR(tones[1].hertz, 880, 8);
  EXPECT_NEAR(tones[1].seconds, 0.5, 0.05);
  EXPECT_NEAR(tones[1].start, tones[0].start + tones[0].seconds, 0.05) << "a gap or an overlap between the sounds";
}

// The sound thread is named for the user's process lists; the thread that
// first played a sound keeps the name it had.
TEST_F(DesktopSoundTest, TheSoundThreadIsNamedAndTheCallerKeepsItsName) {
  ASSERT_TRUE(Services().PlaySoundName(MakeTone("named.wav", 440, 0.2).c_str(), nullptr, SND_ASYNC | SND_FILENAME));
  std::map<std::string, std::string> names;  // thread id, name
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::getline(comm, names[task.path().filename().string()]);
  }
  EXPECT_TRUE(Services().PlaySoundName(nullptr, nullptr, 0));
  EXPECT_EQ(names[std::to_string(getpid())], std::string(program_invocation_short_name).substr(0, 15));
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const auto& name) { return name.second == "corvane-sound"; }), 1);
}

TEST_F(DesktopSoundTest, ALoopingSoundRepeatsUntilStoppedAndNoStopLeavesItPlaying) {
  const std::string tone = MakeTone("short660.wav", 660, 0.2);
  const std::string other = MakeTone("other.wav", 990, 0.2);
  const auto mark = CaptureMark();
  ASSERT_TRUE(Services().PlaySoundName(tone.c_str(), nullptr, SND_ASYNC | SND_LOOP | SND_FILENAME));
  std::this_thread::sleep_for(500ms);
  // Another sound that must not stop the one playing is refused.
  EXPECT_FALSE(Services().PlaySoundName(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP));
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(Services().PlaySoundName(nullptr, nullptr, 0));
  // Looping is for asynchronous sounds only: a synchronous loop would
  // never return.
  EXPECT_FALSE(Services().PlaySoundName(tone.c_str(), nullptr, SND_LOOP));

  const std::vector<Tone> tones = TonesSince(mark);
  ASSERT_EQ(tones.size(), 1u) << Describe(tones);
  EXPECT_NEAR(tones[0].hertz, 660, 6);
  EXPECT_NEAR(tones[0].seconds, 1.0, 0.15);
}

TEST_F(DesktopSoundTest, AMissingOrDamagedSoundAnswersFalseAndPlaysNothing) {
  const std::string damaged = s_dir->file("damaged.wav");
  std::ofstream(damaged) << "RIFF\x24\x00\x00\x00WAVEfmt garbage that is no sound";
  const std::string empty = s_dir->file("empty.wav");
  std::ofstream{empty};
  const std::string text = s_dir->file("text.wav");
  std::ofstream(text) << "just some words\n";
  const auto mark = CaptureMark();
  for (const std::string& sound : {s_dir->file("missing.wav"), damaged, empty, text, s_dir->path().string(),
                                   std::string(R"(C:\Windows\Media\chimes.wav)")}) {
    EXPECT_FALSE(Services().PlaySoundName(sound.c_str(), nullptr, SND_APPLICATION)) << sound;
    EXPECT_FALSE(Services().PlaySoundName(sound.c_str(), nullptr, SND_ASYNC)) << sound;
  }
  EXPECT_FALSE(Services().PlaySoundName(reinterpret_cast<LPCSTR>(1), nullptr, SND_ALIAS_ID | SND_ASYNC));
  EXPECT_FALSE(Services().PlaySoundName("RIFF", nullptr, SND_MEMORY | SND_ASYNC));
  const std::vector<Tone> tones = TonesSince(mark);
  EXPECT_TRUE(tones.empty()) << Describe(tones);
}

TEST_F(DesktopSoundTest, AWindowsSystemSoundPlaysTheSoundThemesSound) {
  const std::string theme = Env("XDG_DATA_HOME") + "/sounds/freedesktop/stereo";
  std::filesystem::create_directories(theme);
  std::filesystem::copy_file(MakeTone("info.wav", 550, 0.3), theme + "/dialog-information.wav",
                             std::filesystem::copy_options::overwrite_existing);
  const auto mark = CaptureMark();
  EXPECT_TRUE(Services().PlaySoundName("SystemAsterisk", nullptr, SND_ALIAS));
  std::filesystem::remove_all(Env("XDG_DATA_HOME") + "/sounds");
  const std::vector<Tone> tones = TonesSince(mark);
  ASSERT_EQ(tones.size(), 1u) << Describe(tones);
  EXPECT_NEAR(tones[0].hertz, 550, 5);
  EXPECT_NEAR(tones[0].seconds, 0.3, 0.05);
}

TEST_F(DesktopSoundTest, AHostThatExitsWhileASoundPlaysEndsAtOnceAndSoDoesTheSound) {
  const std::string tone = MakeTone("host440.wav", 440, 4);
  const auto mark = CaptureMark();
  const auto start = Clock::now();
  const pid_t host = Start({CORVANE_SERVICES_HOST, "sound", tone, "500"});
  ASSERT_GT(host, 0);
  EXPECT_EQ(Finish(host, 10s), 0) << "the host hung at its exit";
  EXPECT_LT(SecondsSince(start), 3.0) << "the host waited for its sound";
  std::this_thread::sleep_for(500ms);
  const std::vector<Tone> tones = TonesSince(mark);
  ASSERT_EQ(tones.size(), 1u) << Describe(tones);
  EXPECT_LT(tones[0].seconds, 1.5) << "the sound played on after its host";
}

// ---- Logging off, rebooting, shutting down.

TEST_F(DesktopServicesTest, LogOffRebootAndShutDownAskLogind) {
  ServicesBackend backend(Services());
  ScopedDesktopBackend scope(backend);
  const std::size_t count = LogindCount();
  for (int function : {SYSTEM_LOGOFF, SYSTEM_REBOOT, SYSTEM_SHUTDOWN}) {
    CActionSystem action;
    action.m_nSystemID = function;
    EXPECT_EQ(action.Execute(nullptr), 1);
  }
  EXPECT_EQ(Services().ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0), TRUE);
  const std::vector<std::string> expected = {"TerminateSession \"" + SessionToEnd() + "\"", "Reboot True",
                                             "PowerOff True", "PowerOff True"};
  EXPECT_EQ(LogindCallsSince(count, expected.size()), expected);
}

TEST_F(DesktopServicesTest, LogindsRefusalAnswersFalseAndAStaleSessionGivesWayToLogindsChoice) {
  MockLogind("PowerOff", "b",
             "raise dbus.exceptions.DBusException('Interactive authentication required.', "
             "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')");
  std::size_t count = LogindCount();
  EXPECT_EQ(Services().ExitWindowsEx(EWX_SHUTDOWN, 0), FALSE);
  MockLogind("PowerOff", "b", "");
  EXPECT_EQ(Services().ExitWindowsEx(EWX_SHUTDOWN, 0), TRUE);
  EXPECT_EQ(LogindCallsSince(count, 3),
            (std::vector<std::string>{"PowerOff True",
                                      "PowerOff raised: org.freedesktop.DBus.Error.InteractiveAuthorizationRequired: "
                                      "Interactive authentication required.",
                                      "PowerOff True"}));

  // The session named by XDG_SESSION_ID is gone: logind's own choice.
  MockLogind("TerminateSession", "s",
             "if args[0] != 'auto': raise dbus.exceptions.DBusException('No session', "
             "name='org.freedesktop.login1.NoSuchSession')");
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind("XDG_SESSION_ID=", 0) != 0) variables.emplace_back(*entry);
  variables.emplace_back("XDG_SESSION_ID=c42");
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  const std::string answer = s_dir->file("exit-answer.txt");
  count = LogindCount();
  EXPECT_EQ(Finish(Start({CORVANE_SERVICES_HOST, "exit", "0"}, answer, environment.data())), 0);
  EXPECT_EQ(FirstLine(answer), "1");
  EXPECT_EQ(LogindCallsSince(count, 3),
            (std::vector<std::string>{"TerminateSession \"c42\"",
                                      "TerminateSession raised: org.freedesktop.login1.NoSuchSession: No session",
                                      "TerminateSession \"auto\""}));
  MockLogind("TerminateSession", "s", "");
}

}  // namespace
}  // namespace corvane
