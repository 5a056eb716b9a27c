// What the window edits: the templates of one folder and one surface, held
// in the library's containers, with what the window knows of their files.
// Nothing here is written to the user's files except by Save.
//
// Some of what the window changes has no export: a template's names
// (TemplateName, ExeName, ModuleName, ClassName) and a macro's key (ID) are
// read only from files.  The window changes them the way the format allows:
// it writes the container to a private temporary file, changes the key
// there, and reads the container back (all of its macros and actions come
// back as they were), then puts it in the place of the old one.
#pragma once

#include <string>
#include <vector>

#include "HostFiles.h"

namespace corvane::gui {

struct TemplateNames {
  std::string name, exe, module, windowClass;
};

struct TemplateEntry {
  void* handle = nullptr;  // a child of the collection
  std::string path;        // its file
  TemplateNames names;
  FileStamp stamp;         // the file as read or last saved
  bool dirty = false;
};

// A text that holds what the library's own lists show of a container and
// its children: equal for two containers that hold the same.
std::string ListingOf(void* container);

// The identifier of child index of a template or surface, as its list
// shows it (column 0); fallback when it is not a number.
int ChildKey(void* container, int index, int fallback = 0);

class TemplateFolder {
 public:
  TemplateFolder() = default;
  ~TemplateFolder();
  TemplateFolder(const TemplateFolder&) = delete;
  TemplateFolder& operator=(const TemplateFolder&) = delete;

  // A template folder (base.tmp first); a lone template file without a
  // base.tmp beside it is opened alone.  False with error set otherwise.
  bool Open(const std::string& path, std::string& error);

  void* Collection() const { return m_collection; }
  const std::string& Folder() const { return m_folder; }
  std::vector<TemplateEntry>& Entries() { return m_entries; }
  int Count() const { return static_cast<int>(m_entries.size()); }
  // The files of deleted templates, moved to the trash by the next save.
  std::vector<std::string>& Removed() { return m_removed; }
  bool Dirty() const;
  // The bundled sample, which is never written over: a save goes to
  // another folder.
  bool sample = false;

  // A new template for a program, with a file name of its own in the
  // folder; answers its index, -1 (error set) when it cannot be made.
  int Add(const TemplateNames& names, std::string& error);
  // Gives template index new names.
  bool Rename(int index, const TemplateNames& names);
  // Takes template index out (not the base at 0); its file goes at the
  // next save.
  bool Remove(int index);
  // Reads template index again from its file, dropping its changes.
  bool Reload(int index);
  // Gives macro index of template t the key id.  False when the macro
  // cannot be written and read back (a macro without actions is not kept
  // by the format).
  bool SetMacroKey(int t, int index, int id);
  // The name a new template's file gets.
  std::string FileNameFor(const TemplateNames& names) const;
  // Moves every template to folder (a save of them all goes there next).
  void MoveTo(const std::string& folder);

 private:
  void Clear();
  void* ReadTemplate(const std::string& path);

  void* m_collection = nullptr;
  std::string m_folder;
  std::vector<TemplateEntry> m_entries;
  std::vector<std::string> m_removed;
};

// A key's rectangles in tablet units, from the surface's file.
struct CellShape {
  int left = 0, top = 0, right = 0, bottom = 0;
  int labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
};

class SurfaceDocument {
 public:
  SurfaceDocument() = default;
  ~SurfaceDocument();
  SurfaceDocument(const SurfaceDocument&) = delete;
  SurfaceDocument& operator=(const SurfaceDocument&) = delete;

  bool OpenFile(const std::string& path, std::string& error);
  // The surface the tablet driver describes (the attached or configured
  // tablet); its keys' actions live in the registry store.
  bool OpenTablet(std::string& error);
  void Close();

  void* Surface() const { return m_surface; }
  bool Open() const { return m_surface != nullptr; }
  bool FromTablet() const { return m_surface && m_path.empty(); }
  const std::string& Path() const { return m_path; }
  void SetPath(const std::string& path) { m_path = path; }
  std::string Title() const;
  FileStamp& Stamp() { return m_stamp; }
  bool dirty = false;
  bool sample = false;

  // The keys' rectangles, read again after the surface changed.
  const std::vector<CellShape>& Shapes() const { return m_shapes; }
  void UpdateShapes();
  // Makes the surface afresh as a copy of itself, so that its next drawing
  // renders the background for the window's new size (the library keeps
  // the rendered background of the first size it drew at).
  void Renew();

 private:
  void* m_surface = nullptr;
  std::string m_path;
  FileStamp m_stamp;
  std::vector<CellShape> m_shapes;
};

}  // namespace corvane::gui
