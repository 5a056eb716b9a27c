// The helpers the subcommands share (Commands.h).
#if !defined(_WIN32)
#include <unistd.h>
#endif
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "Commands.h"

namespace corvane::cli {

#if !defined(_WIN32)
std::string OwnProgram() {
  char path[4096];
  // readlink does not add a terminating zero, so exactly length bytes are copied. A failure (-1)
  // gives an empty string.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}
#endif

std::string SampleFolder() {
  // The environment variable wins over both other places, whatever it names.
  if (const char* sample = std::getenv("CORVANE_SAMPLE")) return sample;
#if defined(CORVANE_SAMPLE_FROM_BINDIR) && !defined(_WIN32)
  // An installed program's own sample, beside it in the data folder.
  if (const std::string self = OwnProgram(); !self.empty()) {
    // The relative path fixed at build time is joined to this program's folder and normalised; for
    // example, a program in /opt/a/bin with ../share/b gives /opt/a/share/b.
    const auto installed =
        (std::filesystem::path(self).parent_path() / CORVANE_SAMPLE_FROM_BINDIR).lexically_normal();
    std::error_code error;
    // An error from the check counts as no folder, which falls through to the source tree's path.
    if (std::filesystem::is_directory(installed, error)) return installed.string();
  }
#endif
  return CORVANE_SAMPLE_DIR;
}

std::string SampleTemplates() { return SampleFolder() + "/templates"; }

int Fail(int code, const std::string& message) {
  std::cerr << "corvane: " << message << "\n";
  return code;
}

bool CheckReadable(const std::string& path, std::string& error) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[64 * 1024];
  // Full buffers are read and thrown away. A short read ends the loop both at end of file and on
  // error, and ferror then tells the two apart.
  while (std::fread(buffer, 1, sizeof buffer, file) == sizeof buffer) {
  }
  // errno is saved before fclose can change it. EIO is reported when the read failed without
  // setting errno.
  const int cause = errno;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) error = "cannot read " + path + ": " + std::strerror(cause ? cause : EIO);
  return !failed;
}

bool CheckListable(const std::string& path, std::string& error) {
  std::error_code listing;
  // Making the iterator opens the folder, and that alone is the test; no entry is looked at.
  std::filesystem::directory_iterator entries(path, listing);
  if (listing) error = "cannot read the folder " + path + ": " + listing.message();
  return !listing;
}

}  // namespace corvane::cli
