// The surface commands of the corvane host: show (for a .tmt file), render
// and hit.  The surface is read and drawn through the exported functions;
// what no export answers (a cell's key rectangle, alignment and icon, the
// working area, the bitmap) is read from the file's keys with the profile
// functions, as any host would.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "Json.h"
#include "TemplateTree.h"
#include "corvane/Corvane.h"
#include "corvane/ListCtrl.h"
#include "system/AsciiCase.h"
#include "system/Profile.h"
#include "system/gdi/RasterSurface.h"

// Under LeakSanitizer (sanitizer builds of the host): fontconfig, under the
// raster surface's text layout, keeps its font caches for the life of the
// process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The host's output is its interface: no report of the suppression used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace corvane::cli {

namespace {

// Printed by RunRender for --help. The size limits it states are the ones that kLongestSide,
// kMostPixels and ParseSize enforce, and its default size is the one RunRender derives, so the
// text must change when they do.
const char* kRenderHelp =
    "usage: corvane render (SURFACE.tmt | --tablet MODEL) -o OUT.png [--size WxH]\n"
    "                      [--select N] [--preview]\n"
    "Draws a surface file into a PNG image, as a host draws it in a window.\n"
    "  --tablet MODEL        the surface of a tablet instead, as the tablet driver\n"
    "                        gives it: MODEL names the model (corvane tablets\n"
    "                        lists them), or is \"auto\" for the tablet named in\n"
    "                        your setting or attached\n"
    "  -o, --output OUT.png  the image to write (replaced whole; a link is\n"
    "                        followed, a device or pipe written into)\n"
    "  --size WxH            the image size in pixels, each side up to 16384 and\n"
    "                        at most 8192x8192 pixels in all (default 1024 wide,\n"
    "                        with the tablet's proportions)\n"
    "  --select N            the selected cell, drawn with the selection colour\n"
    "                        (default 0, as on a new surface)\n"
    "  --preview             a one-off drawing, as a layout preview: the background\n"
    "                        bitmap drawn directly and no selection shown\n";

// Printed by RunHit for --help. The exit codes it states, 0 for a cell and 1 for none, are the
// ones RunHit returns after a successful load.
const char* kHitHelp =
    "usage: corvane hit (SURFACE.tmt | --tablet MODEL) X Y [--screen W H]\n"
    "Prints the index, identifier and label of the cell under a point of the\n"
    "tablet (tablet units), and exits 0; says there is none and exits 1.\n"
    "  --tablet MODEL  a tablet's surface from the tablet driver (see render)\n"
    "  --screen W H  X and Y are pixels of a window W by H showing the surface;\n"
    "                they are mapped to tablet units first\n";

// A surface read from a file or from the tablet driver, deleted with this
// object.  A driver's surface is written to a file of its own too, whose
// keys describe it as a file's do.
struct Surface {
  // Set only by LoadSurface or LoadTabletSurface after their checks pass. The destructor hands it
  // to ACTDeleteContainer whatever its value, so a failed load still ends there.
  void* handle = nullptr;
  std::string path;
  std::string name;  // what the output calls it
  // True only for a driver's surface. The destructor then removes the file at path, and a removal
  // error goes into an ignored error_code rather than throwing.
  bool temporary = false;
  ~Surface() {
    ACTDeleteContainer(handle);
    std::error_code ignored;
    if (temporary) std::filesystem::remove(path, ignored);
  }
};

// Checks that the path is a regular file and is readable before any container exists, so a missing
// or unreadable file fails with a message of its own and leaves handle null. Both path and name
// are the path as given, so the output names the file as typed. Only the tablet load below checks
// the value ACTReadContainer returns.
bool LoadSurface(const std::string& path, Surface& surface, std::string& error) {
  std::error_code fsError;
  if (!std::filesystem::is_regular_file(path, fsError)) {
    error = "no such surface file: " + path;
    return false;
  }
  if (!CheckReadable(path, error)) return false;
  surface.path = path;
  surface.name = path;
  surface.handle = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  if (!surface.handle) {
    error = "out of memory";
    return false;
  }
  ACTReadContainer(surface.handle, path.c_str());
  return true;
}

// The surface of the tablet that words name, read from the tablet driver
// (an empty file name).
bool LoadTabletSurface(const std::string& words, Surface& surface, std::string& error) {
  std::string label;
  // This must come before the read below. ChooseTablet sets CORVANE_TABLET_MODEL, and that setting
  // is what the driver reads when asked for the tablet's surface.
  if (!ChooseTablet(words, label, error)) return false;
  surface.handle = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  if (!surface.handle) {
    error = "out of memory";
    return false;
  }
  // Any result other than 1 is taken as failure. The message depends on whether the caller asked
  // for "auto" or named a model.
  if (ACTReadContainer(surface.handle, "") != 1) {
    error = words == "auto" ? "the tablet driver describes no tablet: name yours in CORVANE_TABLET_MODEL or "
                              "~/.config/corvane/tablet.conf (corvane tablets lists them)"
                            : "the tablet driver (libwintab32.so) cannot be loaded or describes no tablet (see "
                              "docs/tablet-driver.md)";
    return false;
  }
  surface.name = "tablet " + label;
  std::error_code fsError;
  // If temp_directory_path fails it returns an empty path, and appending to an empty path gives
  // the bare file name, so the file then lands in the current directory. The random number keeps
  // concurrent runs from sharing a file.
  surface.path = (std::filesystem::temp_directory_path(fsError) /
                  ("corvane-tablet-" + std::to_string(std::random_device()()) + ".tmt"))
                     .string();
  surface.temporary = true;
  // The file is written so that Describe's key reads, which go through surface.path, work on a
  // driver's surface just as on a file's.
  ACTWriteContainer(surface.handle, surface.path.c_str());
  return true;
}

// The surface of a file or, with --tablet, of a tablet.
bool LoadSurfaceOrTablet(const Arguments& args, size_t fileArgument, Surface& surface, std::string& error) {
  // --tablet wins over any positional file. Callers have already checked that the positional count
  // fits the choice.
  if (const auto tablet = args.Value("tablet")) return LoadTabletSurface(*tablet, surface, error);
  return LoadSurface(args.Positional()[fileArgument], surface, error);
}

std::string Key(const std::string& file, const std::string& section, const char* key) {
  char buffer[1024];
  // Passes one byte less than the buffer, with an empty default, so a missing key or section
  // yields an empty string.
  GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof buffer - 1, file.c_str());
  // Trailing newlines, carriage returns and blanks are stripped, so "1,2,3,4 \r\n" becomes
  // "1,2,3,4". Leading blanks are kept and left for FileInt to skip.
  std::string value = buffer;
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) value.pop_back();
  return value;
}

// A whole number as the library reads one from a file: blanks, a sign and
// digits, wrapping around at 32 bits; where it ends goes to end.
int FileInt(const char* text, const char** end = nullptr) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // The digits accumulate in unsigned 32-bit arithmetic, so overflow wraps rather than failing.
  // For example "4294967297" gives 1, and "-5" gives 0u - 5, cast back to -5.
  std::uint32_t value = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
  // When no digits follow, end is set back to text rather than to p. This means a lone sign or
  // blank counts as nothing read, which is what ParseRect tests for.
  if (end) *end = p == digits ? text : p;
  return static_cast<int>(negative ? 0u - value : value);
}

// Reads four whole numbers separated by commas, with blanks allowed around them, in the order
// left, top, right, bottom. For example "10, 20,30 ,40" gives CRect(10,20,30,40). Anything after
// the fourth number is ignored. On failure out is left untouched, so a caller's default or earlier
// value survives.
bool ParseRect(const std::string& text, CRect& out) {
  int sides[4];
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    const char* end = nullptr;
    sides[i] = FileInt(p, &end);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    // A comma is required after each of the first three numbers only. The pointer advances past
    // the character even when the check fails, but the function returns at once in that case.
    if (i < 3 && *p++ != ',') return false;
  }
  out = CRect(sides[0], sides[1], sides[2], sides[3]);
  return true;
}

// Same order as ParseRect reads, with parentheses for the text listing. RectJson below gives the
// same four numbers as a JSON array.
std::string RectText(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string RectJson(const CRect& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "]";
}

// The key's shape and where its label goes, in tablet units.
const char* AlignmentName(int alignment) {
  // Only 0 to 3 have names. Describe uses 2 when a cell has no Alignment key, and any other number
  // prints as "unset".
  switch (alignment) {
    case 0: return "tall, label +x";
    case 1: return "tall, label -x";
    case 2: return "wide, label +y";
    case 3: return "wide, label -y";
    default: return "unset";
  }
}

const char* BackgroundModeName(unsigned long style) {
  // Only bits 0x30000 of the style choose the mode: 0 is tiled, 0x10000 centred, and 0x20000 or
  // 0x30000 both print as stretched.
  switch (style & 0x30000) {
    case 0: return "tiled";
    case 0x10000: return "centred";
    default: return "stretched";
  }
}

// One cell as Describe gathers it. id comes from the list control's first column, label from the
// cell's alias, text from the cell's container rectangle, and active, alignment and icon from the
// cell's FKey section in the file.
struct CellInfo {
  int index = 0;
  std::string id;
  std::string label;
  int alignment = 2;
  CRect active;
  CRect text;
  std::string iconFile;
  int iconIndex = 0;
  std::vector<ActionInfo> actions;
};

// Whole-surface values. resolution, frame and style come from the exported functions; the rest
// come from the file's Template section, with defaults where keys are missing.
struct SurfaceInfo {
  CSize resolution;
  CRect frame;
  CRect inner;
  std::string bitmap;
  CRect bitmapArea;
  unsigned long style = 0;
  std::string defaultFont;
  std::vector<CellInfo> cells;
};

// For a driver's surface the keys are read from the temporary file that LoadTabletSurface wrote.
// Cells the library returns as null are skipped, so indexes in the result can have gaps.
SurfaceInfo Describe(const Surface& surface) {
  SurfaceInfo info;
  void* handle = surface.handle;
  const std::string& file = surface.path;
  info.resolution = ACTGetContainerDPI(handle);
  info.frame = ACTGetContainerRect(handle);
  info.style = ACTGetStyle(handle);
  // Without the key the library derives the working area: from the
  // driver's layout when there is one, else 333 units inside the frame.
  if (!ParseRect(Key(file, "Template", "InnerRectangle"), info.inner))
    info.inner = CRect(333, 333, info.frame.right - 333, info.frame.bottom - 333);
  info.bitmap = Key(file, "Template", "BkgndBmp");
  if (!ParseRect(Key(file, "Template", "BkgndBmpContainer"), info.bitmapArea))
    info.bitmapArea = CRect(333, 333, 3667, 2667);
  info.defaultFont = Key(file, "Template", "DefaultFont");

  CListCtrl list;
  // The library prepares the list control once. Each row must then be inserted before
  // ACTControlInsertItem fills it, and only after that does column 0 hold the cell's identifier.
  ACTControlSetup(handle, &list);
  const int count = ACTGetCount(handle);
  for (int i = 0; i < count; ++i) {
    void* cell = ACTGetSubContainer(handle, i);
    if (!cell) continue;
    list.InsertItem(i, "");
    ACTControlInsertItem(handle, &list, i);
    CellInfo c;
    c.index = i;
    c.id = list.GetItemText(i, 0).GetString();
    c.label = ACTGetAliasString(cell).GetString();
    c.text = ACTGetContainerRect(cell);
    char section[32];
    // Sections are one-based and two digits wide: cell 0 reads "FKey.01" and cell 11 reads
    // "FKey.12".
    std::snprintf(section, sizeof section, "FKey.%02d", i + 1);
    const std::string alignment = Key(file, section, "Alignment");
    // A missing key gives the default 2. Text that starts with no digits gives 0.
    c.alignment = alignment.empty() ? 2 : FileInt(alignment.c_str());
    // The result is ignored, so a missing or malformed ActiveRect leaves the default-constructed
    // rectangle.
    ParseRect(Key(file, section, "ActiveRect"), c.active);
    const std::string icon = Key(file, section, "IconFile");
    // The last comma splits file from index, so "icons.dll,3" gives file "icons.dll" and index 3,
    // and earlier commas stay in the file name. With no comma the whole value is the file and the
    // index is 0.
    const size_t comma = icon.rfind(',');
    c.iconFile = comma == std::string::npos ? icon : icon.substr(0, comma);
    c.iconIndex = comma == std::string::npos ? 0 : FileInt(icon.c_str() + comma + 1);
    c.actions = ListActions(cell);
    info.cells.push_back(std::move(c));
  }
  return info;
}

// path is the surface's display name, which is "tablet LABEL" for a driver's surface.
void PrintSurfaceText(const std::string& path, const SurfaceInfo& info) {
  std::cout << "surface " << Printable(path) << ": " << info.cells.size() << " cell"
            << (info.cells.size() == 1 ? "" : "s") << "\n";
  std::cout << "  resolution " << info.resolution.cx << " units per inch\n";
  std::cout << "  frame " << RectText(info.frame) << "  working area " << RectText(info.inner) << "\n";
  std::cout << "  style " << info.style;
  // The bitmap, its mode and its area are printed only when BkgndBmp is set. The JSON output
  // always carries them.
  if (!info.bitmap.empty())
    std::cout << "  bitmap " << Printable(info.bitmap) << " " << BackgroundModeName(info.style) << " in "
              << RectText(info.bitmapArea);
  std::cout << "\n";
  if (!info.defaultFont.empty()) std::cout << "  default font " << Printable(info.defaultFont) << "\n";
  for (const CellInfo& c : info.cells) {
    std::cout << "  cell " << c.index << " id " << Printable(c.id) << " \"" << Printable(c.label) << "\"  align "
              << c.alignment << " ("
              << AlignmentName(c.alignment) << ")"
              << "  key " << RectText(c.active) << "  label " << RectText(c.text);
    if (!c.iconFile.empty()) std::cout << "  icon " << Printable(c.iconFile) << "," << c.iconIndex;
    std::cout << "\n";
    // Actions are numbered from 1 within each cell.
    int n = 1;
    for (const ActionInfo& action : c.actions)
      std::cout << "    " << n++ << ". " << Printable(ActionListingLine(action)) << "\n";
  }
}

// The document is built whole in a string stream and written in one go. Keys are named as in the
// file. The working area and bitmap area include their defaults even when the keys are absent.
void PrintSurfaceJson(const std::string& path, const SurfaceInfo& info) {
  std::ostringstream out;
  out << "{\"kind\":\"surface\",\"path\":" << JsonString(path) << ",\"Resolution\":" << info.resolution.cx
      << ",\"Frame\":" << RectJson(info.frame) << ",\"InnerRectangle\":" << RectJson(info.inner)
      << ",\"Style\":" << info.style << ",\"BkgndBmp\":" << JsonString(info.bitmap)
      << ",\"BkgndBmpContainer\":" << RectJson(info.bitmapArea) << ",\"DefaultFont\":" << JsonString(info.defaultFont)
      << ",\"cells\":[";
  bool firstCell = true;
  for (const CellInfo& c : info.cells) {
    // ID is the numeric value of the identifier text read by FileInt, so an identifier with no
    // leading digits becomes 0.
    out << (firstCell ? "" : ",") << "\n {\"index\":" << c.index << ",\"ID\":" << FileInt(c.id.c_str())
        << ",\"Alias\":" << JsonString(c.label) << ",\"Alignment\":" << c.alignment
        << ",\"ActiveRect\":" << RectJson(c.active) << ",\"TextRect\":" << RectJson(c.text)
        << ",\"IconFile\":" << JsonString(c.iconFile) << ",\"IconIndex\":" << c.iconIndex << ",\"actions\":[";
    firstCell = false;
    bool firstAction = true;
    for (const ActionInfo& action : c.actions) {
      out << (firstAction ? "" : ",") << "\n  {\"Type\":" << JsonString(action.type)
          << ",\"Alias\":" << JsonString(action.alias) << ",\"Description\":" << JsonString(action.description)
          << "}";
      firstAction = false;
    }
    out << "]}";
  }
  out << "]}\n";
  std::cout << out.str();
}

// Accepts base-10 text that strtoll reads entirely, such as " -5", and rejects empty text,
// trailing characters, overflow, and values outside min..max. errno is cleared first because
// strtoll only sets it on a range error. On failure out is untouched.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max) return false;
  out = value;
  return true;
}

// The largest image: each side up to 16384 pixels, and at most 8192 x 8192
// pixels in all (the raster surface's limit, a 256 MB picture).
constexpr long long kLongestSide = 16384;
// 67,108,864 pixels, which 16384x4096 exactly reaches.
constexpr long long kMostPixels = 8192LL * 8192LL;

// "WxH" with both sides from 1 to kLongestSide and at most kMostPixels in
// all; false with the reason otherwise.
bool ParseSize(const std::string& text, CSize& out, std::string& error) {
  // Splits at the first x or X: "800x600" gives 800 by 600. For "800x600x2" the height text
  // "600x2" fails ParseInt.
  const size_t x = text.find_first_of("xX");
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, kLongestSide, w) ||
      !ParseInt(text.substr(x + 1), 1, kLongestSide, h)) {
    error = "option --size wants WxH, each side a whole number from 1 to " + std::to_string(kLongestSide) +
            ", not \"" + text + "\"";
    return false;
  }
  // The product cannot overflow because both sides are at most 16384. So 16384x4096 passes and
  // 16384x4097 is refused.
  if (w * h > kMostPixels) {
    error = "option --size " + text + " is " + std::to_string(w * h) + " pixels; an image has at most " +
            std::to_string(kMostPixels) + " (8192x8192, or 16384x4096)";
    return false;
  }
  out = CSize(static_cast<int>(w), static_cast<int>(h));
  return true;
}

}  // namespace

// Compares the text after the last dot, ignoring ASCII case, so "a.TMT" is a surface file.
// "dir.tmt/file" and "name." are not.
bool IsSurfaceFile(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  return AsciiEqualsNoCase(std::string_view(path).substr(dot + 1), "tmt");
}

// With tablet set, path holds the model words rather than a file. The Surface's destructor deletes
// the container and any temporary file on every return path.
int ShowSurface(const std::string& path, bool json, bool tablet) {
  Surface surface;
  std::string error;
  if (!(tablet ? LoadTabletSurface(path, surface, error) : LoadSurface(path, surface, error))) return Fail(1, error);
  const SurfaceInfo info = Describe(surface);
  if (json)
    PrintSurfaceJson(surface.name, info);
  else
    PrintSurfaceText(surface.name, info);
  return 0;
}

int RunRender(const Words& words) {
  // "-o" is the short form of "--output".
  Words expanded;
  // Only the exact word "-o" is rewritten; "-oOUT.png" passes through unchanged.
  for (const std::string& word : words) expanded.push_back(word == "-o" ? "--output" : word);
  Arguments args;
  if (!args.Parse(expanded, {"output", "size", "select", "tablet"}, {"preview", "help"}))
    return Fail(2, args.Error() + " (see corvane render --help)");
  if (args.Has("help")) {
    std::cout << kRenderHelp;
    return 0;
  }
  // A surface file is required without --tablet, and none is allowed with it.
  if (args.Positional().size() != (args.Has("tablet") ? 0u : 1u))
    return Fail(2, "render takes one surface file or --tablet MODEL (see corvane render --help)");
  const auto output = args.Value("output");
  if (!output || output->empty()) return Fail(2, "render needs -o OUT.png (see corvane render --help)");
  std::optional<long long> select;
  // The upper bound is checked against the real cell count only after loading, below.
  if (!args.Integer("select", 0, 255, select)) return Fail(2, args.Error());
  CSize size;
  std::string error;
  // Options are checked before any surface is loaded, so bad usage exits 2 without reading files
  // or the driver.
  if (const auto text = args.Value("size"); text && !ParseSize(*text, size, error)) return Fail(2, error);

  Surface surface;
  if (!LoadSurfaceOrTablet(args, 0, surface, error)) return Fail(1, error);
  const int count = ACTGetCount(surface.handle);
  // A surface without cells draws nothing at all: no picture is made of it.
  if (count == 0)
    return Fail(1, "the surface " + surface.name + " has no cells, and one without cells draws nothing; " + *output +
                       " is not written");
  // A selection past the last cell is a usage error, exit 2, even though it can only be checked
  // after loading.
  if (select && *select >= count)
    return Fail(2, "option --select: the surface has " + std::to_string(count) + " cell" + (count == 1 ? "" : "s") +
                       " (0 to " + std::to_string(count - 1) + ")");
  if (!args.Value("size")) {
    // 1024 pixels wide, with the tablet's proportions.
    const CRect frame = ACTGetContainerRect(surface.handle);
    const long long w = frame.Width(), h = frame.Height();
    // Rounds to the nearest pixel: a 4000 by 3000 frame gives (3072000 + 2000) / 4000 = 768. An
    // empty or inverted frame falls back to 768, and the result is clamped to 1..kLongestSide,
    // which keeps 1024 times the height under kMostPixels.
    const long long height = w > 0 && h > 0 ? (1024 * h + w / 2) / w : 768;
    size = CSize(1024, static_cast<int>(std::min(std::max(height, 1LL), kLongestSide)));
  }
  std::unique_ptr<CDC> dc = CreateRasterDC(size.cx, size.cy);
  if (!dc) return Fail(1, "cannot render: this build has no raster drawing surface, or the image is too large");
  // Without --select the surface keeps whatever selection it was loaded with.
  if (select) ACTSetCurSel(surface.handle, static_cast<int>(*select));
  CRect frame(0, 0, size.cx, size.cy);
  // The whole image is the drawing rectangle. --preview passes 1 and otherwise 0.
  ACTOnDraw(surface.handle, dc.get(), &frame, args.Has("preview") ? 1 : 0);
  // Cleared so the message includes a system reason only when the write itself set one.
  errno = 0;
  if (!WriteRasterPng(dc.get(), output->c_str()))
    return Fail(1, "cannot write " + *output + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  std::cout << "wrote " << Printable(*output) << " (" << size.cx << "x" << size.cy << ", " << count << " cell"
            << (count == 1 ? "" : "s") << ")\n";
  return 0;
}

int RunHit(const Words& words) {
  // "--screen W H" takes two values.
  Words rest;
  std::optional<CSize> screen;
  // --screen is removed before Arguments parses the rest, because it takes two values. For example
  // "a.tmt 10 20 --screen 800 600" leaves "a.tmt 10 20". A repeated --screen overrides the earlier
  // one.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--screen") {
      rest.push_back(words[i]);
      continue;
    }
    long long w = 0, h = 0;
    // The check i + 2 >= size ensures both values follow the option before they are read.
    if (i + 2 >= words.size() || !ParseInt(words[i + 1], 1, 1000000, w) || !ParseInt(words[i + 2], 1, 1000000, h))
      return Fail(2, "option --screen wants two sizes in pixels, W H, each from 1 to 1000000");
    screen = CSize(static_cast<int>(w), static_cast<int>(h));
    i += 2;
  }
  Arguments args;
  if (!args.Parse(rest, {"tablet"}, {"help"})) return Fail(2, args.Error() + " (see corvane hit --help)");
  if (args.Has("help")) {
    std::cout << kHitHelp;
    return 0;
  }
  const size_t first = args.Has("tablet") ? 0 : 1;  // where X is
  if (args.Positional().size() != first + 2)
    return Fail(2, std::string(first ? "hit takes a surface file and X Y" : "hit --tablet MODEL takes X Y") +
                       " (see corvane hit --help)");
  const std::string& textX = args.Positional()[first];
  const std::string& textY = args.Positional()[first + 1];
  long long x = 0, y = 0;
  // The bounds keep both coordinates within int for the CPoint below.
  if (!ParseInt(textX, -1000000000, 1000000000, x) || !ParseInt(textY, -1000000000, 1000000000, y))
    return Fail(2, "X and Y must be whole numbers from -1000000000 to 1000000000, not \"" + textX + "\" \"" + textY +
                       "\"");

  Surface surface;
  std::string error;
  if (!LoadSurfaceOrTablet(args, 0, surface, error)) return Fail(1, error);
  CPoint point(static_cast<int>(x), static_cast<int>(y));
  if (screen) {
    RECT window{0, 0, screen->cx, screen->cy};
    // The pixel goes in as a zero-size rectangle. Its translated left and top are the point in
    // tablet units.
    RECT pixel{point.x, point.y, point.x, point.y};
    RECT tablet{};
    ACTTranslateCoordinate(surface.handle, &tablet, &window, &pixel, 1);
    point = CPoint(tablet.left, tablet.top);
    std::cout << "pixel (" << x << "," << y << ") of " << screen->cx << "x" << screen->cy << " is tablet ("
              << point.x << "," << point.y << ")\n";
  }
  const int index = ACTHitTestItem(surface.handle, point);
  // No cell is an ordinary answer: it is printed to standard output and returns 1 rather than
  // going through Fail.
  if (index < 0) {
    std::cout << "no cell at (" << point.x << "," << point.y << ")\n";
    return 1;
  }
  CListCtrl list;
  ACTControlSetup(surface.handle, &list);
  // Rows 0 through index are inserted so that row index exists before the library fills it. Only
  // that one row is filled.
  for (int row = 0; row <= index; ++row) list.InsertItem(row, "");
  ACTControlInsertItem(surface.handle, &list, index);
  std::cout << "cell " << index << " id " << list.GetItemText(index, 0).GetString() << " \""
            << Printable(ACTGetAliasString(ACTGetSubContainer(surface.handle, index)).GetString()) << "\"\n";
  return 0;
}

}  // namespace corvane::cli
