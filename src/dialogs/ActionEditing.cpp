/*
 * Builds the action sheet in one of two page arrangements and runs it modally on one action.
 * SetSource picks the opening page through GetActionSheetStartPage and hands the action to the
 * sheet. RunSheet takes the sheet's result only after OK.
 */
#include "dialogs/ActionEditing.h"

#include "dialogs/EditScript.h"
#include "system/Resources.h"

namespace corvane {

ActionSheet::ActionSheet(ActionSheetKind kind, int preset)
    : m_kind(kind), m_sheet(LoadResString(IDS_ACTION_PROPERTIES), kind == ActionSheetKind::List ? -1 : preset) {
  if (kind == ActionSheetKind::List) {
    m_sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // GetActionSheetStartPage counts on these orders: in the list sheet Run is 0, Internet 1, Hot
    // Key 2, Load Template 3 and Sound 4.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_run, &m_internet, &m_key, &m_load, &m_sound})
      m_sheet.AddPage(page);
  } else {
    for (CPropertyPage* page :
         std::initializer_list<CPropertyPage*>{&m_run, &m_internet, &m_key, &m_sound, &m_text, &m_menu, &m_system})
      m_sheet.AddPage(page);
  }
}

void ActionSheet::SetSource(CAction* action) {
  // A null action leaves the start page as it was.
  if (action) m_sheet.m_nStartPage = GetActionSheetStartPage(action, m_kind == ActionSheetKind::List);
  m_sheet.m_pSourceAction = action;
}

int GetActionSheetStartPage(const CAction* action, bool listSheet) {
  if (!action) return 0;
  switch (action->m_wKind & 0xFF) {
    case ACTION_RUN:
      // A Run action with an extra type reopens the list sheet on Load Template; Text, Menu and
      // System have no list page, so they fall back to Run.
      return listSheet && action->m_dwExtraType != 0 ? 3 : 0;
    case ACTION_INTERNET:
      return 1;
    case ACTION_HOTKEY:
      return 2;
    case ACTION_SOUND:
      return listSheet ? 4 : 3;
    case ACTION_TEXT:
      return listSheet ? 0 : 4;
    case ACTION_MENU:
      return listSheet ? 0 : 5;
    case ACTION_SYSTEM:
      return listSheet ? 0 : 6;
    default:
      return 0;
  }
}

namespace {
CAction* RunSheet(ActionSheet& built, CAction* action) {
  built.SetSource(action);
  return built.Sheet().DoModal() == IDOK ? built.Sheet().TakeResult() : nullptr;
}
}  // namespace

CAction* EditActionInSheet(CAction* action, int preset) {
  ActionSheet built(ActionSheetKind::Full, preset);
  return RunSheet(built, action);
}

CAction* EditListActionInSheet(CAction* action) {
  ActionSheet built(ActionSheetKind::List, -1);
  return RunSheet(built, action);
}

}  // namespace corvane
