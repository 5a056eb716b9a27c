// Replacing a file on Linux: a locked temporary beside the target, written
// in one pass, synced and renamed over it.
#include "system/AtomicFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "system/posix/TemporaryFile.h"

namespace corvane {

namespace {

// Writes the pieces in order, as many at a time as one call takes.
bool WriteAll(int fd, const std::string_view* pieces, size_t count) {
  constexpr size_t kBatch = 64;
  struct iovec vectors[kBatch];
  size_t next = 0;   // the first piece not yet handed over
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

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::vector<std::string_view>& pieces) {
  // Temporaries that a killed writer left behind go first.
  posix::RemoveStaleTemporaries(path);
  mode_t mode = 0644;
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
  posix::TemporaryFile temporary;
  if (!temporary.Open(path, 0600)) return false;
  (void)::fchmod(temporary.Descriptor(), mode);  // best effort: some file systems keep no modes
  // The data reaches the disk before the rename (fdatasync), so that a power
  // cut after the rename cannot leave an empty or partial file under the name.
  return WriteAll(temporary.Descriptor(), pieces.data(), pieces.size()) && ::fdatasync(temporary.Descriptor()) == 0 &&
         temporary.RenameOver();
}

}  // namespace corvane
