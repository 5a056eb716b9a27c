// A container's children in the library's own list view, shown as a GTK
// list: the library sets up the columns (ACTControlSetup) and fills each row
// (ACTControlInsertItem) of a CListCtrl, as it fills a Win32 list view for
// a host on Windows; this shows that model in a GtkTreeView.  Renaming a row
// edits the column the library names (ACTGetAliasField) and hands the text
// back to it (ACTControlItemChanged).
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corvane/ListCtrl.h"

namespace corvane::gui {

class LibraryList {
 public:
  // name: the tree view's widget name.
  explicit LibraryList(const std::string& name);
  ~LibraryList();
  LibraryList(const LibraryList&) = delete;
  LibraryList& operator=(const LibraryList&) = delete;

  GtkWidget* Widget() const { return m_scrolled; }
  GtkTreeView* View() const { return GTK_TREE_VIEW(m_view); }

  // Shows container's children (null: none, and no columns).  The
  // selection stays on the same row number where there still is one.
  void Show(void* container);
  // The same container again, after its children changed.
  void Refresh() { Show(m_container); }
  void* Container() const { return m_container; }

  int Count() const { return m_list.GetItemCount(); }
  // The selected row, -1 for none.
  int Selected() const;
  void Select(int row);
  // The text of a cell, as the library filled it.
  std::string Text(int row, int column) const;

  // Starts editing the library's alias column of the selected row.
  void StartRename();

  // A row was selected (-1: none).
  std::function<void(int)> onSelect;
  // A row was double-clicked or Enter pressed on it.
  std::function<void(int)> onActivate;
  // The library took a renamed row's text.
  std::function<void(int)> onRenamed;

 private:
  static void OnSelectionChanged(GtkTreeSelection*, gpointer self);
  static void OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self);
  static void OnEdited(GtkCellRendererText*, gchar* path, gchar* text, gpointer self);
  static void OnEditingCanceled(GtkCellRenderer*, gpointer self);
  void Rebuild();

  GtkWidget* m_scrolled = nullptr;
  GtkWidget* m_view = nullptr;
  GtkListStore* m_store = nullptr;
  void* m_container = nullptr;
  corvane::CListCtrl m_list;
  std::vector<std::string> m_headings;
  std::vector<GtkCellRenderer*> m_renderers;
  int m_aliasColumn = -1;
  bool m_filling = false;
};

}  // namespace corvane::gui
