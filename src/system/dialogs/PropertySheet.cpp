/*
 * Implements property pages and the sheet that holds them, run either in a window of its own or in
 * the platform's sheet window. The sheet keeps raw pointers to its pages, the front page's index,
 * a running flag and the modal result. A page's first-activation and modified flags are reset
 * whenever its window is made. In its own window, RunOwnWindow makes the buttons, brings the start
 * page forward and lets the caller act until EndDialog clears the running flag. In a platform run,
 * BeginPlatformRun comes first, then the PlatformPage* calls, and EndPlatformRun comes last.
 */
#include "system/dialogs/PropertySheet.h"

#include <atomic>

#include "system/PlatformDialogs.h"
#include "system/dialogs/DialogUser.h"

namespace corvane {

// Texts of the sheet's own buttons (the platform's, in its language).
constexpr UINT kSheetOkText = 60900;
constexpr UINT kSheetCancelText = 60901;
constexpr UINT kSheetApplyText = 60902;

namespace {
// One owner window for the whole process; the release store and acquire load let a handle set on
// one thread be read on another.
std::atomic<HWND> g_ownerWindow{nullptr};
}  // namespace

void SetPlatformOwnerWindow(HWND window) { g_ownerWindow.store(window, std::memory_order_release); }
HWND GetPlatformOwnerWindow() { return g_ownerWindow.load(std::memory_order_acquire); }

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nIDCaption(captionId) {}

CPropertyPage::~CPropertyPage() = default;

CString CPropertyPage::GetPageTitle() const {
  // A nonzero caption id wins over the template; a missing template or title gives an empty title.
  if (m_nIDCaption) return LoadResString(m_nIDCaption);
  const DialogResource* resource = GetTemplate();
  return resource && resource->title ? CString(resource->title) : CString();
}

CPropertySheet* CPropertyPage::GetSheet() const {
  // Null while the page has no window, or when its parent is not a sheet.
  return m_hWnd ? DYNAMIC_DOWNCAST(CPropertySheet, m_pParentWnd) : nullptr;
}

void CPropertyPage::SetModified(BOOL changed) {
  // Any nonzero BOOL counts as modified.
  m_bModified = changed != FALSE;
  if (CPropertySheet* sheet = GetSheet()) sheet->PageChanged(this, changed);
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation skips UpdateData(FALSE) because OnInitDialog has just filled the
  // controls; SetActivePage and PlatformPageCreated set the flag again each time they make the
  // page's window.
  if (m_bFirstSetActive)
    m_bFirstSetActive = false;
  else
    UpdateData(FALSE);
  return TRUE;
}

// FALSE keeps this page in front: SetActivePage, PressOK and PressApply all stop here.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Always TRUE, so ApplyPages stops only when an override refuses.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage) {
  m_strWindowText = caption;
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(LoadResString(captionId), parent, selectPage) {}

// A sheet destroyed while its window exists still destroys its pages' windows and its own
// controls, but not the pages themselves.
CPropertySheet::~CPropertySheet() {
  if (m_hWnd) DestroySheetWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // Null pages are ignored; the sheet stores the pointer and does not delete the page.
  if (page) m_pages.push_back(page);
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  m_pages[static_cast<std::size_t>(index)]->DestroyWindow();
  m_pages.erase(m_pages.begin() + index);
  // Keeps the front index on the same page: with page 3 in front, removing page 1 makes it 2;
  // removing the front page leaves no front page (-1).
  if (m_nActive == index) m_nActive = -1;
  else if (m_nActive > index) --m_nActive;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_pages[static_cast<std::size_t>(i)] == page) return i;
  return -1;
}

int CPropertySheet::GetActiveIndex() const {
  // Before a window exists this is the requested start page, which may be out of range; GetPage
  // then gives null.
  return m_hWnd ? m_nActive : static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  // The platform's window changes pages itself and tells the pages.
  if (m_pPlatform) return m_pPlatform->SelectPage(index);
  if (CPropertyPage* current = GetPage(m_nActive)) {
    if (!current->OnKillActive()) return FALSE;
  }
  CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
  const int previous = m_nActive;
  m_nActive = index;
  // The page gets its window the first time it comes forward.
  if (!page->m_hWnd) {
    page->m_bFirstSetActive = true;
    page->m_bModified = false;
    if (!page->CreateIndirect(this)) {
      // The old page has already let go, but the index goes back so that it stays the front page.
      m_nActive = previous;
      return FALSE;
    }
  }
  page->OnSetActive();
  page->Invalidate();
  return TRUE;
}

void CPropertySheet::CreateSheetWindow() {
  DestroyControls();
  // The handle is only a non-null marker that the sheet's window exists.
  m_hWnd = reinterpret_cast<HWND>(this);
  m_nActive = -1;
  auto button = [this](int id, UINT textId, DialogControlKind kind, bool enabled) {
    auto control = std::make_unique<ControlState>();
    control->id = id;
    control->kind = kind;
    control->style = WS_TABSTOP;
    control->text = LoadResString(textId);
    control->enabled = enabled;
    AddControl(std::move(control));
  };
  button(IDOK, kSheetOkText, DialogControlKind::DefPushButton, true);
  button(IDCANCEL, kSheetCancelText, DialogControlKind::PushButton, true);
  // Buttons are added in the order OK, Cancel, Apply, the order LayOutPropertySheet places them;
  // Apply starts greyed, and PSH_NOAPPLYNOW leaves it out.
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) button(ID_APPLY_NOW, kSheetApplyText, DialogControlKind::PushButton, false);
}

void CPropertySheet::DestroySheetWindow() {
  for (CPropertyPage* page : m_pages) page->DestroyWindow();
  DestroyControls();
  m_hWnd = nullptr;
  m_nActive = -1;
  m_bRunning = false;
}

int CPropertySheet::DoModal() {
  // A run already going, or a sheet without pages, answers IDCANCEL without showing anything.
  if (m_bRunning || m_pages.empty()) return IDCANCEL;
  if (!HasDialogUser()) {
    // Nobody plays the user: a person at the platform's own sheet, or, with
    // no display, nobody at all.
    const int result = RunPlatformSheet(*this);
    return result == IDOK ? IDOK : IDCANCEL;
  }
  DialogSession session(*this);
  return RunOwnWindow([&session] { RunDialogUser(session); });
}

int CPropertySheet::RunOwnWindow(const std::function<void()>& run) {
  if (m_bRunning || m_pages.empty()) return IDCANCEL;
  CreateSheetWindow();
  m_bRunning = true;
  m_nModalResult = IDCANCEL;
  OnInitDialog();
  // OnInitDialog or the run may already have ended the sheet. PressCancel can be refused by
  // OnQueryCancel, so EndDialog then forces IDCANCEL.
  if (m_bRunning) run();
  if (m_bRunning) PressCancel();  // the person closed the window
  if (m_bRunning) EndDialog(IDCANCEL);
  const int result = m_nModalResult;
  DestroySheetWindow();
  return result;
}

BOOL CPropertySheet::OnInitDialog() {
  int start = static_cast<int>(m_psh.nStartPage);
  // A start page out of range falls back to the first: with nStartPage 5 and three pages, page 0
  // comes forward.
  if (start < 0 || start >= GetPageCount()) start = 0;
  // The platform's window has already brought its start page to the front.
  if (m_nActive != start) SetActivePage(start);
  return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // In the platform's window its own buttons are the platform's to handle.
  const bool platformButton =
      LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == ID_APPLY_NOW;
  // FALSE leaves these buttons to the platform's window.
  if (m_pPlatform && platformButton) return FALSE;
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDOK:
        PressOK();
        return TRUE;
      case IDCANCEL:
        PressCancel();
        return TRUE;
      case ID_APPLY_NOW:
        PressApply();
        return TRUE;
      default:
        break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPropertySheet::EndDialog(int result) {
  m_nModalResult = result;
  m_bRunning = false;
}

BOOL CPropertySheet::ApplyPages() {
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<std::size_t>(i)];
    // Pages never brought forward have no window and get no apply step.
    if (!page->m_hWnd) continue;
    if (!page->OnApply()) {
      // The refusing page is brought forward, which itself needs the current front page to pass
      // OnKillActive.
      if (i != m_nActive) SetActivePage(i);
      return FALSE;
    }
  }
  return TRUE;
}

void CPropertySheet::PressOK() {
  if (!m_bRunning) return;
  CPropertyPage* current = GetActivePage();
  if (current && !current->OnKillActive()) return;
  if (!ApplyPages()) return;
  EndDialog(IDOK);
}

void CPropertySheet::PressApply() {
  if (!m_bRunning) return;
  CPropertyPage* current = GetActivePage();
  if (current && !current->OnKillActive()) return;
  if (!ApplyPages()) return;
  for (CPropertyPage* page : m_pages) page->m_bModified = false;
  UpdateApplyButton();
}

void CPropertySheet::PressCancel() {
  if (!m_bRunning) return;
  CPropertyPage* current = GetActivePage();
  // Only the front page is asked; after that, every page with a window is reset.
  if (current && !current->OnQueryCancel()) return;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnReset();
  EndDialog(IDCANCEL);
}

void CPropertySheet::PageChanged(CPropertyPage* page, BOOL changed) {
  if (page) page->m_bModified = changed != FALSE;
  // A change enables Apply directly. Taking one back recounts all pages, so Apply stays enabled
  // while another page is still modified.
  if (changed) {
    if (ControlState* apply = FindControl(ID_APPLY_NOW)) apply->enabled = true;
  } else {
    UpdateApplyButton();
  }
}

void CPropertySheet::BeginPlatformRun(PlatformSheet* window) {
  // Sets m_hWnd, which PlatformPageCreated requires, so this must precede the window's page calls.
  CreateSheetWindow();
  m_bRunning = true;
  m_nModalResult = IDCANCEL;
  m_pPlatform = window;
}

int CPropertySheet::EndPlatformRun(int result) {
  // Any answer other than IDOK ends the run as IDCANCEL.
  if (m_bRunning) EndDialog(result == IDOK ? IDOK : IDCANCEL);
  m_pPlatform = nullptr;
  const int answer = m_nModalResult;
  DestroySheetWindow();
  return answer;
}

BOOL CPropertySheet::PlatformPageCreated(int index, SIZE baseUnits) {
  CPropertyPage* page = GetPage(index);
  if (!page || !m_hWnd) return FALSE;
  // The created page becomes the front one, so OnInitDialog does not bring the start page forward
  // again.
  m_nActive = index;
  page->m_bFirstSetActive = true;
  page->m_bModified = false;
  return page->CreateIndirect(this, baseUnits);
}

BOOL CPropertySheet::PlatformPageActivated(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page || !page->m_hWnd) return FALSE;
  m_nActive = index;
  // The page's answer goes back to the platform's window.
  const BOOL accepted = page->OnSetActive();
  page->Invalidate();
  return accepted;
}

void CPropertySheet::PlatformApplied() {
  for (CPropertyPage* page : m_pages) page->m_bModified = false;
  UpdateApplyButton();
}

void CPropertySheet::UpdateApplyButton() {
  ControlState* apply = FindControl(ID_APPLY_NOW);
  if (!apply) return;
  bool anyModified = false;
  // Apply is enabled exactly when at least one page is modified.
  for (CPropertyPage* page : m_pages) anyModified = anyModified || page->m_bModified;
  apply->enabled = anyModified;
}

}  // namespace corvane
