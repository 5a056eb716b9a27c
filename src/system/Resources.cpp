/*
 * Keeps process-wide registries of string, dialog and bitmap resources, each table guarded by its
 * own mutex. Strings and dialogs are keyed by id and language, bitmaps by id alone. Registration
 * objects fill the tables and store the caller's pointers, so registered arrays must outlive every
 * lookup; registering the same key again replaces the earlier entry. Lookups take the language
 * from a forced setting or the user's interface language and fall back to English. Bitmaps are
 * kept as hexadecimal rows and turned into a packed 4-bit DIB on request.
 */
#include "system/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "system/UserLanguage.h"

namespace corvane {

namespace {

// Maps (id, language) to the text pointer given at registration; the text itself is not copied.
struct StringTables {
  std::mutex mutex;
  std::map<std::pair<UINT, LANGID>, const char*> entries;
};

// Same keying as the strings, but maps to the registered DialogResource record, so whoever
// registered it must keep that record alive.
struct DialogTables {
  std::mutex mutex;
  std::map<std::pair<UINT, LANGID>, const DialogResource*> entries;
};

DialogTables& Dialogs() {
  static DialogTables tables;
  return tables;
}

StringTables& Tables() {
  static StringTables tables;  // built on first use, so registration order does not matter
  return tables;
}

// 0 means not forced; any other value goes through Normalize on each read, so a forced language
// outside the four supported ones reads as English.
std::atomic<LANGID> g_forcedLanguage{0};

// Collapses any language to one of the four that have resources: e.g. 1041 becomes
// LANG_ENGLISH_US, while 1042 (LANG_KOREAN) is kept.
LANGID Normalize(LANGID language) {
  switch (language) {
    case LANG_CHINESE_TAIWAN:
    case LANG_KOREAN:
    case LANG_CHINESE_PRC:
      return language;
    default:
      return LANG_ENGLISH_US;
  }
}

}  // namespace

// Matches by prefix only, so a suffix such as ".UTF-8" is ignored. The traditional-script checks
// come before the bare "zh" test, otherwise "zh_HK" would be taken as LANG_CHINESE_PRC. Anything
// unmatched, e.g. "fr_FR", gives English.
LANGID LanguageFromLocaleName(const char* locale) {
  if (!locale) return LANG_ENGLISH_US;
  auto starts = [locale](const char* prefix) { return std::strncmp(locale, prefix, std::strlen(prefix)) == 0; };
  if (starts("ko")) return LANG_KOREAN;
  if (starts("zh_TW") || starts("zh-TW") || starts("zh_HK") || starts("zh-HK") || starts("zh_MO") ||
      starts("zh-MO") || starts("zh-Hant") || starts("zh_Hant"))
    return LANG_CHINESE_TAIWAN;
  if (starts("zh")) return LANG_CHINESE_PRC;
  return LANG_ENGLISH_US;
}

namespace {
std::atomic<LANGID> g_forcedSystemLanguage{0};
}  // namespace

// Unlike LanguageFromLocaleName, covers many languages and keeps the sublanguage; null, empty, "C"
// and "POSIX" all give 0x0409.
LANGID LangIdFromLocaleName(const char* locale) {
  if (!locale || !*locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return 0x0409;
  struct Entry {
    const char* prefix;
    LANGID id;
  };
  // Longest prefixes first: a country decides the sublanguage where it
  // matters to the library (Chinese), else the language's main form.
  static const Entry kTable[] = {
      {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404}, {"zh", 0x0804},
      {"en_GB", 0x0809}, {"en", 0x0409},    {"es", 0x0C0A},    {"it", 0x0410},    {"pl", 0x0415},
      {"de", 0x0407},    {"fr", 0x040C},    {"ja", 0x0411},    {"ko", 0x0412},    {"nl", 0x0413},
      {"pt_BR", 0x0416}, {"pt", 0x0816},    {"ru", 0x0419},    {"sv", 0x041D},    {"da", 0x0406},
      {"fi", 0x040B},    {"nb", 0x0414},    {"no", 0x0414},    {"cs", 0x0405},    {"hu", 0x040E},
      {"tr", 0x041F},    {"el", 0x0408},    {"ar", 0x0401},    {"he", 0x040D},    {"th", 0x041E},
  };
  // First match wins: "pt_BR.UTF-8" gives 0x0416, while "pt_PT" falls through to "pt" and gives
  // 0x0816. A language not in the table, such as "vi_VN", gives 0x0409.
  for (const Entry& entry : kTable)
    if (std::strncmp(locale, entry.prefix, std::strlen(entry.prefix)) == 0) return entry.id;
  return 0x0409;
}

// A forced value wins. Otherwise LC_ALL is tried, then LANG, skipping one that is unset or empty,
// so LC_ALL="" defers to LANG.
LANGID GetSystemDefaultLangID() {
  const LANGID forced = g_forcedSystemLanguage.load();
  if (forced) return forced;
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LangIdFromLocaleName(value);
  }
  return 0x0409;
}

void SetSystemDefaultLangID(LANGID language) { g_forcedSystemLanguage.store(language); }

// Only the forced value is normalized here; the unforced path returns UserInterfaceLanguage() as
// it is.
LANGID GetResourceLanguage() {
  const LANGID forced = g_forcedLanguage.load();
  return forced ? Normalize(forced) : UserInterfaceLanguage();
}

void SetResourceLanguage(LANGID language) { g_forcedLanguage.store(language); }

// Exact match only, with no English fallback, unlike LoadResString.
bool HasResString(UINT id, LANGID language) {
  StringTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  return tables.entries.count({id, language}) != 0;
}

// Tries the exact language, then English; with neither, returns an empty CString. The CString is
// built before the lock is released, since a concurrent registration may replace the entry.
CString LoadResString(UINT id, LANGID language) {
  StringTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  auto it = tables.entries.find({id, language});
  if (it == tables.entries.end()) it = tables.entries.find({id, LANG_ENGLISH_US});
  return it == tables.entries.end() ? CString() : CString(it->second);
}

CString LoadResString(UINT id) { return LoadResString(id, GetResourceLanguage()); }

// Copies no text: the map keeps entries[i].text, so the table must stay alive while lookups may
// happen. A later entry with the same id and language replaces an earlier one, even within one
// table.
StringTableRegistration::StringTableRegistration(const StringResource* entries, std::size_t count) {
  StringTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  for (std::size_t i = 0; i < count; ++i) tables.entries[{entries[i].id, entries[i].language}] = entries[i].text;
}

// Keeps a pointer to each record, so the array must not move or die while it may be looked up.
DialogTemplateRegistration::DialogTemplateRegistration(const DialogResource* templates, std::size_t count) {
  DialogTables& tables = Dialogs();
  std::lock_guard<std::mutex> lock(tables.mutex);
  for (std::size_t i = 0; i < count; ++i) tables.entries[{templates[i].id, templates[i].language}] = &templates[i];
}

// Builds one copy of the layout per translation with that translation's texts swapped in, then one
// DialogResource per copy pointing into it, and registers them all. The registry points into
// m_items and m_dialogs, so this object must outlive every lookup of the id.
TranslatedDialog::TranslatedDialog(UINT id, short cx, short cy, const DialogItemResource* layout, std::size_t count,
                                   std::initializer_list<DialogTranslation> translations) {
  for (const DialogTranslation& translation : translations) {
    std::vector<DialogItemResource> items(layout, layout + count);
    if (!translation.texts.empty()) {
      std::size_t next = 0;
      for (DialogItemResource& item : items) {
        // A control with a text gets its text replaced, and one with only list entries gets
        // initialItems replaced. A control with neither is skipped and takes no text from the
        // list.
        const char*& field = item.text ? item.text : item.initialItems;
        if (!field) continue;
        if (next == translation.texts.size()) break;
        field = translation.texts[next++];
      }
      // Both counts must agree with the number of texts. E.g. 3 text-bearing controls and 2 texts
      // leave next at 2 against a count of 3, and 4 texts stop with next at 3; either case aborts
      // the process.
      if (next != translation.texts.size() ||
          std::count_if(items.begin(), items.end(), [](const DialogItemResource& item) {
            return item.text || item.initialItems;
          }) != static_cast<std::ptrdiff_t>(next)) {
        std::fprintf(stderr, "corvane: dialog %u, language %u: %zu texts for a layout that shows another number\n",
                     id, translation.language, translation.texts.size());
        std::abort();
      }
    }
    m_items.push_back(std::move(items));
  }
  // The records are built in a second pass, so each items.data() is read only once m_items holds
  // all its vectors.
  std::size_t i = 0;
  for (const DialogTranslation& translation : translations) {
    const std::vector<DialogItemResource>& items = m_items[i++];
    m_dialogs.push_back(DialogResource{id, translation.language, translation.title, cx, cy, translation.fontFace,
                                       translation.fontPoints, items.data(), items.size()});
  }
  // m_dialogs is complete before registration and is never grown afterwards, so the registered
  // pointers keep pointing at its elements.
  const DialogTemplateRegistration registration(m_dialogs.data(), m_dialogs.size());
}

// Tries three steps: the exact language, then English, then the entry with the lowest language
// value for the id. lower_bound on (id, 0) lands on the first key with that id or on a later id,
// which the check rejects. E.g. a dialog registered only in 1042 and 2052 and asked for in 1028
// yields the 1042 record.
const DialogResource* FindDialogResource(UINT id, LANGID language) {
  DialogTables& tables = Dialogs();
  std::lock_guard<std::mutex> lock(tables.mutex);
  auto it = tables.entries.find({id, language});
  if (it == tables.entries.end()) it = tables.entries.find({id, LANG_ENGLISH_US});
  if (it == tables.entries.end()) {
    it = tables.entries.lower_bound({id, 0});
    if (it != tables.entries.end() && it->first.first != id) it = tables.entries.end();
  }
  return it == tables.entries.end() ? nullptr : it->second;
}

const DialogResource* FindDialogResource(UINT id) { return FindDialogResource(id, GetResourceLanguage()); }

// Exact language only, with none of FindDialogResource's fallbacks.
bool HasDialogResource(UINT id, LANGID language) {
  DialogTables& tables = Dialogs();
  std::lock_guard<std::mutex> lock(tables.mutex);
  return tables.entries.count({id, language}) != 0;
}

namespace {

// Keyed by id alone: a bitmap has one version for all languages.
struct BitmapTables {
  std::mutex mutex;
  std::map<UINT, const BitmapResource*> entries;
};

BitmapTables& Bitmaps() {
  static BitmapTables tables;
  return tables;
}

// The standard 16-colour palette, as blue, green, red, reserved.
const BYTE kPalette16[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

// Writes the value's low bytes from out[at] on, least significant first: 40 with 4 bytes gives 28
// 00 00 00. The caller must make sure the range fits.
void PutLE(std::vector<BYTE>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// Returns -1 for any character outside 0-9, A-F and a-f, which makes the whole bitmap malformed.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Keeps a pointer to each record; a later record with the same id replaces an earlier one.
BitmapTableRegistration::BitmapTableRegistration(const BitmapResource* bitmaps, std::size_t count) {
  BitmapTables& tables = Bitmaps();
  std::lock_guard<std::mutex> lock(tables.mutex);
  for (std::size_t i = 0; i < count; ++i) tables.entries[bitmaps[i].id] = &bitmaps[i];
}

std::vector<BYTE> LoadBitmapResourceDib(UINT id) {
  const BitmapResource* bitmap = nullptr;
  {
    BitmapTables& tables = Bitmaps();
    std::lock_guard<std::mutex> lock(tables.mutex);
    auto it = tables.entries.find(id);
    if (it != tables.entries.end()) bitmap = it->second;
  }
  // Sizes are limited to 1..256, so the result is at most 104 + 128 * 256 = 32872 bytes.
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || bitmap->width > 256 || bitmap->height > 256)
    return {};
  // Four bits per pixel, rounded up to whole 32-bit words. Width 10 is 40 bits, (40+31)/32 = 2
  // words, so 8 bytes per row; width 8 gives exactly 4.
  const std::size_t stride = ((static_cast<std::size_t>(bitmap->width) * 4 + 31) / 32) * 4;
  const std::size_t headerSize = 40, paletteSize = 16 * 4;
  std::vector<BYTE> dib(headerSize + paletteSize + stride * static_cast<std::size_t>(bitmap->height), 0);
  // BITMAPINFOHEADER fields: size 40, width, a positive height (rows stored bottom-up), 1 plane, 4
  // bits per pixel, image size and 16 colours used. The other fields stay zero from the vector's
  // initialisation.
  PutLE(dib, 0, 40, 4);
  PutLE(dib, 4, static_cast<std::uint32_t>(bitmap->width), 4);
  PutLE(dib, 8, static_cast<std::uint32_t>(bitmap->height), 4);
  PutLE(dib, 12, 1, 2);
  PutLE(dib, 14, 4, 2);
  PutLE(dib, 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(bitmap->height)), 4);
  PutLE(dib, 32, 16, 4);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 4; ++j) dib[headerSize + static_cast<std::size_t>(i * 4 + j)] = kPalette16[i][j];
  for (int y = 0; y < bitmap->height; ++y) {
    const char* row = bitmap->rows[y];
    // A missing row, or one of a different length, makes the result empty rather than a partial
    // picture.
    if (!row || std::strlen(row) != static_cast<std::size_t>(bitmap->width)) return {};
    // The top row, y = 0, goes to the last line of pixel data, because the DIB stores rows
    // bottom-up.
    BYTE* line = dib.data() + headerSize + paletteSize + stride * static_cast<std::size_t>(bitmap->height - 1 - y);
    for (int x = 0; x < bitmap->width; ++x) {
      int value = HexValue(row[x]);
      if (value < 0) return {};
      // Even x fills the high nibble and odd x the low one, so the row "A3" gives the byte 0xA3.
      // Padding bytes at a row's end stay zero.
      line[x / 2] |= static_cast<BYTE>(x % 2 ? value : value << 4);
    }
  }
  return dib;
}

}  // namespace corvane
