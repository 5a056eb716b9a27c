// CEditPageLoad: the Load Template page of the five-page action sheet
// (template 141): a tablet layout file for the host launcher to load.
#pragma once

#include "resources/DialogIds.h"
#include "system/dialogs/DataExchange.h"
#include "system/dialogs/PropertySheet.h"

namespace corvane {

class CEditPageLoad : public CPropertyPage {
  DECLARE_DYNAMIC(CEditPageLoad)

 public:
  CEditPageLoad();
  ~CEditPageLoad() override;
  const ScriptPageNames* GetScriptNames() const override;

  CButton m_btnBrowse;
  CString m_strEditTemplate;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnSetActive() override;

  void UpdateState();
  void OnBrowse();

  DECLARE_MESSAGE_MAP()
};

}  // namespace corvane
