#include "system/linux/ShellLauncher.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/DynamicLibrary.h"

#ifndef CORVANE_BIN_FROM_LIBDIR
#define CORVANE_BIN_FROM_LIBDIR "../bin"
#endif
#ifndef CORVANE_BIN_DIR
#define CORVANE_BIN_DIR "/usr/local/bin"
#endif

extern char** environ;

namespace corvane {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A file name given in double quotes, as Windows accepts it.
std::string Unquote(const char* text) {
  std::string_view view = text ? text : "";
  if (view.size() >= 2 && view.front() == '"' && view.back() == '"') view = view.substr(1, view.size() - 2);
  return std::string(view);
}

// Windows' own programs: their namesakes here, where there are any, do
// something else ("shutdown" powers off, "find" walks folders), so a
// template from Windows never runs them under these names.
constexpr std::string_view kWindowsOwnCommands[] = {
    "at",       "attrib",  "calc",     "charmap",  "chkdsk",  "clip",       "cmd",     "comp",
    "control",  "cscript", "date",     "del",      "diskpart", "expand",    "explorer", "fc",
    "find",     "findstr", "format",   "help",     "hostname", "label",     "logoff",  "magnify",
    "mode",     "more",    "msg",      "msiexec",  "mspaint", "mstsc",      "net",     "netsh",
    "notepad",  "osk",     "powershell", "print",  "reg",     "regedit",    "replace", "rundll32",
    "runas",    "sc",      "schtasks", "shutdown", "sort",    "start",      "taskkill", "tasklist",
    "taskmgr",  "time",    "timeout",  "title",    "tree",    "where",      "wordpad", "write",
    "wscript",  "xcopy",
};

bool IsWindowsOwnCommand(std::string_view stem) {
  const std::string lower = Lower(stem);
  return std::find(std::begin(kWindowsOwnCommands), std::end(kWindowsOwnCommands), lower) !=
         std::end(kWindowsOwnCommands);
}

bool IsWindowsProgramName(std::string_view name) {
  return name.size() > 4 && (EndsWithNoCase(name, ".exe") || EndsWithNoCase(name, ".com"));
}

// What follows the last backslash or slash.
std::string_view WindowsBaseName(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The program name on PATH as a shell finds it: an executable regular file
// in one of PATH's absolute folders.  Sets denied when a file of that name
// was found that may not be run.
std::string FindOnPath(const std::string& name, bool& denied) {
  const char* variable = std::getenv("PATH");
  const std::string path = variable && *variable ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(start, end - start);
    start = end + 1;
    // A relative entry would find programs in whatever the current folder is.
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = folder + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    denied = true;
  }
  return {};
}

// ---- What a name refers to.

struct Target {
  // kApplication: an application of the desktop's menus, by its desktop
  // file's name ("org.gnome.TextEditor") or path.
  enum Kind { kProgram, kDocument, kFolder, kApplication } kind = kDocument;
  std::string path;   // the file to run or open, or the application's name
  std::string argv0;  // the program's name as its first argument
};

// The desktop's application of that name ("org.gnome.TextEditor", also with
// ".desktop"), as its menus know it; null when there is none.
GDesktopAppInfo* FindApplication(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  return g_desktop_app_info_new((EndsWithNoCase(name, ".desktop") ? name : name + ".desktop").c_str());
}

ShellOutcome Failure(int code, std::string reason) { return ShellOutcome{code, std::move(reason)}; }

// Why path, which could not be found, is missing: its folder exists (2), or
// not (3).
ShellOutcome MissingFile(const std::string& path, int error) {
  if (error == EACCES) return Failure(kShellAccessDenied, Quoted(path) + " may not be read (permission denied)");
  if (error == ENOENT) {
    const std::size_t separator = path.find_last_of('/');
    const std::string folder = separator == std::string::npos ? "." : separator == 0 ? "/" : path.substr(0, separator);
    if (IsFolder(folder)) return Failure(kShellFileNotFound, Quoted(path) + " does not exist");
  }
  return Failure(kShellPathNotFound, "the folder of " + Quoted(path) + " does not exist");
}

// Sorts an existing path into program, document or folder.  A program is an
// ELF file or a script ("#!"); any other file is a document, also when it
// is marked executable (as files on a Windows disk are).
bool Classify(const std::string& path, Target& target, ShellOutcome& failure) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    failure = MissingFile(path, errno);
    return false;
  }
  target.path = path;
  target.argv0 = path;
  if (S_ISDIR(info.st_mode)) {
    target.kind = Target::kFolder;
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    failure = Failure(kShellNoAssociation, Quoted(path) + " is neither a file nor a folder");
    return false;
  }
  char magic[4] = {};
  ssize_t length = -1;
  // Not blocking: the file may have been replaced by a pipe since stat.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    length = read(fd, magic, sizeof magic);
    close(fd);
  }
  const bool executable = access(path.c_str(), X_OK) == 0;
  if (fd < 0) {
    // A program may be executable without being readable.
    if (executable) {
      target.kind = Target::kProgram;
      return true;
    }
    failure = Failure(kShellAccessDenied, Quoted(path) + " may not be read (permission denied)");
    return false;
  }
  const bool program = (length >= 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0) ||
                       (length >= 2 && magic[0] == '#' && magic[1] == '!');
  if (!program) {
    target.kind = Target::kDocument;
    return true;
  }
  if (!executable) {
    failure = Failure(kShellAccessDenied, "the program " + Quoted(path) + " is not marked as executable");
    return false;
  }
  target.kind = Target::kProgram;
  return true;
}

// A Windows program name ("gimp.exe", "C:\Tools\GIMP.EXE") as the program of
// the same name on PATH.
bool LocateWindowsProgram(std::string_view name, Target& target, ShellOutcome& failure) {
  const std::string_view base = WindowsBaseName(name);
  const std::string stem = LinuxProgramStem(base);
  if (stem.empty()) {
    failure = Failure(kShellFileNotFound, Quoted(base) + " is a program of Windows itself, which this system does not have");
    return false;
  }
  bool denied = false;
  for (const std::string& candidate : {stem, Lower(stem)}) {
    const std::string found = FindOnPath(candidate, denied);
    if (!found.empty()) {
      target = Target{Target::kProgram, found, candidate};
      return true;
    }
  }
  if (denied) {
    failure = Failure(kShellAccessDenied, "the program " + Quoted(stem) + " may not be run (permission denied)");
  } else {
    failure = Failure(kShellFileNotFound, "the Windows program " + Quoted(name) + " has no counterpart here: no program " +
                                              Quoted(stem) + " was found on PATH");
  }
  return false;
}

bool Locate(const std::string& name, Target& target, ShellOutcome& failure) {
  const bool windowsStyle = name.find('\\') != std::string::npos || IsWindowsRootedPath(name);
  if (name.find('/') == std::string::npos && !windowsStyle) {
    // A bare name: a program on PATH, as a shell finds it, a file in the
    // current folder, as Windows finds it, or an application of the
    // desktop's menus.
    bool denied = false;
    const std::string found = FindOnPath(name, denied);
    if (!found.empty()) {
      target = Target{Target::kProgram, found, name};
      return true;
    }
    if (Exists(name)) return Classify(name, target, failure);
    if (GDesktopAppInfo* application = FindApplication(name)) {
      g_object_unref(application);
      target = Target{Target::kApplication, name, name};
      return true;
    }
    if (IsWindowsProgramName(name)) return LocateWindowsProgram(name, target, failure);
    if (denied) failure = Failure(kShellAccessDenied, "the program " + Quoted(name) + " may not be run (permission denied)");
    else failure = Failure(kShellFileNotFound, "no program " + Quoted(name) + " was found on PATH");
    return false;
  }
  // A backslash is an ordinary character in a Linux file name: the name is
  // taken as it is written first.
  if (Exists(name) || !windowsStyle) return Classify(name, target, failure);
  if (!IsWindowsRootedPath(name)) {
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (Exists(slashed) || !IsWindowsProgramName(WindowsBaseName(name))) return Classify(slashed, target, failure);
  }
  if (IsWindowsProgramName(WindowsBaseName(name))) return LocateWindowsProgram(name, target, failure);
  failure = Failure(kShellPathNotFound, Quoted(name) + " is a Windows path, which has no counterpart on this system");
  return false;
}

// ---- Starting a program.

// What the detached child reports through its pipe when it fails.
struct ChildFailure {
  int stage;  // kStageFork, kStageFolder or kStageExec
  int error;  // errno
};
constexpr int kStageFork = 0;
constexpr int kStageFolder = 1;
constexpr int kStageExec = 2;

void ReportAndExit(int fd, int stage) {
  const ChildFailure failure{stage, errno};
  // One write below PIPE_BUF arrives whole.
  ssize_t ignored = write(fd, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

ShellOutcome ChildFailureOutcome(const ChildFailure& failure, const std::string& program, const std::string& folder) {
  const std::string cause = std::strerror(failure.error);
  if (failure.stage == kStageFolder) {
    const int code = failure.error == EACCES || failure.error == EPERM ? kShellAccessDenied : kShellPathNotFound;
    return Failure(code, "the working folder " + Quoted(folder) + " cannot be entered: " + cause);
  }
  int code = kShellNoAssociation;
  switch (failure.error) {
    case ENOENT: code = kShellFileNotFound; break;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: code = kShellPathNotFound; break;
    case EACCES:
    case EPERM:
    case EISDIR: code = kShellAccessDenied; break;
    case ENOEXEC:
    case ELIBBAD: code = kShellBadFormat; break;
    case ETXTBSY: code = kShellShareViolation; break;
    case ENOMEM:
    case E2BIG: code = kShellOutOfMemory; break;
    case EAGAIN:
    case EMFILE:
    case ENFILE: code = kShellOutOfResources; break;
    default: break;
  }
  const char* what = failure.stage == kStageFork ? "could not be started" : "could not be run";
  return Failure(code, "the program " + Quoted(program) + " " + what + ": " + cause);
}

// Starts path detached: in a session of its own, reparented to init (or the
// session's subreaper) so that it leaves no zombie and outlives the caller,
// with no signal blocked or ignored, standard input and output on
// /dev/null and no other file of the caller open.
ShellOutcome SpawnDetached(const Target& target, const std::vector<std::string>& arguments,
                           const std::string& folder) {
  // Everything the children use is made before fork: after it, they may
  // only make async-signal-safe calls.
  std::vector<std::string> strings;
  strings.reserve(arguments.size() + 1);
  strings.push_back(target.argv0);
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  const char* path = target.path.c_str();
  const char* workingFolder = folder.empty() ? nullptr : folder.c_str();

  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) return Failure(kShellOutOfResources, std::string("/dev/null cannot be opened: ") + std::strerror(errno));
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    close(devNull);
    return Failure(kShellOutOfResources, std::string("no pipe for the new program: ") + std::strerror(error));
  }
  struct rlimit limit {};
  const int highestFd =
      getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 65536
          ? static_cast<int>(limit.rlim_cur)
          : 65536;

  // No handler of the caller may run in the children.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild < 0) ReportAndExit(report[1], kStageFork);
    if (grandchild > 0) _exit(0);

    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &defaults, nullptr);
    // The report pipe and /dev/null move above 2 first, in case the caller
    // had closed its standard files.
    const int reportFd = fcntl(report[1], F_DUPFD_CLOEXEC, 3);
    const int nullFd = fcntl(devNull, F_DUPFD_CLOEXEC, 3);
    if (reportFd < 0 || nullFd < 0) ReportAndExit(report[1], kStageExec);
    if (workingFolder && chdir(workingFolder) != 0) ReportAndExit(reportFd, kStageFolder);
    if (dup2(nullFd, 0) < 0 || dup2(nullFd, 1) < 0 || dup2(nullFd, 2) < 0) ReportAndExit(reportFd, kStageExec);
    if (dup2(reportFd, 3) < 0 || fcntl(3, F_SETFD, FD_CLOEXEC) < 0) ReportAndExit(reportFd, kStageExec);
    if (close_range(4, ~0U, 0) != 0) {
      for (int fd = 4; fd < highestFd; ++fd) close(fd);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(path, argv.data(), environ);
    ReportAndExit(3, kStageExec);
  }
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close(report[1]);
  close(devNull);
  if (child < 0) {
    close(report[0]);
    return ChildFailureOutcome(ChildFailure{kStageFork, forkError}, target.path, folder);
  }
  // The pipe closes without a word when the program is running (its end is
  // closed on exec) or reports why it is not.
  ChildFailure failure{};
  ssize_t received;
  do {
    received = read(report[0], &failure, sizeof failure);
  } while (received < 0 && errno == EINTR);
  close(report[0]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (received == static_cast<ssize_t>(sizeof failure)) return ChildFailureOutcome(failure, target.path, folder);
  return ShellOutcome{};
}

// The working folder for a program: as given when it exists, with
// backslashes read as separators when that is what exists.
bool ResolveFolder(const char* directory, std::string& folder, ShellOutcome& failure) {
  folder = Unquote(directory);
  if (folder.empty() || IsFolder(folder)) return true;
  if (folder.find('\\') != std::string::npos && !IsWindowsRootedPath(folder)) {
    std::string slashed = folder;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (IsFolder(slashed)) {
      folder = slashed;
      return true;
    }
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 && errno == EACCES) {
    failure = Failure(kShellAccessDenied, "the working folder " + Quoted(folder) + " may not be entered");
  } else if (IsWindowsRootedPath(folder)) {
    failure = Failure(kShellPathNotFound,
                      "the working folder " + Quoted(folder) + " is a Windows path, which has no counterpart here");
  } else {
    failure = Failure(kShellPathNotFound, "the working folder " + Quoted(folder) + " does not exist");
  }
  return false;
}

// ---- The desktop's default handlers, through GIO.

template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct GErrorHolder {
  GError* error = nullptr;
  ~GErrorHolder() {
    if (error) g_error_free(error);
  }
  std::string Message() const { return error ? error->message : "unknown error"; }
};

std::string AppName(GAppInfo* app) {
  const char* name = g_app_info_get_name(app);
  return name ? name : "?";
}

// Starts app with the addresses (none: the application alone), its
// standard files on /dev/null as for programs.
ShellOutcome Launch(GAppInfo* app, const std::vector<std::string>& uris) {
  GList* list = nullptr;
  for (auto it = uris.rbegin(); it != uris.rend(); ++it) list = g_list_prepend(list, const_cast<char*>(it->c_str()));
  GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
  GErrorHolder error;
  gboolean launched;
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (G_IS_DESKTOP_APP_INFO(app) && devNull >= 0) {
    launched = g_desktop_app_info_launch_uris_as_manager_with_fds(
        G_DESKTOP_APP_INFO(app), list, context.get(), G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
        devNull, devNull, devNull, &error.error);
  } else {
    launched = g_app_info_launch_uris(app, list, context.get(), &error.error);
  }
  if (devNull >= 0) close(devNull);
  g_list_free(list);
  if (launched) return ShellOutcome{};
  return Failure(kShellAssociationIncomplete,
                 "the application " + Quoted(AppName(app)) + " could not be started: " + error.Message());
}

ShellOutcome OpenPath(const std::string& path) {
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GErrorHolder error;
  GObjectPtr<GAppInfo> app(g_file_query_default_handler(file.get(), nullptr, &error.error));
  if (!app) return Failure(kShellNoAssociation, "no application is set to open " + Quoted(path) + ": " + error.Message());
  char* uri = g_file_get_uri(file.get());
  ShellOutcome outcome = Launch(app.get(), {uri});
  g_free(uri);
  return outcome;
}

ShellOutcome OpenAddress(const std::string& address) {
  char* scheme = g_uri_parse_scheme(address.c_str());
  const std::string name = scheme ? Lower(scheme) : std::string();
  g_free(scheme);
  GObjectPtr<GAppInfo> app(g_app_info_get_default_for_uri_scheme(name.c_str()));
  if (!app) return Failure(kShellNoAssociation, "no application is set to open \"" + name + ":\" addresses");
  return Launch(app.get(), {address});
}

// An application of the desktop's menus, by name or by its desktop file,
// started with the parameters as the files (or addresses) it opens; false
// when the desktop file is none that can be started (a link, a hidden
// entry), which is then opened as a document.
bool OpenApplication(const Target& target, const char* parameters, ShellOutcome& outcome) {
  GDesktopAppInfo* info = target.kind == Target::kApplication
                              ? FindApplication(target.path)
                              : g_desktop_app_info_new_from_filename(target.path.c_str());
  if (!info) return false;
  GObjectPtr<GAppInfo> app(G_APP_INFO(info));
  std::vector<std::string> uris;
  char* folder = g_get_current_dir();
  for (const std::string& argument : SplitWindowsCommandLine(parameters ? parameters : "")) {
    if (HasUriScheme(argument)) {
      uris.push_back(argument);
      continue;
    }
    GObjectPtr<GFile> file(g_file_new_for_commandline_arg_and_cwd(argument.c_str(), folder));
    char* uri = g_file_get_uri(file.get());
    uris.emplace_back(uri);
    g_free(uri);
  }
  g_free(folder);
  outcome = Launch(app.get(), uris);
  return true;
}

// Internet Explorer as Windows starts it: the default web browser, on the
// address among the parameters or on its start page.
ShellOutcome OpenBrowser(const char* parameters) {
  GObjectPtr<GAppInfo> app(g_app_info_get_default_for_uri_scheme("https"));
  if (!app) app.reset(g_app_info_get_default_for_uri_scheme("http"));
  if (!app) return Failure(kShellNoAssociation, "no web browser is set as the default");
  std::vector<std::string> addresses;
  for (const std::string& argument : SplitWindowsCommandLine(parameters ? parameters : "")) {
    if (argument.empty() || argument[0] == '-') continue;  // Internet Explorer's own switches
    addresses.push_back(HasUriScheme(argument) ? argument : "http://" + argument);
    break;
  }
  return Launch(app.get(), addresses);
}

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
      const char c = line[i];
      if (c == '\\') {
        std::size_t count = 0;
        while (i < line.size() && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < line.size() && line[i] == '"') {
          argument.append(count / 2, '\\');
          if (count % 2 == 1) {
            argument += '"';
            ++i;
          }
        } else {
          argument.append(count, '\\');
        }
      } else if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          argument += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += c;
        ++i;
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

bool HasUriScheme(std::string_view text) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.empty() || !letter(text[0])) return false;
  std::size_t i = 1;
  while (i < text.size() && (letter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' ||
                             text[i] == '-' || text[i] == '.'))
    ++i;
  // One letter before the colon is a drive.
  return i >= 2 && i < text.size() && text[i] == ':';
}

bool IsWindowsRootedPath(std::string_view path) {
  const bool drive = path.size() >= 2 && ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')) &&
                     path[1] == ':';
  return drive || (path.size() >= 2 && path[0] == '\\' && path[1] == '\\');
}

std::string LinuxProgramStem(std::string_view name) {
  if (!IsWindowsProgramName(name)) return {};
  const std::string_view stem = name.substr(0, name.size() - 4);
  if (IsWindowsOwnCommand(stem)) return {};
  return std::string(stem);
}

bool IsHostLauncher(std::string_view name) {
  const std::string base = Lower(WindowsBaseName(name));
  return base == "tapdeck.exe" || base == "tapdeck";
}

std::string HostLauncherProgram() {
  if (const char* named = std::getenv("CORVANE_HOST_LAUNCHER"); named && *named) return named;
  std::vector<std::string> candidates;
  if (const std::string own = CodeFolder(); !own.empty()) {
    candidates.push_back(own + "/" CORVANE_BIN_FROM_LIBDIR "/corvane");  // from the library folder
    candidates.push_back(own + "/corvane");                               // a program beside it
  }
  candidates.push_back(CORVANE_BIN_DIR "/corvane");
#ifdef CORVANE_BUILD_BIN_DIR
  candidates.push_back(CORVANE_BUILD_BIN_DIR "/corvane");
#endif
  for (const std::string& candidate : candidates) {
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  bool denied = false;
  return FindOnPath("corvane", denied);
}

namespace {

// The layout file of a template-load action, which is its whole command
// line (in double quotes or not, after "/Load=" when the action came from
// the registry), as a path of this system: a relative Windows path with
// backslashes is taken with slashes when only that names a file.
bool LayoutPath(const char* parameters, std::string& layout, ShellOutcome& failure) {
  std::string name = parameters ? parameters : "";
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return true;  // the window without a layout
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  if (Lower(name.substr(0, 6)) == "/load=") name = name.substr(6);
  name = Unquote(name.c_str());
  if (IsWindowsRootedPath(name)) {
    failure = Failure(kShellPathNotFound, "the layout file " + Quoted(name) +
                                              " is a Windows path, which has no counterpart on this system");
    return false;
  }
  if (!Exists(name) && name.find('\\') != std::string::npos) {
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (Exists(slashed)) name = slashed;
  }
  if (!Exists(name)) {
    failure = Failure(kShellFileNotFound, "the layout file " + Quoted(name) + " does not exist");
    return false;
  }
  layout = name;
  return true;
}

// "Tapdeck.exe", the host launcher of the template-load actions, is the
// desktop window on Linux: corvane gui, opened on the layout file.
ShellOutcome StartHostLauncher(const char* parameters, const char* directory) {
  std::string layout;
  ShellOutcome failure;
  if (!LayoutPath(parameters, layout, failure)) return failure;
  const std::string program = HostLauncherProgram();
  if (program.empty())
    return Failure(kShellFileNotFound, "the host launcher \"Tapdeck.exe\" is the window of corvane gui here, and "
                                       "the corvane program was not found");
  std::string folder;
  if (!ResolveFolder(directory, folder, failure)) return failure;
  std::vector<std::string> arguments = {"gui"};
  if (!layout.empty()) arguments.push_back(layout);
  return SpawnDetached(Target{Target::kProgram, program, "corvane"}, arguments, folder);
}

}  // namespace

ShellOutcome ShellOpen(const char* verb, const char* file, const char* parameters, const char* directory) {
  const std::string action = Lower(verb ? verb : "");
  const bool explore = action == "explore";
  if (!action.empty() && action != "open" && !explore)
    return Failure(kShellNoAssociation, "the shell verb " + Quoted(verb) + " is not supported on this system");
  std::string name = Unquote(file);
  if (name.empty()) return Failure(kShellFileNotFound, "no file was named");

  if (!explore && (Lower(WindowsBaseName(name)) == "iexplore.exe" || Lower(name) == "iexplore"))
    return OpenBrowser(parameters);
  if (!explore && IsHostLauncher(name)) return StartHostLauncher(parameters, directory);
  if (HasUriScheme(name)) {
    if (Lower(name.substr(0, 5)) != "file:") {
      if (explore) return Failure(kShellNoAssociation, Quoted(name) + " is not a folder");
      return OpenAddress(name);
    }
    GErrorHolder error;
    char* path = g_filename_from_uri(name.c_str(), nullptr, &error.error);
    if (!path) return Failure(kShellFileNotFound, Quoted(name) + " is not a local file: " + error.Message());
    name = path;
    g_free(path);
  }

  Target target;
  ShellOutcome failure;
  if (!Locate(name, target, failure)) return failure;
  if (explore && target.kind != Target::kFolder) return Failure(kShellNoAssociation, Quoted(name) + " is not a folder");
  if (target.kind == Target::kApplication ||
      (target.kind == Target::kDocument && EndsWithNoCase(target.path, ".desktop"))) {
    ShellOutcome outcome;
    if (OpenApplication(target, parameters, outcome)) return outcome;
  }
  if (target.kind != Target::kProgram) return OpenPath(target.path);
  std::string folder;
  if (!ResolveFolder(directory, folder, failure)) return failure;
  return SpawnDetached(target, SplitWindowsCommandLine(parameters ? parameters : ""), folder);
}

}  // namespace corvane
