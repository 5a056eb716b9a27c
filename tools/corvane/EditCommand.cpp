// corvane edit TEMPLATE.tmp --key ID --insert SCRIPT | --edit POS [--preset N]
// [SCRIPT]: edits one action of a macro in the library's action sheet, played
// by an edit script, and writes the template back.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "Arguments.h"
#include "Commands.h"
#include "Json.h"
#include "TemplateTree.h"
#include "corvane/Corvane.h"
#include "system/PlatformDialogs.h"
#include "dialogs/EditScript.h"
#include "exports/Handle.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "system/AtomicFile.h"
#include "system/FileLock.h"
#include "system/ProfileStore.h"
#include "system/WriteBatch.h"

namespace corvane::cli {

namespace {

const char* kEditHelp =
    "usage: corvane edit TEMPLATE.tmp --key ID --insert [--at POS] SCRIPT\n"
    "       corvane edit TEMPLATE.tmp --key ID --edit POS [--preset N] [SCRIPT]\n"
    "Edits the macro with identifier ID of a template file in the library's\n"
    "action sheet, played by an edit script (docs/edit-script.md), and writes\n"
    "the template back in one piece.  Positions count from 1, as corvane show\n"
    "numbers the actions.\n"
    "  --insert          make a new action, at the end or at --at POS\n"
    "  --edit POS        replace the action at POS by the one the sheet builds\n"
    "  --preset N        the preset (0-24) of the sheet's Default button;\n"
    "                    without a script: press Default, then OK\n"
    "  --script FILE     read the script from FILE (\"-\": standard input)\n"
    "       corvane edit SURFACE.tmt --surface SCRIPT\n"
    "       corvane edit SURFACE.tmt --cell N SCRIPT\n"
    "  --surface         the surface's sheet (Layout, Background Bitmap)\n"
    "  --cell N          the sheet of the surface's N-th cell (Property, Icon)\n"
    "Example: corvane edit base.tmp --key 1 --insert 'page=Hot Key; Ctrl; key=S; OK'\n"
    "         corvane edit sample.tmt --cell 1 'font=Arial,12; color=#203040; OK'\n"
    "Without a script (and without --preset) the real sheet opens on the\n"
    "display for a person: OK writes the file, Cancel leaves it as it was.\n"
    "Nothing is written when the script fails, presses Cancel or builds no\n"
    "action.\n";

bool ReadText(const std::string& path, std::string& text) {
  if (path == "-") {
    std::ostringstream in;
    in << std::cin.rdbuf();
    text = in.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

// The script file's text; false with the reason (a folder, a file that
// cannot be read, and why).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code fsError;
  if (path != "-" && std::filesystem::is_directory(path, fsError)) {
    error = "the script file " + path + " is a folder";
    return false;
  }
  if (path != "-" && !CheckReadable(path, error)) {
    error = "cannot read the script file " + error.substr(std::string("cannot read ").size());
    return false;
  }
  if (!ReadText(path, text)) {
    error = "cannot read the script file " + path;
    return false;
  }
  return true;
}

// A script of nothing but blanks, line ends and semicolons says nothing; the
// sheet would end as if the user had closed it.
bool IsEmptyScript(const std::string& script) {
  return script.find_first_not_of(" \t\r\n;") == std::string::npos;
}

const char* kEmptyScript = "is empty: an edit script sets the page's controls and ends with OK, such as "
                           "'page=Hot Key; Ctrl; key=S; OK' (see docs/edit-script.md)";

#if defined(_WIN32)
// A file name beside the target that nothing else uses.
std::filesystem::path SiblingName(const std::filesystem::path& target, const char* purpose) {
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  name << "." << target.filename().string() << "." << purpose << "-" << std::hex << random() << stamp;
  return target.parent_path() / name.str();
}

// Removes a file when the object goes.
struct TemporaryFile {
  std::filesystem::path path;
  ~TemporaryFile() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
  }
};
#endif

// The copies that edits of target killed before they were done left beside
// it.  Only called under the target's lock: the copy of a live edit of the
// same file lives only while that edit holds the lock.
void RemoveStaleCopies(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const std::string prefix = "." + target.filename().string() + ".edit-";
  std::error_code error;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        entry.is_regular_file(typeError))
      fs::remove(entry.path(), typeError);
  }
}

// The file an edit writes: the one a link leads to.
std::filesystem::path EditedFile(const std::string& path) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? std::filesystem::path(path) : target;
}

// Writes the edited object back over path, which the caller holds the lock
// of, with the library's own save: the file is replaced whole, a link stays
// a link, the file keeps its owner and mode, and a read-only file is
// refused.  (The save takes the lock this thread holds.)
bool SaveEdited(void* handle, const std::string& path, std::string& error) {
#if defined(_WIN32)
  // The platform's profile functions write the file in place, key by key:
  // the library writes into a copy beside it, which then replaces it whole.
  namespace fs = std::filesystem;
  const fs::path target = EditedFile(path);
  std::error_code fsError;
  TemporaryFile copy{SiblingName(target, "edit")};
  if (!fs::copy_file(target, copy.path, fs::copy_options::overwrite_existing, fsError)) {
    error = "cannot write beside " + path + ": " + fsError.message();
    return false;
  }
  ACTWriteContainer(handle, copy.path.string().c_str());
  std::string content;
  if (!ReadWholeFile(copy.path.string(), content)) {
    error = "cannot write beside " + path;
    return false;
  }
  errno = 0;
  if (!ReplaceFileContent(target.string(), content)) {
    error = "cannot replace " + path + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  return true;
#else
  // Saved inside a batch of our own, so that the save's answer is ours to
  // see.
  WriteBatch batch;
  ACTWriteContainer(handle, path.c_str());
  errno = 0;
  if (!ProfileStore::Flush()) {
    error = "cannot replace " + path + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  return true;
#endif
}

// Refuses an edit the file could not take, before the sheet is played.
bool CheckWritable(const std::string& path, std::string& error) {
  errno = 0;
  if (MayReplaceFile(path)) return true;
  error = errno == EACCES ? path + " is read-only (or not yours to write): nothing is edited"
                          : "cannot edit " + path + ": " + std::strerror(errno ? errno : EINVAL);
  return false;
}

// The script: from --script FILE or the second positional word; none
// (nullopt) when neither is given and a person at the display plays the
// sheet.
bool TakeScript(const Arguments& args, std::optional<std::string>& script, int& code, std::string& error) {
  const std::vector<std::string>& positional = args.Positional();
  if (auto file = args.Value("script")) {
    if (positional.size() > 1) {
      code = 2;
      error = "give the script either in quotes or with --script, not both";
      return false;
    }
    script.emplace();
    if (!ReadScriptFile(*file, *script, error)) {
      code = 1;
      return false;
    }
    if (IsEmptyScript(*script)) {
      code = 2;
      error = "the script file " + *file + " " + kEmptyScript;
      return false;
    }
    return true;
  }
  if (positional.size() > 1) {
    script = positional[1];
    if (IsEmptyScript(*script)) {
      code = 2;
      error = std::string("the script ") + kEmptyScript;
      return false;
    }
    return true;
  }
  // Without one the person at the display uses the sheet.
  script.reset();
  if (CanShowPlatformWindows()) return true;
  code = 2;
  error = "edit needs a script, such as 'frame color=#FF0000; OK'";
  return false;
}

// Plays the sheet that open() shows with the script as its user (without
// one, the person at the display uses it), and says on standard error what
// the sheet's message boxes said; false with the reason when the sheet did
// not end with OK.
bool PlaySheet(const std::optional<std::string>& script, const std::function<int()>& open, std::string& why) {
  std::string scriptError;
  std::vector<std::string> messages;
  int changed = 0;
  if (!script) {
    // No script: the sheet is shown to the person at the display.
    if (open()) return true;
    why = "the sheet was cancelled";
    return false;
  }
  {
    ScopedDialogUser user([&](DialogSession& session) {
      EditScript parsed;
      std::string error;
      if (parsed.Parse(*script, error)) parsed.Run(session, error);
      if (!session.Ended()) session.PressCancel();
      for (const MessageRecord& message : session.Messages()) messages.emplace_back(message.text.GetString());
      if (!error.empty()) scriptError = error;
    });
    changed = open();
  }
  std::string lastMessage;
  for (const std::string& message : messages) {
    if (message == lastMessage) continue;
    lastMessage = message;
    std::cerr << "corvane: the sheet said: " << message << "\n";
  }
  if (!scriptError.empty()) {
    why = "edit script: " + scriptError;
    return false;
  }
  if (!changed) {
    why = "the script pressed Cancel";
    return false;
  }
  return true;
}

std::string ColorText(COLORREF color) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

std::string FontText(const LOGFONT* font) {
  if (!font) return "(none)";
  return std::string(font->lfFaceName) + " " + std::to_string(font->lfHeight) + " pt" +
         (font->lfWeight >= 700 ? " bold" : "") + (font->lfItalic ? " italic" : "");
}

// The most characters of a text from the file that a message shows.
constexpr size_t kShownLength = 200;

int RunEditSurface(const Arguments& args) {
  for (const char* macroOption : {"key", "edit", "at", "preset", "insert"})
    if (args.Has(macroOption)) return Fail(2, std::string("--") + macroOption + " edits a macro; it does not go with --surface or --cell");
  if (args.Has("surface") && args.Has("cell")) return Fail(2, "edit needs one of --surface and --cell N");
  Arguments options = args;
  std::optional<long long> cellNumber;
  if (!options.Integer("cell", 1, 256, cellNumber)) return Fail(2, options.Error());
  const std::vector<std::string>& positional = args.Positional();
  if (positional.empty()) return Fail(2, "edit needs a surface file (see corvane edit --help)");
  if (positional.size() > 2) return Fail(2, "edit takes a surface file and one script (put the script in quotes)");
  std::optional<std::string> script;
  std::string scriptError;
  int code = 0;
  if (!TakeScript(args, script, code, scriptError)) return Fail(code, scriptError);

  namespace fs = std::filesystem;
  const std::string path = positional[0];
  if (!IsSurfaceFile(path))
    return Fail(2, path + " is a template file: --surface and --cell edit a surface file (.tmt); a template's "
                   "macros are edited with --key ID");
  std::error_code fsError;
  if (!fs::is_regular_file(path, fsError)) return Fail(1, "no surface file " + path);
  // The file stays locked from its read to its save: another editor of it
  // waits, and then edits what this one saved.
  FileLock lock(EditedFile(path).string());
  RemoveStaleCopies(EditedFile(path));
  std::string error;
  if (!CheckReadable(path, error) || !CheckWritable(path, error)) return Fail(1, error);
  void* handle = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  if (!handle) return Fail(1, "cannot make a surface");
  struct Release {
    void* handle;
    ~Release() { ACTDeleteContainer(handle); }
  } release{handle};
  if (!ACTReadContainer(handle, path.c_str())) return Fail(1, "cannot read the surface file " + path);
  // What the sheets edit is read back from the objects' fields.
  auto* surface = static_cast<CSurface*>(ContainerFromHandle(handle));
  CHotCell* cell = nullptr;
  void* edited = handle;
  if (cellNumber) {
    const int count = ACTGetCount(handle);
    if (*cellNumber > count)
      return Fail(1, path + " has " + std::to_string(count) + " cells; --cell wants 1 to " + std::to_string(count));
    edited = ACTGetSubContainer(handle, static_cast<int>(*cellNumber - 1));
    if (!edited) return Fail(1, path + " has no cell " + std::to_string(*cellNumber));
    cell = static_cast<CHotCell*>(ContainerFromHandle(edited));
  }
  const std::string unchanged = " (" + path + " is unchanged)";
  std::string why;
  if (!PlaySheet(script, [edited] { return ACTOnProperty(edited); }, why)) return Fail(1, why + unchanged);

  if (!SaveEdited(handle, path, error)) return Fail(1, error + unchanged);

  if (cell) {
    std::cout << Printable(FileNamePart(path)) << ": cell " << *cellNumber << " \""
              << Shortened(ACTGetAliasString(edited).GetString(), kShownLength) << "\": font "
              << Printable(FontText(cell->m_pTextFont)) << ", colour "
              << (cell->m_crTextColor == 0xFFFFFFFF ? std::string("(the surface's)") : ColorText(cell->m_crTextColor))
              << ", icon "
              << (cell->m_strIconFile.IsEmpty()
                      ? std::string("(none)")
                      : Shortened(cell->m_strIconFile.GetString(), kShownLength) + "," + std::to_string(cell->m_nIconIndex))
              << "\n";
  } else {
    // The display colours (frame, inner frame, background) are not kept in
    // surface files: what the file now holds is the rest.
    std::cout << Printable(FileNamePart(path)) << ": surface: font " << Printable(FontText(&surface->m_lfDefault))
              << ", text " << ColorText(surface->m_crDefaultText) << ", style " << surface->m_dwStyle << ", bitmap "
              << (surface->m_strBitmapFile.IsEmpty() ? std::string("(none)")
                                                     : Shortened(surface->m_strBitmapFile.GetString(), kShownLength))
              << "\n";
  }
  return 0;
}

std::string MacroName(const MacroInfo& macro) {
  return "macro " + std::to_string(macro.id) +
         (macro.alias.empty() ? "" : " \"" + Shortened(macro.alias, kShownLength) + "\"");
}

std::string ActionLine(const ActionInfo& action) {
  if (action.description.empty()) return Shortened(action.type, kShownLength);
  if (action.description.rfind(action.type, 0) == 0) return Shortened(action.description, kShownLength);
  return Shortened(action.type + ": " + action.description, kShownLength);
}

}  // namespace

int RunEdit(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"key", "edit", "at", "preset", "script", "cell"}, {"insert", "help", "surface"}))
    return Fail(2, args.Error() + " (see corvane edit --help)");
  if (args.Has("help")) {
    std::cout << kEditHelp;
    return 0;
  }
  if (args.Has("surface") || args.Has("cell")) return RunEditSurface(args);
  std::optional<long long> key, editPosition, atPosition, preset;
  if (!args.Integer("key", INT32_MIN, INT32_MAX, key) || !args.Integer("edit", 1, INT32_MAX, editPosition) ||
      !args.Integer("at", 1, INT32_MAX, atPosition) || !args.Integer("preset", -1, 24, preset))
    return Fail(2, args.Error());
  const std::vector<std::string>& positional = args.Positional();
  if (positional.empty()) return Fail(2, "edit needs a template file (see corvane edit --help)");
  if (positional.size() > 2) return Fail(2, "edit takes a template file and one script (put the script in quotes)");
  if (!key) return Fail(2, "edit needs --key ID, the macro to edit");
  const bool inserting = args.Has("insert");
  if (inserting && editPosition) return Fail(2, "--insert and --edit POS do not go together: give one of them");
  if (!inserting && !editPosition) return Fail(2, "edit needs --insert (a new action) or --edit POS (a change)");
  if (preset && inserting) return Fail(2, "--preset goes with --edit: a new action opens without preset");
  if (atPosition && !inserting) return Fail(2, "--at goes with --insert");

  namespace fs = std::filesystem;
  std::error_code fsError;
  std::optional<std::string> script;
  std::string error;
  if (auto file = args.Value("script")) {
    if (positional.size() > 1) return Fail(2, "give the script either in quotes or with --script, not both");
    script.emplace();
    if (!ReadScriptFile(*file, *script, error)) return Fail(1, error);
    if (IsEmptyScript(*script)) return Fail(2, "the script file " + *file + " " + kEmptyScript);
  } else if (positional.size() > 1) {
    script = positional[1];
    if (IsEmptyScript(*script)) return Fail(2, std::string("the script ") + kEmptyScript);
  } else if (preset) {
    script = "Default; OK";
  } else if (!fs::exists(positional[0], fsError)) {
    // One word and no such file: it was the script, and the file is missing.
    return Fail(2, "edit needs a template file before the script (\"" + Shortened(positional[0], 60) +
                       "\" is no file; see corvane edit --help)");
  } else if (!CanShowPlatformWindows()) {
    return Fail(2, inserting ? "--insert needs a script, such as 'page=Hot Key; Ctrl; key=S; OK'"
                             : "--edit needs a script or --preset N");
  }

  const std::string path = positional[0];
  if (fs::is_directory(path, fsError))
    return Fail(2, "edit changes one template file; " + path + " is a folder (name one of its .tmp files)");
  if (IsSurfaceFile(path))
    return Fail(2, path + " is a surface file: --key edits a template's macro; a surface is edited with --surface, "
                   "its cells with --cell N");
  // The file stays locked from its read to its save: another editor of it
  // waits, and then edits what this one saved.
  std::unique_ptr<FileLock> lock;
  if (fs::is_regular_file(path, fsError)) {
    lock = std::make_unique<FileLock>(EditedFile(path).string());
    RemoveStaleCopies(EditedFile(path));
    if (!CheckReadable(path, error) || !CheckWritable(path, error)) return Fail(1, error);
  }
  auto tree = std::make_unique<TemplateTree>();
  if (!tree->Load(path, error, true)) return Fail(1, error);  // (the parsed file serves the save)
  const TemplateInfo& info = tree->Templates().front();
  const MacroInfo* macro = nullptr;
  for (const MacroInfo& candidate : info.macros)
    if (!macro && candidate.id == *key) macro = &candidate;
  if (!macro) {
    std::string ids;
    for (const MacroInfo& candidate : info.macros) ids += (ids.empty() ? "" : ", ") + std::to_string(candidate.id);
    return Fail(1, "template \"" + Shortened(info.name, kShownLength) + "\" (" + FileNamePart(path) + ") has no macro " +
                       std::to_string(*key) + (ids.empty() ? " (it has none)" : " (its macros: " + ids + ")"));
  }
  const int count = macro->actionCount;
  if (editPosition && *editPosition > count)
    return Fail(1, MacroName(*macro) + " has " + std::to_string(count) + " action" + (count == 1 ? "" : "s") +
                       "; --edit wants a position from 1 to " + std::to_string(count));
  if (atPosition && *atPosition > count + 1)
    return Fail(1, MacroName(*macro) + " has " + std::to_string(count) + " action" + (count == 1 ? "" : "s") +
                       "; --at wants a position from 1 to " + std::to_string(count + 1));

  const int position = inserting ? static_cast<int>(atPosition.value_or(count + 1) - 1)
                                 : static_cast<int>(*editPosition - 1);
  std::string why;
  const auto open = [&] {
    return inserting ? ACTOnInsertNew(macro->handle, position)
                     : ACTOnEditItem(macro->handle, position, static_cast<int>(preset.value_or(-1)));
  };
  const std::string unchanged = " (" + path + " is unchanged)";
  if (!PlaySheet(script, open, why)) return Fail(1, why + unchanged);

  if (!SaveEdited(tree->Templates().front().handle, path, error)) return Fail(1, error + unchanged);
  tree.reset();  // (the template as edited goes before the file is read again)

  // What the file now holds.
  TemplateTree saved;
  if (!saved.Load(path, error)) return Fail(1, error);
  for (const MacroInfo& now : saved.Templates().front().macros) {
    if (now.id != *key) continue;
    const std::vector<ActionInfo> actions = ListActions(now.handle);
    const int at = position < static_cast<int>(actions.size()) ? position : static_cast<int>(actions.size()) - 1;
    if (at < 0) break;
    std::cout << Printable(FileNamePart(path)) << ": " << MacroName(now) << ", action " << at + 1 << " of "
              << actions.size() << (inserting ? " (new): " : ": ") << ActionLine(actions[static_cast<size_t>(at)])
              << "\n";
    break;
  }
  return 0;
}

}  // namespace corvane::cli
