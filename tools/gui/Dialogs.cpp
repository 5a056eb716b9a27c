/*
 * Dialogs for the editor window: questions and errors, forms for a template's names and for a
 * macro's key and name, and a call-trace viewer. The forms share FormDialog and AddField. They run
 * gtk_dialog_run in a loop that shows an error and runs the form again until the input is valid or
 * the user leaves, and they write back to the caller's variables only on OK. Widgets get fixed
 * names of the form "gui-..." so they can be found by name. The trace viewer is not modal and
 * destroys itself on any response.
 */
#include "Dialogs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Playback.h"

namespace corvane::gui {

namespace {

std::string EntryText(GtkWidget* entry) {
  std::string text = gtk_entry_get_text(GTK_ENTRY(entry));
  // Values are one line in the files, without the blanks around them.
  const std::size_t cut = text.find_first_of("\r\n");
  if (cut != std::string::npos) text.resize(cut);
  const char* blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  // find_last_not_of cannot fail here, because a non-blank character was already found.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A label and its entry on row of grid.
GtkWidget* AddField(GtkWidget* grid, int row, Text label, const std::string& name, const std::string& value) {
  // With a mnemonic label, an underscore in the text marks the access key; set_mnemonic_widget
  // then moves focus to this entry.
  GtkWidget* caption = gtk_label_new_with_mnemonic(T(label));
  gtk_widget_set_halign(caption, GTK_ALIGN_END);
  GtkWidget* entry = gtk_entry_new();
  gtk_widget_set_name(entry, name.c_str());
  gtk_entry_set_text(GTK_ENTRY(entry), value.c_str());
  // Enter in the entry triggers the dialog's default response, which FormDialog sets to OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_widget_set_hexpand(entry, TRUE);
  gtk_label_set_mnemonic_widget(GTK_LABEL(caption), entry);
  gtk_grid_attach(GTK_GRID(grid), caption, 0, row, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), entry, 1, row, 1, 1);
  return entry;
}

GtkWidget* FormDialog(GtkWindow* parent, Text title, const char* name, GtkWidget*& grid) {
  // The caller runs the returned dialog and destroys it; the grid is handed back through the
  // reference to hold the fields.
  GtkWidget* dialog = gtk_dialog_new_with_buttons(T(title), parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                  T(Text::kCancel), GTK_RESPONSE_CANCEL, T(Text::kOk), GTK_RESPONSE_OK,
                                                  nullptr);
  gtk_widget_set_name(dialog, name);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_widget_set_name(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK), "gui-dialog-ok");
  grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid, TRUE, TRUE, 0);
  return dialog;
}

GtkWidget* Hint(Text text) {
  GtkWidget* hint = gtk_label_new(T(text));
  gtk_label_set_line_wrap(GTK_LABEL(hint), TRUE);
  // Capping the width at 56 characters makes long hints wrap instead of widening the dialog.
  gtk_label_set_max_width_chars(GTK_LABEL(hint), 56);
  gtk_label_set_xalign(GTK_LABEL(hint), 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(hint), "dim-label");
  return hint;
}

}  // namespace

int Ask(GtkWindow* parent, GtkMessageType type, const std::string& primary, const std::string& secondary,
        const std::vector<std::pair<Text, int>>& buttons) {
  GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                             GTK_BUTTONS_NONE, "%s", primary.c_str());
  gtk_widget_set_name(dialog, "gui-question");
  gtk_window_set_title(GTK_WINDOW(dialog), T(Text::kAppName));
  if (!secondary.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", secondary.c_str());
  for (const auto& [text, response] : buttons) {
    GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), T(text), response);
    gtk_widget_set_name(button, ("gui-answer-" + std::to_string(response)).c_str());
  }
  // The last button becomes the default, so Enter picks it.
  if (!buttons.empty()) gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.back().second);
  // gtk_dialog_run also returns GTK_RESPONSE_DELETE_EVENT when the window is closed, so the answer
  // may be none of the buttons' responses.
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response;
}

void ShowError(GtkWindow* parent, const std::string& primary, const std::string& secondary) {
  // The only button is Close, and its response is ignored.
  Ask(parent, GTK_MESSAGE_ERROR, primary, secondary, {{Text::kClose, GTK_RESPONSE_CLOSE}});
}

bool AskTemplateNames(GtkWindow* parent, Text title, TemplateNames& names, bool needsProgram) {
  GtkWidget* grid = nullptr;
  GtkWidget* dialog = FormDialog(parent, title, "gui-template-dialog", grid);
  // "NONE" marks an unset name in the files, as base.tmp shows, and is shown here as an empty
  // field. An emptied field comes back as "", not "NONE".
  auto shown = [](const std::string& value) { return value == "NONE" ? std::string() : value; };
  GtkWidget* name = AddField(grid, 0, Text::kFieldName, "gui-field-name", names.name);
  GtkWidget* exe = AddField(grid, 1, Text::kFieldProgram, "gui-field-program", shown(names.exe));
  GtkWidget* module = AddField(grid, 2, Text::kFieldModule, "gui-field-module", shown(names.module));
  GtkWidget* windowClass = AddField(grid, 3, Text::kFieldClass, "gui-field-class", shown(names.windowClass));
  gtk_grid_attach(GTK_GRID(grid), Hint(Text::kTemplateHint), 0, 4, 2, 1);
  gtk_widget_show_all(dialog);
  bool confirmed = false;
  // Any response other than OK (Cancel, Escape or closing the window) ends with names unchanged.
  // After a rejected form the dialog runs again with the user's entries kept.
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    TemplateNames chosen{EntryText(name), EntryText(exe), EntryText(module), EntryText(windowClass)};
    if (chosen.name.empty()) {
      ShowError(GTK_WINDOW(dialog), T(Text::kNameNeeded), "");
      continue;
    }
    // With needsProgram set, at least one of program, module or class must be given.
    if (chosen.exe.empty() && chosen.module.empty() && chosen.windowClass.empty() && needsProgram) {
      ShowError(GTK_WINDOW(dialog), T(Text::kProgramNeeded), "");
      continue;
    }
    names = chosen;
    confirmed = true;
    break;
  }
  gtk_widget_destroy(dialog);
  return confirmed;
}

bool AskMacro(GtkWindow* parent, Text title, int& key, std::string& name) {
  GtkWidget* grid = nullptr;
  GtkWidget* dialog = FormDialog(parent, title, "gui-macro-dialog", grid);
  GtkWidget* keyEntry = AddField(grid, 0, Text::kFieldKey, "gui-field-key", std::to_string(key));
  GtkWidget* nameEntry = AddField(grid, 1, Text::kFieldName, "gui-field-name", name);
  // The hint is shown only for a new macro, which is told apart by its title.
  if (title == Text::kNewMacroTitle) gtk_grid_attach(GTK_GRID(grid), Hint(Text::kMacroHint), 0, 2, 2, 1);
  gtk_widget_show_all(dialog);
  bool confirmed = false;
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    const std::string text = EntryText(keyEntry);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Rejects empty text, trailing characters such as "12a", and values outside long or int range;
    // "-3" is accepted. key and name change only after a valid key.
    if (text.empty() || *end || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
      ShowError(GTK_WINDOW(dialog), T(Text::kKeyNotNumber), "");
      continue;
    }
    key = static_cast<int>(value);
    name = EntryText(nameEntry);
    confirmed = true;
    break;
  }
  gtk_widget_destroy(dialog);
  return confirmed;
}

void ShowTrace(GtkWindow* parent, const std::string& title, const std::string& trace) {
  // This dialog is not modal. Its response signal destroys it, so the function returns at once.
  GtkWidget* dialog = gtk_dialog_new_with_buttons(title.c_str(), parent, GTK_DIALOG_DESTROY_WITH_PARENT,
                                                  T(Text::kClose), GTK_RESPONSE_CLOSE, nullptr);
  gtk_widget_set_name(dialog, "gui-trace");
  gtk_window_set_default_size(GTK_WINDOW(dialog), 720, 380);
  GtkListStore* store = gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  for (const TraceLine& line : ParseTrace(trace)) {
    GtkTreeIter iter;
    gtk_list_store_append(store, &iter);
    gtk_list_store_set(store, &iter, 0, std::to_string(line.time).c_str(), 1, line.function.c_str(), 2,
                       line.arguments.c_str(), -1);
  }
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The tree view holds its own reference to the store, so dropping this one leaves the store
  // owned by the view.
  g_object_unref(store);
  gtk_widget_set_name(view, "gui-trace-list");
  const Text headings[] = {Text::kColumnTime, Text::kColumnCall, Text::kColumnArguments};
  for (int c = 0; c < 3; ++c) {
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    // The time column is right-aligned, and every column uses a monospace font.
    if (c == 0) g_object_set(renderer, "xalign", 1.0f, nullptr);
    g_object_set(renderer, "family", "Monospace", nullptr);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(T(headings[c]), renderer, "text", c, nullptr);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
  }
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 6);
  gtk_box_pack_start(GTK_BOX(content), scrolled, TRUE, TRUE, 0);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show_all(dialog);
}

}  // namespace corvane::gui
