#include "system/ProfileStore.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <mutex>
#include <unordered_map>

#include "system/AtomicFile.h"
#include "system/FileLock.h"
#include "system/FileStamp.h"
#include "system/IniDocument.h"
#include "system/StoreRegistry.h"
#include "system/WriteBatch.h"

namespace corvane {

namespace {

// The changes made to a document since it was last read or saved, in order,
// so that they can be made again on the file as another writer left it.
// One flat buffer: each change is its kind and three texts, each text its
// length (4 bytes) and bytes.
class ChangeLog {
 public:
  enum Kind : char { kSet, kDeleteKey, kDeleteSection, kReplaceSection };

  void Add(Kind kind, std::string_view section, std::string_view key, std::string_view value) {
    m_log.push_back(kind);
    Put(section);
    Put(key);
    Put(value);
  }
  bool Empty() const { return m_log.empty(); }
  void Clear() {
    m_log.clear();
    if (m_log.capacity() > (1u << 20)) m_log.shrink_to_fit();
  }
  // Makes every change again on document.
  void ReplayOn(IniDocument& document) const {
    for (size_t at = 0; at < m_log.size();) {
      const Kind kind = static_cast<Kind>(m_log[at++]);
      const std::string_view section = Take(at), key = Take(at), value = Take(at);
      switch (kind) {
        case kSet: document.Set(section, key, value); break;
        case kDeleteKey: document.DeleteKey(section, key); break;
        case kDeleteSection: document.DeleteSection(section); break;
        case kReplaceSection: document.ReplaceSection(section, SplitLines(value)); break;
      }
    }
  }
  static std::vector<std::string_view> SplitLines(std::string_view joined) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < joined.size();) {
      size_t end = joined.find('\n', start);
      if (end == std::string_view::npos) end = joined.size();
      lines.push_back(joined.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

 private:
  void Put(std::string_view text) {
    const uint32_t length = static_cast<uint32_t>(text.size());
    m_log.append(reinterpret_cast<const char*>(&length), sizeof length);
    m_log.append(text);
  }
  std::string_view Take(size_t& at) const {
    uint32_t length;
    std::memcpy(&length, m_log.data() + at, sizeof length);
    at += sizeof length;
    const std::string_view text(m_log.data() + at, length);
    at += length;
    return text;
  }

  std::string m_log;
};

struct CachedFile {
  IniDocument document;
  FileStamp stamp;
  long long readAtNs = 0;       // when the content in memory was read or written
  unsigned checkedInBatch = 0;  // the batch in which the stamp was last checked
  bool dirty = false;
  bool unreadable = false;      // exists on disk but could not be read
  ChangeLog changes;            // made since the last read or save
};

struct PathHash {
  using is_transparent = void;
  size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, CachedFile, PathHash, std::equal_to<>> files;
  // The entry used last: most calls in a row name the same file.
  std::string lastPath;
  bool lastPathHasZero = false;  // (then it can never equal a zero-terminated path)
  CachedFile* last = nullptr;

  void SetLast(std::string_view path, CachedFile* file) {
    lastPath.assign(path);
    lastPathHasZero = path.find('\0') != std::string_view::npos;
    last = file;
  }
  // Whether a zero-terminated path is the last one (read no further than its
  // end).
  bool IsLast(const char* path) const {
    return last && !lastPathHasZero && std::strncmp(path, lastPath.c_str(), lastPath.size()) == 0 &&
           path[lastPath.size()] == '\0';
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

void Load(const std::string& path, CachedFile& file, const FileStamp& stamp) {
  file.readAtNs = FileStamp::NowNs();
  file.stamp = stamp;
  file.unreadable = false;
  std::string content;
  if (!stamp.exists) {
    file.document = IniDocument();
  } else if (ReadWholeFile(path, content)) {
    file.document = IniDocument::Parse(std::move(content));
  } else {
    file.document = IniDocument();
    file.unreadable = true;
  }
}

// Saves a changed document under the file's lock.  When another writer
// replaced or changed the file since it was read, the file is read again
// and this document's changes are made on top of it, as the profile
// functions of Windows make each write on the file as it is.
bool SaveLocked(const std::string& path, CachedFile& file) {
  if (!file.dirty) return true;
  FileLock lock(path);
  const FileStamp onDisk = FileStamp::Of(path);
  if (!(onDisk == file.stamp)) {
    Load(path, file, onDisk);
    if (file.unreadable) return false;
    file.changes.ReplayOn(file.document);
  }
  const long long writtenAt = FileStamp::NowNs();
  FileStamp written;
  if (!ReplaceFileContent(path, file.document.Pieces(), &written)) return false;
  file.dirty = false;
  file.changes.Clear();
  file.stamp = written;
  file.readAtNs = writtenAt;
  return true;
}

void FlushFromBatch() { ProfileStore::Flush(); }

// The up-to-date document of a file: parsed again when the file changed on
// disk (unless it holds unsaved changes of our own).
CachedFile& Current(Cache& cache, std::string_view path) {
  static const bool registered = (RegisterBatchedStore(&FlushFromBatch), true);
  (void)registered;
  CachedFile* file = cache.last;
  const bool created = !file || cache.lastPath != path;
  if (created) {
    auto it = cache.files.find(path);
    if (it == cache.files.end()) {
      it = cache.files.try_emplace(std::string(path)).first;
      Load(it->first, it->second, FileStamp::Of(it->first));
      it->second.checkedInBatch = CurrentBatchGeneration();
      cache.SetLast(path, &it->second);
      return it->second;
    }
    file = &it->second;
    cache.SetLast(path, file);
  }
  const unsigned batch = CurrentBatchGeneration();
  if (batch != 0 && file->checkedInBatch == batch) return *file;
  file->checkedInBatch = batch;
  if (file->dirty) return *file;
  const FileStamp stamp = FileStamp::Of(cache.lastPath);
  if (stamp == file->stamp && !stamp.Unsettled(file->readAtNs)) return *file;
  Load(cache.lastPath, *file, stamp);
  return *file;
}

}  // namespace

bool ProfileStore::Read(std::string_view path, std::string_view section, std::string_view key, std::string& out) {
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  std::string_view value;
  if (!Current(cache, path).document.Find(section, key, value)) return false;
  out.assign(value);
  return true;
}

size_t ProfileStore::ReadInto(std::string_view path, std::string_view section, std::string_view key, char* buffer,
                              size_t size, bool& found) {
  found = false;
  if (path.empty()) return 0;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  std::string_view value;
  if (!Current(cache, path).document.Find(section, key, value)) return 0;
  found = true;
  if (!buffer || size == 0) return 0;
  // A zero byte ends the value as the end of its line does: the blanks,
  // tabs and CRs before it go with it (a write would drop them too).
  if (const void* zero = std::memchr(value.data(), '\0', value.size())) {
    value = value.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - value.data()));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.remove_suffix(1);
  }
  const size_t copied = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

namespace {

// What a change does once it has the file's cached entry: change makes it
// on the document, answering whether it could and whether it changed it.
template <typename Text, typename Change>
bool ChangeFile(Cache& cache, CachedFile& file, ChangeLog::Kind kind, Text section, Text key, Text value,
                Change change) {
  if (file.unreadable) return false;  // never replace a file we could not read
  bool changed = false;
  if (!change(file.document, changed)) return false;
  if (!changed) return true;
  file.dirty = true;
  file.changes.Add(kind, section, key, value);
  if (WriteBatch::Active()) return true;
  const std::string pathText(cache.lastPath);
  if (SaveLocked(pathText, file)) return true;
  // Not saved: drop the change so that what is read matches the disk.
  file.dirty = false;
  file.changes.Clear();
  Load(pathText, file, FileStamp::Of(pathText));
  return false;
}

template <typename Text>
bool WriteTo(Cache& cache, CachedFile& file, Text section, Text key, Text value) {
  return ChangeFile(cache, file, ChangeLog::kSet, section, key, value,
                    [&](IniDocument& document, bool& changed) { return document.Set(section, key, value, &changed); });
}

}  // namespace

bool ProfileStore::Write(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view value) {
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return WriteTo(cache, Current(cache, path), section, key, value);
}

bool ProfileStore::DeleteKey(std::string_view path, std::string_view section, std::string_view key) {
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  CachedFile& file = Current(cache, path);
  if (file.unreadable) return false;
  std::string_view value;
  if (!file.document.Find(section, key, value)) return true;  // nothing to remove
  return ChangeFile(cache, file, ChangeLog::kDeleteKey, section, key, std::string_view(),
                    [&](IniDocument& document, bool& changed) { return document.DeleteKey(section, key, &changed); });
}

bool ProfileStore::DeleteSection(std::string_view path, std::string_view section) {
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  CachedFile& file = Current(cache, path);
  if (file.unreadable) return false;
  if (!file.document.HasSection(section)) return true;  // nothing to remove
  return ChangeFile(cache, file, ChangeLog::kDeleteSection, section, std::string_view(), std::string_view(),
                    [&](IniDocument& document, bool& changed) { return document.DeleteSection(section, &changed); });
}

bool ProfileStore::SectionNames(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (std::string_view name : Current(cache, path).document.SectionNames()) names.emplace_back(name);
  return true;
}

bool ProfileStore::SectionLines(std::string_view path, std::string_view section, std::vector<std::string>& lines) {
  lines.clear();
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  std::vector<std::string_view> found;
  if (!Current(cache, path).document.SectionLines(section, found)) return false;
  lines.assign(found.begin(), found.end());
  return true;
}

bool ProfileStore::ReplaceSection(std::string_view path, std::string_view section,
                                  const std::vector<std::string>& lines) {
  if (path.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  std::string joined;
  std::vector<std::string_view> views;
  for (const std::string& line : lines) {
    // (A line is one line: the log keeps them apart by their line ends.)
    const std::string_view text = std::string_view(line).substr(0, line.find('\n'));
    views.push_back(text);
    if (!joined.empty()) joined += '\n';
    joined.append(text);
  }
  return ChangeFile(cache, Current(cache, path), ChangeLog::kReplaceSection, section, std::string_view(),
                    std::string_view(joined),
                    [&](IniDocument& document, bool& changed) { return document.ReplaceSection(section, views, &changed); });
}

bool ProfileStore::Write(const char* path, const char* section, const char* key, const char* value) {
  if (*path == '\0') return false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // Inside a batch, calls in a row on one file find it checked already.
  CachedFile* file = cache.last;
  const unsigned batch = CurrentBatchGeneration();
  if (!(batch != 0 && file && file->checkedInBatch == batch && cache.IsLast(path)))
    file = &Current(cache, path);
  return WriteTo<const char*>(cache, *file, section, key, value);
}

bool ProfileStore::Flush() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  bool ok = true;
  for (auto& [path, file] : cache.files) ok = SaveLocked(path, file) && ok;
  return ok;
}

void ProfileStore::Reset() {
  Flush();
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.files.clear();
  cache.SetLast({}, nullptr);
}

}  // namespace corvane
