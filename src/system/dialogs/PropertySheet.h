// Property sheets and their pages, with the behaviour of the platform's
// common-controls sheet: the front page is left only when its data checks
// out, OK and Apply give every page that has a window its apply step, the
// Apply button is greyed after an apply and enabled again by a page that
// reports a change, and Cancel applies nothing.
#pragma once

#include <functional>
#include <vector>

#include "system/dialogs/Dialog.h"

namespace corvane {

class CPropertySheet;
class PlatformSheet;

// The names by which an edit script calls a page and its controls, besides
// the texts they show and the controls' ids: the page's English tab title
// and another name, and for each control up to four names, the first of
// which is the one shown in messages.
struct ScriptControlNames {
  const char* names[4];
  int id;
};
struct ScriptPageNames {
  const char* title;
  const char* alias;  // or null
  std::vector<ScriptControlNames> controls;
};

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  ~CPropertyPage() override;

  // The tab title: the caption string when one was given, else the
  // template's title in the resource language.
  CString GetPageTitle() const;

  // Reports a change to the sheet (which enables its Apply button), or
  // takes one back.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }

  // The sheet's notifications.  OnSetActive writes the fields into the
  // controls again (not the first time, when OnInitDialog has just done so);
  // OnKillActive reads and checks them; OnApply runs OnOK.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void OnOK() override;
  void OnCancel() override;

  // The sheet the page is in while its window exists, else null.
  CPropertySheet* GetSheet() const;

  // What an edit script may call the page and its controls (null: only what
  // they show and the controls' ids).
  virtual const ScriptPageNames* GetScriptNames() const { return nullptr; }

 protected:
  UINT m_nIDCaption;
  bool m_bFirstSetActive = true;
  bool m_bModified = false;

  friend class CPropertySheet;
};

struct PROPSHEETHEADER {
  DWORD dwFlags = 0;
  UINT nStartPage = 0;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  PROPSHEETHEADER m_psh;

  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  // The front page's position; before the window exists, the start page.
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const;
  // Brings a page to the front: the front page must let go (its data
  // checks), the new one gets its window on the first time and is told it
  // is active.  FALSE when the page does not exist or the front page stays.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  CString GetTitle() const { return m_strWindowText; }
  void SetTitle(const char* caption) { m_strWindowText = caption; }

  // Runs the sheet modally; IDOK or IDCANCEL.  A script plays the user
  // when one is installed (DialogUser.h); without one the platform's own
  // sheet runs where there is one to show (PlatformDialogs.h), else the
  // sheet ends at once with IDCANCEL.
  virtual int DoModal();
  // Runs the sheet as a window of its own (its pages, controls and buttons
  // are this layer's) for whoever plays the person: run does what the person
  // does until the sheet has ended (a script, or a toolkit's window that
  // shows the sheet and hands it each action); a sheet still running then
  // is cancelled.  IDOK or IDCANCEL.
  int RunOwnWindow(const std::function<void()>& run);
  // The platform's part: brings the start page (m_psh.nStartPage) to the
  // front.
  virtual BOOL OnInitDialog();
  // The sheet's buttons: IDOK, IDCANCEL and the Apply button (ID_APPLY_NOW).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void EndDialog(int result);

  bool IsRunning() const { return m_bRunning; }
  int GetModalResult() const { return m_nModalResult; }
  // Called by a page's SetModified.
  void PageChanged(CPropertyPage* page, BOOL changed);

  // The platform's side of a run in the platform's own window
  // (PlatformSheet): the window does the buttons and the page changes and
  // tells the sheet, which keeps its pages' state as in a run of its own.
  // The run begins (the sheet's controls exist, the sheet is running) and
  // ends with the window's answer (pages and controls are destroyed).
  void BeginPlatformRun(PlatformSheet* window);
  int EndPlatformRun(int result);
  // The window made the page's window (its base units given, see
  // CDialog::CreateIndirect) or brought it to the front.
  BOOL PlatformPageCreated(int index, SIZE baseUnits);
  BOOL PlatformPageActivated(int index);
  // An apply of the Apply button went through every page.
  void PlatformApplied();
  bool HasPlatformWindow() const { return m_pPlatform != nullptr; }

 protected:
  void CreateSheetWindow();
  void DestroySheetWindow();
  void PressOK();
  void PressApply();
  void PressCancel();
  // The apply step of every page that has a window; FALSE when one refused.
  BOOL ApplyPages();
  void UpdateApplyButton();

  friend class DialogSession;

  std::vector<CPropertyPage*> m_pages;
  int m_nActive = -1;
  bool m_bRunning = false;
  int m_nModalResult = IDCANCEL;
  PlatformSheet* m_pPlatform = nullptr;
};

}  // namespace corvane
