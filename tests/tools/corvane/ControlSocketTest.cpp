// The daemon's control socket and single instance: a press and its answer
// through corvane press's own client, requests it refuses, a socket left by
// a crashed daemon, a second daemon, and the runtime folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ControlSocket.h"
#include "support/TestSupport.h"

namespace corvane::cli {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

class ControlSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_source = ControlSocketSource::Open(m_path, [this](const std::string& line) { m_log.push_back(line); }, error);
    ASSERT_TRUE(m_source) << error;
  }

  // Serves the socket until a press arrives (at most 5 s).
  std::vector<InputEvent> Serve(std::chrono::milliseconds bound = 5000ms) {
    std::vector<InputEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (events.empty() && std::chrono::steady_clock::now() < deadline) {
      std::vector<pollfd> fds;
      for (int fd : m_source->Fds()) fds.push_back({fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 10);
      for (const pollfd& fd : fds)
        if (fd.revents) m_source->OnReady(fd.fd, fd.revents, events);
    }
    return events;
  }

  // Sends raw bytes as a client; answers what comes back once the server
  // has been served for a while.
  std::string Raw(const std::string& request) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    Serve(300ms);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) answer.append(buffer, got);
    close(fd);
    return answer;
  }

  TempDir m_dir;
  std::string m_path = m_dir.file("listen.socket");
  std::vector<std::string> m_log;
  std::unique_ptr<ControlSocketSource> m_source;
};

TEST_F(ControlSocketTest, APressIsAnsweredWithItsLogLine) {
  struct Case {
    bool played;
    int status;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    std::string line;
    auto client = std::async(std::launch::async, [&] { return PressThroughSocket(m_path, -7, "C:\\Gimp\\gimp.exe", line); });
    std::vector<InputEvent> events = Serve();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Press);
    EXPECT_EQ(events[0].key, -7);
    EXPECT_EQ(events[0].app, "C:\\Gimp\\gimp.exe");
    EXPECT_EQ(events[0].source, "corvane press (pid " + std::to_string(getpid()) + ")");
    // The answer comes once the press is handled, line ends and tabs made
    // blanks.
    events[0].answer(c.played, "key -7: played\tin\n0.5 s");
    EXPECT_EQ(client.get(), c.status);
    EXPECT_EQ(line, "key -7: played in 0.5 s");
  }
  // A daemon that stops before it answers: the client is told, and the
  // late answer goes nowhere.
  std::string line;
  auto client = std::async(std::launch::async, [&] { return PressThroughSocket(m_path, 1, "", line); });
  std::vector<InputEvent> events = Serve();
  ASSERT_EQ(events.size(), 1u);
  m_source.reset();  // the daemon stops: the client sees the socket close
  EXPECT_EQ(client.get(), 3);
  EXPECT_EQ(line, "corvane listen stopped before it answered");
  events[0].answer(true, "late");
  EXPECT_FALSE(std::filesystem::exists(m_path));  // a stopping daemon removes its socket
}

TEST_F(ControlSocketTest, RequestsItCannotReadAreRefused) {
  EXPECT_EQ(Raw("hello\n"), "refused\tunknown request \"hello\" (corvane press sends \"press\")\n");
  EXPECT_EQ(Raw("press\tnine\t\n"), "refused\tthe key \"nine\" is not a key identifier (a whole number)\n");
  EXPECT_EQ(Raw("press\t99999999999\t\n"),
            "refused\tthe key \"99999999999\" is not a key identifier (a whole number)\n");
  EXPECT_EQ(Raw("press\t1\tgimp\textra\n"), "refused\ta press is \"press\", the key and the program\n");
  EXPECT_EQ(Raw(std::string(5000, 'x')), "refused\tthe request is longer than 4096 bytes\n");
  // A client that says nothing is let go after the bound.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Serve(100ms);
  ASSERT_NE(m_source->NextDue(), InputSource::Clock::time_point::max());
  std::vector<InputEvent> none;
  m_source->OnTimer(std::chrono::steady_clock::now() + ControlSocketSource::kRequestBound + 1s, none);
  char buffer[128] = {};
  EXPECT_GT(recv(fd, buffer, sizeof buffer - 1, 0), 0);
  EXPECT_EQ(std::string(buffer), "refused\tno request came within 5 seconds\n");
  close(fd);
  EXPECT_EQ(m_source->NextDue(), InputSource::Clock::time_point::max());
}

TEST(ControlSocket, ASocketLeftByACrashedDaemonIsReplacedAndAnythingElseIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.file("listen.socket");
  std::vector<std::string> log;
  const auto logTo = [&](const std::string& line) { log.push_back(line); };
  std::string error;
  {
    // A daemon killed with SIGKILL leaves its socket file.
    const int old = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(old, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(old);
  }
  std::string line;
  EXPECT_EQ(PressThroughSocket(path, 1, "", line), 3);
  EXPECT_EQ(line, "corvane listen is not running (nothing listens at " + path +
                      "): start it with \"systemctl --user start corvane\" or \"corvane listen\"");
  auto source = ControlSocketSource::Open(path, logTo, error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(log, std::vector<std::string>{"removed the control socket that a daemon which did not stop cleanly left at " +
                                          path});
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  source.reset();

  test::WriteFile(path, "a user's file");
  EXPECT_FALSE(ControlSocketSource::Open(path, logTo, error));
  EXPECT_EQ(error, path + " is there and is not a socket: remove it, and start again");
  EXPECT_EQ(test::ReadFile(path), "a user's file");
  EXPECT_FALSE(ControlSocketSource::Open(dir.file(std::string(120, 'n')), logTo, error));
  EXPECT_NE(error.find("the control socket's path is too long"), std::string::npos);
}

TEST(ControlSocket, OneDaemonAtATimeInAPrivateRuntimeFolder) {
  TempDir dir;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  std::string error;
  const std::string folder = RuntimeFolder(error);
  EXPECT_EQ(folder, dir.file("corvane")) << error;
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  chmod(folder.c_str(), 0755);  // opened up by someone: closed again
  EXPECT_EQ(RuntimeFolder(error), folder);
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove(folder);
  std::filesystem::create_directory_symlink("/tmp", folder);  // not this user's own folder
  EXPECT_EQ(RuntimeFolder(error), "");
  EXPECT_NE(error.find("is not a folder of this user's"), std::string::npos) << error;
  std::filesystem::remove(folder);
  if (old)
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");

  pid_t other = -1;
  auto first = InstanceLock::Take(dir.path().string(), other, error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(InstanceLock::Take(dir.path().string(), other, error));
  EXPECT_EQ(other, getpid());  // the running daemon is named
  first.reset();
  EXPECT_TRUE(InstanceLock::Take(dir.path().string(), other, error));  // its lock went with it
}

}  // namespace
}  // namespace corvane::cli
