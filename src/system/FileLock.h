// An exclusive lock of one file, between processes and between threads, for
// the length of a read-modify-write of the file.  Every save of a profile
// file, of the registry file and of an image takes it while it checks the
// file on disk and replaces it; a host that reads a file, lets its user
// change it and saves it again takes it for all of that time, so that two
// editors of one file take turns instead of losing one of the edits.
//
// The lock follows symbolic links to the file they lead to.  A thread that
// holds the lock of a file may take it again (the library's own save inside
// a host's edit): it is released when the outermost holder lets it go.
//
// On Linux the lock is flock(2) on the file itself (its folder while the
// file does not exist yet), taken again when the file was replaced while
// its lock was awaited; on Windows a named mutex of the file's full path.
// A file that cannot be opened for reading is not locked (Held() false);
// its reads and writes fail on their own.
#pragma once

#include <string>

namespace corvane {

class FileLock {
 public:
  // Waits until the lock of path is free and takes it.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return m_held; }

 private:
  void* m_entry = nullptr;  // the platform's record of the lock
  bool m_held = false;
};

}  // namespace corvane
