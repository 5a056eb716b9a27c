/*
 * Keeps one loaded library container per template file of a folder, plus a view of them in play
 * order, and keeps both current as inotify reports changes. Start sets up the watch, loads each
 * .tmp file through Refresh and builds the view. After that the daemon polls WatchFd.
 * OnWatchReadable only records each changed name in m_pending with a due time kSettle ahead;
 * OnTimer refreshes the names that are due, and Rebuild copies m_loaded into m_view with base.tmp
 * first. LoadTemplateFile checks size, content and completeness before the library reads a file,
 * so a damaged file leaves the loaded version in m_loaded as it was.
 */
#include "LiveTemplates.h"

#include <errno.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "corvane/Corvane.h"
#include "system/AtomicFile.h"
#include "system/IniDocument.h"

namespace corvane::cli {

namespace {

// Larger template files are refused (the largest the benchmarks load is
// well under a megabyte).
constexpr std::uintmax_t kMaxTemplateBytes = 64u << 20;

// Only the text after the last dot counts, compared case-sensitively: "a.tmp" and ".tmp" match,
// while "a.tmp.bak", "x.TMP" and "tmp" (no dot) do not.
bool IsTemplateName(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "tmp") == 0;
}

// A count as the profile functions read it: the leading decimal digits;
// none when the section has no Count.
std::optional<long> CountOf(const IniDocument& document, const std::string& section) {
  std::string_view value;
  if (!document.Find(section, "Count", value)) return std::nullopt;
  // strtol needs a terminated string, which the string_view from Find may not be.
  const std::string text(value);
  // strtol stops at the first character that is not a digit, so Count=12x reads as 12 and Count=x
  // as 0.
  return std::strtol(text.c_str(), nullptr, 10);
}

// Whether the file holds everything its counts promise at its end: the last
// macro section, and that macro's last action section.  A file cut short
// loses its end first.
bool EndsWhole(const IniDocument& document, std::string& problem) {
  // Every writer puts the Count after the template's names: a file without
  // one was cut inside its first section (a template with no macros says
  // Count=0).
  const std::optional<long> count = CountOf(document, "Template");
  if (!count) {
    problem = "its [Template] section has no Count";
    return false;
  }
  const long macros = *count;
  // A zero or negative count promises no macro sections, so nothing more can be missing.
  if (macros <= 0) return true;
  // For example, Count=3 requires the section [MacroSection.3] to exist.
  const std::string last = "MacroSection." + std::to_string(macros);
  if (!document.HasSection(last)) {
    problem = "it ends before " + last + " (its Count is " + std::to_string(macros) + ")";
    return false;
  }
  // A macro section without a Count is taken as having no actions, so it counts as whole.
  const long actions = CountOf(document, last).value_or(0);
  if (actions <= 0) return true;
  char action[64];
  // Action numbers are padded to at least two digits: macro 3 with Count=7 needs
  // [MacroSection.3.07], and Count=123 needs [MacroSection.3.123].
  std::snprintf(action, sizeof action, "%s.%02ld", last.c_str(), actions);
  if (!document.HasSection(action)) {
    problem = std::string("it ends before ") + action + " (the Count of " + last + " is " + std::to_string(actions) +
              ")";
    return false;
  }
  return true;
}

// Builds the form the log lines use: the template's name in quotes, followed by its file's name
// part in parentheses.
std::string Quoted(const TemplateInfo& info) {
  return "\"" + info.name + "\" (" + FileNamePart(info.file) + ")";
}

}  // namespace

// Nothing is opened or loaded here; the watch and the first loading wait for Start.
LiveTemplates::LiveTemplates(std::string folder, Log log) : m_folder(std::move(folder)), m_log(std::move(log)) {}

// m_loaded owns the handles. m_view holds copies that share the same handles, so those copies are
// not deleted separately.
LiveTemplates::~LiveTemplates() {
  for (auto& [name, info] : m_loaded) ACTDeleteContainer(info.handle);
  if (m_inotify >= 0) close(m_inotify);
}

// The cheap checks run first, and the container is created only after every check has passed, so a
// damaged file never creates a handle. A true result hands the new container to the caller in
// info.
bool LiveTemplates::LoadTemplateFile(const std::string& path, TemplateInfo& info, std::string& problem) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    problem = "it cannot be read: " + code.message();
    return false;
  }
  if (size > kMaxTemplateBytes) {
    // 64 << 20 shifted back by 20 gives 64, so the message says 64 MiB.
    problem = "it is larger than " + std::to_string(kMaxTemplateBytes >> 20) + " MiB";
    return false;
  }
  std::string content;
  // The size was checked first, so an oversized file is never read into memory.
  if (!ReadWholeFile(path, content)) {
    problem = std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (content.empty()) {
    problem = "it is empty";
    return false;
  }
  const IniDocument document = IniDocument::Parse(content);
  if (!document.HasSection("Template")) {
    problem = "it has no [Template] section";
    return false;
  }
  if (!EndsWhole(document, problem)) return false;
  void* handle = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  if (!handle) {
    problem = "out of memory";
    return false;
  }
  ACTReadContainer(handle, path.c_str());
  // A daemon that runs for days keeps the templates, not the library's
  // parsed copies of their files.
  ForgetParsedFiles();
  info = DescribeTemplate(handle, path);
  return true;
}

bool LiveTemplates::Start() {
  // The watch is set up before the listing, so a file written while the folder is being listed
  // still raises an event instead of being missed.
  Watch();
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, code)) {
    std::error_code typeError;
    const std::string name = entry.path().filename().string();
    // Directories named *.tmp are skipped. An entry whose type cannot be read gives false here, so
    // it still goes to Refresh, which checks for a regular file itself.
    if (IsTemplateName(name) && !entry.is_directory(typeError)) Refresh(name);
  }
  // A missing folder is not reported as a listing error; Watch has already logged that it cannot
  // be watched.
  if (code && code != std::errc::no_such_file_or_directory)
    m_log("cannot list the template folder " + m_folder + ": " + code.message());
  Rebuild();
  // The result reflects only the watch; the templates stay loaded even when the watch failed.
  return m_watch >= 0;
}

void LiveTemplates::Watch() {
  // The descriptor is made once and reused. It is non-blocking, so OnWatchReadable's read loop
  // ends on EAGAIN instead of blocking.
  if (m_inotify < 0) m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_inotify < 0) {
    m_log(std::string("cannot watch the template folder: ") + std::strerror(errno) +
          "; changes are seen only after a restart");
    return;
  }
  // IN_CLOSE_WRITE fires once per finished write, IN_MOVED_TO catches a save that renames over the
  // old file, the SELF flags report the folder itself going, and IN_ONLYDIR makes the watch fail
  // when the path is not a directory.
  m_watch = inotify_add_watch(m_inotify, m_folder.c_str(),
                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF |
                                  IN_MOVE_SELF | IN_ONLYDIR);
  if (m_watch < 0)
    m_log("cannot watch the template folder " + m_folder + ": " + std::strerror(errno) +
          "; changes are seen only after a restart");
}

void LiveTemplates::OnWatchReadable() {
  // The buffer is aligned so the casts to inotify_event below are aligned.
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    // Reads until the queue is empty; a non-blocking read then returns -1 with EAGAIN, which ends
    // the loop. Only EINTR retries.
    const ssize_t got = read(m_inotify, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length: each is the fixed header plus len bytes of padded name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        m_log("the template folder " + m_folder +
              " was removed or moved: the loaded templates stay in use until a restart");
        continue;
      }
      // IN_IGNORED means the kernel dropped the watch, for example after the folder was deleted,
      // so no watch remains.
      if (event->mask & IN_IGNORED) {
        m_watch = -1;
        continue;
      }
      if (event->mask & IN_Q_OVERFLOW) {
        // Changes were lost: read every file again.
        MarkAll(Clock::now() + kSettle);
        continue;
      }
      // Events without a name concern the folder itself, not a file.
      if (event->len == 0) continue;
      // The name is padded with NULs up to len; strnlen trims the padding.
      const std::string name(event->name, strnlen(event->name, event->len));
      // Each event for the same name pushes its due time back, so writes at 0 ms and 100 ms lead
      // to one read at 250 ms.
      if (IsTemplateName(name)) m_pending[name] = Clock::now() + kSettle;
    }
  }
}

void LiveTemplates::MarkAll(Clock::time_point due) {
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, code))
    if (IsTemplateName(entry.path().filename().string())) m_pending[entry.path().filename().string()] = due;
  // Loaded names are marked as well, so a file removed while events were lost is found missing by
  // Refresh and dropped.
  for (const auto& [name, info] : m_loaded) m_pending[name] = due;
}

void LiveTemplates::ReloadAll() {
  // A due time of now makes OnTimer read every marked file at once and rebuild the view.
  MarkAll(Clock::now());
  OnTimer();
}

LiveTemplates::Clock::time_point LiveTemplates::NextDue() const {
  Clock::time_point next = Clock::time_point::max();
  // The result is max() when nothing is pending, which means no timer.
  for (const auto& [name, due] : m_pending) next = std::min(next, due);
  return next;
}

void LiveTemplates::OnTimer(Clock::time_point now) {
  bool changed = false;
  // erase returns the next iterator. Entries that are not yet due are kept for a later call.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->second > now) {
      ++it;
      continue;
    }
    Refresh(it->first);
    it = m_pending.erase(it);
    changed = true;
  }
  // The view is rebuilt at most once per call, after all due files have been read.
  if (changed) Rebuild();
}

void LiveTemplates::Refresh(const std::string& name) {
  const std::string path = (std::filesystem::path(m_folder) / name).string();
  const auto loaded = m_loaded.find(name);
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    if (loaded == m_loaded.end()) return;
    // base.tmp stays loaded because Rebuild leaves the view empty without it.
    if (name == "base.tmp") {
      m_log("base.tmp was removed from " + m_folder + ": the loaded base template " + Quoted(loaded->second) +
            " stays in use until a new base.tmp is written");
      return;
    }
    m_log("template " + Quoted(loaded->second) + " was removed: it no longer plays");
    ACTDeleteContainer(loaded->second.handle);
    m_loaded.erase(loaded);
    return;
  }
  TemplateInfo info;
  std::string problem;
  if (!LoadTemplateFile(path, info, problem)) {
    if (loaded != m_loaded.end())
      m_log("template file " + path + " is damaged (" + problem + "): the loaded version of " +
            Quoted(loaded->second) + " stays in use");
    else
      m_log("template file " + path + " is damaged (" + problem + "): it is not loaded");
    return;
  }
  const bool first = loaded == m_loaded.end();
  m_log(std::string(first ? "loaded " : "reloaded ") + "template " + Quoted(info) + ": " +
        std::to_string(info.macros.size()) + (info.macros.size() == 1 ? " macro" : " macros"));
  // The old container is deleted only after the new one has loaded. m_view still holds copies of
  // the old handle until Rebuild, which both Start and OnTimer run after Refresh.
  if (!first) ACTDeleteContainer(loaded->second.handle);
  m_loaded[name] = std::move(info);
}

void LiveTemplates::Rebuild() {
  m_view.clear();
  // Without base.tmp the view stays empty, even when other templates are loaded.
  const auto base = m_loaded.find("base.tmp");
  if (base == m_loaded.end()) return;
  m_view.push_back(base->second);
  // std::map orders the rest by file name in byte order.
  for (const auto& [name, info] : m_loaded)  // by name
    if (name != "base.tmp") m_view.push_back(info);
}

std::string LiveTemplates::Summary() const {
  if (m_view.empty()) {
    std::string text = "no templates: " + m_folder + " holds no base.tmp, so nothing plays until one is written there";
    // base.tmp is absent here, so m_loaded.size() counts only the other templates that are
    // waiting.
    if (!m_loaded.empty()) text += " (" + std::to_string(m_loaded.size()) + " other template(s) wait for it)";
    return text;
  }
  // With base.tmp and two other templates loaded, the line starts "3 templates from" and the
  // folder, then each template quoted.
  std::string text = std::to_string(m_view.size()) + (m_view.size() == 1 ? " template" : " templates") +
                     " from " + m_folder + ":";
  for (const TemplateInfo& info : m_view) text += " " + Quoted(info);
  return text;
}

}  // namespace corvane::cli
