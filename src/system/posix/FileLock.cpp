// File locks on Linux: flock(2) on the file, or on its folder while the file
// does not exist, with a record per process so that the thread holding a
// lock may take it again.
#include "system/FileLock.h"

#include <cerrno>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/posix/FileReplace.h"

namespace corvane {

namespace {

struct Entry {
  dev_t device;
  ino_t inode;
  std::thread::id owner;
  int depth = 1;
  int fd = -1;
};

struct Locks {
  std::mutex mutex;
  std::condition_variable freed;
  std::list<Entry> entries;  // (entries never move)

  Entry* Find(const struct stat& info) {
    for (Entry& entry : entries)
      if (entry.device == info.st_dev && entry.inode == info.st_ino) return &entry;
    return nullptr;
  }
  void Drop(Entry* entry) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (&*it == entry) {
        entries.erase(it);
        break;
      }
    freed.notify_all();
  }
};

Locks& TheLocks() {
  static Locks* locks = new Locks;  // (used by saves at exit too: never destroyed)
  return *locks;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::FileLock(const std::string& path) {
  const std::string target = posix::ResolveLinks(path);
  if (target.empty()) return;
  Locks& locks = TheLocks();
  const std::thread::id self = std::this_thread::get_id();
  for (;;) {
    // The file, or its folder while there is no file.
    struct stat wanted;
    const bool file = ::stat(target.c_str(), &wanted) == 0;
    const std::string lockPath = file ? target : posix::FolderOf(target);
    if (!file && (errno != ENOENT || ::stat(lockPath.c_str(), &wanted) != 0)) return;
    Entry* entry = nullptr;
    {
      std::unique_lock<std::mutex> guard(locks.mutex);
      if (Entry* held = locks.Find(wanted)) {
        if (held->owner == self) {
          ++held->depth;
          m_entry = held;
          m_held = true;
          return;
        }
        locks.freed.wait(guard);
        continue;
      }
      locks.entries.push_back(Entry{wanted.st_dev, wanted.st_ino, self});
      entry = &locks.entries.back();
    }
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    bool locked = fd >= 0;
    while (locked && ::flock(fd, LOCK_EX) != 0)
      if (errno != EINTR) locked = false;
    // While the lock was awaited, its holder may have replaced the file (or
    // made it): the lock counts only on what the path names now.
    bool current = false;
    struct stat opened, now;
    if (locked && ::fstat(fd, &opened) == 0 && SameFile(opened, wanted)) {
      const bool exists = ::stat(target.c_str(), &now) == 0;
      current = file ? exists && SameFile(now, opened) : !exists && errno == ENOENT;
    }
    if (current) {
      std::lock_guard<std::mutex> guard(locks.mutex);
      entry->fd = fd;
      m_entry = entry;
      m_held = true;
      return;
    }
    if (fd >= 0) ::close(fd);
    {
      std::lock_guard<std::mutex> guard(locks.mutex);
      locks.Drop(entry);
    }
    if (!locked) return;  // no lock to be had: the file's own reads and writes decide
  }
}

FileLock::~FileLock() {
  if (!m_held) return;
  Locks& locks = TheLocks();
  std::lock_guard<std::mutex> guard(locks.mutex);
  auto* entry = static_cast<Entry*>(m_entry);
  if (--entry->depth > 0) return;
  ::close(entry->fd);  // (gives the flock back)
  locks.Drop(entry);
}

namespace posix {

void MoveFileLock(const struct stat& before, int fd) {
  Locks& locks = TheLocks();
  std::lock_guard<std::mutex> guard(locks.mutex);
  Entry* entry = locks.Find(before);
  struct stat now;
  if (!entry || entry->owner != std::this_thread::get_id() || ::fstat(fd, &now) != 0) {
    ::close(fd);
    return;
  }
  ::close(entry->fd);  // (waiters on the old file wake, and find the new one locked)
  entry->fd = fd;
  entry->device = now.st_dev;
  entry->inode = now.st_ino;
  locks.freed.notify_all();
}

}  // namespace posix

}  // namespace corvane
