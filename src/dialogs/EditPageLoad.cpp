/*
 * Edits the Load Template entry of the list sheet, which is stored as a Run action. The page takes
 * a template path, typed or browsed, and enables OK only while the path is non-empty. As front
 * page it builds a Run action that hands the path to the host launcher.
 */
#include "dialogs/EditPageLoad.h"

#include "actions/ActionRun.h"
#include "dialogs/EditActionSheet.h"
#include "system/dialogs/FileDialog.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CEditPageLoad, CPropertyPage)

const ScriptPageNames* CEditPageLoad::GetScriptNames() const {
  static const ScriptPageNames names{
      "Load Template",
      "load",
      {{{"template", "template name", "layout"}, IDC_EDIT_TEMPLATE}, {{"browse"}, IDC_BROWSE_TEMPLATE}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditPageLoad, CPropertyPage)
ON_BN_CLICKED(IDC_BROWSE_TEMPLATE, OnBrowse)
ON_EN_CHANGE(IDC_EDIT_TEMPLATE, UpdateState)
END_MESSAGE_MAP()

CEditPageLoad::CEditPageLoad() : CPropertyPage(IDD_EDIT_LOAD) {}
CEditPageLoad::~CEditPageLoad() = default;

void CEditPageLoad::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_BROWSE_TEMPLATE, m_btnBrowse);
  DDX_Text(dx, IDC_EDIT_TEMPLATE, m_strEditTemplate);
  DDV_MaxChars(dx, m_strEditTemplate, 255);
}

BOOL CEditPageLoad::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_btnBrowse.SetBitmapResource(IDB_BROWSE_FOLDER);
  auto* source = GetSourceActionOfKind<CActionRun>(this, ACTION_RUN);
  // Only a Run action marked RUN_LOAD_TEMPLATE fills the field; a plain Run action leaves it
  // empty.
  if (source && source->m_dwExtraType == RUN_LOAD_TEMPLATE)
    SetDlgItemText(IDC_EDIT_TEMPLATE, source->m_strParameter);  // the field follows at the next read
  UpdateState();
  return TRUE;
}

BOOL CEditPageLoad::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditPageLoad::UpdateState() {
  SetModified(TRUE);
  UpdateData(TRUE);
  EnableSheetOK(this, !m_strEditTemplate.IsEmpty());
}

void CEditPageLoad::OnBrowse() {
  CString current;
  GetDlgItemText(IDC_EDIT_TEMPLATE, current);
  // The browse starts from the current text and offers .tmt files first.
  CFileDialog dialog(TRUE, nullptr, current, OFN_EXPLORER | OFN_OVERWRITEPROMPT, "(*.tmt)|*.tmt|(*.*)|*.*||");
  if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_EDIT_TEMPLATE, dialog.GetPathName());
  // State is refreshed even when the dialog is cancelled.
  UpdateState();
}

void CEditPageLoad::OnOK() {
  if (!IsFrontPage(this)) return;
  DiscardEarlierResult(this);
  if (!UpdateData(TRUE) || m_strEditTemplate.IsEmpty()) return;
  auto* action = new CActionRun;
  // The extra type is what lets this page recognise the action when it is edited again.
  action->m_dwExtraType = RUN_LOAD_TEMPLATE;
  action->m_strApplication = kHostLauncher;
  // Application and path are fixed; only the parameter carries what the user entered.
  action->m_strApplicationPath = kLoadSwitch;
  action->m_strParameter = m_strEditTemplate;
  StoreResult(this, action);
}

}  // namespace corvane
