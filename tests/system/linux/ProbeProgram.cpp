// A program for the desktop services' tests to start.  It writes how it was
// started to $CORVANE_PROBE_DIR/PID.rec (whole, through a rename): one
// "key=value" line each for its arguments, working folder, open files and
// where they lead, process, parent, session and process group, and the
// blocked and ignored signals.  With the argument "--linger" it then stays
// until it is killed (at most a minute).
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* folder = getenv("CORVANE_PROBE_DIR");
  if (!folder) return 2;

  std::string record;
  std::string fds;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.' || atoi(entry->d_name) == dirfd(dir)) continue;
      fds += (fds.empty() ? "" : " ") + std::string(entry->d_name);
    }
    closedir(dir);
  }
  bool linger = false;
  for (int i = 0; i < argc; ++i) {
    record += (i == 0 ? "argv0=" : "arg=") + std::string(argv[i]) + "\n";
    if (i > 0 && strcmp(argv[i], "--linger") == 0) linger = true;
  }
  char cwd[PATH_MAX] = "";
  if (!getcwd(cwd, sizeof cwd)) strcpy(cwd, "?");
  record += "cwd=" + std::string(cwd) + "\n";
  record += "fds=" + fds + "\n";
  for (int fd = 0; fd < 3; ++fd) {
    char target[PATH_MAX] = "";
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    record += "fd" + std::to_string(fd) + "=" + std::string(target, length > 0 ? length : 0) + "\n";
  }
  record += "pid=" + std::to_string(getpid()) + "\n";
  record += "ppid=" + std::to_string(getppid()) + "\n";
  record += "sid=" + std::to_string(getsid(0)) + "\n";
  record += "pgid=" + std::to_string(getpgid(0)) + "\n";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0) record += "blocked=" + line.substr(line.find_first_not_of(" \t", 7)) + "\n";
    if (line.rfind("SigIgn:", 0) == 0) record += "ignored=" + line.substr(line.find_first_not_of(" \t", 7)) + "\n";
  }

  const std::string name = std::string(folder) + "/" + std::to_string(getpid());
  {
    std::ofstream out(name + ".tmp");
    out << record;
  }
  rename((name + ".tmp").c_str(), (name + ".rec").c_str());
  if (linger) sleep(60);
  return 0;
}
