// CEditSoundPage: the Sound page of the action sheet (template 149): a sound
// file, its play mode and, for synchronous play, how many times.
#pragma once

#include "resources/DialogIds.h"
#include "system/dialogs/DataExchange.h"
#include "system/dialogs/PropertySheet.h"

namespace corvane {

class CEditSoundPage : public CPropertyPage {
  DECLARE_DYNAMIC(CEditSoundPage)

 public:
  CEditSoundPage();
  ~CEditSoundPage() override;
  const ScriptPageNames* GetScriptNames() const override;

  CComboBox m_comboMode;
  CButton m_btnBrowse;
  CString m_strEditSoundFile;
  int m_nEditRepeat = 0;
  int m_nEditMode = -1;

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
