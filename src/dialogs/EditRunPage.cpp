/*
 * Edits a Run action. The page shows the program, start folder, parameters and window state of a
 * Run source action. It derives a start folder each time the program changes, by typing or by
 * browsing. While the program is empty it disables the other fields and the sheet's OK. On OK, as
 * front page, it stores a new CActionRun built from the fields.
 */
#include "dialogs/EditRunPage.h"

#include "actions/ActionRun.h"
#include "actions/WindowStateTable.h"
#include "dialogs/EditActionSheet.h"
#include "system/dialogs/FileDialog.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CEditRunPage, CPropertyPage)

const ScriptPageNames* CEditRunPage::GetScriptNames() const {
  static const ScriptPageNames names{"Run",
                                     "program",
                                     {{{"program", "run"}, IDC_EDIT_PROGRAM},
                                      {{"browse"}, IDC_BROWSE},
                                      {{"start in", "folder"}, IDC_EDIT_START_IN},
                                      {{"window"}, IDC_COMBO_WINDOW},
                                      {{"parameters", "params"}, IDC_EDIT_PARAMS}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditRunPage, CPropertyPage)
ON_EN_CHANGE(IDC_EDIT_PROGRAM, OnProgramChanged)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_EN_CHANGE(IDC_EDIT_START_IN, OnStartInChanged)
ON_EN_CHANGE(IDC_EDIT_PARAMS, OnParamsChanged)
ON_CBN_SELCHANGE(IDC_COMBO_WINDOW, UpdateState)
END_MESSAGE_MAP()

CEditRunPage::CEditRunPage() : CPropertyPage(IDD_EDIT_RUN) {}
CEditRunPage::~CEditRunPage() = default;

void CEditRunPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_BROWSE, m_btnBrowse);
  DDX_Text(dx, IDC_EDIT_PROGRAM, m_strEditProgram);
  DDV_MaxChars(dx, m_strEditProgram, 255);
  DDX_Text(dx, IDC_EDIT_PARAMS, m_strEditParams);
  DDV_MaxChars(dx, m_strEditParams, 255);
  DDX_Text(dx, IDC_EDIT_START_IN, m_strEditStartIn);
  DDV_MaxChars(dx, m_strEditStartIn, 255);
  DDX_CBIndex(dx, IDC_COMBO_WINDOW, m_nEditWindow);
}

BOOL CEditRunPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_btnBrowse.SetBitmapResource(IDB_BROWSE);
  auto* states = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_WINDOW));
  states->ResetContent();
  CString name;
  // The window combo lists the window states in table order; its index is stored as the action's
  // window state.
  for (int position = 0; GetWindowStateNameAt(name, position) > 0; ++position) states->AddString(name);
  m_nEditWindow = 0;
  states->SetCurSel(0);

  if (auto* source = GetSourceActionOfKind<CActionRun>(this, ACTION_RUN)) {
    // Each text goes in as if typed; the program's change derives a start
    // folder, which the stored one then replaces.
    m_strEditProgram = source->m_strApplication;
    SetDlgItemText(IDC_EDIT_PROGRAM, m_strEditProgram);
    m_strEditStartIn = source->m_strApplicationPath;
    SetDlgItemText(IDC_EDIT_START_IN, m_strEditStartIn);
    m_strEditParams = source->m_strParameter;
    SetDlgItemText(IDC_EDIT_PARAMS, m_strEditParams);
    m_nEditWindow = source->m_nWindowState;
    states->SetCurSel(m_nEditWindow);
  }
  UpdateState();
  return TRUE;
}

BOOL CEditRunPage::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditRunPage::UpdateState() {
  SetModified(TRUE);
  UpdateData(TRUE);
  // The start folder, window and parameters are usable only while a program is entered, and the
  // same flag drives the sheet's OK.
  const BOOL usable = m_strEditProgram.IsEmpty() ? FALSE : TRUE;
  for (int id : {IDC_EDIT_START_IN, IDC_COMBO_WINDOW, IDC_EDIT_PARAMS})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(usable);
  EnableSheetOK(this, usable);
}

CString CEditRunPage::StartFolderOf(const CString& program) {
  // UTF-8 never has a separator byte inside a character, so the last one
  // found from the end is a real separator.
  int backslash = program.ReverseFind('\\');
  int slash = program.ReverseFind('/');
  // The later of the two separators wins, so mixed paths work: in C:/a\b.exe the backslash is at 4
  // and the slash at 2, so the result is C:/a\.
  int last = backslash > slash ? backslash : slash;
  // A bare name such as app.exe has no separator, so the start folder becomes empty.
  return last < 0 ? CString() : program.Left(last + 1);
}

void CEditRunPage::DeriveStartFolder() {
  // Clearing the program keeps the last start folder instead of emptying it.
  if (m_strEditProgram.IsEmpty()) return;
  m_strEditStartIn = StartFolderOf(m_strEditProgram);
  SetDlgItemText(IDC_EDIT_START_IN, m_strEditStartIn);
}

void CEditRunPage::OnProgramChanged() {
  UpdateData(TRUE);
  // Each change to the program overwrites any start folder typed before it.
  DeriveStartFolder();
  UpdateState();
}

// A start-folder edit only syncs its field; it changes neither the enabling nor OK.
void CEditRunPage::OnStartInChanged() { UpdateData(TRUE); }

void CEditRunPage::OnParamsChanged() {
  UpdateData(TRUE);
  UpdateState();
}

void CEditRunPage::OnBrowse() {
  // Browsing offers only .exe files, and cancelling it leaves the program unchanged.
  CFileDialog dialog(TRUE, "exe", nullptr, OFN_HIDEREADONLY, "Exe Files (*.exe)|*.exe|");
  if (dialog.DoModal() != IDOK) return;
  m_strEditProgram = dialog.GetPathName();
  SetDlgItemText(IDC_EDIT_PROGRAM, m_strEditProgram);
  DeriveStartFolder();
  UpdateState();
}

void CEditRunPage::OnOK() {
  if (!IsFrontPage(this)) return;
  DiscardEarlierResult(this);
  // An empty program stores nothing; the start folder is taken as shown, whether derived or typed.
  if (!UpdateData(TRUE) || m_strEditProgram.IsEmpty()) return;
  auto* action = new CActionRun;
  action->m_strApplication = m_strEditProgram;
  action->m_strApplicationPath = m_strEditStartIn;
  action->m_strParameter = m_strEditParams;
  action->m_nWindowState = m_nEditWindow;
  StoreResult(this, action);
}

}  // namespace corvane
