// An INI file in memory, with the Win32 profile semantics the library relies
// on: sections and keys compared without letter case (ASCII), the first of
// duplicate sections or keys wins, a value runs from after the "=" to the end
// of its line (blanks and tabs around it trimmed, quote marks kept), and every
// line that is not touched by a write is written back exactly as it was read.
//
// A section header is "[" name "]" with the name up to the last "]" of the
// line; a header without its closing bracket takes the rest of the line as
// its name.  Lines before the first header, and lines without "=", hold no
// key but are kept.  A new file gets CRLF line ends; a file whose first line
// ends in a bare LF keeps LF line ends; a UTF-8 byte-order mark is kept.  A
// UTF-16 file (with its byte-order mark, as Windows writes one, or without
// one when its first line shows it: see Utf16Text.h) is read as UTF-8 text
// and written back as UTF-16 in its own byte order, with the mark; other
// files are taken as the bytes they hold.
//
// Storage.  The text of the lines is never copied per line: the file's
// content stays as it was read, and a section's lines are not even taken
// apart until a write changes them (or the section is large enough to want
// an index of its keys): a lookup in such a section reads its lines where
// they lie, and a save writes its body in one piece.  A file of many small
// sections is so kept in little more than its own size.  The lines that
// writes add go into an arena of chunks that never move, each line followed
// by the document's line end.  Lines live in blocks, in the order they were
// made; each section links its own lines in file order, so a key added to an
// earlier section moves nothing.  A line keeps only where its text is, its
// length and the hash of its key: the key and value are found again in the
// text when a lookup needs them.  Sections are found through a hash index of
// their names, and a section with many keys gets a hash index of its keys
// (IniNameIndex.h).  A
// save writes runs of lines that follow each other in memory (untouched
// lines of the file, bodies, lines added in a row) in one piece each.  The
// blocks of lines and of text of a document that is dropped are kept for the
// next one (IniArena.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/IniArena.h"
#include "system/IniNameIndex.h"
#include "system/Utf16Text.h"

namespace corvane {

class IniDocument {
 public:
  // An empty document (the file does not exist yet).
  IniDocument();
  IniDocument(IniDocument&&) noexcept;
  IniDocument& operator=(IniDocument&&) noexcept;
  ~IniDocument();

  // Parses any bytes: CRLF or LF line ends, an optional UTF-8 byte-order
  // mark, lines without brackets or equals signs, no final line end.
  static IniDocument Parse(std::string_view text);
  static IniDocument Parse(std::string&& text);
  static IniDocument Parse(const char* text) { return Parse(std::string_view(text ? text : "")); }
  std::string Serialize() const;
  // The same bytes as Serialize, as the pieces of memory they are in, in
  // order (no copy but for a UTF-16 file; valid until the document changes
  // or the next call).
  std::vector<std::string_view> Pieces() const;

  // The value of key in section; false when either is missing.  The view
  // stays valid until the document changes.
  bool Find(std::string_view section, std::string_view key, std::string_view& value) const;
  // The same, as a pointer to a copy that lives until the next call on this
  // thread; null when missing.
  const std::string* Find(std::string_view section, std::string_view key) const;

  // Sets a key's value, creating the section and key as needed.  A value is
  // one line: a trailing line end is dropped, and a value that holds a line
  // break keeps only the text before it, so no value can add lines.  Names are
  // trimmed and cut at a line break; a key is cut at "=".  Answers false,
  // changing nothing, for a key that is then empty or starts with "[" (it
  // would read back as a section header).  changed (when given) tells
  // whether the document differs afterwards: writing the value a key already
  // has changes nothing.  The texts may point into this document's own text
  // (a value found in it, say).
  bool Set(std::string_view section, std::string_view key, std::string_view value, bool* changed = nullptr);
  // The same for zero-terminated texts (none may be null).
  bool Set(const char* section, const char* key, const char* value, bool* changed = nullptr);

  bool HasSection(std::string_view section) const;
  size_t KeyCount() const;

  // Removing and whole sections (Windows's profile functions do the same
  // with a null value, a null key, and their Get/WritePrivateProfileSection).
  // Each answers false when the section (or key) is missing; changed tells
  // whether the document differs afterwards.
  //
  // Removes the first line of key in section (a later duplicate then
  // counts).
  bool DeleteKey(std::string_view section, std::string_view key, bool* changed = nullptr);
  // Removes the first section of that name, its header and every line of it
  // (a later section of that name then counts).
  bool DeleteSection(std::string_view section, bool* changed = nullptr);
  // The names of the sections, each once, in the order of the file.
  std::vector<std::string_view> SectionNames() const;
  // The lines of a section but its header and blank lines, without the
  // blanks around them: "key=value" lines and lines that hold no key alike.
  bool SectionLines(std::string_view section, std::vector<std::string_view>& lines) const;
  // Makes lines the content of a section (created at the end when missing):
  // each line is cleaned as a value is, and one that is empty or would read
  // as a header is left out.  The lines may point into this document.
  bool ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines, bool* changed = nullptr);

  // Documents are limited to this many lines (a file of at least 4 GiB); a
  // write that would need more is refused.
  static constexpr uint32_t kMaxLines = 0xFFFFFFF0u;

 private:
  static constexpr uint32_t kNone = IniNameIndex::kNone;

  struct Line {
    const char* text = nullptr;  // into the file's content or the arena
    uint64_t length : 62;        // without the line end
    uint64_t isKey : 1;          // (a line too long holds no key)
    uint64_t ended : 1;          // followed in memory by the document's line end
    uint32_t next = kNone;       // the next line of its section
    uint32_t keyHash = 0;        // key lines: KeyHash of the key
    Line() : length(0), isKey(0), ended(0) {}
    Line(const char* text, uint64_t length, bool isKey, bool ended, uint32_t keyHash)
        : text(text), length(length), isKey(isKey), ended(ended), keyHash(keyHash) {}
  };

  using NameIndex = IniNameIndex;

  struct Section {
    uint32_t first = kNone;        // lines, linked: the header line (if any) first
    uint32_t last = kNone;
    uint32_t lastContent = kNone;  // the last line that is not a trailing blank line
    uint32_t trailing = 0;         // blank lines after lastContent
    // A body not taken apart yet: the section's lines after its header, as
    // the file holds them (each followed by the document's line end).
    const char* body = nullptr;
    uint32_t nameStart = 0;        // the name: where in the header line
    uint32_t nameLength = 0;
    uint32_t nameHash = 0;         // KeyHash of the name
    uint32_t keyCount = 0;         // (a document has fewer lines than 2^32)
    // One bit per key, chosen by its hash: a key whose bit is clear is not
    // in the section, which spares the scan when a write adds a key.
    uint64_t keyBits = 0;
    // Key -> line, first occurrence; built once the section holds more keys
    // than a short scan handles well.
    std::unique_ptr<NameIndex> keyIndex;
    uint32_t bodyLength = 0;
    bool nameHasZero = false;      // a zero byte inside the name
    bool hasHeader = false;
    bool removed = false;          // deleted: no lines, and no longer in the index
    bool raw = false;              // its lines are still its body
    // (72 bytes: a file of many small sections holds hundreds of thousands.)
  };

  static constexpr unsigned kBlockBits = 10;  // lines per block: 1,024 of 24 bytes
  static constexpr uint32_t kBlockLines = 1u << kBlockBits;
  static_assert(kBlockLines * sizeof(Line) <= kIniBlockBytes, "a block holds its lines");
  Line& LineAt(uint32_t number) {
    return reinterpret_cast<Line*>(m_lineBlocks[number >> kBlockBits].get())[number & (kBlockLines - 1)];
  }
  const Line& LineAt(uint32_t number) const {
    return reinterpret_cast<const Line*>(m_lineBlocks[number >> kBlockBits].get())[number & (kBlockLines - 1)];
  }

  // Where line number goes, the next one made (the last block's lines are
  // at hand without looking the block up).
  void* NextLineSlot(uint32_t number) {
    if ((number & (kBlockLines - 1)) == 0) {
      m_lineBlocks.push_back(TakeIniBlock());
      m_lastBlockLines = reinterpret_cast<Line*>(m_lineBlocks.back().get());
    }
    return m_lastBlockLines + (number & (kBlockLines - 1));
  }
  static std::string_view Text(const Line& line) { return std::string_view(line.text, line.length); }
  static std::string_view KeyOf(const Line& line);
  static std::string_view ValueOf(const Line& line);
  std::string_view NameOf(const Section& section) const {
    return std::string_view(LineAt(section.first).text + section.nameStart, section.nameLength);
  }
  static uint32_t KeyHash(std::string_view key);
  static uint64_t KeyBit(uint32_t hash) { return uint64_t{1} << ((hash * 0x9E3779B1u) >> 26); }
  char* PutLineEnd(char* out) const {
    out[0] = m_lineEnd[0];
    if (m_lineEnd.size() > 1) out[1] = m_lineEnd[1];
    return out + m_lineEnd.size();
  }
  const Section* FindSection(std::string_view name, uint32_t hash) const;
  Section* FindSection(std::string_view name, uint32_t hash) {
    return const_cast<Section*>(static_cast<const IniDocument*>(this)->FindSection(name, hash));
  }
  // The section a new one follows: the last that was not deleted.
  Section& LastSection();
  // Unlinks every line of a section but its header.
  void ClearLines(Section& section);
  void RebuildSectionIndex() const;
  const Section* FindSection(std::string_view name) const { return FindSection(name, KeyHash(name)); }
  const Line* FindKey(const Section& section, std::string_view key, uint32_t hash) const;
  template <typename Emit>
  void ForEachPiece(Emit emit) const;
  static void NameSection(Section& section, const Line& header, size_t start, size_t length, uint32_t hash);
  void AddParsedLine(const char* text, size_t length, bool ended);
  // Adds a line that is not a header to the end of section.
  void AddBodyLine(Section& section, const char* text, size_t length, bool ended);
  // The lines of a section's body, from body to end, as the parse takes
  // them apart: fn(text, length without the line end, ended).
  template <typename Fn>
  void ForEachBodyLine(const char* body, const char* end, Fn fn) const;
  // Ends the section whose body runs from..to in the file: kept whole when
  // every line of it is followed by the document's line end, taken apart
  // into lines otherwise.
  void FinishBody(Section& section, size_t from, size_t to, bool clean);
  // Takes a section's body apart into lines (for a change, or for the key
  // index of a large section).
  void Materialize(Section& section);
  // The value of key in a body not taken apart; false when missing.
  bool FindInBody(const Section& section, std::string_view key, std::string_view& value) const;
  // Set with the names and value cleaned; section is the section named, when
  // already known (else sectionHash is the name's KeyHash), and keyHash the
  // key's KeyHash.
  bool SetCleaned(Section* section, std::string_view sectionName, uint32_t sectionHash, std::string_view key,
                  uint32_t keyHash, std::string_view value, bool* changed);
  uint32_t AddLine(const Line& line);
  void AppendToSection(Section& section, uint32_t line, bool content);
  void AddKeyLine(Line& line, std::string_view key, std::string_view value, uint32_t hash);
  void IndexKey(Section& section, uint32_t line);
  void BuildKeyIndex(Section& section);
  void CompactIfWasteful();

  std::unique_ptr<std::string> m_file;          // the content read (lines point into it)
  IniTextArena m_text;                          // the text of added lines
  size_t m_bytes = 0;                           // of all lines, line ends included
  size_t m_wasted = 0;                          // bytes of text no line uses any more
  std::vector<IniBlock> m_lineBlocks;
  Line* m_lastBlockLines = nullptr;             // the lines of the last block
  uint32_t m_lineCount = 0;
  std::vector<Section> m_sections;
  mutable NameIndex m_sectionIndex;             // name -> section, first occurrence
  mutable bool m_sectionIndexStale = false;     // a section was deleted since it was built
  uint32_t m_lastWritten = kNone;               // the section of the last Set
  std::string_view m_lineEnd = "\r\n";
  bool m_bom = false;
  bool m_utf16 = false;                         // a UTF-16 file, in this order
  Utf16Order m_utf16Order = Utf16Order::kLittleEndian;
  mutable std::string m_encoded;                // a UTF-16 file's bytes, as Pieces made them
};

}  // namespace corvane
