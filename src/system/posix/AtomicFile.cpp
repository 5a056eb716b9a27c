// Replacing a file on Linux: see posix/FileReplace.h for what a save keeps of
// what the user has besides the content.
#include "system/AtomicFile.h"

#include "system/posix/FileReplace.h"

namespace corvane {

bool ReplaceFileContent(const std::string& path, const std::vector<std::string_view>& pieces, FileStamp* written) {
  return posix::ReplaceFile(path, pieces.data(), pieces.size(), written);
}

bool MayReplaceFile(const std::string& path) {
  const std::string target = posix::ResolveLinks(path);
  if (target.empty()) return false;
  struct stat existing;
  bool exists = false;
  return posix::MayReplace(target, existing, exists);
}

bool WriteOutputFile(const std::string& path, std::string_view content) { return posix::WriteOutput(path, content); }

}  // namespace corvane
