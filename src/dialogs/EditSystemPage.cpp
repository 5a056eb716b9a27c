/*
 * Builds a system action from a function chosen in one list and, for functions that take one, a
 * parameter chosen in a second list. m_nFunction and m_nParam are positions in those lists;
 * GetSystemIdAt turns the function position into the id stored in the action, and FindSystemIndex
 * turns a loaded id back into a position. FillParameterList rebuilds the parameter list for the
 * current function and must run after m_nFunction changes. OK is always enabled.
 */
#include "dialogs/EditSystemPage.h"

#include "actions/ActionSystem.h"
#include "actions/SystemTable.h"
#include "dialogs/EditActionSheet.h"

namespace corvane {

namespace {
// No function has more parameter texts than this; the bound keeps a table
// that never answers an empty text from filling the list for ever.
constexpr int kMaxParameterTexts = 64;
}  // namespace

IMPLEMENT_DYNAMIC(CEditSystemPage, CPropertyPage)

const ScriptPageNames* CEditSystemPage::GetScriptNames() const {
  static const ScriptPageNames names{
      "System", nullptr, {{{"function"}, IDC_COMBO_FUNCTION}, {{"parameter", "parameters", "param"}, IDC_COMBO_PARAM}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditSystemPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_COMBO_FUNCTION, OnFunctionChanged)
ON_CBN_SELCHANGE(IDC_COMBO_PARAM, OnParamChanged)
END_MESSAGE_MAP()

CEditSystemPage::CEditSystemPage() : CPropertyPage(IDD_EDIT_SYSTEM) {}
CEditSystemPage::~CEditSystemPage() = default;

void CEditSystemPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_COMBO_FUNCTION, m_comboFunction);
  DDX_Control(dx, IDC_COMBO_PARAM, m_comboParam);
  DDX_CBIndex(dx, IDC_COMBO_PARAM, m_nParam);
  DDX_CBIndex(dx, IDC_COMBO_FUNCTION, m_nFunction);
}

BOOL CEditSystemPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_comboFunction.ResetContent();
  CString name;
  for (int position = 0; GetSystemNameAt(name, position) > 0; ++position) m_comboFunction.AddString(name);
  m_nFunction = 0;
  m_comboFunction.SetCurSel(0);
  // Fills the parameter list for the first function, so it is set up even when no system action is
  // loaded.
  FillParameterList();

  if (auto* source = GetSourceActionOfKind<CActionSystem>(this, ACTION_SYSTEM)) {
    m_nFunction = FindSystemIndex(source->m_nSystemID);
    m_comboFunction.SetCurSel(m_nFunction);
    // Set before the refill so that FillParameterList keeps the stored parameter when it lies
    // within the new list.
    m_nParam = source->m_nSystemParam;
    FillParameterList();
  }
  UpdateState();
  return TRUE;
}

BOOL CEditSystemPage::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditSystemPage::FillParameterList() {
  m_comboParam.ResetContent();
  const int id = GetSystemIdAt(m_nFunction);
  // A function without a parameter gets an empty, disabled list and -1, which OnOK stores
  // unchanged.
  if (!HasSystemParam(id)) {
    m_comboParam.EnableWindow(FALSE);
    m_nParam = -1;
  } else {
    m_comboParam.EnableWindow(TRUE);
    CString text;
    for (int param = 0; param < kMaxParameterTexts && GetSystemParamText(text, id, param) > 0; ++param)
      m_comboParam.AddString(text);
    // An out-of-range parameter falls back to the first entry: a stored 5 with three texts becomes
    // 0.
    if (m_nParam < 0 || m_nParam >= m_comboParam.GetCount()) m_nParam = 0;
    m_comboParam.SetCurSel(m_nParam);
  }
  // Reads the selections back so the members match what the lists now show.
  UpdateData(TRUE);
}

void CEditSystemPage::UpdateState() {
  SetModified(TRUE);
  EnableSheetOK(this, true);
}

void CEditSystemPage::OnFunctionChanged() {
  const int previous = m_nFunction;
  UpdateData(TRUE);
  // The list is rebuilt only when the function really changed, so picking the same function again
  // keeps the chosen parameter.
  if (m_nFunction != previous) FillParameterList();
  UpdateState();
}

void CEditSystemPage::OnParamChanged() {
  UpdateData(TRUE);
  UpdateState();
}

void CEditSystemPage::OnOK() {
  if (!IsFrontPage(this)) return;
  DiscardEarlierResult(this);
  UpdateData(TRUE);
  auto* action = new CActionSystem;
  // The function position is turned into its id only here, when the action is built.
  action->m_nSystemID = GetSystemIdAt(m_nFunction);
  action->m_nSystemParam = m_nParam;
  StoreResult(this, action);
}

}  // namespace corvane
