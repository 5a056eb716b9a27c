/*
 * Runs the daemon side of the control socket, plus its one-shot client. RuntimeFolder picks and
 * secures a private folder, and InstanceLock::Take holds an flock in it so that a single daemon
 * goes on; holding that lock is what lets ControlSocketSource::Open remove a socket left at the
 * path. The event loop drives the source through Fds, OnReady, NextDue and OnTimer. Accept admits
 * connections from the same user, Read turns one request line into a Press event, and that event's
 * answer callback later writes the reply and closes the connection. PressThroughSocket is the
 * matching client.
 */
#include "ControlSocket.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "TabFields.h"

namespace corvane::cli {

namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// A folder of this user's, made when missing, that nobody else can enter.
bool PrivateFolder(const std::string& path, std::string& error) {
  // A path that already exists is accepted here and checked below. lstat is used so that a symlink
  // at the path fails the folder test instead of being followed.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Errno("cannot make " + path);
    return false;
  }
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    error = Errno("cannot use " + path);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
    error = path + " is not a folder of this user's: refusing to put the control socket there";
    return false;
  }
  // Any group or other permission bits are cleared; a folder that is already 0700 is not touched.
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
    error = Errno("cannot make " + path + " private");
    return false;
  }
  return true;
}

bool FillAddress(const std::string& path, sockaddr_un& address, std::string& error) {
  address = {};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must both fit in sun_path, so a path exactly as long as the
  // array is refused.
  if (path.size() >= sizeof address.sun_path) {
    error = "the control socket's path is too long for a socket (" + std::to_string(path.size()) +
            " bytes): " + path;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Writes all of text, waiting briefly when the socket is full.
void WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. send then fails with EPIPE instead,
    // which takes the last branch and ends the loop.
    const ssize_t wrote = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd out{fd, POLLOUT, 0};
      // Waits up to one second for room. On a timeout or a poll error, the rest of the text is
      // dropped without a word.
      if (poll(&out, 1, 1000) <= 0) return;
    } else {
      return;
    }
  }
}

}  // namespace

std::string RuntimeFolder(std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  // Only an absolute XDG_RUNTIME_DIR is used; an empty or relative value falls back to /tmp.
  if (runtime && runtime[0] == '/') {
    folder = std::string(runtime) + "/corvane";
  } else {
    // No runtime folder (outside a login session): one of this user's own
    // under /tmp, as long as nobody else made it first.
    folder = "/tmp/corvane-" + std::to_string(getuid());
  }
  if (!PrivateFolder(folder, error)) return "";
  return folder;
}

// ---- The instance lock

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::string& folder, pid_t& otherPid, std::string& error) {
  otherPid = 0;
  // The constructor is private, so make_unique cannot reach it and new is used instead.
  std::unique_ptr<InstanceLock> lock(new InstanceLock);
  lock->m_path = folder + "/listen.lock";
  // O_NOFOLLOW refuses a symlink at the lock path. The file is created with mode 0600 when missing
  // and is kept from run to run.
  lock->m_fd = open(lock->m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock->m_fd < 0) {
    error = Errno("cannot open " + lock->m_path);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. The lock goes away
  // when its descriptor closes, and that includes the process dying.
  if (flock(lock->m_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      error = Errno("cannot lock " + lock->m_path);
      return nullptr;
    }
    char text[32] = {};
    // The holder's pid is read as text, and atol stops at the newline. When nothing can be read,
    // otherPid stays 0.
    if (pread(lock->m_fd, text, sizeof text - 1, 0) > 0) otherPid = static_cast<pid_t>(std::atol(text));
    return nullptr;
  }
  // The file is truncated first so that a longer old pid cannot leave its tail behind a shorter
  // new one.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(lock->m_fd, 0) != 0 || pwrite(lock->m_fd, pid.data(), pid.size(), 0) < 0) {
    // The pid only helps the message of a second daemon: the lock holds.
  }
  return lock;
}

InstanceLock::~InstanceLock() {
  if (m_fd >= 0) {
    // The file stays (removing it would let a second daemon lock a new one
    // while a third still waits on this one); the pid goes.
    if (ftruncate(m_fd, 0) != 0) {
    }
    // Closing the descriptor releases the flock.
    close(m_fd);
  }
}

// ---- The socket

std::unique_ptr<ControlSocketSource> ControlSocketSource::Open(const std::string& path, const Log& log,
                                                               std::string& error) {
  sockaddr_un address;
  if (!FillAddress(path, address, error)) return nullptr;
  struct stat old {};
  // lstat looks at the path itself. Anything there that is not a socket is left for the user to
  // remove.
  if (lstat(path.c_str(), &old) == 0) {
    if (!S_ISSOCK(old.st_mode)) {
      error = path + " is there and is not a socket: remove it, and start again";
      return nullptr;
    }
    // The instance lock is ours: no daemon listens there any more.
    if (unlink(path.c_str()) != 0) {
      error = Errno("cannot remove the old socket " + path);
      return nullptr;
    }
    log("removed the control socket that a daemon which did not stop cleanly left at " + path);
  }
  std::unique_ptr<ControlSocketSource> source(new ControlSocketSource);
  source->m_path = path;
  source->m_log = log;
  // The socket is non-blocking so that Accept can loop until accept4 reports that nothing more is
  // pending.
  source->m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (source->m_listen < 0) {
    error = Errno("cannot make the control socket");
    return nullptr;
  }
  // Made with no access for others from the start.
  const mode_t previous = umask(0177);
  // With the umask of 0177 set just above, bind creates the socket file as 0600. The old mask is
  // put back right after.
  const int bound = bind(source->m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
  umask(previous);
  // The backlog of 16 limits connects that are still waiting to be accepted.
  if (bound != 0 || listen(source->m_listen, 16) != 0) {
    error = Errno("cannot listen at " + path);
    return nullptr;
  }
  struct stat made {};
  // The device and inode identify this socket file, so the destructor can tell whether the path
  // still names it.
  if (stat(path.c_str(), &made) == 0) {
    source->m_device = made.st_dev;
    source->m_inode = made.st_ino;
  }
  return source;
}

ControlSocketSource::~ControlSocketSource() {
  // Connections still waiting for an answer are closed with no reply. An answer callback that runs
  // later finds either no entry or no Shared, and does nothing.
  for (auto& [id, connection] : m_shared->connections) close(connection.fd);
  m_shared->connections.clear();
  if (m_listen < 0) return;
  close(m_listen);
  // Removed only while it is still this daemon's socket.
  struct stat now {};
  if (stat(m_path.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode) unlink(m_path.c_str());
}

std::vector<int> ControlSocketSource::Fds() const {
  // The listening socket comes first, then every connection in id order.
  std::vector<int> fds{m_listen};
  for (const auto& [id, connection] : m_shared->connections) fds.push_back(connection.fd);
  return fds;
}

void ControlSocketSource::Accept() {
  for (;;) {
    // Takes every pending connection. A failing accept4, including EAGAIN when none are left, ends
    // the loop.
    const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t length = sizeof peer;
    // SO_PEERCRED gives the connecting process's uid and pid. If the query fails, the connection
    // is refused and the log shows the zeroed uid 0.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
      m_log("refused a connection to the control socket from another user (uid " + std::to_string(peer.uid) + ")");
      close(fd);
      continue;
    }
    // The count covers both connections still sending their request and those waiting for an
    // answer, so the 33rd one gets a refusal line and is closed.
    if (m_shared->connections.size() >= kMaxConnections) {
      WriteAll(fd, "refused\tcorvane listen is busy: " + std::to_string(kMaxConnections) +
                       " presses wait for their answers already\n");
      close(fd);
      continue;
    }
    Connection connection;
    connection.fd = fd;
    connection.pid = peer.pid;
    // The client has kRequestBound (5 seconds) from being accepted to send its whole request line.
    connection.deadline = Clock::now() + kRequestBound;
    // Ids only ever grow, so an answer callback holding an id that has since been closed can never
    // reach a newer connection.
    m_shared->connections.emplace(m_nextId++, std::move(connection));
  }
}

void ControlSocketSource::Close(unsigned long long id) {
  const auto it = m_shared->connections.find(id);
  if (it == m_shared->connections.end()) return;
  close(it->second.fd);
  m_shared->connections.erase(it);
}

void ControlSocketSource::Read(unsigned long long id, Connection& connection, std::vector<InputEvent>& events) {
  char buffer[1024];
  for (;;) {
    // The socket is non-blocking, so this reads until recv reports EAGAIN.
    const ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
    if (got == 0) {
      // The client went away; a press it made still plays.
      Close(id);
      return;
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) Close(id);
      return;
    }
    // Once the request line has been read, later bytes are read and thrown away so that the
    // descriptor does not stay readable.
    if (connection.asked) continue;  // nothing more is expected
    connection.buffer.append(buffer, static_cast<size_t>(got));
    const size_t end = connection.buffer.find('\n');
    if (end == std::string::npos) {
      // The size is checked only while there is no newline yet, so 4096 bytes without one are
      // allowed and 4097 are refused.
      if (connection.buffer.size() > kMaxRequest) {
        WriteAll(connection.fd, "refused\tthe request is longer than " + std::to_string(kMaxRequest) + " bytes\n");
        Close(id);
        return;
      }
      continue;
    }
    // Anything after the first newline is ignored.
    std::string line = connection.buffer.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitTabFields(line);
    const auto refuse = [&](const std::string& why) {
      WriteAll(connection.fd, "refused\t" + TabField(why) + "\n");
      Close(id);
    };
    // refuse writes the reason and closes. Returning its void result ends Read.
    if (fields[0] != "press") return refuse("unknown request \"" + fields[0] + "\" (corvane press sends \"press\")");
    if (fields.size() < 2 || fields.size() > 3) return refuse("a press is \"press\", the key and the program");
    char* rest = nullptr;
    errno = 0;
    // The key must be a whole decimal number that fits in an int; for example, "42" passes, while
    // "4x2", "" and "3000000000" are refused.
    const long long key = std::strtoll(fields[1].c_str(), &rest, 10);
    if (fields[1].empty() || *rest || errno == ERANGE || key < INT32_MIN || key > INT32_MAX)
      return refuse("the key \"" + fields[1] + "\" is not a key identifier (a whole number)");
    // Marks the connection as waiting. NextDue and OnTimer then stop timing it, and any later
    // bytes are thrown away.
    connection.asked = true;
    InputEvent press;
    press.kind = InputEvent::Kind::Press;
    press.key = static_cast<int>(key);
    press.app = fields.size() > 2 ? fields[2] : "";
    // The pid comes from SO_PEERCRED at accept; a pid of 0 is left out of the source text.
    press.source = "corvane press" + (connection.pid > 0 ? " (pid " + std::to_string(connection.pid) + ")" : "");
    // The callback holds only a weak pointer and the id. It does nothing once the source has been
    // destroyed or the connection has been closed.
    std::weak_ptr<Shared> shared = m_shared;
    press.answer = [shared, id](bool played, const std::string& answer) {
      const std::shared_ptr<Shared> alive = shared.lock();
      if (!alive) return;
      const auto it = alive->connections.find(id);
      if (it == alive->connections.end()) return;
      // Writes the one answer line and closes the connection, which ends the protocol for that
      // client.
      WriteAll(it->second.fd, std::string(played ? "played" : "not-played") + "\t" + TabField(answer) + "\n");
      close(it->second.fd);
      alive->connections.erase(it);
    };
    events.push_back(std::move(press));
    return;
  }
}

void ControlSocketSource::OnReady(int fd, short revents, std::vector<InputEvent>& events) {
  if (fd == m_listen) {
    Accept();
    return;
  }
  for (auto& [id, connection] : m_shared->connections)
    if (connection.fd == fd) {
      // Events other than readable, hangup or error are ignored. The search ends here because Read
      // may erase the entry and break the loop.
      if (revents & (POLLIN | POLLHUP | POLLERR)) Read(id, connection, events);
      return;
    }
}

ControlSocketSource::Clock::time_point ControlSocketSource::NextDue() const {
  // time_point::max means no deadline is pending: either there are no connections, or every one is
  // already waiting for its answer.
  Clock::time_point next = Clock::time_point::max();
  for (const auto& [id, connection] : m_shared->connections)
    if (!connection.asked) next = std::min(next, connection.deadline);
  return next;
}

void ControlSocketSource::OnTimer(Clock::time_point now, std::vector<InputEvent>&) {
  // Ids are collected first because Close erases map entries.
  std::vector<unsigned long long> late;
  for (const auto& [id, connection] : m_shared->connections)
    if (!connection.asked && connection.deadline <= now) late.push_back(id);
  for (unsigned long long id : late) {
    // operator[] finds an entry that already exists, since these ids were taken from the map just
    // above.
    WriteAll(m_shared->connections[id].fd, "refused\tno request came within " +
                                               std::to_string(kRequestBound.count()) + " seconds\n");
    Close(id);
  }
}

// ---- The client

int PressThroughSocket(const std::string& path, long long key, const std::string& app, std::string& line) {
  sockaddr_un address;
  // A return of 3 covers every failure to reach or hear the daemon, and line holds the reason.
  if (!FillAddress(path, address, line)) return 3;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    line = Errno("cannot make a socket");
    return 3;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    // A missing socket file, or one that no process listens on, means no daemon is running; any
    // other error is reported as it is.
    if (error == ENOENT || error == ECONNREFUSED)
      line = "corvane listen is not running (nothing listens at " + path +
             "): start it with \"systemctl --user start corvane\" or \"corvane listen\"";
    else
      line = "cannot reach corvane listen at " + path + ": " + std::strerror(error);
    return 3;
  }
  // The app is escaped with TabField; an empty app leaves the third field empty.
  WriteAll(fd, "press\t" + std::to_string(key) + "\t" + TabField(app) + "\n");
  std::string answer;
  char buffer[4096];
  // Reads until the daemon closes, since it closes right after its one answer line.
  for (;;) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  // The answer is complete once the daemon has closed. Its trailing LF or CRLF is trimmed before
  // it is split at the first tab.
  close(fd);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  const size_t tab = answer.find('\t');
  // No tab means the daemon closed without a full answer, for example when it was stopped while
  // the press was pending.
  if (tab == std::string::npos) {
    line = "corvane listen stopped before it answered";
    return 3;
  }
  const std::string status = answer.substr(0, tab);
  line = answer.substr(tab + 1);
  // played gives 0, not-played and refused give 1, and any other status gives 3. In every case
  // line is set to the text after the first tab.
  if (status == "played") return 0;
  if (status == "not-played" || status == "refused") return 1;
  return 3;
}

}  // namespace corvane::cli
