/*
 * Keeps a template folder and one surface in the library's containers, and changes what no export
 * reaches by way of files. TemplateFolder holds a collection container plus one TemplateEntry per
 * child in the same order, so an entry's index is also its child's index; each change keeps both
 * in step and marks the entry dirty. Names and macro keys are changed by writing a container to a
 * temporary file and editing keys there. The container is then read back and swapped in only when
 * ListingOf or a count shows the content came back whole.
 */
#include "Documents.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "corvane/Corvane.h"
#include "corvane/ListCtrl.h"

namespace corvane::gui {

namespace {

// Keys from ReadSection are lower case, so key must be lower case too; fallback when it is absent.
std::string Value(const std::map<std::string, std::string>& keys, const char* key, const char* fallback) {
  const auto found = keys.find(key);
  return found == keys.end() ? fallback : found->second;
}

// Four comma-separated integers with blanks allowed, e.g. "10, 20 ,30,40"; true only when all four
// were read.
bool ParseRect(const std::string& text, int& l, int& t, int& r, int& b) {
  return std::sscanf(text.c_str(), " %d , %d , %d , %d", &l, &t, &r, &b) == 4;
}

// An empty program, module or class becomes NONE: names {"Editor", "", "", "Edit"} give
// ExeName=NONE, ModuleName=NONE, ClassName=Edit.
std::string HeaderText(const TemplateNames& names) {
  auto field = [](const std::string& value) { return value.empty() ? std::string("NONE") : value; };
  return "[Template]\nTemplateName=" + names.name + "\nExeName=" + field(names.exe) +
         "\nModuleName=" + field(names.module) + "\nClassName=" + field(names.windowClass) + "\nCount=0\n";
}

}  // namespace

// Recursive: the alias, a separator, the child count and "{". Then, for each child, its row's
// column texts, each followed by a separator, and its subcontainer's listing; then "}". A null
// container gives an empty text, which ends the recursion.
std::string ListingOf(void* container) {
  if (!container) return "";
  corvane::CListCtrl list;
  ACTControlSetup(container, &list);
  const int count = ACTGetCount(container);
  std::string out = std::string(ACTGetAliasString(container).GetString()) + "\x1d" + std::to_string(count) + "{";
  for (int i = 0; i < count; ++i) {
    // The empty row has to exist for ACTControlInsertItem to fill it before its texts are read.
    list.InsertItem(i, "");
    ACTControlInsertItem(container, &list, i);
    for (int c = 0; c < list.GetColumnCount(); ++c) out += std::string(list.GetItemText(i, c).GetString()) + "\x1f";
    out += ListingOf(ACTGetSubContainer(container, i)) + "\x1e";
  }
  return out + "}";
}

// Row index must exist, so rows 0 through index are made before it is filled. Column 0 is parsed
// in base 10: "12" gives 12, while "12a" or an empty text give fallback, as does an index out of
// range.
int ChildKey(void* container, int index, int fallback) {
  corvane::CListCtrl list;
  ACTControlSetup(container, &list);
  if (index < 0 || index >= ACTGetCount(container)) return fallback;
  for (int i = 0; i <= index; ++i) list.InsertItem(i, "");
  ACTControlInsertItem(container, &list, index);
  const std::string text = list.GetItemText(index, 0).GetString();
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end ? fallback : static_cast<int>(value);
}

// ---- TemplateFolder

TemplateFolder::~TemplateFolder() { Clear(); }

void TemplateFolder::Clear() {
  ACTDeleteContainer(m_collection);
  m_collection = nullptr;
  m_entries.clear();
  m_removed.clear();
}

void* TemplateFolder::ReadTemplate(const std::string& path) {
  void* handle = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  if (handle) ACTReadContainer(handle, path.c_str());
  return handle;
}

// Every file is checked for reading before Clear, so a failed open keeps the folder already open.
// Names missing from a file's [Template] section become Base for the name and NONE for the rest.
bool TemplateFolder::Open(const std::string& given, std::string& error) {
  const std::string path = Absolute(given);
  std::vector<std::string> files;
  std::string folder;
  if (IsFolder(path)) {
    folder = path;
    files = TemplateFiles(folder);
    if (files.empty()) {
      error = "no base.tmp";
      return false;
    }
  } else if (IsFile(path)) {
    folder = FolderOf(path);
    files = TemplateFiles(folder);
    if (files.empty()) files = {path};  // a template on its own
  } else {
    error = "no such file or folder";
    return false;
  }
  for (const std::string& file : files)
    if (access(file.c_str(), R_OK) != 0) {
      error = BaseName(file) + ": permission denied";
      return false;
    }
  Clear();
  m_folder = folder;
  m_collection = ACTCreateContainer(CORVANE_TYPE_TEMPLATE_COLLECTION);
  for (const std::string& file : files) {
    TemplateEntry entry;
    entry.path = file;
    entry.stamp = FileStamp::Of(file);
    entry.handle = ReadTemplate(file);
    const auto keys = ReadSection(file, "Template");
    entry.names = {Value(keys, "templatename", "Base"), Value(keys, "exename", "NONE"),
                   Value(keys, "modulename", "NONE"), Value(keys, "classname", "NONE")};
    ACTAdd(m_collection, entry.handle);
    m_entries.push_back(std::move(entry));
  }
  return true;
}

bool TemplateFolder::Dirty() const {
  if (!m_removed.empty()) return true;
  for (const TemplateEntry& entry : m_entries)
    if (entry.dirty) return true;
  return false;
}

// The stem comes from the program when it is set and not NONE, else the window class, else the
// name. Folder and .exe are stripped, letters lower-cased, each run of other characters made one
// hyphen, and trailing hyphens or dots and leading dots dropped. So "C:\Apps\My Editor.EXE" gives
// my-editor.tmp, or my-editor-2.tmp and upward when that is taken.
std::string TemplateFolder::FileNameFor(const TemplateNames& names) const {
  std::string source = names.exe != "NONE" && !names.exe.empty()                   ? names.exe
                       : names.windowClass != "NONE" && !names.windowClass.empty() ? names.windowClass
                                                                                   : names.name;
  // Without a slash, npos + 1 wraps to 0 and the whole text stays.
  source = source.substr(source.find_last_of("/\\") + 1);
  if (EndsWithNoCase(source, ".exe")) source.resize(source.size() - 4);
  std::string stem;
  for (char c : source) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (plain)
      stem += c;
    else if (!stem.empty() && stem.back() != '-')
      stem += '-';
  }
  while (!stem.empty() && (stem.back() == '-' || stem.back() == '.')) stem.pop_back();
  while (!stem.empty() && stem.front() == '.') stem.erase(stem.begin());
  if (stem.empty()) stem = "template";
  if (stem == "base") stem = "base-program";
  // A name is taken by anything on disk in the folder or by an entry not yet saved.
  auto taken = [this](const std::string& name) {
    const std::string path = m_folder + "/" + name;
    if (IsFile(path) || IsFolder(path)) return true;
    for (const TemplateEntry& entry : m_entries)
      if (entry.path == path) return true;
    return false;
  };
  std::string name = stem + ".tmp";
  for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n) + ".tmp";
  return name;
}

// The header goes to a temporary file, removed on return, only so the container can be read from
// it. The entry's own path names a file not yet made, so its stamp says none and it starts dirty.
// Empty names are stored as NONE, as Open reads them.
int TemplateFolder::Add(const TemplateNames& names, std::string& error) {
  TemporaryFile header(".tmp");
  std::FILE* out = header.Made() ? std::fopen(header.Path().c_str(), "w") : nullptr;
  if (!out) {
    error = "no temporary file";
    return -1;
  }
  const std::string text = HeaderText(names);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  TemplateEntry entry;
  entry.path = m_folder + "/" + FileNameFor(names);
  entry.names = names;
  for (std::string* field : {&entry.names.exe, &entry.names.module, &entry.names.windowClass})
    if (field->empty()) *field = "NONE";
  entry.stamp = FileStamp::Of(entry.path);  // none: the file is new
  entry.handle = ReadTemplate(header.Path());
  entry.dirty = true;
  ACTAdd(m_collection, entry.handle);
  m_entries.push_back(std::move(entry));
  return Count() - 1;
}

// The container read back from the edited copy replaces the old one only when their listings are
// equal; otherwise the template stays as it was and the answer is false.
bool TemplateFolder::Rename(int index, const TemplateNames& names) {
  if (index < 0 || index >= Count()) return false;
  TemplateEntry& entry = m_entries[static_cast<std::size_t>(index)];
  TemporaryFile copy(".tmp");
  if (!copy.Made()) return false;
  ACTWriteContainer(entry.handle, copy.Path().c_str());
  TemplateNames stored = names;
  for (std::string* field : {&stored.exe, &stored.module, &stored.windowClass})
    if (field->empty()) *field = "NONE";
  if (!SetKeys(copy.Path(), "Template",
               {{"TemplateName", stored.name}, {"ExeName", stored.exe}, {"ModuleName", stored.module},
                {"ClassName", stored.windowClass}}))
    return false;
  void* fresh = ReadTemplate(copy.Path());
  if (!fresh || ListingOf(fresh) != ListingOf(entry.handle)) {
    ACTDeleteContainer(fresh);
    return false;
  }
  ACTSetAt(m_collection, index, fresh);
  ACTDeleteContainer(entry.handle);
  entry.handle = fresh;
  entry.names = stored;
  entry.dirty = true;
  return true;
}

// Index 0, the base, is refused. The path goes to the removal list only when the file existed when
// read or saved; an unsaved new template leaves no file.
bool TemplateFolder::Remove(int index) {
  if (index <= 0 || index >= Count()) return false;
  TemplateEntry& entry = m_entries[static_cast<std::size_t>(index)];
  ACTRemoveAt(m_collection, index, 1);
  ACTDeleteContainer(entry.handle);
  if (entry.stamp.exists) m_removed.push_back(entry.path);
  m_entries.erase(m_entries.begin() + index);
  return true;
}

// Names and stamp are read anew and the entry is clean; a missing file or container leaves the
// template as it was.
bool TemplateFolder::Reload(int index) {
  if (index < 0 || index >= Count()) return false;
  TemplateEntry& entry = m_entries[static_cast<std::size_t>(index)];
  if (!IsFile(entry.path)) return false;
  void* fresh = ReadTemplate(entry.path);
  if (!fresh) return false;
  ACTSetAt(m_collection, index, fresh);
  ACTDeleteContainer(entry.handle);
  entry.handle = fresh;
  const auto keys = ReadSection(entry.path, "Template");
  entry.names = {Value(keys, "templatename", "Base"), Value(keys, "exename", "NONE"),
                 Value(keys, "modulename", "NONE"), Value(keys, "classname", "NONE")};
  entry.stamp = FileStamp::Of(entry.path);
  entry.dirty = false;
  return true;
}

// Copies the macro alone into a one-macro template, sets ID in MacroSection.1 of its written file
// and reads it back. The result is kept only when its action count equals the original's, and it
// is taken out of the read container before that container is deleted.
bool TemplateFolder::SetMacroKey(int t, int index, int id) {
  if (t < 0 || t >= Count()) return false;
  void* handle = m_entries[static_cast<std::size_t>(t)].handle;
  void* macro = ACTGetAt(handle, index);
  if (!macro) return false;
  // The macro alone, in a template of its own.
  void* single = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  ACTAdd(single, ACTClone(macro));
  TemporaryFile copy(".tmp");
  if (copy.Made()) ACTWriteContainer(single, copy.Path().c_str());
  ACTDeleteContainer(single);
  if (!copy.Made() || !SetKeys(copy.Path(), "MacroSection.1", {{"ID", std::to_string(id)}})) return false;
  void* read = ReadTemplate(copy.Path());
  void* fresh = ACTGetAt(read, 0);
  if (!fresh || ACTGetCount(fresh) != ACTGetCount(macro)) {
    ACTDeleteContainer(read);
    return false;
  }
  ACTRemoveAt(read, 0, 1);
  ACTDeleteContainer(read);
  ACTSetAt(handle, index, fresh);
  ACTDeleteContainer(macro);
  m_entries[static_cast<std::size_t>(t)].dirty = true;
  return true;
}

// Stamps now describe what folder holds under each name, and every entry is dirty so a save writes
// them all there. Pending removals named files of the old folder and are dropped; the copy is no
// longer the sample.
void TemplateFolder::MoveTo(const std::string& folder) {
  m_folder = folder;
  for (TemplateEntry& entry : m_entries) {
    entry.path = folder + "/" + BaseName(entry.path);
    entry.stamp = FileStamp::Of(entry.path);
    entry.dirty = true;
  }
  m_removed.clear();
  sample = false;
}

// ---- SurfaceDocument

SurfaceDocument::~SurfaceDocument() { Close(); }

void SurfaceDocument::Close() {
  ACTDeleteContainer(m_surface);
  m_surface = nullptr;
  m_path.clear();
  m_shapes.clear();
  m_stamp = FileStamp();
  dirty = false;
  sample = false;
}

// The new surface is made before Close, so a missing, unreadable or unmakeable one keeps the open
// surface.
bool SurfaceDocument::OpenFile(const std::string& given, std::string& error) {
  const std::string path = Absolute(given);
  if (!IsFile(path)) {
    error = "no such file";
    return false;
  }
  if (access(path.c_str(), R_OK) != 0) {
    error = "permission denied";
    return false;
  }
  void* surface = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  if (!surface) {
    error = "out of memory";
    return false;
  }
  Close();
  m_stamp = FileStamp::Of(path);
  ACTReadContainer(surface, path.c_str());
  m_surface = surface;
  m_path = path;
  UpdateShapes();
  return true;
}

// Anything but 1 from reading the empty path counts as failure, and the open surface is kept.
bool SurfaceDocument::OpenTablet(std::string& error) {
  void* surface = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  if (!surface || ACTReadContainer(surface, "") != 1) {
    ACTDeleteContainer(surface);
    error = "no tablet";
    return false;
  }
  Close();
  m_surface = surface;
  UpdateShapes();
  return true;
}

std::string SurfaceDocument::Title() const { return m_path.empty() ? std::string() : BaseName(m_path); }

// Key i reads its active rectangle from section fkey.NN of a written clone, NN being i + 1 in two
// digits (key 0 reads fkey.01, key 11 reads fkey.12). A missing section, missing activerect,
// unparsable value or failed temporary file gives the label rectangle from the library instead.
void SurfaceDocument::UpdateShapes() {
  m_shapes.clear();
  if (!m_surface) return;
  // The key rectangles have no export: the surface written to a private
  // file says them, as its own file does.
  TemporaryFile copy(".tmt");
  std::map<std::string, std::map<std::string, std::string>> sections;
  if (copy.Made()) {
    void* clone = ACTClone(m_surface);
    ACTWriteContainer(clone, copy.Path().c_str());
    ACTDeleteContainer(clone);
    sections = ReadSections(copy.Path());
  }
  const int count = ACTGetCount(m_surface);
  for (int i = 0; i < count; ++i) {
    CellShape shape;
    char name[32];
    std::snprintf(name, sizeof name, "fkey.%02d", i + 1);
    // operator[] gives an empty map for a missing section, so the fallback below applies.
    const auto& keys = sections[name];
    const corvane::CRect label = ACTGetContainerRect(ACTGetSubContainer(m_surface, i));
    shape.labelLeft = label.left, shape.labelTop = label.top, shape.labelRight = label.right,
    shape.labelBottom = label.bottom;
    const auto active = keys.find("activerect");
    if (active == keys.end() || !ParseRect(active->second, shape.left, shape.top, shape.right, shape.bottom)) {
      shape.left = label.left, shape.top = label.top, shape.right = label.right, shape.bottom = label.bottom;
    }
    m_shapes.push_back(shape);
  }
}

// The clone keeps the current selection; with no clone the surface stays as it is.
void SurfaceDocument::Renew() {
  if (!m_surface) return;
  void* copy = ACTClone(m_surface);
  if (!copy) return;
  ACTSetCurSel(copy, ACTGetCurSel(m_surface));
  ACTDeleteContainer(m_surface);
  m_surface = copy;
}

}  // namespace corvane::gui
