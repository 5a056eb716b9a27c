// Saving: every changed template and the surface, each checked against the
// file on disk first (a file another program changed since it was read is
// not written over without asking) and read back afterwards (a save the
// library could not make is reported, not taken for done).
#include <gio/gio.h>

#include <algorithm>

#include "Dialogs.h"
#include "MainWindow.h"
#include "corvane/Corvane.h"

namespace corvane::gui {

namespace {

// Copies the files a surface names by a relative name (its background
// bitmap, its keys' icons) from one folder to another, where they are not
// there yet: the saved copy shows what the surface showed.
void CopyReferencedFiles(const std::string& surfaceFile, const std::string& from, const std::string& to) {
  // Nothing is copied when both folders are the same.
  if (from == to) return;
  std::vector<std::string> names;
  for (const auto& [section, keys] : ReadSections(surfaceFile)) {
    for (const char* key : {"bkgndbmp", "iconfile"}) {
      const auto found = keys.find(key);
      if (found == keys.end()) continue;
      std::string name = found->second;
      // The icon entry is cut at its last comma: "icons/play.ico,0" gives "icons/play.ico", and a
      // value with no comma is kept whole.
      if (std::string(key) == "iconfile") name = name.substr(0, name.rfind(','));
      // Only relative names without a backslash are kept; absolute paths and backslash-separated
      // names are skipped.
      if (!name.empty() && name[0] != '/' && name.find('\\') == std::string::npos) names.push_back(name);
    }
  }
  // Sorted and deduplicated, so a file named by several keys is copied once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    const std::string source = from + "/" + name, target = to + "/" + name;
    // A missing source, an existing target (never written over) or a name containing ".." is
    // skipped.
    if (!IsFile(source) || IsFile(target) || name.find("..") != std::string::npos) continue;
    GFile* in = g_file_new_for_path(source.c_str());
    GFile* out = g_file_new_for_path(target.c_str());
    g_file_copy(in, out, G_FILE_COPY_NONE, nullptr, nullptr, nullptr, nullptr);
    g_object_unref(in);
    g_object_unref(out);
  }
}

bool SameSurface(void* a, void* b) {
  // Besides the listing, the rectangle, DPI and style must match too, since a surface's listing
  // may not cover them.
  return ListingOf(a) == ListingOf(b) && ACTGetContainerRect(a) == ACTGetContainerRect(b) &&
         ACTGetContainerDPI(a) == ACTGetContainerDPI(b) && ACTGetStyle(a) == ACTGetStyle(b);
}

}  // namespace

bool MainWindow::ConfirmOverwrite(const std::string& path, bool removed, bool& reload, bool& cancelled) {
  std::vector<std::pair<Text, int>> buttons = {{Text::kCancel, GTK_RESPONSE_CANCEL}};
  // Reload is offered only while the file still exists on disk.
  if (!removed) buttons.push_back({Text::kReload, GTK_RESPONSE_REJECT});
  buttons.push_back({Text::kSaveAnyway, GTK_RESPONSE_ACCEPT});
  const int answer = Ask(Window(), GTK_MESSAGE_WARNING,
                         Format(removed ? Text::kRemovedFromDisk : Text::kChangedOnDisk, {BaseName(path)}),
                         removed ? "" : T(Text::kChangedOnDiskDetail), buttons);
  // Save anyway returns true; Reload sets reload; any other answer, including closing the dialog,
  // sets cancelled.
  reload = answer == GTK_RESPONSE_REJECT;
  cancelled = answer != GTK_RESPONSE_ACCEPT && !reload;
  return answer == GTK_RESPONSE_ACCEPT;
}

bool MainWindow::SaveTemplate(int index, bool& cancelled) {
  TemplateEntry& entry = m_templates.Entries()[static_cast<std::size_t>(index)];
  const std::string failed = Format(Text::kCannotSave, {BaseName(entry.path)});
  std::string why;
  // A file that cannot be written fails before anything is asked.
  if (!Writable(entry.path, why)) {
    ShowError(Window(), failed, Format(Text::kReadOnly, {why}));
    return false;
  }
  if (entry.stamp.ChangedOnDisk(entry.path)) {
    bool reload = false;
    // removed means the file existed when it was read but is gone now.
    if (!ConfirmOverwrite(entry.path, entry.stamp.exists && !IsFile(entry.path), reload, cancelled)) {
      if (!reload) return false;
      // A reload replaces the entry from disk and counts as success even though nothing was
      // written.
      m_templates.Reload(index);
      return true;
    }
  }
  // The file is written and then read back into a new container, so what is compared is what the
  // library reads from disk.
  ACTWriteContainer(entry.handle, entry.path.c_str());
  // What the file holds now, read as the library reads it.
  void* back = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  ACTReadContainer(back, entry.path.c_str());
  bool same = ListingOf(back) == ListingOf(entry.handle);
  ACTDeleteContainer(back);
  const auto keys = ReadSection(entry.path, "Template");
  auto key = [&keys](const char* name) {
    const auto found = keys.find(name);
    // A key missing from the file never compares equal to an empty name.
    return found == keys.end() ? std::string("\x01") : found->second;
  };
  // The four header names must also match what the entry shows.
  same = same && key("templatename") == entry.names.name && key("exename") == entry.names.exe &&
         key("modulename") == entry.names.module && key("classname") == entry.names.windowClass;
  if (!same) {
    ShowError(Window(), failed, T(Text::kNotSavedAsShown));
    return false;
  }
  // A fresh stamp, so the next save does not take this write for another program's change.
  entry.stamp = FileStamp::Of(entry.path);
  entry.dirty = false;
  return true;
}

bool MainWindow::TrashRemoved() {
  auto& removed = m_templates.Removed();
  // Paths are taken from the back and popped only after they are gone, so on failure the rest stay
  // queued; a path that is no longer a file is just dropped.
  while (!removed.empty()) {
    const std::string path = removed.back();
    if (IsFile(path)) {
      GFile* file = g_file_new_for_path(path.c_str());
      GError* error = nullptr;
      bool gone = g_file_trash(file, nullptr, &error);
      // Only a file system without a trash falls back to deleting the file.
      if (!gone && error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
        // A file system without a trash: the file goes.
        g_clear_error(&error);
        gone = g_file_delete(file, nullptr, &error);
      }
      g_object_unref(file);
      if (!gone) {
        ShowError(Window(), Format(Text::kCannotSave, {BaseName(path)}), error ? error->message : "");
        if (error) g_error_free(error);
        return false;
      }
    }
    removed.pop_back();
  }
  return true;
}

bool MainWindow::SaveSurface(bool& cancelled) {
  void* surface = m_surface.Surface();
  // A tablet surface is written to and read back from the path "", and the read must return 1 with
  // the same listing.
  if (m_surface.FromTablet()) {
    // The keys' actions go to the registry store, where the tablet driver
    // keeps each key's.
    ACTWriteContainer(surface, "");
    void* back = ACTCreateContainer(CORVANE_TYPE_SURFACE);
    const bool same = back && ACTReadContainer(back, "") == 1 && ListingOf(back) == ListingOf(surface);
    ACTDeleteContainer(back);
    if (!same) {
      ShowError(Window(), Format(Text::kCannotSave, {T(Text::kTabletSurface)}), T(Text::kNotSavedAsShown));
      return false;
    }
    m_surface.dirty = false;
    return true;
  }
  const std::string path = m_surface.Path();
  const std::string failed = Format(Text::kCannotSave, {BaseName(path)});
  std::string why;
  if (!Writable(path, why)) {
    ShowError(Window(), failed, Format(Text::kReadOnly, {why}));
    return false;
  }
  if (m_surface.Stamp().ChangedOnDisk(path)) {
    bool reload = false;
    if (!ConfirmOverwrite(path, m_surface.Stamp().exists && !IsFile(path), reload, cancelled)) {
      if (!reload) return false;
      // The sample flag is kept across the reload.
      const bool sample = m_surface.sample;
      std::string error;
      m_surface.OpenFile(path, error);
      m_surface.sample = sample;
      ShowCells();
      return true;
    }
  }
  ACTWriteContainer(surface, path.c_str());
  void* back = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  ACTReadContainer(back, path.c_str());
  // SameSurface is used rather than the listing alone, so that the rectangle, DPI and style are
  // checked too.
  const bool same = SameSurface(back, surface);
  ACTDeleteContainer(back);
  if (!same) {
    ShowError(Window(), failed, T(Text::kNotSavedAsShown));
    return false;
  }
  m_surface.Stamp() = FileStamp::Of(path);
  m_surface.dirty = false;
  return true;
}

bool MainWindow::SaveSurfaceAs() {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(T(Text::kSave), Window(), GTK_FILE_CHOOSER_ACTION_SAVE,
                                                   T(Text::kCancel), GTK_RESPONSE_CANCEL, T(Text::kSaveButton),
                                                   GTK_RESPONSE_ACCEPT, nullptr);
  gtk_widget_set_name(chooser, "gui-chooser");
  // The chooser asks before replacing a file, which is why the stamp is taken fresh after it.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  std::string folder = m_options.userFolder.empty() ? "" : FolderOf(m_options.userFolder);
  // The start folder is created first if missing; if that fails, the chooser opens in its own
  // default.
  if (!folder.empty() && g_mkdir_with_parents(folder.c_str(), 0755) == 0)
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), m_surface.Title().c_str());
  std::string path;
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (file) path = file;
    g_free(file);
  }
  gtk_widget_destroy(chooser);
  if (path.empty()) return false;
  // ".tmt" is added when the chosen name does not end with it, in any case.
  if (!EndsWithNoCase(path, ".tmt")) path += ".tmt";
  // The old folder is taken before SetPath, for copying the referenced files.
  const std::string from = FolderOf(m_surface.Path());
  m_surface.SetPath(path);
  m_surface.Stamp() = FileStamp::Of(path);  // the chooser asked before replacing it
  bool cancelled = false;
  // Referenced files are copied only after a successful save, and only into the new folder.
  if (!SaveSurface(cancelled)) return false;
  CopyReferencedFiles(path, from, FolderOf(path));
  // Once saved elsewhere, the surface is no longer the sample.
  m_surface.sample = false;
  return true;
}

bool MainWindow::SaveTemplatesIn(const std::string& folder) {
  // An empty folder, or one that cannot be made, fails with an error.
  if (folder.empty() || g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    ShowError(Window(), Format(Text::kCannotSave, {folder}), Format(Text::kReadOnly, {folder}));
    return false;
  }
  std::string clashes;
  for (const TemplateEntry& entry : m_templates.Entries()) {
    const std::string target = folder + "/" + BaseName(entry.path);
    // Collects the base names of files in the folder that other entries would replace, as "a.tmp,
    // b.tmp".
    if (target != entry.path && IsFile(target)) clashes += (clashes.empty() ? "" : ", ") + BaseName(target);
  }
  if (!clashes.empty() &&
      Ask(Window(), GTK_MESSAGE_QUESTION, Format(Text::kReplaceFiles, {folder, clashes}), "",
          {{Text::kCancel, GTK_RESPONSE_CANCEL}, {Text::kSaveAnyway, GTK_RESPONSE_ACCEPT}}) != GTK_RESPONSE_ACCEPT)
    return false;
  // Every template moves to the folder and is saved, not only the dirty ones.
  m_templates.MoveTo(folder);
  bool all = true;
  for (int i = 0; i < m_templates.Count(); ++i) {
    bool cancelled = false;
    if (!SaveTemplate(i, cancelled)) all = false;
    // A cancel stops the remaining saves; SaveTemplate has already returned false for it.
    if (cancelled) break;
  }
  UpdateNotice();
  return all;
}

bool MainWindow::Save() {
  bool ok = true;
  std::vector<std::string> saved;
  if (m_templates.Collection() && m_templates.Dirty()) {
    // Sample templates are saved as a whole into the user's folder, and the status names that
    // folder.
    if (m_templates.sample) {
      ok = SaveTemplatesIn(m_options.userFolder);
      if (ok) saved.push_back(m_templates.Folder());
    } else {
      // Removed templates are trashed first; if that fails, no template is written.
      ok = TrashRemoved();
      for (int i = 0; ok && i < m_templates.Count(); ++i) {
        if (!m_templates.Entries()[static_cast<std::size_t>(i)].dirty) continue;
        bool cancelled = false;
        const std::string name = BaseName(m_templates.Entries()[static_cast<std::size_t>(i)].path);
        if (SaveTemplate(i, cancelled)) {
          saved.push_back(name);
        } else {
          ok = false;
        }
        // A cancel in one overwrite question stops the remaining templates.
        if (cancelled) break;
      }
    }
    ShowTemplates();
  }
  // The surface is saved only when the templates went through.
  if (ok && m_surface.Open() && m_surface.dirty) {
    bool cancelled = false;
    // A sample surface always goes through Save As, so the bundled file is not written.
    ok = m_surface.sample ? SaveSurfaceAs() : SaveSurface(cancelled);
    if (ok) saved.push_back(m_surface.FromTablet() ? T(Text::kTabletSurface) : m_surface.Title());
    ShowCells();
  }
  UpdateTitle();
  std::string list;
  for (const std::string& name : saved) list += (list.empty() ? "" : ", ") + name;
  if (ok) SetStatus(saved.empty() ? T(Text::kNothingToSave) : Format(Text::kSaved, {list}));
  // True only when every step succeeded and Dirty() reports nothing left unsaved.
  return ok && !Dirty();
}

void MainWindow::OnSave() { Save(); }

void MainWindow::OnSaveAs() {
  if (!m_templates.Collection()) return;
  GtkWidget* chooser = gtk_file_chooser_dialog_new(T(Text::kSaveAsTitle), Window(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                                   T(Text::kCancel), GTK_RESPONSE_CANCEL, T(Text::kSaveButton),
                                                   GTK_RESPONSE_ACCEPT, nullptr);
  gtk_widget_set_name(chooser, "gui-chooser");
  gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(chooser), TRUE);
  // Starts in FolderOf the user folder when one is given, else in the templates' own folder.
  const std::string start = !m_options.userFolder.empty() ? FolderOf(m_options.userFolder) : m_templates.Folder();
  if (IsFolder(start)) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start.c_str());
  std::string folder;
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (chosen) folder = chosen;
    g_free(chosen);
  }
  gtk_widget_destroy(chooser);
  if (folder.empty()) return;
  // The status reports the folder only on success; the list and title are updated either way.
  if (SaveTemplatesIn(folder)) SetStatus(Format(Text::kSaved, {folder}));
  ShowTemplates();
  UpdateTitle();
}

}  // namespace corvane::gui
