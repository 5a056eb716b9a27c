/*
 * Loads templates through the library's exported ACT functions and copies what the host needs into
 * plain structures. TemplateTree::Load reads one file or a whole folder into a root container that
 * the tree owns and deletes. It then runs DescribeTemplate on each template handle, which fills a
 * CListCtrl through the library's list-view hooks to read the macros. ListActions does the same
 * for one action list when it is asked for. ChooseTemplate and ChooseMacroFor pick from the
 * described list, falling back to its first entry, the base.
 */
#include "TemplateTree.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Commands.h"
#include "corvane/Corvane.h"
#include "corvane/ListCtrl.h"
#include "exports/Handle.h"
#include "surface/Template.h"
#include "surface/TemplateCollect.h"
#include "system/ProfileStore.h"

namespace corvane::cli {

// The library keeps a file it read parsed, for the next read; once a
// template is read whole, its objects are all the host needs.  The memory
// goes back to the system at once.
void ForgetParsedFiles() {
  // On glibc, malloc_trim(0) also hands freed heap memory back to the system; elsewhere only the
  // store is reset.
  ProfileStore::Reset();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::string FileNamePart(const std::string& path) {
  // Both separators are searched, so "a/b.tmp" and "a\\b.tmp" both give "b.tmp"; a path with
  // neither comes back whole.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ActionListingLine(const ActionInfo& action) {
  // Most descriptions name their kind themselves; the others get the type
  // name in front.
  std::string line;
  if (action.description.empty())
    line = action.type;
  else if (action.description.rfind(action.type, 0) == 0)
    line = action.description;
  else
    line = action.type + ": " + action.description;
  if (!action.alias.empty()) line += "  [" + action.alias + "]";
  return line;
}

std::vector<ActionInfo> ListActions(void* list) {
  std::vector<ActionInfo> out;
  CListCtrl actions;
  ACTControlSetup(list, &actions);
  const int count = ACTGetCount(list);
  for (int j = 0; j < count; ++j) {
    // Each row is inserted empty first, then the library writes its columns into it; columns 1, 2
    // and 3 are read back as type, alias and description.
    actions.InsertItem(j, "");
    ACTControlInsertItem(list, &actions, j);
    ActionInfo action;
    action.type = actions.GetItemText(j, 1).GetString();
    action.alias = actions.GetItemText(j, 2).GetString();
    action.description = actions.GetItemText(j, 3).GetString();
    out.push_back(std::move(action));
  }
  return out;
}

TemplateTree::~TemplateTree() { ACTDeleteContainer(m_root); }

bool TemplateTree::Load(const std::string& path, std::string& error, bool keepParsed) {
  namespace fs = std::filesystem;
  std::error_code fsError;
  // The path and the folder flag are set before any check, so they describe the path even when
  // Load fails.
  m_path = path;
  if (fs::is_directory(path, fsError)) {
    m_folder = true;
    // A file the library cannot read reads as an empty template: say so.
    if (!CheckListable(path, error)) return false;
    for (const std::string& file : CTemplateCollect::TemplateFiles(path))
      if (!CheckReadable(file, error)) return false;
    m_root = ACTCreateContainer(CORVANE_TYPE_TEMPLATE_COLLECTION);
    // A read that yields zero templates is reported as a folder without base.tmp.
    if (!m_root || ACTReadContainer(m_root, path.c_str()) == 0) {
      error = "no template folder: " + path + " holds no base.tmp";
      return false;
    }
    if (!keepParsed) ForgetParsedFiles();
    // File names are paired with templates by index; a template past the end of the file list gets
    // an empty file name.
    const std::vector<std::string> files = CTemplateCollect::TemplateFiles(path);
    const int count = ACTGetCount(m_root);
    for (int i = 0; i < count; ++i)
      m_templates.push_back(
          DescribeTemplate(ACTGetAt(m_root, i), i < static_cast<int>(files.size()) ? files[static_cast<size_t>(i)] : ""));
    return true;
  }
  if (!fs::is_regular_file(path, fsError)) {
    error = "no such file or folder: " + path;
    return false;
  }
  if (!CheckReadable(path, error)) return false;
  m_root = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  if (!m_root) {
    error = "out of memory";
    return false;
  }
  // The read result is not checked here: an unreadable file was already turned away by
  // CheckReadable.
  ACTReadContainer(m_root, path.c_str());
  if (!keepParsed) ForgetParsedFiles();
  m_templates.push_back(DescribeTemplate(m_root, path));
  return true;
}

TemplateInfo DescribeTemplate(void* handle, const std::string& file) {
  TemplateInfo info;
  info.handle = handle;
  info.file = file;
  // The names as the template read them (the same as the profile functions
  // give, without reading the file again).
  if (const auto* read = dynamic_cast<const CTemplate*>(ContainerFromHandle(handle))) {
    info.name = read->m_strTemplateName.GetString();
    info.exe = read->m_strExeName.GetString();
    info.module = read->m_strModuleName.GetString();
    info.windowClass = read->m_strClassName.GetString();
  }
  CListCtrl macros;
  ACTControlSetup(handle, &macros);
  const int count = ACTGetCount(handle);
  for (int i = 0; i < count; ++i) {
    macros.InsertItem(i, "");
    ACTControlInsertItem(handle, &macros, i);
    MacroInfo macro;
    macro.handle = ACTGetAt(handle, i);
    // Column 0 holds the identifier as text; strtol turns it back into a number, and a non-numeric
    // cell gives 0.
    macro.id = static_cast<int>(std::strtol(macros.GetItemText(i, 0), nullptr, 10));  // (printed from an int)
    macro.alias = ACTGetAliasString(macro.handle).GetString();
    macro.actionCount = ACTGetCount(macro.handle);
    info.macros.push_back(std::move(macro));
  }
  return info;
}

const TemplateInfo& ChooseTemplate(const std::vector<TemplateInfo>& templates,
                                   const ApplicationIdentity& application) {
  for (const TemplateInfo& info : templates)
    if (TemplateMatchesApplication(info.exe, info.windowClass, application)) return info;
  // This falls back to the first entry, so templates must not be empty.
  return templates.front();
}

const TemplateInfo& TemplateTree::Choose(const ApplicationIdentity& application) const {
  return ChooseTemplate(m_templates, application);
}

MacroChoice ChooseMacroFor(const std::vector<TemplateInfo>& templates, const ApplicationIdentity& application,
                           long long key) {
  MacroChoice choice;
  // An empty list returns all three pointers null.
  if (templates.empty()) return choice;
  choice.chosen = &ChooseTemplate(templates, application);
  // A template plays the first macro with the key (the library's rule).
  const auto find = [&](const TemplateInfo& info) -> const MacroInfo* {
    for (const MacroInfo& macro : info.macros)
      if (macro.id == key) return &macro;
    return nullptr;
  };
  // The chosen template is searched first, then the base. For example, key 3 in a gimp template
  // without a macro for 3 gives the base's Copy macro, with owner set to the base and chosen set
  // to the gimp template.
  for (const TemplateInfo* info : {choice.chosen, &templates.front()})
    if (const MacroInfo* macro = find(*info)) {
      choice.owner = info;
      choice.macro = macro;
      break;
    }
  return choice;
}

}  // namespace corvane::cli
