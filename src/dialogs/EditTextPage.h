// CEditTextPage: the Text page of the action sheet (template 145): a text
// to type, on as many lines as it takes.
#pragma once

#include "resources/DialogIds.h"
#include "system/dialogs/DataExchange.h"
#include "system/dialogs/PropertySheet.h"

namespace corvane {

class CEditTextPage : public CPropertyPage {
  DECLARE_DYNAMIC(CEditTextPage)

 public:
  CEditTextPage();
  ~CEditTextPage() override;
  const ScriptPageNames* GetScriptNames() const override;

  CString m_strEditText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnSetActive() override;

  void UpdateState();

  DECLARE_MESSAGE_MAP()
};

}  // namespace corvane
