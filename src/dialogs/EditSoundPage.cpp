/*
 * Builds a sound action from a file name, a play mode and a repeat count. Every change to those
 * controls runs UpdateState, which reads the controls back into the members and enables the mode
 * list, the repeat box and the sheet's OK from what was read. OnInitDialog fills the mode list
 * from the play-mode table, then loads an existing sound action if the sheet was opened on one.
 * OnOK turns the members into a CActionSound and hands it to StoreResult.
 */
#include "dialogs/EditSoundPage.h"

#include "actions/ActionSound.h"
#include "actions/PlayModeTable.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/EditRunPage.h"
#include "system/dialogs/FileDialog.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CEditSoundPage, CPropertyPage)

const ScriptPageNames* CEditSoundPage::GetScriptNames() const {
  static const ScriptPageNames names{"Sound",
                                     nullptr,
                                     {{{"file", "sound file", "sound"}, IDC_EDIT_SOUND_FILE},
                                      {{"browse"}, IDC_BROWSE_SOUND},
                                      {{"mode", "play mode"}, IDC_COMBO_MODE},
                                      {{"repeat"}, IDC_EDIT_REPEAT}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditSoundPage, CPropertyPage)
ON_EN_CHANGE(IDC_EDIT_SOUND_FILE, UpdateState)
ON_BN_CLICKED(IDC_BROWSE_SOUND, OnBrowse)
ON_EN_CHANGE(IDC_EDIT_REPEAT, UpdateState)
ON_CBN_SELCHANGE(IDC_COMBO_MODE, UpdateState)
END_MESSAGE_MAP()

CEditSoundPage::CEditSoundPage() : CPropertyPage(IDD_EDIT_SOUND) {}
CEditSoundPage::~CEditSoundPage() = default;

void CEditSoundPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_COMBO_MODE, m_comboMode);
  DDX_Control(dx, IDC_BROWSE_SOUND, m_btnBrowse);
  DDX_Text(dx, IDC_EDIT_SOUND_FILE, m_strEditSoundFile);
  DDV_MaxChars(dx, m_strEditSoundFile, 255);
  DDX_Text(dx, IDC_EDIT_REPEAT, m_nEditRepeat);
  // The repeat count must lie in 0..65536; a value outside that makes the read fail, which OnOK
  // treats as no action.
  DDV_MinMaxInt(dx, m_nEditRepeat, 0, 65536);
  DDX_CBIndex(dx, IDC_COMBO_MODE, m_nEditMode);
}

BOOL CEditSoundPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_btnBrowse.SetBitmapResource(IDB_BROWSE);
  m_comboMode.ResetContent();
  CString name;
  // Stops at the first position the table answers 0 or less for, so a list entry's index equals
  // its play-mode number, which is stored as m_nPlayMode unchanged.
  for (int position = 0; GetPlayModeNameAt(name, position) > 0; ++position) m_comboMode.AddString(name);
  m_nEditMode = 0;
  m_comboMode.SetCurSel(0);

  if (auto* source = GetSourceActionOfKind<CActionSound>(this, ACTION_SOUND)) {
    m_strEditSoundFile = source->m_strSound;
    // The control must hold the value before UpdateState runs, since its UpdateData(TRUE) reads
    // the control back into the member and would otherwise empty it.
    SetDlgItemText(IDC_EDIT_SOUND_FILE, m_strEditSoundFile);
    m_nEditMode = source->m_nPlayMode;
    m_comboMode.SetCurSel(m_nEditMode);
    m_nEditRepeat = source->m_nRepeat;
    CString repeat;
    repeat.Format("%d", m_nEditRepeat);
    SetDlgItemText(IDC_EDIT_REPEAT, repeat);
  }
  UpdateState();
  return TRUE;
}

BOOL CEditSoundPage::OnSetActive() {
  // Re-applies the enabling each time the page comes to the front, so the sheet's OK follows this
  // page's state.
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditSoundPage::UpdateState() {
  SetModified(TRUE);
  UpdateData(TRUE);  // a bad repeat count shows its message; the state goes on with what was read
  const bool hasFile = !m_strEditSoundFile.IsEmpty();
  m_comboMode.EnableWindow(hasFile ? TRUE : FALSE);
  // The repeat box is used only for a mode other than 0: with a file and mode 0 the mode list is
  // enabled but the repeat box is not.
  if (CWnd* repeat = GetDlgItem(IDC_EDIT_REPEAT)) repeat->EnableWindow(hasFile && m_nEditMode != 0 ? TRUE : FALSE);
  EnableSheetOK(this, hasFile);
}

void CEditSoundPage::OnBrowse() {
  CFileDialog dialog(TRUE, "wav", nullptr, OFN_HIDEREADONLY, "Wav Files (*.wav)|*.wav|");
  // A cancelled file dialog leaves the file name as it was.
  if (dialog.DoModal() != IDOK) return;
  m_strEditSoundFile = dialog.GetPathName();
  SetDlgItemText(IDC_EDIT_SOUND_FILE, m_strEditSoundFile);
  UpdateState();
}

void CEditSoundPage::OnOK() {
  if (!IsFrontPage(this)) return;
  // The earlier result is dropped before the checks, so a failed check leaves no result at all.
  DiscardEarlierResult(this);
  if (!UpdateData(TRUE) || m_strEditSoundFile.IsEmpty()) return;
  auto* action = new CActionSound;
  action->m_strSound = m_strEditSoundFile;
  action->m_nPlayMode = m_nEditMode;
  action->m_nRepeat = m_nEditRepeat;
  StoreResult(this, action);
}

}  // namespace corvane
