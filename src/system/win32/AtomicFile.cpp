// Replacing a file on Windows: a temporary beside the target, renamed over
// it (MoveFileEx with replace).
#include "system/AtomicFile.h"

#include "system/FileStamp.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace corvane {

namespace {

// The name of the temporary file beside path.  It must not end in the
// extension of the file it stands for: a folder scan for "*.tmp" (templates)
// must never take a temporary that a crash left behind for a template.
std::string TemporaryNameBeside(const std::string& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".~%012llx.new", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return path + suffix;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::vector<std::string_view>& pieces, FileStamp* written) {
  std::string content;
  for (std::string_view piece : pieces) content.append(piece);
  const std::string temporary = TemporaryNameBeside(path);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);  // MoveFileEx with replace
  if (error) {
    std::remove(temporary.c_str());
    return false;
  }
  if (written) *written = FileStamp::Of(path);
  return true;
}

bool MayReplaceFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return true;
  if (status.type() == std::filesystem::file_type::directory) {
    errno = EISDIR;
    return false;
  }
  if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool WriteOutputFile(const std::string& path, std::string_view content) { return ReplaceFileContent(path, content); }

}  // namespace corvane
