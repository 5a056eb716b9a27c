// corvane dialog --page ID [--lang LANGID] -o PAGE.png: draws a page of the
// library's property sheets as a person would see it, for checking layouts
// and translations without a screen.  The action pages are filled from a
// default action or a template's action, the cell and surface pages from a
// surface file.
//
// The pages are the library's own classes, run in this program (the exported
// functions open sheets but draw none); the rest of the host goes through the
// shared library as before.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "Arguments.h"
#include "Commands.h"
#include "DialogPages.h"
#include "actions/Action.h"
#include "dialogs/ActionEditing.h"
#include "macros/MacroAction.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "surface/Template.h"
#include "system/Resources.h"
#include "system/dialogs/SheetPng.h"

namespace corvane::cli {

namespace {

// Help appends the list of pages after the last line of this text.
const char* kDialogHelp =
    "usage: corvane dialog --page PAGE [--lang LANGID] -o PAGE.png\n"
    "       corvane dialog --template T.tmp --key ID --pos N [--page PAGE] [--lang LANGID] -o PAGE.png\n"
    "       corvane dialog [--surface S.tmt] [--cell N] [--page PAGE] [--lang LANGID] -o PAGE.png\n"
    "       corvane dialog --list\n"
    "Draws a page of the library's property sheets into a PNG file, as the\n"
    "sheet shows it: its caption, tabs, the page's controls and the sheet's\n"
    "buttons.  The page is filled from a default action of its kind, or from\n"
    "action N (counted from 1) of the macro with identifier ID of a template.\n"
    "The cell and surface pages show a surface file (default: the bundled\n"
    "sample) and its cell N (counted from 1, default 1), in a working copy.\n"
    "  --page PAGE    the page: its template id, class or English title\n"
    "                 (with --surface alone: Layout; with --cell: Property)\n"
    "  --surface S.tmt  the surface the cell and surface pages show\n"
    "  --cell N       the cell the cell pages show\n"
    "  --lang LANGID  1033 English, 1028 Chinese (Taiwan), 1042 Korean,\n"
    "                 2052 Chinese (PRC); others show English (default: the\n"
    "                 interface language)\n"
    "  -o, --output   the PNG file to write\n"
    "The pages:\n";

std::string Help() { return kDialogHelp + DialogPageList("  "); }

// Only these four identifiers select translated texts; the caller turns any other value into
// English.
bool KnownLanguage(long long language) {
  return language == LANG_ENGLISH_US || language == LANG_CHINESE_TAIWAN || language == LANG_KOREAN ||
         language == LANG_CHINESE_PRC;
}

// The action of a template's macro, loaded with the library's own classes.
struct TemplateAction {
  // owner owns the template read from disk. action points into it and is valid only while owner
  // lives.
  std::unique_ptr<CTemplate> owner;
  CAction* action = nullptr;
};

// Reads the template, finds the first macro whose m_nID equals key, and points out at its action
// at the 1-based position. The ids of all macros are collected only for the error message, for
// example "its macros: 3, 7".
bool LoadTemplateAction(const std::string& path, long long key, long long position, TemplateAction& out,
                        std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    error = "no template file " + path;
    return false;
  }
  if (!CheckReadable(path, error)) return false;
  out.owner = std::make_unique<CTemplate>();
  // Whether this read succeeded is not checked. CheckReadable above has already shown that the
  // file can be read to its end.
  out.owner->ReadContainer(path.c_str(), "");
  CMacroAction* macro = nullptr;
  std::string ids;
  for (int i = 0; i < out.owner->GetCount(); ++i) {
    // Items that are not macros are skipped.
    auto* candidate = dynamic_cast<CMacroAction*>(out.owner->GetAt(i));
    if (!candidate) continue;
    ids += (ids.empty() ? "" : ", ") + std::to_string(candidate->m_nID);
    // When ids repeat, the first macro found wins, but every id still goes into the list.
    if (!macro && candidate->m_nID == key) macro = candidate;
  }
  if (!macro) {
    error = "template " + path + " has no macro " + std::to_string(key) +
            (ids.empty() ? " (it has none)" : " (its macros: " + ids + ")");
    return false;
  }
  const int count = macro->GetCount();
  // position is at least 1 because of its option range, so only the upper bound is checked here;
  // for example, position 4 in a macro of 3 actions fails.
  if (position > count) {
    error = "macro " + std::to_string(key) + " has " + std::to_string(count) + " action" + (count == 1 ? "" : "s") +
            "; --pos wants a position from 1 to " + std::to_string(count);
    return false;
  }
  // The 1-based position becomes the library's 0-based index.
  out.action = dynamic_cast<CAction*>(macro->GetAt(static_cast<int>(position - 1)));
  if (!out.action) {
    error = "action " + std::to_string(position) + " of macro " + std::to_string(key) + " is not an action";
    return false;
  }
  return true;
}

// A surface read with the library's own classes, and one of its cells.
struct SurfaceSource {
  // cell points into surface and is valid only while surface lives.
  std::unique_ptr<CSurface> surface;
  CHotCell* cell = nullptr;
};

// The surface file; 1 when it is missing, 2 for a cell it does not have.
int LoadSurface(const std::string& path, std::optional<long long> cellNumber, SurfaceSource& out,
                std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    error = "no surface file " + path;
    return 1;
  }
  if (!CheckReadable(path, error)) return 1;
  out.surface = std::make_unique<CSurface>();
  out.surface->ReadContainer(path.c_str(), "");
  // Without a cell number, only the surface is loaded and cell stays null.
  if (!cellNumber) return 0;
  const int count = out.surface->GetCount();
  // cellNumber is at least 1 because of its option range; for example, --cell 5 on a surface of 3
  // cells answers 2 with "--cell wants 1 to 3".
  if (*cellNumber > count) {
    error = count == 0 ? path + " has no cells"
                       : path + " has " + std::to_string(count) + " cell" + (count == 1 ? "" : "s") +
                             "; --cell wants 1 to " + std::to_string(count);
    return 2;
  }
  // GetSubContainer takes a 0-based index. A sub-container that is not a hot cell is reported as a
  // missing cell.
  out.cell = dynamic_cast<CHotCell*>(out.surface->GetSubContainer(static_cast<int>(*cellNumber - 1)));
  if (!out.cell) {
    error = path + " has no cell " + std::to_string(*cellNumber);
    return 2;
  }
  return 0;
}

// The page of the sheet that comes first in the page table.
const DialogPageEntry* FirstPageOf(DialogSheet sheet, int position) {
  // Scans the table in its order and returns the first entry with that sheet and position, or null
  // when none matches.
  for (const DialogPageEntry& candidate : DialogPages())
    if (candidate.sheet == sheet && candidate.position == position) return &candidate;
  return nullptr;
}

bool IsSurfaceSheet(DialogSheet sheet) { return sheet == DialogSheet::Cell || sheet == DialogSheet::Surface; }

// Restores the resource language the command changed.
struct LanguageScope {
  // Sets the resource language back to 0 on every return from RunDialog after it is made, failures
  // included.
  ~LanguageScope() { SetResourceLanguage(0); }
};

}  // namespace

int RunDialog(const Words& given) {
  // "-o FILE" is the usual spelling of the output.
  Words words;
  // Only the exact word "-o" is renamed, so "-ofile" stays a positional word and is refused below.
  for (const std::string& word : given) words.push_back(word == "-o" ? "--output" : word);
  Arguments args;
  if (!args.Parse(words, {"page", "lang", "output", "template", "key", "pos", "surface", "cell"}, {"list", "help"}))
    return Fail(2, args.Error() + " (see corvane dialog --help)");
  if (args.Has("help")) {
    std::cout << Help();
    return 0;
  }
  if (args.Has("list")) {
    std::cout << DialogPageList("");
    return 0;
  }
  // Positional words are refused because the output is named by -o.
  if (!args.Positional().empty())
    return Fail(2, "dialog takes no file name of its own: \"" + args.Positional().front() +
                       "\" (the picture goes to -o FILE)");
  std::optional<long long> language, key, position, cellNumber;
  // Each option is checked only if it was given: --lang must fit in 16 bits, and --pos and --cell
  // start at 1. The first failure stops the chain and leaves its message in args.Error().
  if (!args.Integer("lang", 0, 0xFFFF, language) || !args.Integer("key", INT32_MIN, INT32_MAX, key) ||
      !args.Integer("pos", 1, INT32_MAX, position) || !args.Integer("cell", 1, INT32_MAX, cellNumber))
    return Fail(2, args.Error());
  const std::optional<std::string> output = args.Value("output");
  if (!output || output->empty()) return Fail(2, "dialog needs -o FILE.png, the picture to write");
  const std::optional<std::string> templatePath = args.Value("template");
  // --template needs both --key and --pos, and either of those without --template is an error.
  if (templatePath && (!key || !position)) return Fail(2, "--template needs --key ID and --pos N, the action to show");
  if (!templatePath && (key || position)) return Fail(2, "--key and --pos go with --template");
  std::optional<std::string> surfacePath = args.Value("surface");
  if (templatePath && (surfacePath || cellNumber))
    return Fail(2, "--surface and --cell show a surface; they do not go with --template");
  // An empty value is refused here instead of failing later as a missing file.
  if (surfacePath && surfacePath->empty()) return Fail(2, "--surface needs a surface file");

  // The page is chosen in this order: an explicit --page; else the first Cell page when --cell is
  // given; else the first Surface page for --surface alone. With --template and no --page it stays
  // null and is chosen once the action has been loaded.
  const DialogPageEntry* page = nullptr;
  if (auto name = args.Value("page")) {
    page = FindDialogPage(*name);
    if (!page) return Fail(2, "no page \"" + *name + "\"; the pages are:\n" + DialogPageList("  "));
  } else if (cellNumber) {
    page = FirstPageOf(DialogSheet::Cell, 0);
  } else if (surfacePath) {
    page = FirstPageOf(DialogSheet::Surface, 0);
  } else if (!templatePath) {
    return Fail(2, "dialog needs --page PAGE; the pages are:\n" + DialogPageList("  "));
  }
  // These three checks refuse mixes of page kind and source options, such as an action page with
  // --surface, or the Surface page with --cell.
  if (page && !IsSurfaceSheet(page->sheet) && (surfacePath || cellNumber))
    return Fail(2, "the page \"" + page->name + "\" shows an action; --surface and --cell go with the cell and "
                   "surface pages");
  if (page && IsSurfaceSheet(page->sheet) && templatePath)
    return Fail(2, "the page \"" + page->name + "\" shows a surface; --template goes with the action pages");
  if (page && page->sheet == DialogSheet::Surface && cellNumber)
    return Fail(2, "the page \"" + page->name + "\" shows the surface; --cell goes with the cell pages");

  // It is declared before the language is set so that the reset runs on every later return.
  LanguageScope restore;
  if (language) {
    // Languages the library has no texts in show English, as the sheet does.
    SetResourceLanguage(KnownLanguage(*language) ? static_cast<LANGID>(*language) : LANG_ENGLISH_US);
  }

  TemplateAction source;
  SurfaceSource surfaceSource;
  CContainer* shownObject = nullptr;
  std::string error;
  if (page && IsSurfaceSheet(page->sheet)) {
    // Without --surface, the bundled sample's surface is shown.
    const std::string path = surfacePath ? *surfacePath : SampleFolder() + "/surface/sample.tmt";
    // A cell page with no --cell shows cell 1.
    if (page->sheet == DialogSheet::Cell && !cellNumber) cellNumber = 1;
    // A nonzero result from LoadSurface is the exit code: 1 for a missing or unreadable file, 2
    // for a cell the surface does not have.
    if (const int failed = LoadSurface(path, cellNumber, surfaceSource, error)) return Fail(failed, error);
    // The cell is shown when one was loaded; otherwise the whole surface is.
    shownObject = surfaceSource.cell ? static_cast<CContainer*>(surfaceSource.cell)
                                     : static_cast<CContainer*>(surfaceSource.surface.get());
  }
  if (templatePath) {
    // source must outlive ShowDialogPage below, because shownObject points into the template it
    // owns.
    if (!LoadTemplateAction(*templatePath, *key, *position, source, error)) return Fail(1, error);
    if (!page) {
      // The page the sheet opens on for that action.
      page = FirstPageOf(DialogSheet::Action, GetActionSheetStartPage(source.action, false));
      // Null here means the page table has no Action page at the position the library gave.
      if (!page) return Fail(1, "no page shows that action");
    }
    shownObject = source.action;
  }

  // status stays NotDrawn if the callback never runs.
  PictureStatus status = PictureStatus::NotDrawn;
  // The callback writes the PNG while the page is shown in its session, and the outcome of the
  // picture is read from status afterwards.
  const bool shown = ShowDialogPage(*page, shownObject, [&](DialogSession& session) {
    status = WriteSheetPng(session.Sheet(), output->c_str());
  }, error);
  // A page that could not be shown gives exit 1, with its own message, apart from a page that was
  // drawn but could not be saved.
  if (!shown) return Fail(1, "cannot show the page \"" + page->name + "\": " + error);
  switch (status) {
    case PictureStatus::Written:
      return 0;
    case PictureStatus::NoRasterSurface:
      return Fail(1, "this build cannot draw pictures (no raster surface on this platform); nothing was written");
    // NotDrawn, and any other status, is reported as a failure to write the file.
    default:
      return Fail(1, "cannot write " + *output);
  }
}

}  // namespace corvane::cli
