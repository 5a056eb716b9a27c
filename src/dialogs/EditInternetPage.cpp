/*
 * Edits an Internet action. The page lists the services and shows a source action of its kind. It
 * keeps the sheet's OK enabled only while a service is selected, and on OK, as front page, builds
 * a new CActionInternet from its fields.
 */
#include "dialogs/EditInternetPage.h"

#include "actions/ActionInternet.h"
#include "actions/ServiceTable.h"
#include "dialogs/EditActionSheet.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CEditInternetPage, CPropertyPage)

const ScriptPageNames* CEditInternetPage::GetScriptNames() const {
  static const ScriptPageNames names{
      "Internet", nullptr, {{{"service", "type of service"}, IDC_COMBO_SERVICE}, {{"address"}, IDC_EDIT_ADDRESS}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CEditInternetPage, CPropertyPage)
ON_EN_CHANGE(IDC_EDIT_ADDRESS, UpdateState)
ON_CBN_SELCHANGE(IDC_COMBO_SERVICE, UpdateState)
END_MESSAGE_MAP()

CEditInternetPage::CEditInternetPage() : CPropertyPage(IDD_EDIT_INTERNET) {}
CEditInternetPage::~CEditInternetPage() = default;

void CEditInternetPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_CBIndex(dx, IDC_COMBO_SERVICE, m_nEditService);
  DDX_Text(dx, IDC_EDIT_ADDRESS, m_strEditAddress);
  DDV_MaxChars(dx, m_strEditAddress, 255);
}

BOOL CEditInternetPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  auto* services = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_SERVICE));
  services->ResetContent();
  CString name;
  // Services are added until GetServiceNameAt returns zero or less, so the selection index is what
  // the action stores as its service.
  for (int position = 0; GetServiceNameAt(name, position) > 0; ++position) services->AddString(name);
  m_nEditService = 0;
  services->SetCurSel(0);

  // GetSourceActionOfKind filters by kind, so an action of another kind leaves the defaults: the
  // first service and an empty address.
  if (auto* source = GetSourceActionOfKind<CActionInternet>(this, ACTION_INTERNET)) {
    m_strEditAddress = source->m_strAddress;
    SetDlgItemText(IDC_EDIT_ADDRESS, m_strEditAddress);
    m_nEditService = source->m_nService;
    services->SetCurSel(m_nEditService);
  }
  UpdateState();
  return TRUE;
}

BOOL CEditInternetPage::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  UpdateState();
  return result;
}

void CEditInternetPage::UpdateState() {
  SetModified(TRUE);
  UpdateData(TRUE);
  // DDX_CBIndex gives -1 when no entry is selected.
  EnableSheetOK(this, m_nEditService != -1);
}

void CEditInternetPage::OnOK() {
  if (!IsFrontPage(this)) return;
  // DiscardEarlierResult runs before the checks, so a refused entry returns without storing
  // anything new.
  DiscardEarlierResult(this);
  if (!UpdateData(TRUE) || m_nEditService == -1) return;
  auto* action = new CActionInternet;
  action->m_nService = m_nEditService;
  action->m_strAddress = m_strEditAddress;
  StoreResult(this, action);
}

}  // namespace corvane
