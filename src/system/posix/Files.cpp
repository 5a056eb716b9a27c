// The file functions on Linux.
#include "system/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/FileLock.h"
#include "system/posix/FileReplace.h"
#include "system/posix/TemporaryFile.h"

namespace corvane {

namespace {

bool IsHiddenName(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const size_t slash = path.rfind('/', end - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = path.substr(start, end - start);
  return name.size() > 1 && name[0] == '.' && name != "..";
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int in, std::string& content) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
}

bool CopyContent(int in, int out) {
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) return false;
  }
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path) {
  if (!path || !*path) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (::stat(path, &info) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode))
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  else if (::access(path, W_OK) != 0)
    attributes |= FILE_ATTRIBUTE_READONLY;
  if (IsHiddenName(path)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
  if (!path || !*path) return FALSE;
  return ::mkdir(path, 0777) == 0 ? TRUE : FALSE;
}

BOOL CopyFileA(LPCSTR source, LPCSTR target, BOOL failIfExists) {
  if (!source || !*source || !target || !*target) return FALSE;
  posix::FileDescriptor in(::open(source, O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return FALSE;
  struct stat info;
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FALSE;
  const posix::CopyAttributes attributes{static_cast<mode_t>(info.st_mode & 0777), {info.st_atim, info.st_mtim}};

  if (!failIfExists) {
    // Replaced as every save replaces a file (links followed, a read-only or
    // special file refused, owner, group and extended attributes kept).
    std::string content;
    if (!ReadAll(in.get(), content)) return FALSE;
    const std::string_view piece(content);
    return posix::ReplaceFile(target, &piece, 1, nullptr, &attributes) ? TRUE : FALSE;
  }

  // A link never replaces: an existing target (or one a link leads to) makes
  // it fail.
  const std::string targetPath = posix::ResolveLinks(target);
  if (targetPath.empty()) return FALSE;
  FileLock lock(targetPath);
  // Temporaries that a killed copy left behind go first.
  posix::RemoveStaleTemporaries(targetPath);
  posix::TemporaryFile temporary;
  if (!temporary.Open(targetPath, attributes.mode)) return FALSE;
  const int out = temporary.Descriptor();
  if (!CopyContent(in.get(), out) || ::futimens(out, attributes.times) != 0 || ::fsync(out) != 0) return FALSE;
  // Where the file system has no hard links, test first and rename.
  bool ok = temporary.LinkAsNew();
  if (!ok && errno != EEXIST) {
    struct stat now;
    ok = ::lstat(targetPath.c_str(), &now) != 0 && errno == ENOENT && temporary.RenameOver();
  }
  if (!ok) return FALSE;

  posix::SyncFolder(targetPath);  // (the new directory entry made durable)
  return TRUE;
}

}  // namespace corvane
