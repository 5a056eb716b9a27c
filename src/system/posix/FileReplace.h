// Saving a file on Linux without damaging what the user has: the new
// content replaces the file whole (a temporary beside it, renamed over it),
// and the file keeps what is the user's besides its content.
//
// - A symbolic link is followed to the file it leads to (through a chain of
//   links; a dangling link makes the file it names): the link stays a link.
// - A file whose mode has no write permission at all (read-only, as the
//   read-only attribute on Windows, for root too), or that the caller may
//   not write, is refused (EACCES).  So is anything but a regular file:
//   a folder (EISDIR), a device, a pipe or a socket (EINVAL).
// - The new file keeps the old one's owner, group and mode (setuid and
//   setgid bits included), and its extended attributes, among them its
//   access control list.  A security label the system gives new files
//   itself is left to the system.  Where one of these cannot be carried over
//   (a file of another user in a shared folder), or the folder takes no new
//   file, or the file has further hard links, the content is written into
//   the file itself instead: it keeps all of that, but a crash in the middle
//   of that write can leave it half-written.
// - A new file gets the mode 0666 less the umask, as any new file does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
struct FileStamp;
}

namespace corvane::posix {

// An open file descriptor, closed with the object.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now and reports whether the close succeeded (a failed close can
  // mean lost data on some file systems).
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};


// The file that path names after following symbolic links, or the empty
// text (errno ELOOP) for a chain of more than 40 links.
std::string ResolveLinks(const std::string& path);

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// Makes the folder's entries of path durable (fsync of the folder).
void SyncFolder(const std::string& path);

// Whether the file target (links resolved) may be replaced: true when it
// does not exist or is a regular file the caller may write that is not
// read-only; false (errno set) otherwise.  exists and existing tell what is
// there.
bool MayReplace(const std::string& target, struct stat& existing, bool& exists);

// How a copy differs from a save: the file takes the mode and times of what
// it is a copy of, and its folder is synced after the rename.
struct CopyAttributes {
  mode_t mode;                  // less the umask, as a new file's
  struct timespec times[2];     // access and modification
};

// Replaces the content of the file path names with the pieces, in order.
// False (errno set, the file as it was) on failure.  written (when given)
// receives the stamp of the file written.
bool ReplaceFile(const std::string& path, const std::string_view* pieces, size_t count, FileStamp* written,
                 const CopyAttributes* copy = nullptr);

// After a file locked by this thread (FileLock) was replaced: the lock
// passes from the file before (before: the file, or its folder when there
// was none) to the new one, whose open descriptor fd holds its flock; fd is
// taken (closed when not needed).
void MoveFileLock(const struct stat& before, int fd);

// Writes an output: a device, a pipe or a terminal is written in place, as
// a shell's redirection writes it; a regular file (or a new one) is
// replaced as ReplaceFile does; a folder is refused.
bool WriteOutput(const std::string& path, std::string_view content);

}  // namespace corvane::posix
