// Templates loaded through the exported functions, and what the host can
// learn about them: the names of each template and, through the library's
// list views, each macro's identifier and alias and, asked for one macro at
// a time, each action's type name, alias and description.  (Only what a
// macro's line needs is kept for all of them: a template of many megabytes
// is described while it is printed, not copied whole first.)
#pragma once

#include <string>
#include <vector>

#include "system/ApplicationIdentity.h"

namespace corvane::cli {

struct ActionInfo {
  std::string type;
  std::string alias;
  std::string description;
};

struct MacroInfo {
  int id = -1;
  std::string alias;
  int actionCount = 0;
  void* handle = nullptr;
};

struct TemplateInfo {
  std::string file;
  std::string name, exe, module, windowClass;
  std::vector<MacroInfo> macros;
  void* handle = nullptr;
};

class TemplateTree {
 public:
  TemplateTree() = default;
  ~TemplateTree();
  TemplateTree(const TemplateTree&) = delete;
  TemplateTree& operator=(const TemplateTree&) = delete;

  // Loads a template file, or every template of a folder (the base template
  // first).  False with a one-line error when there is nothing to load.
  // The library's parsed copy of the files is let go afterwards, unless the
  // caller keeps it for a save of the same file.
  bool Load(const std::string& path, std::string& error, bool keepParsed = false);

  bool IsFolder() const { return m_folder; }
  const std::string& Path() const { return m_path; }
  const std::vector<TemplateInfo>& Templates() const { return m_templates; }
  // The first template meant for the application (its ExeName or ClassName
  // is one of the application's names), else the base template (the first).
  const TemplateInfo& Choose(const ApplicationIdentity& application) const;

 private:
  void* m_root = nullptr;
  bool m_folder = false;
  std::string m_path;
  std::vector<TemplateInfo> m_templates;
};

// What a template holds (its handle, the names of its file, its macros and
// how many actions each has), read through the exported functions.
TemplateInfo DescribeTemplate(void* handle, const std::string& file);

// Lets go of the library's parsed copies of the files it has read, once
// the templates read from them are all a host needs.
void ForgetParsedFiles();

// The template for an application among templates loaded from a folder
// (the base first; not empty): the first one whose ExeName or ClassName is
// one of the application's names, else the base.
const TemplateInfo& ChooseTemplate(const std::vector<TemplateInfo>& templates,
                                   const ApplicationIdentity& application);

// The macro a key plays for an application: the key's macro in the
// application's template; when that template has none, the base template's
// (the base holds what every application shares).  macro is null when
// neither has one.
struct MacroChoice {
  const TemplateInfo* chosen = nullptr;  // the application's template
  const TemplateInfo* owner = nullptr;   // the template whose macro plays
  const MacroInfo* macro = nullptr;
};
MacroChoice ChooseMacroFor(const std::vector<TemplateInfo>& templates, const ApplicationIdentity& application,
                           long long key);

// The actions of a macro or any other action list (a hot cell), read
// through the library's list view: type name, list alias, description.
std::vector<ActionInfo> ListActions(void* list);
// An action's line in a listing: its description (with the type name in
// front when the description does not start with it) and its list alias.
std::string ActionListingLine(const ActionInfo& action);

// The file-name part of a path: the text after the last "/" or "\".
std::string FileNamePart(const std::string& path);

}  // namespace corvane::cli
