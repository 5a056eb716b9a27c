// What the window knows of the files behind the library's containers, which
// no export answers: the names of a template's [Template] section and the
// key rectangles of a surface's cells (read from the files, as any host
// reads them), which files a template folder holds, and whether a file
// changed on disk since it was read.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvane::gui {

// The keys of one section of a profile file, by their names in lower case
// (names compare without letter case; the first of a name counts), each
// value without the blanks around it.  UTF-16 files (with a byte-order
// mark) are read as UTF-8.  Empty when the file or section is missing.
std::map<std::string, std::string> ReadSection(const std::string& file, const std::string& section);
// Every section of a profile file, in file order, the first of a name only.
std::map<std::string, std::map<std::string, std::string>> ReadSections(const std::string& file);

// Sets keys of a section in a UTF-8 profile file this program wrote:
// replaces a key's first line in the section, or adds it at the section's
// end (the section at the file's end).  Values are one line.  False when the
// file cannot be read or written.
bool SetKeys(const std::string& file, const std::string& section,
             const std::vector<std::pair<std::string, std::string>>& keys);

// A file as it was on disk when it was last read or written.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds
  long long changed = 0;
  std::string digest;      // SHA-256 of the content

  static FileStamp Of(const std::string& path);
  // Whether the file at path differs from this stamp: it was removed,
  // created, or its content is another (a file touched or replaced with the
  // same content has not changed).
  bool ChangedOnDisk(const std::string& path) const;
};

// A template folder's files as the window lists them: "base.tmp" first,
// then every other file whose extension is exactly "tmp", by name.  Empty
// when the folder holds no base.tmp.
std::vector<std::string> TemplateFiles(const std::string& folder);

// A new file in the private temporary folder, removed with this object.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& suffix);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return m_path; }
  bool Made() const { return !m_path.empty(); }

 private:
  std::string m_path;
};

// Whether this process may write path (an existing file) or make a file in
// its folder (a new one); when not, why.
bool Writable(const std::string& path, std::string& why);

// Writes content as a new file; false when it exists or cannot be written.
bool WriteNewFile(const std::string& path, const std::string& content);

std::string BaseName(const std::string& path);
std::string FolderOf(const std::string& path);
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);
// A path made absolute against the current folder, without "." and "..".
std::string Absolute(const std::string& path);

}  // namespace corvane::gui
