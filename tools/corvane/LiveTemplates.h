// The templates of a folder, kept loaded while the folder changes: the
// tablet daemon's view of the user's templates.
//
// Every file whose name ends exactly in ".tmp" is loaded on its own (the
// library's reading of one template), base.tmp first and the others by
// name, as the library's collection orders them.  Without base.tmp nothing
// plays, as the collection loads nothing without one.  The folder is watched
// through inotify: a file written, replaced (a save renames its new file
// over the old one), added or removed is read again once it has been quiet
// for kSettle, so an editor's several writes are taken as one.
//
// A file that cannot be read, holds no [Template] section, or ends before
// the macro sections its Count promises (cut short: a copy or a write that
// stopped half way) is damaged: it never replaces the loaded version of that
// template, which stays in use, and the log says so.  A base.tmp that is
// removed stays loaded too (nothing could play without it); any other
// template that is removed is dropped.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TemplateTree.h"

namespace corvane::cli {

class LiveTemplates {
 public:
  using Log = std::function<void(const std::string& line)>;
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSettle{150};

  LiveTemplates(std::string folder, Log log);
  ~LiveTemplates();
  LiveTemplates(const LiveTemplates&) = delete;
  LiveTemplates& operator=(const LiveTemplates&) = delete;

  // Starts watching the folder and loads every template in it.  False when
  // the folder cannot be watched (the log says why); the templates are
  // loaded all the same.
  bool Start();

  // The inotify descriptor to wait on (-1 without a watch), what to do when
  // it is readable, and when the next settled change is due (none: max()).
  int WatchFd() const { return m_inotify; }
  void OnWatchReadable();
  Clock::time_point NextDue() const;
  // Reads the files whose changes have settled by now.
  void OnTimer(Clock::time_point now = Clock::now());
  // Reads every template again, at once (SIGHUP).
  void ReloadAll();

  // The templates to play from, the base first; empty without base.tmp.
  const std::vector<TemplateInfo>& Templates() const { return m_view; }
  const std::string& Folder() const { return m_folder; }
  // One line for the log: the templates loaded, or why there are none.
  std::string Summary() const;

  // Reads one template file and checks it is whole; false with the reason
  // when it is damaged (no handle is kept then).
  static bool LoadTemplateFile(const std::string& path, TemplateInfo& info, std::string& problem);

 private:
  void Refresh(const std::string& name);
  void MarkAll(Clock::time_point due);
  void Rebuild();
  void Watch();

  std::string m_folder;
  Log m_log;
  int m_inotify = -1;
  int m_watch = -1;
  std::map<std::string, TemplateInfo> m_loaded;           // by file name
  std::map<std::string, Clock::time_point> m_pending;     // file name -> when it is read
  std::vector<TemplateInfo> m_view;
};

}  // namespace corvane::cli
