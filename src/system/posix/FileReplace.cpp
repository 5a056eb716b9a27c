#include "system/posix/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "system/FileLock.h"
#include "system/FileStamp.h"
#include "system/posix/TemporaryFile.h"

namespace corvane::posix {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path

// Writes the pieces in order, as many at a time as one call takes.
bool WriteAll(int fd, const std::string_view* pieces, size_t count) {
  constexpr size_t kBatch = 64;
  struct iovec vectors[kBatch];
  size_t next = 0;    // the first piece not yet handed over
  size_t offset = 0;  // bytes of that piece already written
  while (next < count) {
    size_t used = 0;
    for (size_t i = next; i < count && used < kBatch; ++i) {
      const size_t skip = i == next ? offset : 0;
      if (pieces[i].size() == skip) continue;
      vectors[used].iov_base = const_cast<char*>(pieces[i].data() + skip);
      vectors[used].iov_len = pieces[i].size() - skip;
      ++used;
    }
    if (used == 0) return true;
    ssize_t n = ::writev(fd, vectors, static_cast<int>(used));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Move past what was written.
    size_t written = static_cast<size_t>(n);
    while (next < count && written >= pieces[next].size() - offset) {
      written -= pieces[next].size() - offset;
      ++next;
      offset = 0;
    }
    offset += written;
  }
  return true;
}

// Read-only as Windows sees a read-only file: no write permission in the
// mode at all, whoever asks; otherwise what the caller may write.
bool Writable(const struct stat& info, const std::string& path) {
  if ((info.st_mode & 0222) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool IsSecurityLabel(const char* name) { return std::strncmp(name, "security.", 9) == 0; }

// Whether a list of zero-terminated names holds name.
bool HasName(const std::vector<char>& names, const char* name) {
  for (size_t at = 0; at < names.size();) {
    if (std::strcmp(names.data() + at, name) == 0) return true;
    at += std::strlen(names.data() + at) + 1;
  }
  return false;
}

// Copies the extended attributes of path (its access control list among
// them) to the file fd.  False when one could not be copied; security
// labels (security.*) are the system's to give a new file, and are skipped
// when the system does not let them be set.
bool CopyExtendedAttributes(const std::string& path, int fd) {
  std::vector<char> names;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == ENOSYS;  // none to be had
    if (size == 0) return true;
    names.resize(static_cast<size_t>(size));
    const ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
    if (listed >= 0) {
      names.resize(static_cast<size_t>(listed));
      break;
    }
    if (errno != ERANGE) return false;
    names.clear();
  }
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<size_t>(size));
    size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return false;
    if (::fsetxattr(fd, name, value.data(), static_cast<size_t>(size), 0) != 0 && !IsSecurityLabel(name))
      return false;
  }
  // What the new file got from its folder (a default access control list)
  // and the old one did not have goes.
  std::vector<char> own(64 * 1024);
  const ssize_t listed = ::flistxattr(fd, own.data(), own.size());
  for (ssize_t at = 0; at < listed;) {
    const char* name = own.data() + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    if (!IsSecurityLabel(name) && !HasName(names, name) && ::fremovexattr(fd, name) != 0) return false;
  }
  return true;
}

// Gives the new file fd the owner, group and extended attributes of the
// existing one, and mode; false when one of them cannot be given.
bool KeepAttributes(const std::string& path, const struct stat& existing, mode_t mode, int fd) {
  struct stat mine;
  if (::fstat(fd, &mine) != 0) return false;
  if ((mine.st_uid != existing.st_uid || mine.st_gid != existing.st_gid) &&
      ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
    return false;
  if (!CopyExtendedAttributes(path, fd)) return false;
  // (After the owner: a change of owner clears the setuid and setgid bits.)
  if (::fchmod(fd, mode) != 0 && (::fstat(fd, &mine) != 0 || (mine.st_mode & 07777) != mode)) return false;
  return true;
}

bool Finish(int fd, FileStamp* written) {
  if (written) *written = FileStamp::OfOpenFile(fd);
  return true;
}

// Writes the content into the regular file itself.
bool WriteInPlace(const std::string& path, const std::string_view* pieces, size_t count, FileStamp* written,
                  const CopyAttributes* copy) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (fd.get() < 0) return false;
  off_t size = 0;
  for (size_t i = 0; i < count; ++i) size += static_cast<off_t>(pieces[i].size());
  if (!WriteAll(fd.get(), pieces, count) || ::ftruncate(fd.get(), size) != 0) return false;
  if (copy) (void)::futimens(fd.get(), copy->times);  // (only the owner may set times: best effort here)
  if (::fdatasync(fd.get()) != 0) return false;
  Finish(fd.get(), written);
  return fd.Close();
}



}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MayReplace(const std::string& target, struct stat& existing, bool& exists) {
  exists = ::lstat(target.c_str(), &existing) == 0;
  if (!exists) return errno == ENOENT;
  if (!S_ISREG(existing.st_mode)) {
    errno = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (!Writable(existing, target)) {
    errno = EACCES;
    return false;
  }
  return true;
}

void SyncFolder(const std::string& path) {
  FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth <= kMaxLinks; ++depth) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof link) return current;  // (the path's own errors decide)
    const std::string target(link, static_cast<size_t>(length));
    if (target.front() == '/' || current.find('/') == std::string::npos)
      current = target;
    else
      current = FolderOf(current) + "/" + target;
  }
  errno = ELOOP;
  return {};
}

bool ReplaceFile(const std::string& path, const std::string_view* pieces, size_t count, FileStamp* written,
                 const CopyAttributes* copy) {
  const std::string target = ResolveLinks(path);
  if (target.empty()) return false;
  FileLock lock(target);
  // Temporaries that a killed writer left behind go first.
  RemoveStaleTemporaries(target);
  struct stat existing;
  bool exists = false;
  if (!MayReplace(target, existing, exists)) return false;
  // Another name of the same file would keep the old content.
  bool inPlace = exists && existing.st_nlink > 1;
  TemporaryFile temporary;
  if (!inPlace) {
    if (!temporary.Open(target, copy ? copy->mode : exists ? 0600 : 0666)) {
      if (!exists || (errno != EACCES && errno != EPERM)) return false;
      inPlace = true;  // a folder that takes no new file, a file that may be written
    } else if (exists) {
      // A copy's mode is the one its temporary was made with (the umask's
      // part taken off).
      struct stat made;
      const mode_t mode = copy && ::fstat(temporary.Descriptor(), &made) == 0 ? made.st_mode & 07777
                                                                                : existing.st_mode & 07777;
      inPlace = !KeepAttributes(target, existing, mode, temporary.Descriptor());
    }
  }
  if (inPlace) return WriteInPlace(target, pieces, count, written, copy);
  // The data reaches the disk before the rename (fdatasync), so that a power
  // cut after the rename cannot leave an empty or partial file under the name.
  const int fd = temporary.Descriptor();
  if (!WriteAll(fd, pieces, count) || (copy && ::futimens(fd, copy->times) != 0) || ::fdatasync(fd) != 0)
    return false;
  Finish(fd, written);
  // The lock held on the old file passes to the new one (the temporary is
  // locked by its writer), so that a holder's later reads and saves stay
  // its own.
  struct stat before = existing;
  if (!exists && ::stat(FolderOf(target).c_str(), &before) != 0) before = {};
  const int locked = lock.Held() ? ::dup(fd) : -1;
  if (!temporary.RenameOver()) {
    if (locked >= 0) ::close(locked);
    return false;
  }
  if (locked >= 0) MoveFileLock(before, locked);
  if (copy) SyncFolder(target);  // (the new directory entry made durable)
  return true;
}

bool WriteOutput(const std::string& path, std::string_view content) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      errno = EISDIR;
      return false;
    }
    // (Opened by the name given: /dev/stdout and the like lead through
    // links that only the system can follow.)
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return false;
    return WriteAll(fd.get(), &content, 1) && fd.Close();
  }
  return ReplaceFile(path, &content, 1, nullptr);
}

}  // namespace corvane::posix
