/*
 * Edits a menu action made of one text. The page shows a menu source action and enables the
 * sheet's OK only while the text is non-empty. On OK, as front page, it stores a new CActionMenu
 * holding that text.
 */
#include "dialogs/EditMenuPage.h"

#include "actions/ActionMenu.h"
#include "dialogs/EditActionSheet.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CEditMenuPage, CPropertyPage)

const ScriptPageNames* CEditMenuPage::GetScriptNames() const {
  static const ScriptPageNames names{"Menu", nullptr, {{{"menu", "letters"}, IDC_EDIT_MENU}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditMenuPage, CPropertyPage)
ON_EN_CHANGE(IDC_EDIT_MENU, UpdateState)
END_MESSAGE_MAP()

CEditMenuPage::CEditMenuPage() : CPropertyPage(IDD_EDIT_MENU) {}
CEditMenuPage::~CEditMenuPage() = default;

void CEditMenuPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_EDIT_MENU, m_strEditMenu);
  // Longer text fails validation, so UpdateData returns false and OnOK stores nothing.
  DDV_MaxChars(dx, m_strEditMenu, 255);
}

BOOL CEditMenuPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (auto* source = GetSourceActionOfKind<CActionMenu>(this, ACTION_MENU)) {
    m_strEditMenu = source->m_strMenu;
    SetDlgItemText(IDC_EDIT_MENU, m_strEditMenu);
  }
  UpdateState();
  return TRUE;
}

BOOL CEditMenuPage::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditMenuPage::UpdateState() {
  SetModified(TRUE);
  UpdateData(TRUE);
  // Every edit re-reads the field, so OK follows the text as it is typed.
  EnableSheetOK(this, !m_strEditMenu.IsEmpty());
}

void CEditMenuPage::OnOK() {
  if (!IsFrontPage(this)) return;
  DiscardEarlierResult(this);
  // An empty text stores nothing, which matches the disabled OK.
  if (!UpdateData(TRUE) || m_strEditMenu.IsEmpty()) return;
  auto* action = new CActionMenu;
  action->m_strMenu = m_strEditMenu;
  StoreResult(this, action);
}

}  // namespace corvane
