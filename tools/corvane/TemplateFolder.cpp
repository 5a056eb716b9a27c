/*
 * Builds and creates the user's template folder. DefaultTemplateFolder picks the path from the
 * environment. FirstBaseTemplate assembles the seed base.tmp text once from five hot-key macros.
 * CreateTemplateFolder makes the folder only when nothing is at that path yet, then writes the
 * seed text into it through ReplaceFileContent.
 */
#include "TemplateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "system/AtomicFile.h"

namespace corvane::cli {

namespace {

// A hot-key macro: Ctrl (and Shift) with a letter.
std::string HotKeyMacro(int number, const char* alias, bool shift, char letter) {
  // Each macro takes two sections: "[MacroSection.N]" holds its identifier, alias and action
  // count, and "[MacroSection.N.01]" holds its single action. For example, number 2 with shift and
  // 'Z' gives "ID=2", "Shift=1" and "char=90".
  const std::string section = "MacroSection." + std::to_string(number);
  return "[" + section + "]\nID=" + std::to_string(number) + "\nAlias=" + alias + "\nCount=1\n\n[" + section +
         ".01]\nType=3\nExtraType=0\nCtrl=1\nAlt=0\nShift=" + (shift ? "1" : "0") +
         "\nchar=" + std::to_string(static_cast<int>(letter)) + "\n\n";
}

}  // namespace

std::string DefaultTemplateFolder() {
  namespace fs = std::filesystem;
  // Only an absolute XDG_CONFIG_HOME is used; an empty or relative one falls through to HOME. When
  // neither is absolute, the empty result means there is no folder.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return (fs::path(config) / "corvane" / "templates").string();
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return (fs::path(home) / ".config" / "corvane" / "templates").string();
  return "";
}

const std::string& FirstBaseTemplate() {
  // A function-local static, so the text is built on the first call and every call returns the
  // same string by reference. Count=5 in the header agrees with the five macros appended after it.
  static const std::string text =
      "; The base template: the macros of the tablet's function keys in every\n"
      "; program that has no template of its own, and of every key that a\n"
      "; program's own template leaves out.  A program's template is another\n"
      "; .tmp file in this folder whose ExeName (or ClassName) names it, e.g.\n"
      "; ExeName=gimp or ClassName=Gimp.  corvane edit changes the macros;\n"
      "; docs/listen.md tells more.\n"
      "[Template]\nTemplateName=Base\nExeName=NONE\nModuleName=NONE\nClassName=NONE\nCount=5\n\n" +
      HotKeyMacro(1, "Undo", false, 'Z') + HotKeyMacro(2, "Redo", true, 'Z') + HotKeyMacro(3, "Copy", false, 'C') +
      HotKeyMacro(4, "Paste", false, 'V') + HotKeyMacro(5, "Save", false, 'S');
  return text;
}

bool CreateTemplateFolder(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  // Any existing path, file or folder, is left untouched and answered with false without setting
  // error.
  if (fs::exists(folder, code)) return false;
  // create_directories also returns false when there was nothing to create, so only a set code
  // counts as a failure.
  if (!fs::create_directories(folder, code) && code) {
    error = "cannot make the template folder " + folder + ": " + code.message();
    return false;
  }
  const std::string base = (fs::path(folder) / "base.tmp").string();
  if (!ReplaceFileContent(base, FirstBaseTemplate())) {
    error = "cannot write the first template " + base;
    return false;
  }
  return true;
}

}  // namespace corvane::cli
