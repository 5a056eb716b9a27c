// Shared fixture of the X11 desktop tests.  They run only inside the private
// desktop of scripts/test-desktop (stage 30-desktop): a test that finds
// itself anywhere else fails before it opens a display, so that no test ever
// presses a key on a developer's own desktop.  Each test opens the real X11
// backend, makes it current, and starts test clients: real X programs
// (corvane-test-xclient) that log what they receive.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "system/Desktop.h"
#include "system/DesktopLog.h"
#include "system/linux/X11Desktop.h"

extern char** environ;

namespace corvane::test {

using namespace std::chrono_literals;

// The text of a field of one JSON line of the client's log ("" when absent):
// a string without its quotes, or a number or true/false as written.
inline std::string Field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "";
  std::size_t begin = at + key.size();
  if (begin < line.size() && line[begin] == '"') {
    const std::size_t end = line.find('"', begin + 1);
    return line.substr(begin + 1, end - begin - 1);
  }
  const std::size_t end = line.find_first_of(",}", begin);
  return line.substr(begin, end - begin);
}

inline std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Runs a program with arguments; answers its pid (0 on failure).  Its
// standard output goes to outPath when given, its standard error to errPath
// when given (which may be outPath).
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath = "",
                   const std::vector<std::string>& unset = {}, const std::string& errPath = "") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const std::string& name : unset) drop = drop || entry.rfind(name + "=", 0) == 0;
    if (!drop) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error to a file (by default beside the output): a helper that
  // outlived a failed test would keep the test runner's pipe open.
  const std::string errors =
      !errPath.empty() ? errPath : (outPath.empty() ? std::string("/dev/null") : outPath + ".err");
  if (errors == outPath)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

// Waits until check() holds, at most bound; answers whether it did.
inline bool Eventually(const std::function<bool()>& check, std::chrono::milliseconds bound = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!check()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A running corvane-test-xclient and its log.
class TestClient {
 public:
  TestClient(const std::string& folder, const std::string& name, const std::string& geometry = "400x300+100+100")
      : m_log(folder + "/" + name + ".log") {
    const std::string ready = folder + "/" + name + ".ready";
    m_pid = Spawn({CORVANE_TEST_XCLIENT, "--name", name, "--class", "Corvane" + name, "--log", m_log, "--geometry",
                   geometry},
                  ready);
    if (m_pid == 0) return;
    Eventually([&] { return ReadFile(ready).find('\n') != std::string::npos; });
    const std::string line = ReadFile(ready);
    if (line.rfind("ready ", 0) == 0) m_window = std::stoul(line.substr(6));
  }
  ~TestClient() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool Started() const { return m_window != 0; }
  HWND Window() const { return WindowFromNumber(m_window); }
  pid_t Pid() const { return m_pid; }
  // The log's lines from the mark on (Mark() sets it to the end).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    std::string line;
    for (std::size_t i = 0; std::getline(in, line); ++i)
      if (i >= m_mark) lines.push_back(line);
    return lines;
  }
  void Mark() { m_mark += Lines().size(); }
  // Waits for a line of this kind ("key", "paste"...) that satisfies test.
  std::string WaitFor(const std::string& ev, const std::function<bool(const std::string&)>& test = nullptr,
                      std::chrono::milliseconds bound = 5000ms) const {
    std::string found;
    Eventually(
        [&] {
          for (const std::string& line : Lines())
            if (Field(line, "ev") == ev && (!test || test(line))) {
              found = line;
              return true;
            }
          return false;
        },
        bound);
    return found;
  }
  // The key events since the mark, as "down Control_L 0" (state after).
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const std::string& line : Lines())
      if (Field(line, "ev") == "key")
        keys.push_back((Field(line, "down") == "true" ? "down " : "up ") + Field(line, "keysym") + " " +
                       Field(line, "state"));
    return keys;
  }
  // Whether the process has ended (reaped here).
  bool Ended() {
    if (m_pid <= 0) return true;
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = 0;
    return m_pid == 0;
  }

 private:
  std::string m_log;
  pid_t m_pid = 0;
  unsigned long m_window = 0;
  std::size_t m_mark = 0;
};

class X11Test : public ::testing::Test {
 public:
  // Fails (never skips) anywhere but the private desktop: its folder names
  // the display it started.
  static void CheckTestDesktop() {
    const char* folder = std::getenv("CORVANE_TEST_DESKTOP");
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(folder && display) << "the X11 tests run only inside scripts/test-desktop (stage 30-desktop)";
    std::string number = ReadFile(std::string(folder) + "/display");
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    ASSERT_EQ(std::string(display), ":" + number)
        << "DISPLAY is not the test desktop's display: refusing to press keys on it";
  }

 protected:
  void SetUp() override {
    CheckTestDesktop();
    if (HasFatalFailure()) return;
    m_previousSink = SetDesktopProblemSink([this](const std::string& message) {
      std::lock_guard lock(m_problemsMutex);
      m_problems.push_back(message);
    });
    std::string problem;
    m_desktop = X11Desktop::Open(nullptr, problem);
    ASSERT_TRUE(m_desktop) << problem;
    m_scope = std::make_unique<ScopedDesktopBackend>(*m_desktop);
  }

  void TearDown() override {
    m_scope.reset();
    m_desktop.reset();
    SetDesktopProblemSink(m_previousSink);
  }

  // A new client, brought to the front.
  std::unique_ptr<TestClient> Client(const std::string& name, const std::string& geometry = "400x300+100+100") {
    auto client = std::make_unique<TestClient>(m_folder.path().string(), name, geometry);
    EXPECT_TRUE(client->Started()) << "the test client " << name << " did not start";
    if (client->Started()) {
      EXPECT_TRUE(m_desktop->SetForegroundWindow(client->Window()));
      client->WaitFor("focus", [](const std::string& line) { return Field(line, "in") == "true"; });
      client->Mark();
    }
    return client;
  }

  std::vector<std::string> Problems() {
    std::lock_guard lock(m_problemsMutex);
    return m_problems;
  }

  TempDir m_folder;
  std::unique_ptr<X11Desktop> m_desktop;
  std::unique_ptr<ScopedDesktopBackend> m_scope;
  std::mutex m_problemsMutex;
  std::vector<std::string> m_problems;
  DesktopProblemSink m_previousSink;
};

}  // namespace corvane::test
