// CEditInternetPage: the Internet page of the action sheet (template 128): a
// service and an address without its prefix.
#pragma once

#include "resources/DialogIds.h"
#include "system/dialogs/DataExchange.h"
#include "system/dialogs/PropertySheet.h"

namespace corvane {

class CEditInternetPage : public CPropertyPage {
  DECLARE_DYNAMIC(CEditInternetPage)

 public:
  CEditInternetPage();
  ~CEditInternetPage() override;
  const ScriptPageNames* GetScriptNames() const override;

  int m_nEditService = 0;
  CString m_strEditAddress;

 protected:
  friend class CEditActionSheet;  // its presets run UpdateState

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnSetActive() override;

  void UpdateState();

  DECLARE_MESSAGE_MAP()
};

}  // namespace corvane
