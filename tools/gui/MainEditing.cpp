// The window's editing: templates, macros and actions through the
// library's operations and sheets, and the surface's keys.
#include <algorithm>

#include "Dialogs.h"
#include "MainWindow.h"
#include "corvane/Corvane.h"

namespace corvane::gui {

// Marks the selected template dirty and shows its name with a leading "*" in the template list.
void MainWindow::MarkTemplateChanged() {
  const int index = SelectedTemplate();
  if (index < 0) return;
  TemplateEntry& entry = m_templates.Entries()[static_cast<std::size_t>(index)];
  entry.dirty = true;
  GtkTreeIter iter;
  // With a null parent this finds the top-level row at index, the one that matches the entry.
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(m_templateStore), &iter, nullptr, index))
    gtk_list_store_set(m_templateStore, &iter, 0, ("*" + entry.names.name).c_str(), -1);
  UpdateTitle();
}

void MainWindow::OnNewTemplate() {
  if (!m_templates.Collection()) return;
  TemplateNames names;
  if (!AskTemplateNames(Window(), Text::kNewTemplateTitle, names, true)) return;
  std::string error;
  const int index = m_templates.Add(names, error);
  // A negative index means the add failed, and error says why.
  if (index < 0) {
    ShowError(Window(), Format(Text::kCannotOpen, {names.name, error}), "");
    return;
  }
  // The list is rebuilt first; moving the cursor then selects the new row.
  ShowTemplates();
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_templateList), path, nullptr, FALSE);
  gtk_tree_path_free(path);
  UpdateTitle();
}

void MainWindow::OnTemplateProperties() {
  const int index = SelectedTemplate();
  if (index < 0) return;
  TemplateNames names = m_templates.Entries()[static_cast<std::size_t>(index)].names;
  // The last argument is false only for row 0, the template that OnDeleteTemplate refuses to
  // remove.
  if (!AskTemplateNames(Window(), Text::kTemplatePropertiesTitle, names, index > 0)) return;
  // A false result leaves the list and title as they were.
  if (m_templates.Rename(index, names)) {
    ShowTemplates();
    UpdateTitle();
  }
}

void MainWindow::OnDeleteTemplate() {
  const int index = SelectedTemplate();
  if (index < 0) return;
  const TemplateEntry& entry = m_templates.Entries()[static_cast<std::size_t>(index)];
  // Row 0 is never removed.
  if (index == 0) {
    ShowError(Window(), T(Text::kBaseCannotGo), "");
    return;
  }
  const int answer = Ask(Window(), GTK_MESSAGE_QUESTION, Format(Text::kDeleteTemplateQuestion, {entry.names.name}),
                         Format(Text::kDeleteTemplateDetail, {BaseName(entry.path)}),
                         {{Text::kCancel, GTK_RESPONSE_CANCEL}, {Text::kDeleteButton, GTK_RESPONSE_ACCEPT}});
  if (answer != GTK_RESPONSE_ACCEPT) return;
  m_templates.Remove(index);
  ShowTemplates();
  UpdateTitle();
}

void MainWindow::OnNewMacro() {
  void* templ = CurrentTemplate();
  if (!templ) return;
  const int count = ACTGetCount(templ);
  int key = 1;
  // The proposed key is one past the highest existing key, and at least 1: keys 3 and 7 give 8,
  // and an empty template gives 1.
  for (int i = 0; i < count; ++i) key = std::max(key, ChildKey(templ, i) + 1);
  std::string name;
  if (!AskMacro(Window(), Text::kNewMacroTitle, key, name)) return;
  // The library's new macro goes after the selected one.
  const int selected = m_macros.Selected();
  const int index = selected < 0 ? count : selected + 1;
  // The library inserts after its current selection, so it is set to the row before the target:
  // selected 2 puts the new macro at 3; none selected with 4 macros selects 3 and puts it at 4.
  ACTSetCurSel(templ, index - 1);
  // A false result means nothing was added.
  if (!ACTOnInsertNew(templ, -1)) return;
  void* macro = ACTGetAt(templ, index);
  if (!macro) return;
  ACTSetAliasString(macro, name.c_str());
  // A macro is kept only with an action: its first one, from the sheet.
  if (!ACTOnInsertNew(macro, -1)) {
    ACTRemoveAt(templ, index, 1);
    ACTDeleteContainer(macro);
    ShowMacros();
    return;
  }
  // The key is recorded only after both inserts succeeded, so a macro that was rolled back never
  // gets one.
  m_templates.SetMacroKey(SelectedTemplate(), index, key);
  MarkTemplateChanged();
  m_macros.Refresh();
  m_macros.Select(index);
}

void MainWindow::OnMacroProperties() {
  void* templ = CurrentTemplate();
  void* macro = CurrentMacro();
  const int row = m_macros.Selected();
  // row is used only once both handles exist, which also means a row is selected.
  if (!templ || !macro) return;
  const int oldKey = ChildKey(templ, row);
  int key = oldKey;
  const std::string oldName = ACTGetAliasString(macro).GetString();
  std::string name = oldName;
  if (!AskMacro(Window(), Text::kMacroKeyTitle, key, name)) return;
  // If nothing changed, the template is not marked dirty.
  if (name == oldName && key == oldKey) return;
  if (name != oldName) ACTSetAliasString(macro, name.c_str());
  // The key is kept by m_templates by row, not set on the macro.
  if (key != oldKey) m_templates.SetMacroKey(SelectedTemplate(), row, key);
  MarkTemplateChanged();
  m_macros.Refresh();
  m_macros.Select(row);
}

void MainWindow::OnRenameMacro() { m_macros.StartRename(); }

void MainWindow::OnDeleteMacro() {
  void* templ = CurrentTemplate();
  void* macro = CurrentMacro();
  const int row = m_macros.Selected();
  if (!templ || !macro) return;
  // The macro is taken out of the template first and then deleted, so the template never refers to
  // a deleted container.
  ACTRemoveAt(templ, row, 1);
  ACTDeleteContainer(macro);
  MarkTemplateChanged();
  m_macros.Refresh();
  // Selects the same row number, or the new last row; an empty list gives -1, which clears the
  // selection.
  m_macros.Select(std::min(row, m_macros.Count() - 1));
}

void MainWindow::OnMacroUp() {
  void* templ = CurrentTemplate();
  const int row = m_macros.Selected();
  // The top row cannot move up.
  if (!templ || row <= 0) return;
  ACTOnMoveUp(templ, row);
  MarkTemplateChanged();
  m_macros.Refresh();
  m_macros.Select(row - 1);
}

void MainWindow::OnMacroDown() {
  void* templ = CurrentTemplate();
  const int row = m_macros.Selected();
  // The last row cannot move down.
  if (!templ || row < 0 || row + 1 >= m_macros.Count()) return;
  ACTOnMoveDown(templ, row);
  MarkTemplateChanged();
  m_macros.Refresh();
  m_macros.Select(row + 1);
}

// ---- Actions

MainWindow::ActionPane& MainWindow::FrontActions() {
  // Page 1 is the surface page, where the cell's action pane is in front; every other page uses
  // the macro's pane.
  return gtk_notebook_get_current_page(GTK_NOTEBOOK(m_notebook)) == 1 ? m_cellActions : m_actions;
}

void MainWindow::OnAddAction() { AddAction(FrontActions()); }
void MainWindow::OnEditAction() { EditAction(FrontActions(), FrontActions().list.Selected()); }
void MainWindow::OnDeleteAction() { DeleteAction(FrontActions()); }
void MainWindow::OnActionUp() { MoveAction(FrontActions(), true); }
void MainWindow::OnActionDown() { MoveAction(FrontActions(), false); }

void MainWindow::AddAction(ActionPane& pane) {
  void* macro = pane.list.Container();
  if (!macro) return;
  // After the selected action (the library's position is the one the new
  // action takes).
  const int selected = pane.list.Selected();
  // Unlike a new macro, a new action takes its position from the index passed to the library.
  const int index = selected < 0 ? ACTGetCount(macro) : selected + 1;
  if (!ACTOnInsertNew(macro, index)) return;
  pane.list.Refresh();
  // Clamped to the last row in case the action did not land at index.
  pane.list.Select(std::min(index, pane.list.Count() - 1));
  if (pane.changed) pane.changed();
}

void MainWindow::EditAction(ActionPane& pane, int row) {
  void* macro = pane.list.Container();
  if (!macro || row < 0) return;
  // When the sheet returns false, nothing is refreshed or reported as changed.
  if (!ACTOnEditItem(macro, row, -1)) return;
  pane.list.Refresh();
  pane.list.Select(row);
  if (pane.changed) pane.changed();
}

void MainWindow::DeleteAction(ActionPane& pane) {
  void* macro = pane.list.Container();
  const int row = pane.list.Selected();
  // The action is looked up first; with no macro, no selection or no action there, nothing
  // happens.
  void* action = macro && row >= 0 ? ACTGetAt(macro, row) : nullptr;
  if (!action) return;
  ACTRemoveAt(macro, row, 1);
  ACTDeleteContainer(action);
  pane.list.Refresh();
  pane.list.Select(std::min(row, pane.list.Count() - 1));
  if (pane.changed) pane.changed();
}

void MainWindow::MoveAction(ActionPane& pane, bool up) {
  void* macro = pane.list.Container();
  const int row = pane.list.Selected();
  if (!macro || row < 0 || (up && row == 0) || (!up && row + 1 >= pane.list.Count())) return;
  if (up)
    ACTOnMoveUp(macro, row);
  else
    ACTOnMoveDown(macro, row);
  pane.list.Refresh();
  pane.list.Select(up ? row - 1 : row + 1);
  if (pane.changed) pane.changed();
}

// ---- The surface

void MainWindow::MarkSurfaceChanged() {
  m_surface.dirty = true;
  UpdateTitle();
}

void MainWindow::OnSurfaceProperties() {
  void* surface = m_surface.Surface();
  // A false result from the surface's sheet leaves the surface unmarked.
  if (!surface || !ACTOnProperty(surface)) return;
  MarkSurfaceChanged();
  m_surface.UpdateShapes();
  ShowCells();
}

void MainWindow::OnKeyProperties() { EditCell(m_cells.Selected()); }

void MainWindow::EditCell(int index) {
  void* surface = m_surface.Surface();
  // Indexes outside the surface's cells are ignored.
  if (!surface || index < 0 || index >= ACTGetCount(surface)) return;
  // The cell's own sheet (label, colours, font, icon).
  if (!ACTOnEditItem(surface, index, -1)) return;
  MarkSurfaceChanged();
  m_surface.UpdateShapes();
  // The cell list is reread and its row selected again, and the view is told to redraw.
  m_cells.Refresh();
  m_cells.Select(index);
  m_view.Changed();
}

std::string MainWindow::KeyTooltip(int index) const {
  void* surface = m_surface.Surface();
  void* cell = surface ? ACTGetSubContainer(surface, index) : nullptr;
  // A row with no cell gets no tooltip.
  if (!cell) return "";
  std::string text = Format(Text::kKeyLabel, {std::to_string(ChildKey(surface, index))});
  const std::string label = ACTGetAliasString(cell).GetString();
  if (!label.empty()) text += " “" + label + "”";
  // A local list is filled by the library just as LibraryList fills its own; the fourth column of
  // each action's row becomes one line of the tooltip.
  corvane::CListCtrl actions;
  ACTControlSetup(cell, &actions);
  for (int i = 0; i < ACTGetCount(cell); ++i) {
    actions.InsertItem(i, "");
    ACTControlInsertItem(cell, &actions, i);
    text += "\n" + std::string(actions.GetItemText(i, 3).GetString());
  }
  return text;
}

}  // namespace corvane::gui
