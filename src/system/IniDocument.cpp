#include "system/IniDocument.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "system/AsciiCase.h"

namespace corvane {

namespace {

// Sections with up to this many keys are searched by a scan of their lines;
// larger ones get a hash index.
constexpr size_t kScanLimit = 16;
// A section body kept whole of up to this many bytes is searched where it
// lies; a longer one is taken apart into lines at its first lookup.
constexpr size_t kRawScanLimit = 1024;
// Longer lines hold no key and name no section (a section keeps where its
// name is in 32 bits).
constexpr size_t kMaxKeyLineLength = 0x7FFFFFFF;

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A name or value without the blanks before it and the blanks and CRs after
// it, as a write cleans what it stores: a value read is one a write keeps
// as it is ("v\r\t" is "v"; a CR inside stays).
inline std::string_view Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && (IsBlank(text[end - 1]) || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

// The first line of a text (up to the first LF), without the blanks and CRs
// around it; with stopAtEquals also cut at the first "=" (a key ends there).
// A CR inside the text stays, as the reader keeps it inside a line: a value
// read from a file is written back whole.  The CRs before the LF go with it,
// so "v\r\n" is "v".
inline std::string_view CleanFirstLine(std::string_view text, bool stopAtEquals = false) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  size_t stop = text.find_first_of(stopAtEquals ? std::string_view("=\n") : std::string_view("\n"), begin);
  if (stop == std::string_view::npos) stop = text.size();
  while (stop > begin && (IsBlank(text[stop - 1]) || text[stop - 1] == '\r')) --stop;
  return text.substr(begin, stop - begin);
}

// The same for a zero-terminated text (the zero byte stops it too).  The C
// library's searches read the text a vector at a time.
inline std::string_view CleanFirstLine(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
#if defined(__GLIBC__)
  const char* stop = strchrnul(p, '\n');  // one pass to the LF or the end
#else
  const char* stop = p + std::strcspn(p, "\n");
#endif
  while (stop > p && (IsBlank(stop[-1]) || stop[-1] == '\r')) --stop;
  return std::string_view(p, static_cast<size_t>(stop - p));
}

// How the characters of a zero-terminated name read: those that end it, the
// blanks and CR trimmed from its end, and all others.  A key also ends at
// "=".
enum : unsigned char { kNameChar = 0, kNameStop = 1, kNameTrimmed = 2 };
struct NameClassTable {
  unsigned char value[256] = {};
  constexpr NameClassTable(bool equalsStops) {
    value[0] = value[static_cast<unsigned char>('\n')] = kNameStop;
    if (equalsStops) value[static_cast<unsigned char>('=')] = kNameStop;
    value[static_cast<unsigned char>(' ')] = value[static_cast<unsigned char>('\t')] = kNameTrimmed;
    value[static_cast<unsigned char>('\r')] = kNameTrimmed;
  }
};
constexpr NameClassTable kKeyClass(true);
constexpr NameClassTable kSectionClass(false);

// CleanFirstLine for a zero-terminated name (cut at "=" too with kKeyClass),
// with the name's hash (the same as IniDocument::KeyHash of the result) made
// in the same pass.
inline std::string_view CleanName(const char* text, const NameClassTable& classes, uint32_t& hash) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  uint32_t running = 2166136261u;
  uint32_t atEnd = running;
  const char* end = p;
  for (const char* q = p;; ++q) {
    const unsigned char c = static_cast<unsigned char>(*q);
    const unsigned char kind = classes.value[c];
    if (kind == kNameStop) break;
    running = (running ^ static_cast<unsigned char>(AsciiLowerByTable(static_cast<char>(c)))) * 16777619u;
    if (kind == kNameChar) {
      end = q + 1;
      atEnd = running;
    }
  }
  hash = atEnd;
  return std::string_view(p, static_cast<size_t>(end - p));
}

// A text without CRs: when text holds one, the copy with each CR made a
// blank goes to scratch and text points to it.
bool WithoutCr(std::string_view& text, std::string& scratch) {
  if (text.empty() || !std::memchr(text.data(), '\r', text.size())) return false;
  scratch.assign(text);
  for (char& c : scratch)
    if (c == '\r') c = ' ';
  text = Trim(scratch);
  return true;
}

}  // namespace

IniDocument::IniDocument() { m_sections.emplace_back(); }
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;
IniDocument::~IniDocument() = default;

// A hash of a name without letter case, so that a scan compares one number
// per line and the indexes take names as given (no lower-case copy).
uint32_t IniDocument::KeyHash(std::string_view key) {
  uint32_t hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(AsciiLowerByTable(c))) * 16777619u;
  return hash;
}

// ---------------------------------------------------------------- lines

uint32_t IniDocument::AddLine(const Line& line) {
  const uint32_t number = m_lineCount++;
  new (NextLineSlot(number)) Line(line);
  m_bytes += line.length + m_lineEnd.size();
  return number;
}

// Links a line at the end of a section: a content line, or a blank one that
// stays trailing until another line follows.
void IniDocument::AppendToSection(Section& section, uint32_t line, bool content) {
  if (section.last == kNone)
    section.first = line;
  else
    LineAt(section.last).next = line;
  section.last = line;
  if (content) {
    section.lastContent = line;
    section.trailing = 0;
  } else {
    ++section.trailing;
  }
}

// ---------------------------------------------------------------- parsing

IniDocument IniDocument::Parse(std::string_view text) { return Parse(std::string(text)); }

IniDocument IniDocument::Parse(std::string&& text) {
  IniDocument doc;
  Utf16Order order;
  if (HasUtf16ByteOrderMark(text, order)) {
    doc.m_utf16 = true;
    doc.m_utf16Order = order;
    text = Utf16ToText(std::string_view(text).substr(2), order);
  } else if (LooksLikeUtf16WithoutMark(text, order)) {
    // (Written back with its mark: then every reader takes it for UTF-16,
    // the profile functions of Windows too, whatever a save did to its
    // first line.)
    doc.m_utf16 = true;
    doc.m_utf16Order = order;
    text = Utf16ToText(text, order);
  }
  doc.m_file = std::make_unique<std::string>(std::move(text));
  const char* const base = doc.m_file->data();
  const size_t size = doc.m_file->size();
  const std::string_view all(base, size);
  size_t start = 0;
  if (all.substr(0, 3) == "\xEF\xBB\xBF") {
    doc.m_bom = true;
    start = 3;
  }
  // Keep the file's own line ends: LF-only files stay LF-only.
  const size_t firstLf = all.find('\n', start);
  if (firstLf != std::string_view::npos && (firstLf == start || all[firstLf - 1] != '\r')) doc.m_lineEnd = "\n";
  const std::string_view lineEnd = doc.m_lineEnd;
  // The sections counted first, so that their table and index take the room
  // they need once (a table grown by doubling holds up to twice that, and
  // three times while it moves).
  size_t headers = 0;
  for (size_t at = start; at < size;) {
    size_t first = at;
    while (first < size && (all[first] == ' ' || all[first] == '\t')) ++first;
    if (first < size && all[first] == '[') ++headers;
    const void* next = std::memchr(base + first, '\n', size - first);
    if (!next) break;
    at = static_cast<size_t>(static_cast<const char*>(next) - base) + 1;
  }
  doc.m_sections.reserve(headers + 1);
  doc.m_sectionIndex.Reserve(headers);
  // A section's body (the lines after its header) stays whole while every
  // line of it is followed by exactly the document's line end: written out,
  // it is the same bytes.
  size_t bodyStart = start;
  bool clean = true;
  uint64_t lines = 0;
  while (start < size) {
    size_t end = all.find('\n', start);
    // (A file of more lines than a document holds keeps the rest as one.)
    if (end == std::string_view::npos || ++lines + 1 >= kMaxLines) end = size;
    size_t length = end - start;
    // Every CR before the line end belongs to it ("\r\r\n" is a damaged
    // CRLF): a line's text never ends in a CR, which a save that writes the
    // line with the document's line end would turn into part of that end.
    while (length > 0 && all[start + length - 1] == '\r') --length;
    const bool ended = all.substr(start + length, lineEnd.size()) == lineEnd;
    const std::string_view trimmed = Trim(all.substr(start, length));
    if (!trimmed.empty() && trimmed.front() == '[' && length <= kMaxKeyLineLength) {
      doc.FinishBody(doc.m_sections.back(), bodyStart, start, clean);
      doc.AddParsedLine(base + start, length, ended);
      bodyStart = end + 1;
      clean = true;
    } else {
      clean = clean && ended && length + lineEnd.size() == end + 1 - start;
    }
    start = end + 1;
  }
  doc.FinishBody(doc.m_sections.back(), bodyStart, size, clean);
  return doc;
}

void IniDocument::FinishBody(Section& section, size_t from, size_t to, bool clean) {
  if (from >= to) return;
  const char* base = m_file->data();
  if (clean && to - from <= 0xFFFFFFFFu) {
    section.raw = true;
    section.body = base + from;
    section.bodyLength = static_cast<uint32_t>(to - from);
    m_bytes += to - from;
    return;
  }
  ForEachBodyLine(base + from, base + to,
                  [&](const char* text, size_t length, bool ended) { AddBodyLine(section, text, length, ended); });
}

template <typename Fn>
void IniDocument::ForEachBodyLine(const char* body, const char* end, Fn fn) const {
  const std::string_view lineEnd = m_lineEnd;
  for (const char* start = body; start < end;) {
    const void* found = std::memchr(start, '\n', static_cast<size_t>(end - start));
    const char* stop = found ? static_cast<const char*>(found) : end;
    size_t length = static_cast<size_t>(stop - start);
    while (length > 0 && start[length - 1] == '\r') --length;
    const bool ended = static_cast<size_t>(end - start) >= length + lineEnd.size() &&
                       std::string_view(start + length, lineEnd.size()) == lineEnd;
    fn(start, length, ended);
    start = stop + 1;
  }
}

void IniDocument::Materialize(Section& section) {
  if (!section.raw) return;
  const char* body = section.body;
  section.raw = false;
  section.body = nullptr;
  m_bytes -= section.bodyLength;
  const uint32_t length = section.bodyLength;
  section.bodyLength = 0;
  ForEachBodyLine(body, body + length,
                  [&](const char* text, size_t size, bool ended) { AddBodyLine(section, text, size, ended); });
}

bool IniDocument::FindInBody(const Section& section, std::string_view key, std::string_view& value) const {
  if (!section.hasHeader) return false;  // (the lines before the first header hold no key)
  bool found = false;
  ForEachBodyLine(section.body, section.body + section.bodyLength, [&](const char* text, size_t length, bool) {
    if (found || length > kMaxKeyLineLength) return;
    const std::string_view line(text, length);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view name = Trim(line.substr(0, equals));
    if (name.empty() || !AsciiEqualsNoCase(name, key)) return;
    value = Trim(line.substr(equals + 1));
    found = true;
  });
  return found;
}

void IniDocument::NameSection(Section& section, const Line& header, size_t start, size_t length, uint32_t hash) {
  section.nameStart = static_cast<uint32_t>(start);
  section.nameLength = static_cast<uint32_t>(length);
  section.nameHasZero = std::memchr(header.text + start, '\0', length) != nullptr;
  section.nameHash = hash;
}

void IniDocument::AddParsedLine(const char* text, size_t length, bool ended) {
  const std::string_view line(text, length);
  const std::string_view trimmed = Trim(line);
  Line entry;
  entry.text = text;
  entry.length = length;
  entry.ended = ended;
  if (!trimmed.empty() && trimmed.front() == '[' && length <= kMaxKeyLineLength) {
    // A header: the name runs to the last "]", or to the end of the line.
    std::string_view name = trimmed.substr(1);
    if (size_t close = name.rfind(']'); close != std::string_view::npos) name = name.substr(0, close);
    name = Trim(name);
    Section section;
    section.hasHeader = true;
    const uint32_t hash = KeyHash(name);
    NameSection(section, entry, static_cast<size_t>(name.data() - text), name.size(), hash);
    AppendToSection(section, AddLine(entry), true);
    if (!FindSection(name, hash)) m_sectionIndex.Insert(hash, static_cast<uint32_t>(m_sections.size()));
    m_sections.push_back(std::move(section));
    return;
  }
  AddBodyLine(m_sections.back(), text, length, ended);
}

void IniDocument::AddBodyLine(Section& section, const char* text, size_t length, bool ended) {
  const std::string_view line(text, length);
  Line entry;
  entry.text = text;
  entry.length = length;
  entry.ended = ended;
  if (Trim(line).empty()) {
    AppendToSection(section, AddLine(entry), false);
    return;
  }
  // A key line: its key and value are found again in the text when needed.
  if (section.hasHeader && length <= kMaxKeyLineLength) {
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view key = Trim(line.substr(0, equals));
      if (!key.empty()) {
        entry.isKey = 1;
        entry.keyHash = KeyHash(key);
      }
    }
  }
  // Blank lines followed by another line belong inside the section.
  const uint32_t added = AddLine(entry);
  AppendToSection(section, added, true);
  if (entry.isKey) IndexKey(section, added);
}

std::string_view IniDocument::KeyOf(const Line& line) {
  const std::string_view text = Text(line);
  return Trim(text.substr(0, text.find('=')));
}

std::string_view IniDocument::ValueOf(const Line& line) {
  const std::string_view text = Text(line);
  return Trim(text.substr(text.find('=') + 1));
}

// Counts a key line of a section and adds it to the section's index, where
// the first of duplicate keys stays.
void IniDocument::IndexKey(Section& section, uint32_t line) {
  ++section.keyCount;
  const Line& added = LineAt(line);
  section.keyBits |= KeyBit(added.keyHash);
  if (section.keyIndex) {
    if (section.keyIndex->Find(KeyOf(added), added.keyHash, [this](uint32_t number) { return KeyOf(LineAt(number)); }) ==
        kNone)
      section.keyIndex->Insert(added.keyHash, line);
  } else if (section.keyCount > kScanLimit) {
    BuildKeyIndex(section);
  }
}

void IniDocument::BuildKeyIndex(Section& section) {
  section.keyIndex = std::make_unique<NameIndex>();
  auto keyOf = [this](uint32_t number) { return KeyOf(LineAt(number)); };
  for (uint32_t i = section.first; i != kNone; i = LineAt(i).next) {
    const Line& key = LineAt(i);
    if (key.isKey && section.keyIndex->Find(KeyOf(key), key.keyHash, keyOf) == kNone)
      section.keyIndex->Insert(key.keyHash, i);
  }
}

// ---------------------------------------------------------------- lookups

const IniDocument::Section* IniDocument::FindSection(std::string_view name, uint32_t hash) const {
  if (m_sectionIndexStale) RebuildSectionIndex();
  const uint32_t number =
      m_sectionIndex.Find(name, hash, [this](uint32_t section) { return NameOf(m_sections[section]); });
  return number == kNone ? nullptr : &m_sections[number];
}

const IniDocument::Line* IniDocument::FindKey(const Section& section, std::string_view key, uint32_t hash) const {
  if (section.keyIndex) {
    const uint32_t line = section.keyIndex->Find(key, hash, [this](uint32_t number) { return KeyOf(LineAt(number)); });
    return line == kNone ? nullptr : &LineAt(line);
  }
  if (!(section.keyBits & KeyBit(hash))) return nullptr;
  for (uint32_t i = section.first; i != kNone;) {
    const Line& line = LineAt(i);
    if (line.keyHash == hash && line.isKey && AsciiEqualsNoCase(KeyOf(line), key)) return &line;
    i = line.next;
  }
  return nullptr;
}

// Lines that follow each other in memory, each with the document's line end
// after it (untouched lines of the file, lines added in a row), go out as one
// piece.
template <typename Emit>
void IniDocument::ForEachPiece(Emit emit) const {
  if (m_bom) emit(std::string_view("\xEF\xBB\xBF"));
  const size_t endSize = m_lineEnd.size();
  const char* runStart = nullptr;
  const char* runEnd = nullptr;
  for (const Section& section : m_sections) {
    for (uint32_t i = section.first; i != kNone;) {
      const Line& line = LineAt(i);
      i = line.next;
      if (line.ended && line.text == runEnd) {
        runEnd += line.length + endSize;
        continue;
      }
      if (runStart != runEnd) emit(std::string_view(runStart, static_cast<size_t>(runEnd - runStart)));
      if (line.ended) {
        runStart = line.text;
        runEnd = line.text + line.length + endSize;
      } else {
        runStart = runEnd = nullptr;
        if (line.length > 0) emit(Text(line));
        emit(m_lineEnd);
      }
    }
    // A body kept whole follows its header.
    if (!section.raw) continue;
    if (section.body == runEnd) {
      runEnd += section.bodyLength;
      continue;
    }
    if (runStart != runEnd) emit(std::string_view(runStart, static_cast<size_t>(runEnd - runStart)));
    runStart = section.body;
    runEnd = section.body + section.bodyLength;
  }
  if (runStart != runEnd) emit(std::string_view(runStart, static_cast<size_t>(runEnd - runStart)));
}

std::string IniDocument::Serialize() const {
  std::string out;
  out.reserve(m_bytes + 3);
  ForEachPiece([&out](std::string_view piece) { out.append(piece); });
  if (!m_utf16) return out;
  std::string encoded = m_utf16Order == Utf16Order::kLittleEndian ? "\xFF\xFE" : "\xFE\xFF";
  TextToUtf16(out, m_utf16Order, encoded);
  return encoded;
}

std::vector<std::string_view> IniDocument::Pieces() const {
  std::vector<std::string_view> pieces;
  if (m_utf16) {
    m_encoded = Serialize();
    pieces.push_back(m_encoded);
    return pieces;
  }
  ForEachPiece([&pieces](std::string_view piece) { pieces.push_back(piece); });
  return pieces;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(Trim(section)) != nullptr; }

size_t IniDocument::KeyCount() const {
  size_t count = 0;
  for (const Section& section : m_sections) {
    count += section.keyCount;
    if (!section.raw || !section.hasHeader) continue;
    ForEachBodyLine(section.body, section.body + section.bodyLength, [&](const char* text, size_t length, bool) {
      const std::string_view line(text, length);
      const size_t equals = line.find('=');
      if (length <= kMaxKeyLineLength && equals != std::string_view::npos && !Trim(line.substr(0, equals)).empty())
        ++count;
    });
  }
  return count;
}

bool IniDocument::Find(std::string_view section, std::string_view key, std::string_view& value) const {
  const Section* found = FindSection(Trim(section));
  if (!found) return false;
  const std::string_view name = Trim(key);
  if (found->raw) {
    // A short body is read where it lies; a long one gets its lines and an
    // index of its keys, so that reading all its keys does not read it
    // again for each.
    if (found->bodyLength <= kRawScanLimit) return FindInBody(*found, name, value);
    const_cast<IniDocument*>(this)->Materialize(const_cast<Section&>(*found));
  }
  const Line* line = FindKey(*found, name, KeyHash(name));
  if (!line) return false;
  value = ValueOf(*line);
  return true;
}

const std::string* IniDocument::Find(std::string_view section, std::string_view key) const {
  static thread_local std::string copy;
  std::string_view value;
  if (!Find(section, key, value)) return nullptr;
  copy.assign(value);
  return &copy;
}

// ---------------------------------------------------------------- writing

// Fills line with "key=value" and the line end, in the arena.
void IniDocument::AddKeyLine(Line& line, std::string_view key, std::string_view value, uint32_t hash) {
  line.length = key.size() + 1 + value.size();
  char* out = m_text.Allocate(line.length + m_lineEnd.size());
  std::memcpy(out, key.data(), key.size());
  out[key.size()] = '=';
  if (!value.empty()) std::memcpy(out + key.size() + 1, value.data(), value.size());
  // The line end follows in memory, so that a save writes runs of lines.
  PutLineEnd(out + line.length);
  line.text = out;
  line.isKey = 1;
  line.ended = 1;
  line.keyHash = hash;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value, bool* changed) {
  const std::string_view sectionName = CleanFirstLine(section);
  const std::string_view keyName = CleanFirstLine(key, true);
  return SetCleaned(nullptr, sectionName, KeyHash(sectionName), keyName, KeyHash(keyName), CleanFirstLine(value),
                    changed);
}

bool IniDocument::Set(const char* section, const char* key, const char* value, bool* changed) {
  // Writes come in runs on one section, most often named the same way each
  // time: a name given exactly as the section of the last write is that
  // section (its name is clean already), without cleaning or looking it up.
  Section* known = nullptr;
  std::string_view sectionName;
  uint32_t sectionHash = 0;
  if (m_lastWritten != kNone) {
    Section& last = m_sections[m_lastWritten];
    // (strncmp reads section no further than its end; a name without a zero
    // byte that compares equal leaves section[length] inside it.)
    if (!last.nameHasZero && std::strncmp(section, NameOf(last).data(), last.nameLength) == 0 &&
        section[last.nameLength] == '\0') {
      known = &last;
      sectionName = NameOf(last);
    }
  }
  if (!known) sectionName = CleanName(section, kSectionClass, sectionHash);
  uint32_t keyHash = 0;
  const std::string_view keyName = CleanName(key, kKeyClass, keyHash);
  return SetCleaned(known, sectionName, sectionHash, keyName, keyHash, CleanFirstLine(value), changed);
}

bool IniDocument::SetCleaned(Section* section, std::string_view sectionName, uint32_t sectionHash,
                             std::string_view keyName, uint32_t hash, std::string_view value, bool* changed) {
  if (changed) *changed = false;
  // The profile functions of Windows read a lone CR as a line end: one
  // inside a name or value is written as a blank, so that the file reads the
  // same there (no key or section comes out of a value).
  std::string crFree[3];
  if (WithoutCr(sectionName, crFree[0])) {
    sectionHash = KeyHash(sectionName);
    section = nullptr;
  }
  if (WithoutCr(keyName, crFree[1])) hash = KeyHash(keyName);
  WithoutCr(value, crFree[2]);
  // A key line that starts with "[" would read back as a section header and
  // carry the keys after it into a new section.
  if (keyName.empty() || keyName.front() == '[') return false;
  if (keyName.size() + value.size() + 1 > kMaxKeyLineLength || sectionName.size() + 2 > kMaxKeyLineLength) return false;
  // A write adds at most three lines (a blank line, a header, the key).
  if (m_lineCount + 3 > kMaxLines) return false;
  // The texts may point into this document's text: nothing below moves or
  // frees text before the end (lines are only added to the arena).

  // Writes come in runs on one section: try the section of the last write
  // before the index.
  // (Writes only ever go to the first of duplicate sections.)
  if (!section && m_lastWritten != kNone) {
    Section& last = m_sections[m_lastWritten];
    if (last.nameHash == sectionHash && AsciiEqualsNoCase(NameOf(last), sectionName)) section = &last;
  }
  if (!section) {
    section = const_cast<Section*>(FindSection(sectionName, sectionHash));
    if (!section) {
      // A blank line between sections keeps the file readable by people.
      Section& last = LastSection();
      Materialize(last);  // (the blank line goes after its last line)
      const bool fileEmpty = &last == &m_sections.front() && last.first == kNone;
      if (!fileEmpty && last.trailing == 0) {
        Line blank;
        char* out = m_text.Allocate(m_lineEnd.size());
        PutLineEnd(out);
        blank.text = out;
        blank.ended = 1;
        AppendToSection(last, AddLine(blank), false);
      }
      Section created;
      created.hasHeader = true;
      Line header;
      header.length = sectionName.size() + 2;
      char* out = m_text.Allocate(header.length + m_lineEnd.size());
      out[0] = '[';
      std::memcpy(out + 1, sectionName.data(), sectionName.size());
      out[sectionName.size() + 1] = ']';
      PutLineEnd(out + header.length);
      header.text = out;
      header.ended = 1;
      NameSection(created, header, 1, sectionName.size(), sectionHash);
      AppendToSection(created, AddLine(header), true);
      m_sectionIndex.Insert(sectionHash, static_cast<uint32_t>(m_sections.size()));
      m_sections.push_back(std::move(created));
      section = &m_sections.back();
    }
    m_lastWritten = static_cast<uint32_t>(section - m_sections.data());
  }
  if (section->raw) {
    // A save writes every key of a file again, most of them as they are: a
    // short body is taken apart only when a write changes it.
    std::string_view current;
    if (section->bodyLength <= kRawScanLimit && FindInBody(*section, keyName, current) && current == value) return true;
    Materialize(*section);
  }
  // (A key whose bit is clear is not in the section: a write that adds a key
  // does not scan.)
  const Line* found =
      section->keyIndex || (section->keyBits & KeyBit(hash)) ? FindKey(*section, keyName, hash) : nullptr;
  if (found) {
    Line& existing = const_cast<Line&>(*found);
    if (ValueOf(existing) == value) return true;
    // The key keeps the spelling it has in the file (both spellings have the
    // same hash), and the line its place.
    Line replaced;
    AddKeyLine(replaced, KeyOf(existing), value, hash);
    replaced.next = existing.next;
    m_wasted += existing.length + m_lineEnd.size();
    m_bytes += replaced.length;
    m_bytes -= existing.length;
    existing = replaced;
    if (changed) *changed = true;
    CompactIfWasteful();
    return true;
  }
  // A new key goes after the section's last line, before its trailing blank
  // lines.  (Written out here: this is the path of every key a save adds.)
  const size_t endSize = m_lineEnd.size();
  const size_t length = keyName.size() + 1 + value.size();
  char* out = m_text.Allocate(length + endSize);
  std::memcpy(out, keyName.data(), keyName.size());
  out[keyName.size()] = '=';
  if (!value.empty()) std::memcpy(out + keyName.size() + 1, value.data(), value.size());
  PutLineEnd(out + length);
  const uint32_t added = m_lineCount++;
  Line& line = *new (NextLineSlot(added)) Line(out, length, true, true, hash);
  m_bytes += length + endSize;
  if (section->trailing == 0 || section->lastContent == kNone) {
    AppendToSection(*section, added, true);
  } else {
    line.next = LineAt(section->lastContent).next;
    LineAt(section->lastContent).next = added;
    section->lastContent = added;
  }
  ++section->keyCount;
  section->keyBits |= KeyBit(hash);
  if (section->keyIndex)
    section->keyIndex->Insert(hash, added);  // (not in it: FindKey said so)
  else if (section->keyCount > kScanLimit)
    BuildKeyIndex(*section);
  if (changed) *changed = true;
  return true;
}

// Text that replaced values left unused is given back once it is both large
// and most of the text: every line is copied into one new chunk.
void IniDocument::CompactIfWasteful() {
  if (m_wasted < (1u << 20) || m_wasted < m_bytes) return;
  std::unique_ptr<char[]> text(new char[m_bytes]);
  char* out = text.get();
  for (Section& section : m_sections) {
    for (uint32_t i = section.first; i != kNone; i = LineAt(i).next) {
      Line& line = LineAt(i);
      std::memcpy(out, line.text, line.length);
      PutLineEnd(out + line.length);
      line.text = out;
      line.ended = 1;
      out += line.length + m_lineEnd.size();
    }
    if (section.raw) {
      std::memcpy(out, section.body, section.bodyLength);
      section.body = out;
      out += section.bodyLength;
    }
  }
  m_file.reset();
  m_text.Replace(std::move(text));
  m_wasted = 0;
}


// ---------------------------------------------------------------- removing and whole sections

void IniDocument::RebuildSectionIndex() const {
  m_sectionIndex = NameIndex();
  m_sectionIndexStale = false;
  for (uint32_t i = 0; i < m_sections.size(); ++i) {
    const Section& section = m_sections[i];
    if (!section.hasHeader || section.removed) continue;
    if (m_sectionIndex.Find(NameOf(section), section.nameHash,
                            [this](uint32_t number) { return NameOf(m_sections[number]); }) == kNone)
      m_sectionIndex.Insert(section.nameHash, i);
  }
}

IniDocument::Section& IniDocument::LastSection() {
  for (size_t i = m_sections.size(); i-- > 1;)
    if (!m_sections[i].removed) return m_sections[i];
  return m_sections.front();  // (the lines before the first header: never deleted)
}

void IniDocument::ClearLines(Section& section) {
  if (section.raw) {
    m_bytes -= section.bodyLength;
    m_wasted += section.bodyLength;
    section.raw = false;
    section.body = nullptr;
    section.bodyLength = 0;
  }
  uint32_t keep = section.hasHeader ? section.first : kNone;
  for (uint32_t i = keep == kNone ? section.first : LineAt(keep).next; i != kNone;) {
    const Line& line = LineAt(i);
    m_bytes -= line.length + m_lineEnd.size();
    m_wasted += line.length + m_lineEnd.size();
    i = line.next;
  }
  if (keep != kNone) LineAt(keep).next = kNone;
  section.first = section.last = section.lastContent = keep;
  section.trailing = 0;
  section.keyCount = 0;
  section.keyBits = 0;
  section.keyIndex.reset();
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key, bool* changed) {
  if (changed) *changed = false;
  const std::string_view sectionName = Trim(section);
  Section* found = FindSection(sectionName, KeyHash(sectionName));
  if (!found) return false;
  Materialize(*found);
  const std::string_view keyName = Trim(key);
  const uint32_t hash = KeyHash(keyName);
  uint32_t before = kNone;
  for (uint32_t i = found->first; i != kNone; before = i, i = LineAt(i).next) {
    Line& line = LineAt(i);
    if (!(line.isKey && line.keyHash == hash && AsciiEqualsNoCase(KeyOf(line), keyName))) continue;
    if (before == kNone)
      found->first = line.next;
    else
      LineAt(before).next = line.next;
    if (found->last == i) found->last = before;
    if (found->lastContent == i) {
      // The content now ends at the last line before it that is not blank.
      found->lastContent = kNone;
      found->trailing = 0;
      for (uint32_t j = found->first; j != kNone; j = LineAt(j).next) {
        if (!Trim(Text(LineAt(j))).empty() || j == found->first) {
          found->lastContent = j;
          found->trailing = 0;
        } else {
          ++found->trailing;
        }
      }
    }
    m_bytes -= line.length + m_lineEnd.size();
    m_wasted += line.length + m_lineEnd.size();
    --found->keyCount;
    if (found->keyIndex) BuildKeyIndex(*found);
    m_lastWritten = kNone;
    if (changed) *changed = true;
    return true;
  }
  return false;
}

bool IniDocument::DeleteSection(std::string_view section, bool* changed) {
  if (changed) *changed = false;
  const std::string_view name = Trim(section);
  Section* found = FindSection(name, KeyHash(name));
  if (!found) return false;
  ClearLines(*found);
  if (found->first != kNone) {  // the header
    const Line& header = LineAt(found->first);
    m_bytes -= header.length + m_lineEnd.size();
    m_wasted += header.length + m_lineEnd.size();
  }
  found->first = found->last = found->lastContent = kNone;
  found->hasHeader = false;
  found->removed = true;
  m_sectionIndexStale = true;
  m_lastWritten = kNone;
  if (changed) *changed = true;
  return true;
}

std::vector<std::string_view> IniDocument::SectionNames() const {
  if (m_sectionIndexStale) RebuildSectionIndex();
  std::vector<std::string_view> names;
  for (const Section& section : m_sections)
    if (section.hasHeader && !section.removed && FindSection(NameOf(section), section.nameHash) == &section)
      names.push_back(NameOf(section));
  return names;
}

bool IniDocument::SectionLines(std::string_view section, std::vector<std::string_view>& lines) const {
  lines.clear();
  const Section* found = FindSection(Trim(section));
  if (!found) return false;
  for (uint32_t i = found->hasHeader ? LineAt(found->first).next : found->first; i != kNone; i = LineAt(i).next) {
    const std::string_view text = Trim(Text(LineAt(i)));
    if (!text.empty()) lines.push_back(text);
  }
  if (found->raw)
    ForEachBodyLine(found->body, found->body + found->bodyLength, [&](const char* text, size_t length, bool) {
      if (const std::string_view trimmed = Trim(std::string_view(text, length)); !trimmed.empty())
        lines.push_back(trimmed);
    });
  return true;
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines, bool* changed) {
  if (changed) *changed = false;
  // Unchanged content changes nothing.
  std::vector<std::string_view> now;
  std::vector<std::string> cleaned;
  cleaned.reserve(lines.size());
  for (std::string_view line : lines) {
    std::string_view text = CleanFirstLine(line);
    std::string scratch;
    WithoutCr(text, scratch);
    // (A line that would read as a header cannot be part of a section.)
    if (text.empty() || text.front() == '[') continue;
    cleaned.emplace_back(text);
  }
  std::string nameScratch;
  std::string_view sectionName = CleanFirstLine(section);
  WithoutCr(sectionName, nameScratch);
  if (SectionLines(sectionName, now) && now.size() == cleaned.size() &&
      std::equal(now.begin(), now.end(), cleaned.begin()))
    return true;
  if (m_lineCount + cleaned.size() + 3 > kMaxLines) return false;
  if (sectionName.empty() || sectionName.size() + 2 > kMaxKeyLineLength) return false;
  // The section comes into being as a write makes it: with a key that is
  // then taken away again.
  Section* found = FindSection(sectionName, KeyHash(sectionName));
  if (!found) {
    if (!SetCleaned(nullptr, sectionName, KeyHash(sectionName), "_", KeyHash("_"), "", nullptr)) return false;
    found = FindSection(sectionName, KeyHash(sectionName));
  }
  ClearLines(*found);
  for (const std::string& text : cleaned) {
    if (text.size() > kMaxKeyLineLength) continue;
    Line line;
    line.length = text.size();
    char* out = m_text.Allocate(text.size() + m_lineEnd.size());
    std::memcpy(out, text.data(), text.size());
    PutLineEnd(out + text.size());
    line.text = out;
    line.ended = 1;
    const size_t equals = text.find('=');
    const std::string_view key = equals == std::string::npos ? std::string_view() : Trim(std::string_view(text).substr(0, equals));
    if (!key.empty()) {
      line.isKey = 1;
      line.keyHash = KeyHash(key);
    }
    const uint32_t added = AddLine(line);
    AppendToSection(*found, added, true);
    if (line.isKey) IndexKey(*found, added);
  }
  m_lastWritten = kNone;
  if (changed) *changed = true;
  return true;
}

}  // namespace corvane
