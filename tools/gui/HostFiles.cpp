/*
 * Reads and edits profile files made of [Section] headers and key=value lines, and records enough
 * of a file to tell later whether it changed. ReadSections and SetKeys share the same steps: the
 * whole file is read in binary and a byte-order mark is handled by TextOf. The text is then split
 * by Lines and matched with SectionHeader, names compared in ASCII lower case. FileStamp pairs
 * stat data with a SHA-256 digest, so ChangedOnDisk reads content only when the stat data differ.
 * The rest are path and file helpers for template folders, temporary files and writes.
 */
#include "HostFiles.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace corvane::gui {

namespace {

// Only A to Z change, so bytes of UTF-8 text outside ASCII pass unchanged.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// All-blank text gives ""; otherwise "  a b \r" gives "a b".
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Binary, so a byte-order mark and line ends reach TextOf untouched; false when the file cannot be
// opened or a read fails.
bool ReadWhole(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  content = buffer.str();
  return !in.bad();
}

// The file's text as UTF-8: a UTF-16 file (with its byte-order mark) is
// converted, a UTF-8 mark dropped.
std::string TextOf(const std::string& raw) {
  const auto bytes = reinterpret_cast<const unsigned char*>(raw.data());
  // Characters that cannot be converted become ?; a failed conversion gives an empty text, which
  // reads as an empty file.
  if (raw.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const char* from = bytes[0] == 0xFF ? "UTF-16LE" : "UTF-16BE";
    gsize written = 0;
    gchar* converted = g_convert_with_fallback(raw.data() + 2, static_cast<gssize>(raw.size() - 2), "UTF-8", from,
                                               "?", nullptr, &written, nullptr);
    if (!converted) return "";
    std::string out(converted, written);
    g_free(converted);
    return out;
  }
  if (raw.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return raw.substr(3);
  return raw;
}

// Splits at \n and drops one \r before it. A final line break adds no empty line, so "a\r\nb\n"
// gives {"a", "b"} and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The section a line heads ("[Name]"), or false.
bool SectionHeader(const std::string& line, std::string& name) {
  // "[ Template ] x" gives Template; text after ] is ignored, and a line without ] heads nothing.
  const std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return false;
  const std::size_t close = trimmed.find(']');
  if (close == std::string::npos) return false;
  name = Trim(trimmed.substr(1, close - 1));
  return true;
}

// Keeps only the text before a value's first line break, e.g. "a\nb" gives "a", so the value
// cannot start a line of its own.
std::string OneLine(const std::string& value) {
  std::string out = value.substr(0, value.find_first_of("\r\n"));
  return Trim(out);
}

// Hex text of the SHA-256 digest from GLib; empty when the file cannot be read.
std::string Digest(const std::string& path) {
  std::string content;
  if (!ReadWhole(path, content)) return "";
  gchar* sum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(content.data()),
                                          content.size());
  std::string out = sum ? sum : "";
  g_free(sum);
  return out;
}

}  // namespace

// A second section of an already-read name sets current to null, so its keys are skipped, as are
// lines before any header and lines without =. Within a section, the first line of a key wins.
std::map<std::string, std::map<std::string, std::string>> ReadSections(const std::string& file) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::string raw;
  if (!ReadWhole(file, raw)) return sections;
  std::map<std::string, std::string>* current = nullptr;
  std::map<std::string, bool> seen;
  for (const std::string& line : Lines(TextOf(raw))) {
    std::string name;
    if (SectionHeader(line, name)) {
      const std::string key = LowerAscii(name);
      current = seen[key] ? nullptr : &sections[key];
      seen[key] = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!current || equals == std::string::npos) continue;
    const std::string key = LowerAscii(Trim(line.substr(0, equals)));
    if (!key.empty() && !current->count(key)) (*current)[key] = Trim(line.substr(equals + 1));
  }
  return sections;
}

std::map<std::string, std::string> ReadSection(const std::string& file, const std::string& section) {
  auto sections = ReadSections(file);
  auto found = sections.find(LowerAscii(section));
  return found == sections.end() ? std::map<std::string, std::string>{} : found->second;
}

// Each key in turn replaces the first line of that key inside the section; if there is none, it
// goes after the section's last non-blank line, and a missing section is appended at the file's
// end. With lines [Template], A=1, blank, [Next], setting B finds the end at 3, steps back over
// the blank to 2 and inserts there. The file is written anew as UTF-8 with \n line ends.
bool SetKeys(const std::string& file, const std::string& section,
             const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string raw;
  if (!ReadWhole(file, raw)) return false;
  std::vector<std::string> lines = Lines(TextOf(raw));
  const std::string wanted = LowerAscii(section);
  for (const auto& [key, value] : keys) {
    const std::string lowerKey = LowerAscii(key);
    const std::string entry = key + "=" + OneLine(value);
    bool inside = false, done = false;
    std::size_t end = lines.size();  // where the section ends
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
      std::string name;
      if (SectionHeader(lines[i], name)) {
        if (inside) {
          end = i;
          break;
        }
        inside = LowerAscii(name) == wanted;
        continue;
      }
      const std::size_t equals = lines[i].find('=');
      if (inside && equals != std::string::npos && LowerAscii(Trim(lines[i].substr(0, equals))) == lowerKey) {
        lines[i] = entry;
        done = true;
      }
    }
    if (done) continue;
    bool found = false;
    for (const std::string& line : lines) {
      std::string name;
      if (SectionHeader(line, name) && LowerAscii(name) == wanted) found = true;
    }
    if (!found) {
      lines.push_back("[" + section + "]");
      end = lines.size();
    }
    // Before the blank lines that end the section.
    while (end > 0 && Trim(lines[end - 1]).empty()) --end;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), entry);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// A missing path gives a stamp with exists false and the rest zero; times are in nanoseconds, and
// only regular files get a digest.
FileStamp FileStamp::Of(const std::string& path) {
  FileStamp stamp;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  stamp.changed = info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec;
  if (S_ISREG(info.st_mode)) stamp.digest = Digest(path);
  return stamp;
}

// A path that cannot be stat'ed has changed only if it existed before, and one that exists now but
// did not has changed. Identical device, inode, size and times answer no without reading the file;
// otherwise the digests decide, so a file touched with the same content has not changed.
bool FileStamp::ChangedOnDisk(const std::string& path) const {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return exists;
  if (!exists) return true;
  if (info.st_dev == device && info.st_ino == inode && info.st_size == size &&
      info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec == modified &&
      info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec == changed)
    return false;
  return Digest(path) != digest;
}

// Directories are skipped, as are names whose last extension is not exactly tmp in that letter
// case, so a.TMP is not listed. An unreadable folder yields no entries and so an empty list. Names
// sort by their bytes and come back as full paths.
std::vector<std::string> TemplateFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> others;
  bool base = false;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code typeError;
    if (entry.is_directory(typeError)) continue;
    const std::string name = entry.path().filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "tmp") != 0) continue;
    if (name == "base.tmp")
      base = true;
    else
      others.push_back(name);
  }
  if (!base) return {};
  std::sort(others.begin(), others.end());
  others.insert(others.begin(), "base.tmp");
  for (std::string& name : others) name = (fs::path(folder) / name).string();
  return others;
}

// mkstemps fills in the six X and creates the file, keeping the suffix. The descriptor is closed
// but the file stays until the destructor; on failure the path stays empty and Made is false.
TemporaryFile::TemporaryFile(const std::string& suffix) {
  std::string pattern = std::string(g_get_tmp_dir()) + "/corvane-gui-XXXXXX" + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return;
  close(fd);
  m_path = buffer.data();
}

TemporaryFile::~TemporaryFile() {
  if (!m_path.empty()) unlink(m_path.c_str());
}

// An existing path must be a regular file that the process may write, with some write bit set; a
// new one needs write and search access to its folder. why gets the path or folder that failed.
bool Writable(const std::string& path, std::string& why) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) || access(path.c_str(), W_OK) != 0 || !(info.st_mode & 0222)) {
      why = path;
      return false;
    }
    return true;
  }
  const std::string folder = FolderOf(path);
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    why = folder;
    return false;
  }
  return true;
}

// O_EXCL makes the open fail when the file exists. Writes are repeated after interruptions and
// short writes, then synced, and a file not written whole is removed. The 0644 mode is reduced by
// the umask.
bool WriteNewFile(const std::string& path, const std::string& content) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t wrote = write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const bool whole = done == content.size() && fsync(fd) == 0;
  close(fd);
  if (!whole) unlink(path.c_str());
  return whole;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "name" gives ".", "/x" gives "/", and "/a/b" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && LowerAscii(text.substr(text.size() - suffix.size())) == LowerAscii(suffix);
}

// On error the path comes back as given; otherwise "/a/./b/../c/" becomes "/a/c", with a trailing
// slash dropped except for the root.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string out = absolute.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace corvane::gui
