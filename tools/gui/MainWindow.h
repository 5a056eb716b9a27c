// The main window of corvane-gui: a template folder (its templates, the
// selected template's macros, the selected macro's actions) and a tablet
// surface (drawn, its keys, the selected key's actions), edited through the
// library's operations and sheets, saved only on Save.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Documents.h"
#include "LibraryList.h"
#include "Playback.h"
#include "Strings.h"
#include "SurfaceView.h"

namespace corvane::gui {

struct GuiOptions {
  std::string path;        // a template folder, a template (.tmp) or a surface (.tmt); empty: the defaults
  std::string userFolder;  // the user's template folder (the one corvane listen plays from)
  std::string sample;      // the bundled sample's folder (templates/, surface/sample.tmt)
  std::string cli;         // the corvane command, for dry runs
  bool tablet = false;     // start on the surface the tablet driver describes
  int countdown = 3;       // seconds before a real play
};

class MainWindow {
 public:
  explicit MainWindow(const GuiOptions& options);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* Window() const { return GTK_WINDOW(m_window); }
  // Opens what the options name, or the defaults (the user's folder, else
  // the sample; the tablet's surface, else the sample's).
  void OpenStart();
  bool OpenTemplates(const std::string& path);
  bool OpenSurface(const std::string& path);
  bool OpenTablet();
  // Saves every change; false when one was not saved (the user was told).
  bool Save();
  bool Dirty() const;
  // Asks to save changes before they would be lost; false: keep them.
  bool MayDiscard(Text question);

  TemplateFolder& Templates() { return m_templates; }
  SurfaceDocument& Surface() { return m_surface; }
  SurfaceView& View() { return m_view; }
  std::string StatusText() const;
  // Called when the window has closed (after its question).
  std::function<void()> onClosed;

 private:
  // A list of a macro's actions with its buttons: on the templates page
  // the selected macro's, on the surface page the selected key's.
  struct ActionPane {
    explicit ActionPane(const std::string& name) : list(name) {}
    LibraryList list;
    GtkWidget* heading = nullptr;
    GtkWidget* box = nullptr;
    GtkWidget* add = nullptr;
    GtkWidget* edit = nullptr;
    GtkWidget* remove = nullptr;
    GtkWidget* up = nullptr;
    GtkWidget* down = nullptr;
    std::function<void()> changed;  // the macro's actions changed
  };

  // Building.
  void BuildMenus(GtkWidget* box);
  GtkWidget* BuildTemplatesPage();
  GtkWidget* BuildSurfacePage();
  void BuildActionPane(ActionPane& pane, const std::string& prefix);
  GtkWidget* AddItem(GtkWidget* menu, Text label, void (MainWindow::*handler)(), guint key = 0,
                     GdkModifierType modifiers = static_cast<GdkModifierType>(0), bool shownOnly = false);
  GtkWidget* Button(GtkWidget* row, Text label, const char* name, void (MainWindow::*handler)());

  // Showing.
  void ShowTemplates();
  void ShowMacros();
  void ShowActions();
  void ShowCells();
  void ShowCellActions();
  void UpdateTitle();
  void UpdateSensitivity();
  void SetStatus(const std::string& text);
  void UpdateNotice();

  // Templates and macros.
  int SelectedTemplate() const;
  void* CurrentTemplate() const;
  void* CurrentMacro() const;
  void MarkTemplateChanged();
  void OnNewTemplate();
  void OnTemplateProperties();
  void OnDeleteTemplate();
  void OnNewMacro();
  void OnMacroProperties();
  void OnRenameMacro();
  void OnDeleteMacro();
  void OnMacroUp();
  void OnMacroDown();

  // The actions of the pane of the page in front.
  ActionPane& FrontActions();
  void OnAddAction();
  void OnEditAction();
  void OnDeleteAction();
  void OnActionUp();
  void OnActionDown();
  void AddAction(ActionPane& pane);
  void EditAction(ActionPane& pane, int row);
  void DeleteAction(ActionPane& pane);
  void MoveAction(ActionPane& pane, bool up);

  // The surface.
  void* CurrentCell() const;
  void MarkSurfaceChanged();
  void SelectCell(int index);
  void OnSurfaceProperties();
  void OnKeyProperties();
  void EditCell(int index);
  std::string KeyTooltip(int index) const;

  // Files.
  void OnOpenFolder();
  void OnOpenSurface();
  void OnOpenTablet();
  void OnSave();
  void OnSaveAs();
  void OnRevert();
  void OnQuit();
  void OnAbout();
  bool SaveTemplate(int index, bool& cancelled);
  bool SaveSurface(bool& cancelled);
  bool SaveTemplatesIn(const std::string& folder);
  bool SaveSurfaceAs();
  bool TrashRemoved();
  // A file changed on disk since it was read: answers whether to write it
  // (false: reloaded or cancelled; cancelled set for the latter).
  bool ConfirmOverwrite(const std::string& path, bool removed, bool& reload, bool& cancelled);

  // Playing.
  void OnPlay();
  void OnDryRun();
  // The macro Play and Dry Run play, with its name and key; null (and the
  // status says why) when none is selected or it has no actions.
  void* PlayTarget(std::string& name, int& key);
  void Countdown();
  static gboolean OnTick(gpointer self);
  void CancelCountdown();

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnListKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);

  GuiOptions m_options;
  GtkWidget* m_window = nullptr;
  GtkAccelGroup* m_accelerators = nullptr;
  GtkWidget* m_notebook = nullptr;
  GtkWidget* m_status = nullptr;
  GtkWidget* m_notice = nullptr;
  GtkWidget* m_noticeLabel = nullptr;
  GtkWidget* m_countdownBar = nullptr;
  GtkWidget* m_countdownLabel = nullptr;

  // Templates page.
  GtkWidget* m_templateList = nullptr;
  GtkListStore* m_templateStore = nullptr;
  GtkWidget* m_macroHeading = nullptr;
  LibraryList m_macros{"gui-macros"};
  ActionPane m_actions{"gui-actions"};
  std::vector<GtkWidget*> m_templateWidgets;  // need a selected template
  std::vector<GtkWidget*> m_macroWidgets;     // need a selected macro
  GtkWidget* m_deleteTemplate[2] = {nullptr, nullptr};

  // Surface page.
  SurfaceView m_view;
  LibraryList m_cells{"gui-cells"};
  ActionPane m_cellActions{"gui-cell-actions"};
  std::vector<GtkWidget*> m_surfaceWidgets;  // need a surface
  std::vector<GtkWidget*> m_cellWidgets;     // need a selected key

  TemplateFolder m_templates;
  SurfaceDocument m_surface;
  Player m_player;
  void* m_countdownMacro = nullptr;  // the copy that plays when the countdown ends
  std::string m_countdownName;
  int m_countdownLeft = 0;
  guint m_countdownTimer = 0;
  bool m_closed = false;
  // Expires with the window: what finishes later (a dry run) is let go.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvane::gui
