/*
 * Shows a library-filled CListCtrl in a GtkTreeView inside a scrolled window. Show clears m_list,
 * lets the library set up its columns and fill its rows, and copies each cell's text into a
 * GtkListStore of strings. Rebuild remakes the view's columns and store only when the headings
 * change. Selection, activation and in-place edits come back through static GTK handlers that get
 * the object from the user-data pointer and forward to onSelect, onActivate and onRenamed.
 * m_filling mutes selection notices while the store is refilled, and a rename writes into m_list
 * before the library is told and the list is refreshed.
 */
#include "LibraryList.h"

#include <algorithm>
#include <cstdlib>

#include "corvane/Corvane.h"

namespace corvane::gui {

LibraryList::LibraryList(const std::string& name) {
  m_scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(m_scrolled), GTK_SHADOW_IN);
  m_view = gtk_tree_view_new();
  gtk_widget_set_name(m_view, name.c_str());
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(m_view), FALSE);
  gtk_container_add(GTK_CONTAINER(m_scrolled), m_view);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_view));
  // Browse mode allows at most one selected row, which Selected() relies on when it reads a single
  // iterator.
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_BROWSE);
  g_signal_connect(selection, "changed", G_CALLBACK(OnSelectionChanged), this);
  g_signal_connect(m_view, "row-activated", G_CALLBACK(OnRowActivated), this);
  // Sinks the floating reference, so the scrolled window stays alive until the destructor's unref
  // even after a parent container lets go of it.
  g_object_ref_sink(m_scrolled);
}

LibraryList::~LibraryList() {
  // m_store is null when Show never reached Rebuild.
  if (m_store) g_object_unref(m_store);
  g_object_unref(m_scrolled);
}

void LibraryList::Rebuild() {
  // The columns as the library set them up: heading, width, alignment; the
  // grid lines of its extended style.
  GList* columns = gtk_tree_view_get_columns(GTK_TREE_VIEW(m_view));
  // The renderers go away with their columns, so m_renderers is cleared next rather than left
  // holding stale pointers.
  for (GList* each = columns; each; each = each->next)
    gtk_tree_view_remove_column(GTK_TREE_VIEW(m_view), GTK_TREE_VIEW_COLUMN(each->data));
  g_list_free(columns);
  m_renderers.clear();
  const int count = m_list.GetColumnCount();
  // A list store needs at least one column, so a setup with no columns (a null container) still
  // gets one string column that no view column shows.
  std::vector<GType> types(static_cast<std::size_t>(count > 0 ? count : 1), G_TYPE_STRING);
  // The view keeps its own reference to the old model until set_model replaces it, so releasing
  // ours first is harmless.
  if (m_store) g_object_unref(m_store);
  m_store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
  gtk_tree_view_set_model(GTK_TREE_VIEW(m_view), GTK_TREE_MODEL(m_store));
  for (int c = 0; c < count; ++c) {
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    const int format = m_list.GetColumnFormat(c);
    // LVCFMT_RIGHT maps to xalign 1.0, LVCFMT_CENTER to 0.5, and any other format to 0.0 (left).
    const float align = format == corvane::LVCFMT_RIGHT ? 1.0f : format == corvane::LVCFMT_CENTER ? 0.5f : 0.0f;
    // Only the last column ellipsizes its text; the others clip at their fixed width.
    g_object_set(renderer, "xalign", align, "ellipsize", c + 1 == count ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE,
                 nullptr);
    // OnEdited reads this index back to learn which column was edited.
    g_object_set_data(G_OBJECT(renderer), "column", GINT_TO_POINTER(c));
    // Every renderer gets the edit handlers, but renderers start non-editable; only StartRename
    // turns one on, for a single edit.
    g_signal_connect(renderer, "edited", G_CALLBACK(OnEdited), this);
    g_signal_connect(renderer, "editing-canceled", G_CALLBACK(OnEditingCanceled), this);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        m_list.GetColumnHeading(c).GetString(), renderer, "text", c, nullptr);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    // The library's width, or the heading's where that is wider.
    PangoLayout* layout = gtk_widget_create_pango_layout(m_view, m_list.GetColumnHeading(c).GetString());
    int headingWidth = 0;
    pango_layout_get_pixel_size(layout, &headingWidth, nullptr);
    g_object_unref(layout);
    // For example, a library width of 60 and a heading measuring 70 px give 86, the heading plus
    // 16 px of padding.
    gtk_tree_view_column_set_fixed_width(column, std::max(m_list.GetColumnWidth(c), headingWidth + 16));
    // The last column takes up whatever width the view has left.
    if (c + 1 == count) gtk_tree_view_column_set_expand(column, TRUE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(m_view), column);
    m_renderers.push_back(renderer);
  }
  gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(m_view), (m_list.GetExtendedStyle() & corvane::LVS_EX_GRIDLINES)
                                                          ? GTK_TREE_VIEW_GRID_LINES_BOTH
                                                          : GTK_TREE_VIEW_GRID_LINES_NONE);
}

void LibraryList::Show(void* container) {
  // The row number is taken before the store is cleared, so it can be restored afterwards.
  const int previous = Selected();
  // While true, OnSelectionChanged ignores the selection changes caused by clearing and refilling;
  // the Select at the end reports once.
  m_filling = true;
  m_container = container;
  // m_list is emptied of items, columns and style, so each setup starts from nothing; with a null
  // container the headings stay empty.
  m_list.DeleteAllItems();
  while (m_list.GetColumnCount() > 0) m_list.DeleteColumn(0);
  m_list.SetExtendedStyle(0);
  std::vector<std::string> headings;
  m_aliasColumn = -1;
  if (container) {
    ACTControlSetup(container, &m_list);
    m_aliasColumn = ACTGetAliasField(container, &m_list);
    for (int c = 0; c < m_list.GetColumnCount(); ++c) headings.push_back(m_list.GetColumnHeading(c).GetString());
  }
  // Columns are remade only when the headings differ or there is no store yet; otherwise the store
  // is cleared and the existing columns, with any widths the user dragged, are kept.
  if (headings != m_headings || !m_store) {
    m_headings = headings;
    Rebuild();
  } else {
    gtk_list_store_clear(m_store);
  }
  if (container) {
    // The host inserts the rows; the library fills them.
    const int rows = ACTGetCount(container);
    for (int i = 0; i < rows; ++i) {
      // An empty item is inserted first so that the library has a row to fill; its texts are then
      // copied into a new store row.
      m_list.InsertItem(i, "");
      ACTControlInsertItem(container, &m_list, i);
      GtkTreeIter iter;
      gtk_list_store_append(m_store, &iter);
      for (int c = 0; c < m_list.GetColumnCount(); ++c)
        gtk_list_store_set(m_store, &iter, c, m_list.GetItemText(i, c).GetString(), -1);
    }
  }
  m_filling = false;
  const int rows = Count();
  // Restores the old row number, clamped to the new count: previous 5 with 3 rows selects 2, no
  // previous row selects 0, and no rows gives -1.
  Select(previous < 0 ? (rows > 0 ? 0 : -1) : (previous < rows ? previous : rows - 1));
}

int LibraryList::Selected() const {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_view));
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!m_store || !gtk_tree_selection_get_selected(selection, &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  // The list is flat, so the first index is the row number.
  const int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

void LibraryList::Select(int row) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_view));
  // Out of range clears the selection and reports -1 directly, since clearing may not emit
  // "changed".
  if (row < 0 || row >= Count()) {
    gtk_tree_selection_unselect_all(selection);
    if (onSelect) onSelect(-1);
    return;
  }
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  // Taken before the cursor moves; for a different row, set_cursor emits "changed" and
  // OnSelectionChanged reports it.
  const bool same = Selected() == row;
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_view), path, nullptr, FALSE);
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(m_view), path, nullptr, FALSE, 0, 0);
  gtk_tree_path_free(path);
  if (same && onSelect) onSelect(row);  // "changed" is not emitted for the same row
}

std::string LibraryList::Text(int row, int column) const { return m_list.GetItemText(row, column).GetString(); }

void LibraryList::StartRename() {
  const int row = Selected();
  // Needs a selected row and an alias column that has a renderer.
  if (row < 0 || m_aliasColumn < 0 || m_aliasColumn >= static_cast<int>(m_renderers.size())) return;
  // Editable only for this edit; OnEdited and OnEditingCanceled turn it off again.
  g_object_set(m_renderers[static_cast<std::size_t>(m_aliasColumn)], "editable", TRUE, nullptr);
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  gtk_widget_grab_focus(m_view);
  // The view's columns were appended in the library's order, so column m_aliasColumn is the alias
  // column; TRUE opens the editor.
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_view), path,
                           gtk_tree_view_get_column(GTK_TREE_VIEW(m_view), m_aliasColumn), TRUE);
  gtk_tree_path_free(path);
}

void LibraryList::OnSelectionChanged(GtkTreeSelection*, gpointer data) {
  auto* self = static_cast<LibraryList*>(data);
  // Notices are muted while Show refills the store.
  if (self->m_filling) return;
  if (self->onSelect) self->onSelect(self->Selected());
}

void LibraryList::OnRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
  auto* self = static_cast<LibraryList*>(data);
  if (self->onActivate) self->onActivate(gtk_tree_path_get_indices(path)[0]);
}

void LibraryList::OnEdited(GtkCellRendererText* renderer, gchar* pathText, gchar* text, gpointer data) {
  auto* self = static_cast<LibraryList*>(data);
  // Editing is switched off before any return, so only StartRename can start an edit again.
  g_object_set(renderer, "editable", FALSE, nullptr);
  const int column = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(renderer), "column"));
  // In a flat list the path string is the row number, such as "4".
  const int row = std::atoi(pathText);
  // Edits that arrive after the container changed or the row went away are dropped.
  if (!self->m_container || row < 0 || row >= self->Count()) return;
  // Unchanged text reaches neither the library nor onRenamed.
  if (self->Text(row, column) == text) return;
  // The list holds the new text; the library takes it from there.
  self->m_list.SetItemText(row, column, text);
  ACTControlItemChanged(self->m_container, &self->m_list, column, row);
  // Refresh reads the rows back from the library, so the cell shows the text as the library took
  // it.
  self->Refresh();
  self->Select(row);
  if (self->onRenamed) self->onRenamed(row);
}

void LibraryList::OnEditingCanceled(GtkCellRenderer* renderer, gpointer) {
  // A cancelled edit also leaves the renderer non-editable.
  g_object_set(renderer, "editable", FALSE, nullptr);
}

}  // namespace corvane::gui
