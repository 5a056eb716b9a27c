// Replacing a file without ever leaving it half-written: the new content goes
// to a temporary file in the same folder, which is then renamed over the old
// one.  A reader sees either the old or the new file, whole.
//
// On Linux a save also keeps what is the user's besides the content (see
// posix/FileReplace.h): a symbolic link leads to the file replaced, the
// file keeps its owner, group, mode and extended attributes, a read-only
// file or anything but a regular file is refused, and the save holds the
// file's lock (FileLock.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct FileStamp;

// Writes content to path atomically.  Keeps the permissions of an existing
// file.  Answers false (and leaves the old file untouched) on failure.
bool ReplaceFileContent(const std::string& path, std::string_view content);
// The same for content that lies in several pieces of memory, written in
// order (without copying them together first); written (when given)
// receives the stamp of the file written.
bool ReplaceFileContent(const std::string& path, const std::vector<std::string_view>& pieces,
                        FileStamp* written = nullptr);

// Writes an output file (an image): a regular file, or a new one, is
// replaced as above; a device, a pipe or a terminal (/dev/null, /dev/stdout)
// is written in place as a shell's redirection writes it, never replaced; a
// folder is refused.
bool WriteOutputFile(const std::string& path, std::string_view content);

// Copies source over target atomically (copy to a temporary file beside the
// target, then rename).  Answers false when the source cannot be read or the
// target cannot be written; the old target then stays as it was.
bool CopyFileReplacing(const std::string& source, const std::string& target);

// Whether a save may replace the file at path: it does not exist yet, or it
// is a regular file that is not read-only and that the caller may write
// (links followed).  False with errno set (EACCES for a read-only file,
// EISDIR, EINVAL for a device or pipe) otherwise.
bool MayReplaceFile(const std::string& path);

// Reads a whole file; answers false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace corvane
