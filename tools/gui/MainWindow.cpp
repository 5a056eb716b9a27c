// The window's construction, what it shows, and its files.
#include "MainWindow.h"

#include <gdk/gdkkeysyms.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdlib>

#include "Dialogs.h"
#include "corvane/Corvane.h"

namespace corvane::gui {

namespace {

// Pairs a window with one of its member functions so that a plain C signal callback can call that
// method; every connection made by AddItem and Button allocates its own Handler.
struct Handler {
  MainWindow* window;
  void (MainWindow::*method)();
};

// Serves both "activate" on menu items and "clicked" on buttons, since both signals pass (widget,
// data); the widget is ignored and the stored method is called on the stored window.
void RunHandler(GtkWidget*, gpointer data) {
  auto* handler = static_cast<Handler*>(data);
  (handler->window->*(handler->method))();
}

// Given to g_signal_connect_data as the destroy notify, so each Handler is deleted once, when its
// signal connection is finalized (at the latest when the widget is destroyed).
void FreeHandler(gpointer data, GClosure*) { delete static_cast<Handler*>(data); }

// Builds a left-aligned bold heading; g_markup_printf_escaped escapes the text, so a name holding
// "<" or "&" shows as typed instead of breaking the markup, and long names are cut with an
// ellipsis instead of widening the pane.
GtkWidget* Heading(const std::string& text) {
  GtkWidget* label = gtk_label_new(nullptr);
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", text.c_str());
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  return label;
}

// Rewrites an existing heading with the same escaping as Heading; the alignment and ellipsizing
// set there are kept.
void SetHeading(GtkWidget* label, const std::string& text) {
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", text.c_str());
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
}

GtkWidget* ButtonRow() { return gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4); }

// The heading and button row keep their natural height while the content expands to fill the rest;
// with a null buttons row the pane has only two children.
GtkWidget* Pane(GtkWidget* heading, GtkWidget* content, GtkWidget* buttons) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_container_set_border_width(GTK_CONTAINER(box), 6);
  gtk_box_pack_start(GTK_BOX(box), heading, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), content, TRUE, TRUE, 0);
  if (buttons) gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);
  return box;
}

// Adding "/" to both sides stops a bare prefix from matching: with folder "/a/sam" and path
// "/a/sample/x", base is "/a/sam/" and full is "/a/sample/x/", so no match, while the folder
// itself (full equal to base) does match. An empty folder never matches, so without a sample
// folder nothing counts as sample.
bool Under(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string base = Absolute(folder) + "/";
  const std::string full = Absolute(path) + "/";
  return full.compare(0, base.size(), base) == 0;
}

}  // namespace

// Builds the window top to bottom in one vertical box: menus, the notice bar, the countdown bar,
// the notebook with the templates and surface pages, a separator and the status line; the lists
// are then filled from whatever is open at this point.
MainWindow::MainWindow(const GuiOptions& options) : m_options(options) {
  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(m_window, "gui-main");
  gtk_window_set_default_size(GTK_WINDOW(m_window), 1040, 680);
  gtk_window_set_icon_name(GTK_WINDOW(m_window), "corvane");
  // Closing goes through OnDelete, which can keep the window open; realizing hands the native
  // window to the library in OnRealize.
  g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(m_window, "realize", G_CALLBACK(OnRealize), this);
  // One accelerator group serves every menu item that AddItem registers a window-wide key for; the
  // destructor drops this reference.
  m_accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(m_window), m_accelerators);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(m_window), box);
  BuildMenus(box);

  m_notice = gtk_info_bar_new();
  gtk_widget_set_name(m_notice, "gui-notice");
  gtk_info_bar_set_message_type(GTK_INFO_BAR(m_notice), GTK_MESSAGE_INFO);
  m_noticeLabel = gtk_label_new("");
  gtk_label_set_line_wrap(GTK_LABEL(m_noticeLabel), TRUE);
  gtk_label_set_xalign(GTK_LABEL(m_noticeLabel), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(m_notice))), m_noticeLabel);
  gtk_box_pack_start(GTK_BOX(box), m_notice, FALSE, FALSE, 0);

  // The countdown bar has a single Cancel button, and any response the bar emits calls
  // CancelCountdown.
  m_countdownBar = gtk_info_bar_new_with_buttons(T(Text::kCancel), GTK_RESPONSE_CANCEL, nullptr);
  gtk_widget_set_name(m_countdownBar, "gui-countdown");
  gtk_info_bar_set_message_type(GTK_INFO_BAR(m_countdownBar), GTK_MESSAGE_QUESTION);
  m_countdownLabel = gtk_label_new("");
  gtk_widget_set_name(m_countdownLabel, "gui-countdown-label");
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(m_countdownBar))), m_countdownLabel);
  // The unary + turns the capture-less lambda into a plain function pointer; the swapped
  // connection passes this as its first argument.
  g_signal_connect_swapped(m_countdownBar, "response", G_CALLBACK(+[](MainWindow* self) { self->CancelCountdown(); }),
                           this);
  gtk_box_pack_start(GTK_BOX(box), m_countdownBar, FALSE, FALSE, 0);

  m_notebook = gtk_notebook_new();
  gtk_widget_set_name(m_notebook, "gui-notebook");
  GtkWidget* templatesTab = gtk_label_new(T(Text::kTabTemplates));
  gtk_widget_set_name(templatesTab, "gui-tab-templates");
  GtkWidget* surfaceTab = gtk_label_new(T(Text::kTabSurface));
  gtk_widget_set_name(surfaceTab, "gui-tab-surface");
  gtk_notebook_append_page(GTK_NOTEBOOK(m_notebook), BuildTemplatesPage(), templatesTab);
  gtk_notebook_append_page(GTK_NOTEBOOK(m_notebook), BuildSurfacePage(), surfaceTab);
  // Each page switch queues a one-shot idle callback (G_SOURCE_REMOVE) that recomputes which
  // buttons and items are enabled, so the update runs after the switch has been handled, not
  // inside the signal.
  g_signal_connect_swapped(m_notebook, "switch-page",
                           G_CALLBACK(+[](MainWindow* self) { g_idle_add(+[](gpointer data) -> gboolean {
                             static_cast<MainWindow*>(data)->UpdateSensitivity();
                             return G_SOURCE_REMOVE;
                           }, self); }),
                           this);
  gtk_box_pack_start(GTK_BOX(box), m_notebook, TRUE, TRUE, 0);

  m_status = gtk_label_new("");
  gtk_widget_set_name(m_status, "gui-status");
  gtk_label_set_xalign(GTK_LABEL(m_status), 0);
  gtk_label_set_ellipsize(GTK_LABEL(m_status), PANGO_ELLIPSIZE_END);
  gtk_widget_set_margin_start(m_status, 8);
  gtk_widget_set_margin_end(m_status, 8);
  gtk_widget_set_margin_top(m_status, 3);
  gtk_widget_set_margin_bottom(m_status, 3);
  gtk_box_pack_start(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), m_status, FALSE, FALSE, 0);

  // show_all makes every child visible, so the two info bars are hidden again right after;
  // UpdateNotice shows the notice later only for sample templates.
  gtk_widget_show_all(box);
  gtk_widget_hide(m_notice);
  gtk_widget_hide(m_countdownBar);
  // The models may still be empty here; ShowTemplates then selects no row and ShowCells shows no
  // surface, and the title holds just the program name.
  ShowTemplates();
  ShowCells();
  UpdateTitle();
}

// Stops any running countdown before the widgets go away; destroying the window also finalizes the
// signal connections and so frees their Handler objects. The store reference from
// gtk_list_store_new is dropped separately, because the tree view holds its own.
MainWindow::~MainWindow() {
  CancelCountdown();
  if (m_window) gtk_widget_destroy(m_window);
  if (m_templateStore) g_object_unref(m_templateStore);
  g_object_unref(m_accelerators);
  ACTSetMainWnd(nullptr);
}

// A key of 0 means no shortcut. Otherwise the key either works across the whole window through the
// accelerator group, or, with shownOnly, is only printed on the item, and OnListKey carries it out
// where the focused list gives it a meaning.
GtkWidget* MainWindow::AddItem(GtkWidget* menu, Text label, void (MainWindow::*handler)(), guint key,
                               GdkModifierType modifiers, bool shownOnly) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(T(label));
  g_signal_connect_data(item, "activate", G_CALLBACK(RunHandler), new Handler{this, handler}, FreeHandler,
                        static_cast<GConnectFlags>(0));
  if (key) {
    if (shownOnly) {
      // Keys that the lists handle where they mean something (Delete in a
      // list deletes its row, and in a box being typed into a letter).
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, modifiers);
    } else {
      // GTK_ACCEL_VISIBLE also prints the key on the item, like the shownOnly branch does.
      gtk_widget_add_accelerator(item, "activate", m_accelerators, key, modifiers, GTK_ACCEL_VISIBLE);
    }
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

// The submenu lambda adds a mnemonic title to the bar and returns its empty menu for AddItem.
// Items that depend on a selection are pushed into the same lists as their matching buttons, so
// UpdateSensitivity enables both together.
void MainWindow::BuildMenus(GtkWidget* box) {
  GtkWidget* bar = gtk_menu_bar_new();
  gtk_widget_set_name(bar, "gui-menubar");
  auto submenu = [bar](Text title, const char* name) {
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(T(title));
    gtk_widget_set_name(top, name);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    return menu;
  };
  // No modifier, for shortcuts made of a bare key such as F5 or Delete.
  const auto none = static_cast<GdkModifierType>(0);
  GtkWidget* file = submenu(Text::kMenuFile, "gui-menu-file");
  // Ctrl+O opens a template folder and Ctrl+Shift+O a surface file.
  gtk_widget_set_name(AddItem(file, Text::kOpenFolder, &MainWindow::OnOpenFolder, GDK_KEY_o, GDK_CONTROL_MASK),
                      "gui-item-open-folder");
  gtk_widget_set_name(AddItem(file, Text::kOpenSurface, &MainWindow::OnOpenSurface, GDK_KEY_o,
                              static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK)),
                      "gui-item-open-surface");
  gtk_widget_set_name(AddItem(file, Text::kOpenTablet, &MainWindow::OnOpenTablet), "gui-item-open-tablet");
  gtk_menu_shell_append(GTK_MENU_SHELL(file), gtk_separator_menu_item_new());
  gtk_widget_set_name(AddItem(file, Text::kSave, &MainWindow::OnSave, GDK_KEY_s, GDK_CONTROL_MASK), "gui-item-save");
  gtk_widget_set_name(AddItem(file, Text::kSaveAs, &MainWindow::OnSaveAs), "gui-item-save-as");
  gtk_widget_set_name(AddItem(file, Text::kRevert, &MainWindow::OnRevert), "gui-item-revert");
  gtk_menu_shell_append(GTK_MENU_SHELL(file), gtk_separator_menu_item_new());
  AddItem(file, Text::kQuit, &MainWindow::OnQuit, GDK_KEY_q, GDK_CONTROL_MASK);

  GtkWidget* templ = submenu(Text::kMenuTemplate, "gui-menu-template");
  AddItem(templ, Text::kNewTemplate, &MainWindow::OnNewTemplate);
  // Template properties needs a selected template, so it joins m_templateWidgets.
  m_templateWidgets.push_back(AddItem(templ, Text::kTemplateProperties, &MainWindow::OnTemplateProperties));
  // Slot 0 is this menu item and slot 1 the list's Delete button; UpdateSensitivity enables both
  // only when the selected row is above 0, so the first template can never be deleted through
  // them.
  m_deleteTemplate[0] = AddItem(templ, Text::kDeleteTemplate, &MainWindow::OnDeleteTemplate);

  GtkWidget* macro = submenu(Text::kMenuMacro, "gui-menu-macro");
  // Ctrl+N works window-wide; the macro edit keys that follow are shownOnly, because in a text box
  // F2, Delete and Alt+arrows have their own meaning.
  m_templateWidgets.push_back(AddItem(macro, Text::kNewMacro, &MainWindow::OnNewMacro, GDK_KEY_n, GDK_CONTROL_MASK));
  m_macroWidgets.push_back(AddItem(macro, Text::kMacroKey, &MainWindow::OnMacroProperties));
  m_macroWidgets.push_back(AddItem(macro, Text::kRename, &MainWindow::OnRenameMacro, GDK_KEY_F2, none, true));
  m_macroWidgets.push_back(AddItem(macro, Text::kDelete, &MainWindow::OnDeleteMacro, GDK_KEY_Delete, none, true));
  m_macroWidgets.push_back(AddItem(macro, Text::kMoveUp, &MainWindow::OnMacroUp, GDK_KEY_Up, GDK_MOD1_MASK, true));
  m_macroWidgets.push_back(AddItem(macro, Text::kMoveDown, &MainWindow::OnMacroDown, GDK_KEY_Down, GDK_MOD1_MASK, true));
  gtk_menu_shell_append(GTK_MENU_SHELL(macro), gtk_separator_menu_item_new());
  // F5 and F6 play what the page in front has selected: the macro, or the key.
  gtk_widget_set_name(AddItem(macro, Text::kPlay, &MainWindow::OnPlay, GDK_KEY_F5, none), "gui-item-play");
  // Only these two items register F5 and F6; the Surface menu prints the same keys with shownOnly,
  // so each key has one accelerator and OnPlay and OnDryRun choose what to play.
  gtk_widget_set_name(AddItem(macro, Text::kDryRun, &MainWindow::OnDryRun, GDK_KEY_F6, none), "gui-item-dry-run");

  GtkWidget* action = submenu(Text::kMenuAction, "gui-menu-action");
  // These action items go into no sensitivity list, so UpdateSensitivity never disables them; only
  // the pane buttons follow the selection.
  AddItem(action, Text::kAddAction, &MainWindow::OnAddAction, GDK_KEY_Insert, none, true);
  AddItem(action, Text::kEditAction, &MainWindow::OnEditAction, GDK_KEY_Return, none, true);
  AddItem(action, Text::kDelete, &MainWindow::OnDeleteAction, GDK_KEY_Delete, none, true);
  AddItem(action, Text::kMoveUp, &MainWindow::OnActionUp, GDK_KEY_Up, GDK_MOD1_MASK, true);
  AddItem(action, Text::kMoveDown, &MainWindow::OnActionDown, GDK_KEY_Down, GDK_MOD1_MASK, true);

  GtkWidget* surface = submenu(Text::kMenuSurface, "gui-menu-surface");
  // Surface properties needs only an open surface, not a selected key.
  GtkWidget* properties = AddItem(surface, Text::kSurfaceProperties, &MainWindow::OnSurfaceProperties);
  gtk_widget_set_name(properties, "gui-item-surface-properties");
  m_surfaceWidgets.push_back(properties);
  // Return, F5 and F6 are only printed here; OnListKey handles Return on the surface view.
  m_cellWidgets.push_back(AddItem(surface, Text::kKeyProperties, &MainWindow::OnKeyProperties, GDK_KEY_Return, none, true));
  m_cellWidgets.push_back(AddItem(surface, Text::kPlayKey, &MainWindow::OnPlay, GDK_KEY_F5, none, true));
  m_cellWidgets.push_back(AddItem(surface, Text::kDryRunKey, &MainWindow::OnDryRun, GDK_KEY_F6, none, true));

  GtkWidget* help = submenu(Text::kMenuHelp, "gui-menu-help");
  AddItem(help, Text::kAbout, &MainWindow::OnAbout);
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
}

// Returns the button so that the caller can put it into a sensitivity list.
GtkWidget* MainWindow::Button(GtkWidget* row, Text label, const char* name, void (MainWindow::*handler)()) {
  GtkWidget* button = gtk_button_new_with_label(T(label));
  gtk_widget_set_name(button, name);
  g_signal_connect_data(button, "clicked", G_CALLBACK(RunHandler), new Handler{this, handler}, FreeHandler,
                        static_cast<GConnectFlags>(0));
  gtk_container_add(GTK_CONTAINER(row), button);
  return button;
}

// Lays out one action pane: heading, list and a row of five buttons bound to the shared action
// handlers. The list callbacks capture the pane by reference, so it has to be a member that lives
// as long as the window, as m_actions and m_cellActions are.
void MainWindow::BuildActionPane(ActionPane& pane, const std::string& prefix) {
  pane.heading = Heading("");
  GtkWidget* row = ButtonRow();
  pane.add = Button(row, Text::kButtonAdd, (prefix + "-add").c_str(), &MainWindow::OnAddAction);
  pane.edit = Button(row, Text::kButtonEdit, (prefix + "-edit").c_str(), &MainWindow::OnEditAction);
  pane.remove = Button(row, Text::kButtonDelete, (prefix + "-delete").c_str(), &MainWindow::OnDeleteAction);
  pane.up = Button(row, Text::kButtonUp, (prefix + "-up").c_str(), &MainWindow::OnActionUp);
  pane.down = Button(row, Text::kButtonDown, (prefix + "-down").c_str(), &MainWindow::OnActionDown);
  pane.box = Pane(pane.heading, pane.list.Widget(), row);
  // pane.changed is assigned only after this returns (see the templates and surface pages), so the
  // check keeps a rename before then from calling an empty function.
  pane.list.onSelect = [this](int) { UpdateSensitivity(); };
  pane.list.onActivate = [this, &pane](int row) { EditAction(pane, row); };
  pane.list.onRenamed = [&pane](int) {
    if (pane.changed) pane.changed();
  };
  // OnListKey tells the two action lists apart by the widget name of the view.
  g_signal_connect(pane.list.View(), "key-press-event", G_CALLBACK(OnListKey), this);
}

// Builds the first page: the template list with its buttons on the left, and on the right a
// vertical split of the selected template's macros above the selected macro's actions.
GtkWidget* MainWindow::BuildTemplatesPage() {
  // The templates: the window's own list (no export lists a template's
  // names), its program and its file.
  m_templateStore = gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  // Column 0 holds the name (with "*" when dirty), column 1 the program and column 2 the file's
  // base name, all filled by ShowTemplates.
  m_templateList = gtk_tree_view_new_with_model(GTK_TREE_MODEL(m_templateStore));
  gtk_widget_set_name(m_templateList, "gui-templates");
  // With interactive search off, typing into the list does not open a search box, so its keys
  // reach OnListKey.
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(m_templateList), FALSE);
  const Text headings[] = {Text::kColumnTemplate, Text::kColumnProgram, Text::kColumnFile};
  for (int c = 0; c < 3; ++c) {
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    // The name takes the room there is; the program and file show whole.
    if (c == 0) g_object_set(renderer, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 8, nullptr);
    // The "text" attribute binds view column c to model column c.
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(T(headings[c]), renderer, "text", c, nullptr);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_column_set_expand(column, c == 0);
    gtk_tree_view_append_column(GTK_TREE_VIEW(m_templateList), column);
  }
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_templateList));
  // Browse mode keeps one row selected once the list has rows, so SelectedTemplate gives -1 mainly
  // for an empty list.
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_BROWSE);
  // Each selection change refills the macros pane, which in turn refills the actions and updates
  // sensitivity.
  g_signal_connect_swapped(selection, "changed", G_CALLBACK(+[](MainWindow* self) { self->ShowMacros(); }), this);
  g_signal_connect_swapped(m_templateList, "row-activated",
                           G_CALLBACK(+[](MainWindow* self) { self->OnTemplateProperties(); }), this);
  g_signal_connect(m_templateList, "key-press-event", G_CALLBACK(OnListKey), this);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), m_templateList);
  GtkWidget* templateButtons = ButtonRow();
  Button(templateButtons, Text::kButtonNew, "gui-template-new", &MainWindow::OnNewTemplate);
  m_templateWidgets.push_back(
      Button(templateButtons, Text::kButtonProperties, "gui-template-properties", &MainWindow::OnTemplateProperties));
  m_deleteTemplate[1] = Button(templateButtons, Text::kButtonDelete, "gui-template-delete", &MainWindow::OnDeleteTemplate);
  GtkWidget* templates = Pane(Heading(T(Text::kTemplates)), scrolled, templateButtons);

  // ShowMacros fills this heading with the selected template's name.
  m_macroHeading = Heading("");
  GtkWidget* macroButtons = ButtonRow();
  m_templateWidgets.push_back(Button(macroButtons, Text::kButtonNew, "gui-macro-new", &MainWindow::OnNewMacro));
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonProperties, "gui-macro-properties",
                                  &MainWindow::OnMacroProperties));
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonDelete, "gui-macro-delete", &MainWindow::OnDeleteMacro));
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonUp, "gui-macro-up", &MainWindow::OnMacroUp));
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonDown, "gui-macro-down", &MainWindow::OnMacroDown));
  // Play and Dry run share their handlers with F5 and F6 and need a selected macro.
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonPlay, "gui-macro-play", &MainWindow::OnPlay));
  m_macroWidgets.push_back(Button(macroButtons, Text::kButtonDryRun, "gui-macro-dry-run", &MainWindow::OnDryRun));
  GtkWidget* macros = Pane(m_macroHeading, m_macros.Widget(), macroButtons);
  // Selecting a macro shows its actions, activating a row opens its properties, and renaming in
  // place marks the template changed.
  m_macros.onSelect = [this](int) { ShowActions(); };
  m_macros.onActivate = [this](int) { OnMacroProperties(); };
  m_macros.onRenamed = [this](int) { MarkTemplateChanged(); };
  g_signal_connect(m_macros.View(), "key-press-event", G_CALLBACK(OnListKey), this);

  BuildActionPane(m_actions, "gui-action");
  // After an action edit the macro row is refreshed as well; the selected row is read before
  // Refresh and selected again afterwards, so the same macro stays selected.
  m_actions.changed = [this] {
    MarkTemplateChanged();
    const int row = m_macros.Selected();
    m_macros.Refresh();
    m_macros.Select(row);
  };

  // The template list keeps its width when the window is resized (resize FALSE) while the right
  // side grows; no child can be shrunk below its minimum. 330 and 280 are the starting divider
  // positions in pixels.
  GtkWidget* right = gtk_paned_new(GTK_ORIENTATION_VERTICAL);
  gtk_paned_pack1(GTK_PANED(right), macros, TRUE, FALSE);
  gtk_paned_pack2(GTK_PANED(right), m_actions.box, TRUE, FALSE);
  GtkWidget* page = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_paned_pack1(GTK_PANED(page), templates, FALSE, FALSE);
  gtk_paned_pack2(GTK_PANED(page), right, TRUE, FALSE);
  gtk_paned_set_position(GTK_PANED(page), 330);
  gtk_paned_set_position(GTK_PANED(right), 280);
  return page;
}

// Builds the surface page: a drawn view of the surface on the left, and on the right its key list
// above the selected key's actions. The view and the list both select through SelectCell, which
// keeps them in step.
GtkWidget* MainWindow::BuildSurfacePage() {
  m_view.emptyText = T(Text::kNoSurface);
  m_view.noKeysText = T(Text::kNoKeys);
  m_view.onSelect = [this](int index) { SelectCell(index); };
  // Selecting first makes EditCell act on the key that is now shown as selected.
  m_view.onActivate = [this](int index) {
    SelectCell(index);
    EditCell(index);
  };
  m_view.onRenewed = [this] { ShowCells(); };
  m_view.tooltip = [this](int index) { return KeyTooltip(index); };
  // The view's key presses also reach OnListKey, which acts on them only when the widget is named
  // "gui-surface".
  g_signal_connect(m_view.Widget(), "key-press-event", G_CALLBACK(OnListKey), this);
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_container_add(GTK_CONTAINER(frame), m_view.Widget());
  gtk_container_set_border_width(GTK_CONTAINER(frame), 6);

  GtkWidget* cellButtons = ButtonRow();
  m_cellWidgets.push_back(Button(cellButtons, Text::kButtonProperties, "gui-cell-properties", &MainWindow::OnKeyProperties));
  m_cellWidgets.push_back(Button(cellButtons, Text::kButtonPlay, "gui-cell-play", &MainWindow::OnPlay));
  m_cellWidgets.push_back(Button(cellButtons, Text::kButtonDryRun, "gui-cell-dry-run", &MainWindow::OnDryRun));
  GtkWidget* cells = Pane(Heading(T(Text::kKeys)), m_cells.Widget(), cellButtons);
  m_cells.onSelect = [this](int index) { SelectCell(index); };
  m_cells.onActivate = [this](int index) { EditCell(index); };
  // Renaming a key marks the surface changed, has the surface update its shapes and tells the view
  // it changed.
  m_cells.onRenamed = [this](int) {
    MarkSurfaceChanged();
    m_surface.UpdateShapes();
    m_view.Changed();
  };
  g_signal_connect(m_cells.View(), "key-press-event", G_CALLBACK(OnListKey), this);

  BuildActionPane(m_cellActions, "gui-cell-action");
  // Like the macro pane's change handler, but the view is also told, since a key's actions belong
  // to the surface it draws.
  m_cellActions.changed = [this] {
    MarkSurfaceChanged();
    const int row = m_cells.Selected();
    m_cells.Refresh();
    m_cells.Select(row);
    m_view.Changed();
  };

  // Here the surface view takes the extra width when the window grows, while the lists keep
  // theirs.
  GtkWidget* right = gtk_paned_new(GTK_ORIENTATION_VERTICAL);
  gtk_paned_pack1(GTK_PANED(right), cells, TRUE, FALSE);
  gtk_paned_pack2(GTK_PANED(right), m_cellActions.box, TRUE, FALSE);
  gtk_paned_set_position(GTK_PANED(right), 280);
  GtkWidget* page = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_paned_pack1(GTK_PANED(page), frame, TRUE, FALSE);
  gtk_paned_pack2(GTK_PANED(page), right, FALSE, FALSE);
  gtk_paned_set_position(GTK_PANED(page), 600);
  return page;
}

// ---- What the window shows

void MainWindow::ShowTemplates() {
  // Keeps the row index across the rebuild: previously row 5 with 3 templates gives row 2, and no
  // previous row gives row 0. Setting the cursor fires ShowMacros through the selection, and the
  // explicit call at the end covers an empty list, where no cursor is set.
  const int previous = SelectedTemplate();
  gtk_list_store_clear(m_templateStore);
  for (const TemplateEntry& entry : m_templates.Entries()) {
    GtkTreeIter iter;
    gtk_list_store_append(m_templateStore, &iter);
    // The program column shows the exe, or the window class when the exe is "NONE"; if both are
    // "NONE" the cell is blank.
    const std::string program = entry.names.exe != "NONE" ? entry.names.exe : entry.names.windowClass;
    const std::string name = (entry.dirty ? "*" : "") + entry.names.name;
    gtk_list_store_set(m_templateStore, &iter, 0, name.c_str(), 1, program == "NONE" ? "" : program.c_str(), 2,
                       BaseName(entry.path).c_str(), -1);
  }
  const int count = m_templates.Count();
  const int row = previous < 0 ? 0 : std::min(previous, count - 1);
  if (count > 0) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_templateList), path, nullptr, FALSE);
    gtk_tree_path_free(path);
  }
  ShowMacros();
}

// Returns the store row of the selection, or -1; a row at or beyond m_templates.Count() also gives
// -1, which covers a store still holding rows of a folder that m_templates has already replaced.
int MainWindow::SelectedTemplate() const {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_templateList));
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(selection, &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  const int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row < m_templates.Count() ? row : -1;
}

void* MainWindow::CurrentTemplate() const {
  const int index = SelectedTemplate();
  return index < 0 ? nullptr : const_cast<MainWindow*>(this)->m_templates.Entries()[static_cast<std::size_t>(index)].handle;
}

// The macro is looked up by its row within the selected template, so it is null when either
// selection is missing.
void* MainWindow::CurrentMacro() const {
  void* templ = CurrentTemplate();
  const int row = m_macros.Selected();
  return templ && row >= 0 ? ACTGetAt(templ, row) : nullptr;
}

void MainWindow::ShowMacros() {
  const int index = SelectedTemplate();
  if (index < 0) {
    SetHeading(m_macroHeading, "");
    m_macros.Show(nullptr);
  } else {
    const TemplateEntry& entry = m_templates.Entries()[static_cast<std::size_t>(index)];
    SetHeading(m_macroHeading, Format(Text::kMacrosOf, {entry.names.name}));
    // Switching to another template clears the macro selection, so a row number from the old
    // template does not pick a macro in the new one.
    if (m_macros.Container() != entry.handle) m_macros.Select(-1);
    m_macros.Show(entry.handle);
  }
  ShowActions();
}

// The heading names the macro by column 1 of its row, or, when that is empty, by column 0
// formatted with kKeyLabel.
void MainWindow::ShowActions() {
  void* macro = CurrentMacro();
  const int row = m_macros.Selected();
  if (!macro) {
    SetHeading(m_actions.heading, "");
  } else {
    std::string name = m_macros.Text(row, 1);
    if (name.empty()) name = Format(Text::kKeyLabel, {m_macros.Text(row, 0)});
    SetHeading(m_actions.heading, Format(Text::kActionsOf, {name}));
  }
  // Same rule as for macros: a different macro starts with no action selected.
  if (m_actions.list.Container() != macro) m_actions.list.Select(-1);
  m_actions.list.Show(macro);
  UpdateSensitivity();
}

// The library's current key is read before the list is refilled and selected again only if still
// in range: current 4 with 3 keys selects nothing. The view is given the document on every call.
void MainWindow::ShowCells() {
  void* surface = m_surface.Surface();
  const int selected = surface ? ACTGetCurSel(surface) : -1;
  m_cells.Show(surface);
  m_view.SetDocument(&m_surface);
  if (surface && selected >= 0 && selected < ACTGetCount(surface)) m_cells.Select(selected);
  ShowCellActions();
}

void* MainWindow::CurrentCell() const {
  void* surface = m_surface.Surface();
  const int row = m_cells.Selected();
  return surface && row >= 0 ? ACTGetSubContainer(surface, row) : nullptr;
}

// Works like ShowActions, using column 0 when column 1 of the key row is empty.
void MainWindow::ShowCellActions() {
  void* cell = CurrentCell();
  const int row = m_cells.Selected();
  if (!cell) {
    SetHeading(m_cellActions.heading, "");
  } else {
    std::string name = m_cells.Text(row, 1);
    if (name.empty()) name = m_cells.Text(row, 0);
    SetHeading(m_cellActions.heading, Format(Text::kActionsOfKey, {name}));
  }
  if (m_cellActions.list.Container() != cell) m_cellActions.list.Select(-1);
  m_cellActions.list.Show(cell);
  UpdateSensitivity();
}

// Reached from both the view and the key list. The library's selection is changed, and the view
// redrawn, only for a real index; -1 only clears the list. When the list differs it is selected,
// its onSelect calls here again, and that second call finds both equal and shows the actions.
void MainWindow::SelectCell(int index) {
  void* surface = m_surface.Surface();
  if (!surface) return;
  if (index >= 0 && ACTGetCurSel(surface) != index) {
    ACTSetCurSel(surface, index);
    m_view.Changed();
  }
  if (m_cells.Selected() != index) {
    m_cells.Select(index);  // comes back here through the list
    return;
  }
  ShowCellActions();
}

// With a folder "/data/templates", a surface titled "Desk" and unsaved changes the title reads
// "*templates, Desk — " plus the program name; with nothing open it is just the program name.
void MainWindow::UpdateTitle() {
  std::string title;
  if (!m_templates.Folder().empty()) title = BaseName(m_templates.Folder());
  if (m_surface.Open()) {
    const std::string surface = m_surface.FromTablet() ? T(Text::kTabletSurface) : m_surface.Title();
    title += (title.empty() ? "" : ", ") + surface;
  }
  title = (Dirty() ? "*" : "") + title + (title.empty() ? "" : " — ") + T(Text::kAppName);
  gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
}

// Recomputes every enabled state from the current selections. In each action pane, Up needs a row
// above 0 and Down a row below the last: with 3 actions and row 2 selected, Down is off.
void MainWindow::UpdateSensitivity() {
  const bool templateSelected = SelectedTemplate() >= 0;
  const bool macroSelected = CurrentMacro() != nullptr;
  for (GtkWidget* widget : m_templateWidgets) gtk_widget_set_sensitive(widget, templateSelected);
  for (GtkWidget* widget : m_macroWidgets) gtk_widget_set_sensitive(widget, macroSelected);
  for (GtkWidget* widget : m_deleteTemplate) gtk_widget_set_sensitive(widget, SelectedTemplate() > 0);
  for (GtkWidget* widget : m_surfaceWidgets) gtk_widget_set_sensitive(widget, m_surface.Open());
  for (GtkWidget* widget : m_cellWidgets) gtk_widget_set_sensitive(widget, CurrentCell() != nullptr);
  for (ActionPane* pane : {&m_actions, &m_cellActions}) {
    const bool container = pane->list.Container() != nullptr;
    const int row = pane->list.Selected();
    gtk_widget_set_sensitive(pane->add, container);
    gtk_widget_set_sensitive(pane->edit, row >= 0);
    gtk_widget_set_sensitive(pane->remove, row >= 0);
    gtk_widget_set_sensitive(pane->up, row > 0);
    gtk_widget_set_sensitive(pane->down, row >= 0 && row + 1 < pane->list.Count());
  }
}

void MainWindow::SetStatus(const std::string& text) { gtk_label_set_text(GTK_LABEL(m_status), text.c_str()); }

std::string MainWindow::StatusText() const { return gtk_label_get_text(GTK_LABEL(m_status)); }

// The notice appears only while the open templates lie under the sample folder and names the user
// folder in its text.
void MainWindow::UpdateNotice() {
  if (m_templates.sample) {
    gtk_label_set_text(GTK_LABEL(m_noticeLabel), Format(Text::kSampleNotice, {m_options.userFolder}).c_str());
    gtk_widget_show(m_notice);
  } else {
    gtk_widget_hide(m_notice);
  }
}

// The dirty flag of a surface that is not open is ignored.
bool MainWindow::Dirty() const { return m_templates.Dirty() || (m_surface.Open() && m_surface.dirty); }

// ---- Opening

void MainWindow::OpenStart() {
  // Chooses what to open at start. Templates: a given path that does not end in ".tmt" (in any
  // case), else the user folder if it holds template files, else the sample templates. Surface: a
  // given ".tmt" file or the tablet option, shown on page 1, else a tablet found silently, else
  // the sample surface.
  const std::string& path = m_options.path;
  // A sample folder "/s" gives "/s/templates" and "/s/surface/sample.tmt"; an empty one gives
  // empty strings, which skip those branches.
  const std::string sampleTemplates = m_options.sample.empty() ? "" : m_options.sample + "/templates";
  const std::string sampleSurface = m_options.sample.empty() ? "" : m_options.sample + "/surface/sample.tmt";
  const bool surfaceFile = !path.empty() && EndsWithNoCase(path, ".tmt");
  if (!path.empty() && !surfaceFile) {
    OpenTemplates(path);
  } else if (!m_options.userFolder.empty() && !TemplateFiles(m_options.userFolder).empty()) {
    OpenTemplates(m_options.userFolder);
  } else if (!sampleTemplates.empty()) {
    OpenTemplates(sampleTemplates);
  }
  if (surfaceFile) {
    OpenSurface(path);
    gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), 1);
  } else if (m_options.tablet) {
    OpenTablet();
    gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), 1);
  } else {
    // A missing tablet is not reported here; only the tablet option and the Open tablet item show
    // that error.
    std::string ignored;
    if (m_surface.OpenTablet(ignored)) {
      ShowCells();
    } else if (!sampleSurface.empty() && IsFile(sampleSurface)) {
      OpenSurface(sampleSurface);
    }
  }
  // The status lists the template folder and the surface path, or the tablet label, separated by
  // ", ".
  std::string opened = m_templates.Folder();
  if (m_surface.Open())
    opened += (opened.empty() ? "" : ", ") + (m_surface.FromTablet() ? std::string(T(Text::kTabletSurface)) : m_surface.Path());
  if (!opened.empty()) SetStatus(Format(Text::kOpened, {opened}));
  UpdateTitle();
}

// On failure an error box is shown and false returned; the library's "no base.tmp" reply is
// replaced by the kNoBase text naming the path.
bool MainWindow::OpenTemplates(const std::string& path) {
  std::string error;
  if (!m_templates.Open(path, error)) {
    ShowError(Window(), Format(Text::kCannotOpen, {path, error == "no base.tmp" ? Format(Text::kNoBase, {path}) : error}),
              "");
    return false;
  }
  // Marks the templates as sample when the path lies under the sample folder; UpdateNotice reads
  // this flag.
  m_templates.sample = Under(path, m_options.sample);
  // The path named one template: it is the one shown first.
  int selected = 0;
  // Only a path naming one template file can match an entry; a folder matches none and row 0 is
  // selected.
  for (int i = 0; i < m_templates.Count(); ++i)
    if (m_templates.Entries()[static_cast<std::size_t>(i)].path == Absolute(path)) selected = i;
  // Clearing the store first makes SelectedTemplate return -1 inside ShowTemplates, so the old row
  // number is not carried over to the new folder.
  gtk_list_store_clear(m_templateStore);
  ShowTemplates();
  GtkTreePath* row = gtk_tree_path_new_from_indices(selected, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(m_templateList), row, nullptr, FALSE);
  gtk_tree_path_free(row);
  UpdateNotice();
  UpdateTitle();
  SetStatus(Format(Text::kOpened, {m_templates.Folder()}));
  return true;
}

bool MainWindow::OpenSurface(const std::string& path) {
  std::string error;
  if (!m_surface.OpenFile(path, error)) {
    ShowError(Window(), Format(Text::kCannotOpen, {path, error}), "");
    return false;
  }
  m_surface.sample = Under(path, m_options.sample);
  ShowCells();
  UpdateTitle();
  SetStatus(Format(Text::kOpened, {m_surface.Path()}));
  return true;
}

// The library's error text is not used; a fixed no-tablet message is shown.
bool MainWindow::OpenTablet() {
  std::string error;
  if (!m_surface.OpenTablet(error)) {
    ShowError(Window(), T(Text::kNoTablet), "");
    return false;
  }
  ShowCells();
  UpdateTitle();
  SetStatus(Format(Text::kOpened, {T(Text::kTabletSurface)}));
  return true;
}

// Returns true when nothing is unsaved, when the user discards, or when the user saves and Save
// succeeds; Cancel or any other close of the question returns false. Dirty template files are
// listed by base name, and the surface by title or as the tablet.
bool MainWindow::MayDiscard(Text question) {
  if (!Dirty()) return true;
  std::string changed;
  for (const TemplateEntry& entry : m_templates.Entries())
    if (entry.dirty) changed += (changed.empty() ? "" : ", ") + BaseName(entry.path);
  // When templates were removed but no file is dirty, the folder's name appears in the list.
  if (!m_templates.Removed().empty() && changed.empty()) changed = BaseName(m_templates.Folder());
  if (m_surface.Open() && m_surface.dirty)
    changed += (changed.empty() ? "" : ", ") + (m_surface.FromTablet() ? std::string(T(Text::kTabletSurface)) : m_surface.Title());
  const Text discard = question == Text::kSaveBeforeClosing ? Text::kCloseWithoutSaving : Text::kDiscard;
  const int answer = Ask(Window(), GTK_MESSAGE_QUESTION, T(question), Format(Text::kUnsavedFiles, {changed}),
                         {{discard, GTK_RESPONSE_REJECT}, {Text::kCancel, GTK_RESPONSE_CANCEL},
                          {Text::kSaveButton, GTK_RESPONSE_ACCEPT}});
  if (answer == GTK_RESPONSE_REJECT) return true;
  if (answer == GTK_RESPONSE_ACCEPT) return Save();
  return false;
}

// The chooser starts in the current folder if one is open; it is destroyed before OpenTemplates
// runs, and the returned name is freed with g_free.
void MainWindow::OnOpenFolder() {
  if (!MayDiscard(Text::kSaveBeforeOpening)) return;
  GtkWidget* chooser = gtk_file_chooser_dialog_new(T(Text::kOpenFolder), Window(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                                   T(Text::kCancel), GTK_RESPONSE_CANCEL, T(Text::kOk),
                                                   GTK_RESPONSE_ACCEPT, nullptr);
  gtk_widget_set_name(chooser, "gui-chooser");
  if (!m_templates.Folder().empty())
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), m_templates.Folder().c_str());
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    gtk_widget_destroy(chooser);
    if (folder) OpenTemplates(folder);
    g_free(folder);
    return;
  }
  gtk_widget_destroy(chooser);
}

void MainWindow::OnOpenSurface() {
  if (!MayDiscard(Text::kSaveBeforeOpening)) return;
  GtkWidget* chooser = gtk_file_chooser_dialog_new(T(Text::kOpenSurface), Window(), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                   T(Text::kCancel), GTK_RESPONSE_CANCEL, T(Text::kOk),
                                                   GTK_RESPONSE_ACCEPT, nullptr);
  gtk_widget_set_name(chooser, "gui-chooser");
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, "*.tmt");
  // The character classes match ".tmt" in any mix of upper and lower case.
  gtk_file_filter_add_pattern(filter, "*.[tT][mM][tT]");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
  if (m_surface.Open() && !m_surface.Path().empty())
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), m_surface.Path().c_str());
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    gtk_widget_destroy(chooser);
    // The surface tab is brought to the front only when the file opened.
    if (file && OpenSurface(file)) gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), 1);
    g_free(file);
    return;
  }
  gtk_widget_destroy(chooser);
}

void MainWindow::OnOpenTablet() {
  if (!MayDiscard(Text::kSaveBeforeOpening)) return;
  if (OpenTablet()) gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), 1);
}

// Does nothing when there is nothing unsaved. After MayDiscard has saved or dropped the changes,
// everything open is read again from its folder, file or tablet; the sample flags are put back
// only if the reread succeeds.
void MainWindow::OnRevert() {
  if (!Dirty() || !MayDiscard(Text::kSaveBeforeOpening)) return;
  // MayDiscard saved or let go of the changes: read everything again.
  if (!m_templates.Folder().empty()) {
    const bool sample = m_templates.sample;
    std::string error;
    if (m_templates.Open(m_templates.Folder(), error)) m_templates.sample = sample;
    ShowTemplates();
  }
  if (m_surface.Open()) {
    const bool sample = m_surface.sample;
    std::string error;
    if (m_surface.FromTablet() ? m_surface.OpenTablet(error) : m_surface.OpenFile(m_surface.Path(), error))
      m_surface.sample = sample;
    ShowCells();
  }
  UpdateTitle();
}

// gtk_window_close sends delete-event, so quitting asks about unsaved changes through OnDelete.
void MainWindow::OnQuit() { gtk_window_close(Window()); }

void MainWindow::OnAbout() {
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), Window());
  gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about), T(Text::kAppName));
  gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), CORVANE_VERSION_STRING);
  gtk_about_dialog_set_comments(GTK_ABOUT_DIALOG(about), T(Text::kAboutText));
  gtk_about_dialog_set_logo_icon_name(GTK_ABOUT_DIALOG(about), "corvane");
  gtk_dialog_run(GTK_DIALOG(about));
  gtk_widget_destroy(about);
}

// Always returns TRUE, so GTK never destroys the window itself: if the user refuses, it stays
// open; otherwise the countdown stops, the window is hidden, m_closed is set and onClosed runs.
gboolean MainWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (!self->MayDiscard(Text::kSaveBeforeClosing)) return TRUE;  // stays open
  self->CancelCountdown();
  self->m_closed = true;
  gtk_widget_hide(self->m_window);
  if (self->onClosed) self->onClosed();
  return TRUE;
}

// Passes the X11 window id to the library as its owner window, only when GDK runs on X11 and the
// window is an X11 window; elsewhere nothing is set.
void MainWindow::OnRealize(GtkWidget* widget, gpointer) {
#ifdef GDK_WINDOWING_X11
  // The library's sheets and message boxes belong to this window.
  GdkWindow* window = gtk_widget_get_window(widget);
  // The XID is an integer, so it goes through uintptr_t on its way to the pointer type HWND.
  if (window && GDK_IS_X11_WINDOW(window))
    ACTSetMainWnd(reinterpret_cast<corvane::HWND>(static_cast<std::uintptr_t>(GDK_WINDOW_XID(window))));
#else
  (void)widget;
#endif
}

// Gives each list its own editing keys, chosen by the widget's name. Masking with the default
// modifier mask keeps lock keys such as Caps Lock from blocking a match; plain means no modifier
// and alt exactly Alt. TRUE stops GTK's own handling of the key, and FALSE leaves it to GTK.
gboolean MainWindow::OnListKey(GtkWidget* widget, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  const std::string name = gtk_widget_get_name(widget);
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  const bool alt = modifiers == GDK_MOD1_MASK, plain = modifiers == 0;
  const guint key = event->keyval;
  const bool del = plain && (key == GDK_KEY_Delete || key == GDK_KEY_KP_Delete);
  const bool insert = plain && (key == GDK_KEY_Insert || key == GDK_KEY_KP_Insert);
  const bool rename = plain && key == GDK_KEY_F2;
  const bool up = alt && key == GDK_KEY_Up, down = alt && key == GDK_KEY_Down;
  const bool enter = plain && (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter);
  // The template list has no rename in place; F2 opens its properties.
  if (name == "gui-templates") {
    if (del) self->OnDeleteTemplate();
    else if (insert) self->OnNewTemplate();
    else if (rename) self->OnTemplateProperties();
    else return FALSE;
    return TRUE;
  }
  if (name == "gui-macros") {
    if (del) self->OnDeleteMacro();
    else if (insert) self->OnNewMacro();
    else if (rename) self->OnRenameMacro();
    else if (up) self->OnMacroUp();
    else if (down) self->OnMacroDown();
    else return FALSE;
    return TRUE;
  }
  // Alt+Up calls MoveAction with true and Alt+Down with false.
  if (name == "gui-actions" || name == "gui-cell-actions") {
    ActionPane& pane = name == "gui-actions" ? self->m_actions : self->m_cellActions;
    if (del) self->DeleteAction(pane);
    else if (insert) self->AddAction(pane);
    else if (rename) pane.list.StartRename();
    else if (up || down) self->MoveAction(pane, up);
    else return FALSE;
    return TRUE;
  }
  // The key list takes only F2; Delete and Insert pass through to GTK.
  if (name == "gui-cells") {
    if (rename) self->m_cells.StartRename();
    else return FALSE;
    return TRUE;
  }
  if (name == "gui-surface") {
    // Enter on the surface view edits the selected key only when one is selected; otherwise GTK
    // handles it.
    if (enter && self->CurrentCell()) self->EditCell(self->m_cells.Selected());
    else return FALSE;
    return TRUE;
  }
  return FALSE;
}

}  // namespace corvane::gui
