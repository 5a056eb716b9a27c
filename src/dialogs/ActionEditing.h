// The two arrangements of the action sheet that edit one action: the full
// sheet of seven pages with a Default button, and the list sheet of five
// pages (with Load Template) without one.
#pragma once

#include "actions/Action.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/EditInternetPage.h"
#include "dialogs/EditKeyPage.h"
#include "dialogs/EditMenuPage.h"
#include "dialogs/EditPageLoad.h"
#include "dialogs/EditRunPage.h"
#include "dialogs/EditSoundPage.h"
#include "dialogs/EditSystemPage.h"
#include "dialogs/EditTextPage.h"

namespace corvane {

enum class ActionSheetKind {
  Full,  // Run, Internet, Hot Key, Sound, Text, Menu, System; Default button
  List,  // Run, Internet, Hot Key, Load Template, Sound; no Apply button
};

// An action sheet with its pages, captioned and arranged for its kind: the
// one place that says which pages each arrangement holds and in which
// order, for the library's editing and for anything that shows the sheet.
// The sheet starts on its first page with no action; the opener sets
// m_pSourceAction and m_nStartPage before it runs the sheet.
class ActionSheet {
 public:
  ActionSheet(ActionSheetKind kind, int preset);
  ActionSheet(const ActionSheet&) = delete;
  ActionSheet& operator=(const ActionSheet&) = delete;

  ActionSheetKind Kind() const { return m_kind; }
  CEditActionSheet& Sheet() { return m_sheet; }
  // Shows the action on the page the sheet opens on for it (the first page
  // for null).
  void SetSource(CAction* action);

 private:
  ActionSheetKind m_kind;
  // The pages come first, so that the sheet goes before them.
  CEditRunPage m_run;
  CEditInternetPage m_internet;
  CEditKeyPage m_key;
  CEditSoundPage m_sound;
  CEditTextPage m_text;
  CEditMenuPage m_menu;
  CEditSystemPage m_system;
  CEditPageLoad m_load;
  CEditActionSheet m_sheet;
};

// The page the sheet opens on for an action (null: the first page).
int GetActionSheetStartPage(const CAction* action, bool listSheet);

// Runs the sheet modally on the action (null for a new one) and answers the
// new action, owned by the caller, or null when the user cancelled or the
// front page built nothing.  The action given is never changed.
CAction* EditActionInSheet(CAction* action, int preset);
CAction* EditListActionInSheet(CAction* action);

}  // namespace corvane
