#include "system/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace corvane {

bool ReadWholeFile(const std::string& path, std::string& content) {
  // A folder opens like a file but reads as nothing; a read error halfway
  // must not pass for the end of the file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  // Room for the whole file at once: a large file grown by doubling would
  // hold up to twice its size, and three times while it moves.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size < (std::uintmax_t{1} << 40)) text.reserve(static_cast<size_t>(size) + 1);
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  content = std::move(text);
  return true;
}

bool ReplaceFileContent(const std::string& path, std::string_view content) {
  return ReplaceFileContent(path, std::vector<std::string_view>{content});
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  std::string content;
  if (!ReadWholeFile(source, content)) return false;
  return ReplaceFileContent(target, content);
}

}  // namespace corvane
