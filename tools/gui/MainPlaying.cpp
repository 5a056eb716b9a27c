// Playing the selected macro or key: for real after a countdown, or as a
// dry run whose trace the window shows.
#include <memory>

#include "Dialogs.h"
#include "MainWindow.h"
#include "corvane/Corvane.h"

namespace corvane::gui {

namespace {

// Whether a window of this process has the keyboard: the macro would play
// into it.
bool OwnWindowInFront() {
  bool active = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each; each = each->next)
    if (gtk_widget_get_visible(GTK_WIDGET(each->data)) && gtk_window_is_active(GTK_WINDOW(each->data))) active = true;
  g_list_free(windows);
  return active;
}

}  // namespace

void* MainWindow::PlayTarget(std::string& name, int& key) {
  // The selected key on the surface page, else the selected macro.
  const bool surface = gtk_notebook_get_current_page(GTK_NOTEBOOK(m_notebook)) == 1;
  const LibraryList& list = surface ? m_cells : m_macros;
  void* target = surface ? CurrentCell() : CurrentMacro();
  const int row = list.Selected();
  if (!target) {
    SetStatus(T(Text::kNothingSelected));
    return nullptr;
  }
  key = ChildKey(list.Container(), row);
  name = list.Text(row, 1);
  if (name.empty()) name = Format(Text::kKeyLabel, {std::to_string(key)});
  if (ACTGetCount(target) == 0) {
    SetStatus(Format(Text::kNoActions, {name}));
    return nullptr;
  }
  return target;
}

void MainWindow::OnPlay() {
  CancelCountdown();
  std::string name;
  int key = 0;
  void* target = PlayTarget(name, key);
  if (!target) return;
  // What plays is the macro as it is now, whatever is edited meanwhile.
  m_countdownMacro = ACTClone(target);
  m_countdownName = name;
  m_countdownLeft = m_options.countdown;
  if (m_countdownLeft <= 0) {
    Countdown();
    return;
  }
  gtk_label_set_text(GTK_LABEL(m_countdownLabel),
                     Format(Text::kCountdown, {name, std::to_string(m_countdownLeft)}).c_str());
  gtk_widget_show(m_countdownBar);
  m_countdownTimer = g_timeout_add(1000, OnTick, this);
}

gboolean MainWindow::OnTick(gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  if (--self->m_countdownLeft > 0) {
    gtk_label_set_text(GTK_LABEL(self->m_countdownLabel),
                       Format(Text::kCountdown, {self->m_countdownName, std::to_string(self->m_countdownLeft)}).c_str());
    return G_SOURCE_CONTINUE;
  }
  self->m_countdownTimer = 0;
  self->Countdown();
  return G_SOURCE_REMOVE;
}

void MainWindow::Countdown() {
  gtk_widget_hide(m_countdownBar);
  void* copy = m_countdownMacro;
  m_countdownMacro = nullptr;
  if (!copy) return;
  if (OwnWindowInFront()) {
    ACTDeleteContainer(copy);
    SetStatus(T(Text::kOwnWindowInFront));
    return;
  }
  const std::string name = m_countdownName;
  m_player.Play(copy, [this, name] { SetStatus(Format(Text::kPlayed, {name})); });
}

void MainWindow::CancelCountdown() {
  if (m_countdownTimer) g_source_remove(m_countdownTimer);
  m_countdownTimer = 0;
  ACTDeleteContainer(m_countdownMacro);
  m_countdownMacro = nullptr;
  if (m_countdownBar) gtk_widget_hide(m_countdownBar);
}

void MainWindow::OnDryRun() {
  std::string name;
  int key = 0;
  void* target = PlayTarget(name, key);
  if (!target) return;
  if (m_options.cli.empty()) {
    ShowError(Window(), Format(Text::kDryRunFailed, {T(Text::kNoCommandLine)}), "");
    return;
  }
  // The macro alone, as it is now (saved or not), in a template of its own
  // that the dry run plays.
  auto file = std::make_shared<TemporaryFile>(".tmp");
  if (!file->Made()) return;
  void* single = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  ACTAdd(single, ACTClone(target));
  ACTWriteContainer(single, file->Path().c_str());
  ACTDeleteContainer(single);
  std::weak_ptr<bool> alive = m_alive;
  DryRun(m_options.cli, file->Path(), key, [this, alive, file, name](const std::string& trace, const std::string& error) {
    if (alive.expired()) return;
    if (!error.empty()) {
      ShowError(Window(), Format(Text::kDryRunFailed, {error}), "");
      return;
    }
    ShowTrace(Window(), Format(Text::kDryRunTitle, {name}), trace);
  });
}

}  // namespace corvane::gui
