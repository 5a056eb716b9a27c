/*
 * Builds a stamp of a file's existence, modification time in nanoseconds, size, device and inode
 * from stat or fstat, and judges whether a stamp lies too close to a read moment to be trusted. A
 * failed stat gives a default stamp with exists false, which differs from the stamp of any
 * existing file.
 */
#include "system/FileStamp.h"

#include <sys/stat.h>

#include <chrono>

namespace corvane {

namespace {

#if defined(_WIN32)
constexpr long long kTimeSlackNs = 2'100'000'000LL;  // FAT keeps 2-second times
#else
constexpr long long kTimeSlackNs = 25'000'000LL;  // well above one kernel tick
#endif

FileStamp FromInfo(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
#if defined(_WIN32)
  // Here stat gives whole seconds only, so mtimeNs is always a multiple of one billion.
  stamp.mtimeNs = static_cast<long long>(info.st_mtime) * 1000000000LL;
#else
  stamp.mtimeNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
#endif
  stamp.size = static_cast<long long>(info.st_size);
  stamp.device = static_cast<unsigned long long>(info.st_dev);
  stamp.inode = static_cast<unsigned long long>(info.st_ino);
  return stamp;
}

}  // namespace

FileStamp FileStamp::Of(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return FileStamp();
  return FromInfo(info);
}

FileStamp FileStamp::OfOpenFile(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return FileStamp();
  return FromInfo(info);
}

long long FileStamp::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool FileStamp::Unsettled(long long readAtNs) const { return exists && mtimeNs + kTimeSlackNs >= readAtNs; }

}  // namespace corvane
