// The library's property sheets in the platform's own modal property sheet
// (PropertySheetW with in-memory page templates).  The pages' behaviour stays
// in the dialog layer's pages: this file only carries what happens between
// the real windows and them.
//
// - A page's window made by the platform makes the page's window of the
//   dialog layer (its OnInitDialog runs there); the sheet's own
//   OnInitDialog runs after the platform's, as in the class library.
// - A person's change to a real control (a click, typed text, a list
//   selection) is first read into the layer's control, then goes through the
//   page's message map, and then everything the pages and the sheet now
//   hold is shown in the real controls again.  Changes the showing itself
//   causes (the EN_CHANGE of a SetWindowText, the LVN_ITEMCHANGED of a
//   selection) are not taken for a person's.
// - The platform's notifications (PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY,
//   PSN_RESET, PSN_QUERYCANCEL) go to the pages, and their answers back in
//   DWLP_MSGRESULT.  A click on the sheet's buttons (or PSM_PRESSBUTTON)
//   first goes to the sheet's OnCommand (the action sheet's Default button
//   fills in its preset there) and then to the platform, which applies or
//   cancels.
// - A page with a paint handler paints into a raster surface of its size,
//   which is put on the real page around the page's visible controls.
#include "system/PlatformDialogs.h"

#include <memory>
#include <string>
#include <vector>

#include "system/Resources.h"
#include "system/dialogs/PropertySheet.h"
#include "system/dialogs/WindowPaint.h"
#include "system/gdi/RasterSurface.h"
#include "system/win32/ControlView.h"
#include "system/win32/DialogTemplate.h"
#include "system/win32/GdiHandles.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include <commctrl.h>

namespace corvane {

namespace {

using win32::ControlView;
using win32::Utf8ToWide;

// Posted to the sheet: bring page wParam to the front (a page that refused
// its apply, once the platform's apply has ended).
constexpr UINT kSelectPageLater = WM_APP + 0x31;
const wchar_t kBridgeProperty[] = L"Corvane.SheetBridge";
// The font of the platform's property sheet.
const char kSheetFontFace[] = "MS Shell Dlg";
constexpr short kSheetFontPoints = 8;

class SheetBridge;

struct PageWindow {
  SheetBridge* bridge = nullptr;
  CPropertyPage* model = nullptr;
  int index = 0;
  ::HWND window = nullptr;
  std::vector<::HWND> children;  // in template order, as the page's controls
  std::vector<ControlView> views;
  std::vector<unsigned short> dialogTemplate;
  std::wstring title;
  int paintRequests = 0;
  int focusShown = 0;
};

thread_local SheetBridge* t_making = nullptr;

class SheetBridge final : public PlatformSheet {
 public:
  explicit SheetBridge(CPropertySheet& sheet) : m_sheet(sheet) {}
  ~SheetBridge() override {
    for (auto& page : m_pages) ReleasePage(*page);
  }
  SheetBridge(const SheetBridge&) = delete;
  SheetBridge& operator=(const SheetBridge&) = delete;

  int Run();

  BOOL SelectPage(int index) override {
    if (!m_window) return FALSE;
    return ::SendMessageW(m_window, PSM_SETCURSEL, static_cast<::WPARAM>(index), 0) ? TRUE : FALSE;
  }

  static ::LRESULT CALLBACK CreationHook(int code, ::WPARAM wParam, ::LPARAM lParam);
  static ::LRESULT CALLBACK SheetProc(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
  static ::INT_PTR CALLBACK PageProc(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);

 private:
  void Attach(::HWND window);
  ::LRESULT SheetMessage(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
  ::INT_PTR PageCreated(PageWindow& page, ::HWND window);
  ::INT_PTR PageMessage(PageWindow& page, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
  void ControlNotified(PageWindow& page, ::HWND control, WORD code);
  bool Notified(PageWindow& page, const ::NMHDR& header, ::LPARAM lParam, ::LONG_PTR& result);
  ::LONG_PTR Apply(PageWindow& page, bool ok);
  void Paint(PageWindow& page);
  ControlState* ModelOf(const PageWindow& page, ::HWND control) const;
  void ShowAll();
  void ShowPage(PageWindow& page);
  void ShowSheetButtons();
  static void ReleasePage(PageWindow& page) {
    for (ControlView& view : page.views) view.Release();
  }

  CPropertySheet& m_sheet;
  std::vector<std::unique_ptr<PageWindow>> m_pages;
  ::HWND m_window = nullptr;
  ::WNDPROC m_original = nullptr;
  ::HHOOK m_hook = nullptr;
  bool m_showing = false;
  bool m_pressing = false;  // inside the platform's PSM_PRESSBUTTON
  bool m_applyRefused = false;
  bool m_confirmed = false;
};

int SheetBridge::Run() {
  const int count = m_sheet.GetPageCount();
  ::INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  std::vector<::PROPSHEETPAGEW> platformPages(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto page = std::make_unique<PageWindow>();
    page->bridge = this;
    page->model = m_sheet.GetPage(i);
    page->index = i;
    const DialogResource* resource = FindDialogResource(page->model->GetTemplateId());
    if (!resource) return kNoPlatformWindow;
    // Every page in the sheet's own font, as the class library's sheets
    // have them: the platform sizes the sheet for its pages in that font.
    page->dialogTemplate = win32::BuildDialogTemplate(*resource, WS_CHILD | WS_CAPTION | DS_3DLOOK | DS_CONTROL,
                                                      kSheetFontFace, kSheetFontPoints);
    page->title = Utf8ToWide(page->model->GetPageTitle().GetString());
    ::PROPSHEETPAGEW& platform = platformPages[static_cast<std::size_t>(i)];
    platform = {};
    platform.dwSize = sizeof platform;
    platform.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    platform.pResource = reinterpret_cast<::LPCDLGTEMPLATEW>(page->dialogTemplate.data());
    platform.pszTitle = page->title.c_str();
    platform.pfnDlgProc = PageProc;
    platform.lParam = reinterpret_cast<::LPARAM>(page.get());
    m_pages.push_back(std::move(page));
  }
  const std::wstring caption = Utf8ToWide(m_sheet.GetTitle().GetString());
  int start = static_cast<int>(m_sheet.m_psh.nStartPage);
  if (start < 0 || start >= count) start = 0;
  ::PROPSHEETHEADERW header = {};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP;
  if (m_sheet.m_psh.dwFlags & PSH_NOAPPLYNOW) header.dwFlags |= PSH_NOAPPLYNOW;
  header.hwndParent = ::GetActiveWindow();
  header.pszCaption = caption.c_str();
  header.nPages = static_cast<UINT>(count);
  header.nStartPage = static_cast<UINT>(start);
  header.ppsp = platformPages.data();

  m_sheet.BeginPlatformRun(this);
  // The sheet's window is subclassed as it is made, so that its own
  // WM_INITDIALOG is seen.
  SheetBridge* outer = t_making;
  t_making = this;
  m_hook = ::SetWindowsHookExW(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
  const ::INT_PTR answer = ::PropertySheetW(&header);
  if (m_hook) ::UnhookWindowsHookEx(m_hook);
  m_hook = nullptr;
  t_making = outer;
  m_window = nullptr;
  const int result = m_confirmed ? IDOK : IDCANCEL;
  m_sheet.EndPlatformRun(result);
  if (answer < 0 && !m_confirmed && !m_original) return kNoPlatformWindow;  // no window could be made
  return result;
}

::LRESULT CALLBACK SheetBridge::CreationHook(int code, ::WPARAM wParam, ::LPARAM lParam) {
  SheetBridge* bridge = t_making;
  if (code == HCBT_CREATEWND && bridge && !bridge->m_window) {
    auto window = reinterpret_cast<::HWND>(wParam);
    const auto* create = reinterpret_cast<const ::CBT_CREATEWNDW*>(lParam);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && !(create->lpcs->style & WS_CHILD)) bridge->Attach(window);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void SheetBridge::Attach(::HWND window) {
  m_window = window;
  ::SetPropW(window, kBridgeProperty, this);
  m_original = reinterpret_cast<::WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<::LONG_PTR>(&SheetBridge::SheetProc)));
  if (m_hook) ::UnhookWindowsHookEx(m_hook);
  m_hook = nullptr;
}

::LRESULT CALLBACK SheetBridge::SheetProc(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  auto* bridge = static_cast<SheetBridge*>(::GetPropW(window, kBridgeProperty));
  if (!bridge) return ::DefDlgProcW(window, message, wParam, lParam);
  return bridge->SheetMessage(window, message, wParam, lParam);
}

::LRESULT SheetBridge::SheetMessage(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The platform's part first: its start page is made and brought to
      // the front; then the sheet's own.
      const ::LRESULT result = ::CallWindowProcW(m_original, window, message, wParam, lParam);
      m_sheet.OnInitDialog();
      ShowAll();
      return result;
    }
    case WM_COMMAND:
      if (lParam && HIWORD(wParam) == BN_CLICKED && !m_showing && !m_pressing &&
          ::GetParent(reinterpret_cast<::HWND>(lParam)) == window) {
        m_sheet.OnCommand(wParam, lParam);
        ShowAll();
      }
      break;
    case PSM_PRESSBUTTON: {
      // A program's press of a button is a click on it: the sheet hears of
      // it first, whether or not the platform sends itself the command.
      const int id = wParam == PSBTN_OK ? IDOK
                     : wParam == PSBTN_CANCEL ? IDCANCEL
                     : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW
                                                : 0;
      ::HWND button = id ? ::GetDlgItem(window, id) : nullptr;
      if (button && ::IsWindowEnabled(button) && !m_showing) {
        m_sheet.OnCommand(MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<::LPARAM>(button));
        ShowAll();
      }
      m_pressing = true;
      const ::LRESULT result = ::CallWindowProcW(m_original, window, message, wParam, lParam);
      m_pressing = false;
      return result;
    }
    case kSelectPageLater:
      SelectPage(static_cast<int>(wParam));
      ShowAll();
      return 0;
    case WM_NCDESTROY: {
      const ::WNDPROC original = m_original;
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<::LONG_PTR>(original));
      ::RemovePropW(window, kBridgeProperty);
      m_window = nullptr;
      return ::CallWindowProcW(original, window, message, wParam, lParam);
    }
    default:
      break;
  }
  return ::CallWindowProcW(m_original, window, message, wParam, lParam);
}

::INT_PTR CALLBACK SheetBridge::PageProc(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* page = reinterpret_cast<PageWindow*>(reinterpret_cast<const ::PROPSHEETPAGEW*>(lParam)->lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<::LONG_PTR>(page));
    return page->bridge->PageCreated(*page, window);
  }
  auto* page = reinterpret_cast<PageWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  return page ? page->bridge->PageMessage(*page, message, wParam, lParam) : FALSE;
}

::INT_PTR SheetBridge::PageCreated(PageWindow& page, ::HWND window) {
  page.window = window;
  page.children.clear();
  for (::HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    page.children.push_back(child);
  ReleasePage(page);
  page.views.clear();
  page.views.resize(page.children.size());
  // The page measures in the real window's dialog units.
  ::RECT units = {0, 0, 4, 8};
  ::MapDialogRect(window, &units);
  m_sheet.PlatformPageCreated(page.index, SIZE{units.right, units.bottom});
  page.paintRequests = page.model->GetPaintRequests();
  page.focusShown = 0;
  ShowAll();
  // A page that gave a control the focus keeps it there.
  return page.focusShown != 0 ? FALSE : TRUE;
}

::INT_PTR SheetBridge::PageMessage(PageWindow& page, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam) ControlNotified(page, reinterpret_cast<::HWND>(lParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      ::LONG_PTR result = 0;
      if (!Notified(page, *reinterpret_cast<const ::NMHDR*>(lParam), lParam, result)) return FALSE;
      ::SetWindowLongPtrW(page.window, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_PAINT:
      if (!page.model->HandlesMessage(WM_PAINT)) return FALSE;
      Paint(page);
      return TRUE;
    case WM_DESTROY:
      ReleasePage(page);
      page.window = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

ControlState* SheetBridge::ModelOf(const PageWindow& page, ::HWND control) const {
  const auto& controls = page.model->Controls();
  for (std::size_t i = 0; i < page.children.size() && i < controls.size(); ++i)
    if (page.children[i] == control) return controls[i].get();
  return nullptr;
}

void SheetBridge::ControlNotified(PageWindow& page, ::HWND control, WORD code) {
  if (m_showing || !page.model->GetSafeHwnd()) return;
  ControlState* state = ModelOf(page, control);
  if (!state || !win32::ReadControlChange(control, *state, code)) return;
  // A radio button also clears the others of its group.
  if (state->kind == DialogControlKind::RadioButton) {
    const auto& controls = page.model->Controls();
    for (std::size_t i = 0; i < page.children.size() && i < controls.size(); ++i)
      if (controls[i]->kind == DialogControlKind::RadioButton)
        win32::ReadControlChange(page.children[i], *controls[i], BN_CLICKED);
  }
  NotifyParent(state, code);
  ShowAll();
}

bool SheetBridge::Notified(PageWindow& page, const ::NMHDR& header, ::LPARAM lParam, ::LONG_PTR& result) {
  switch (header.code) {
    case PSN_SETACTIVE:
      result = m_sheet.PlatformPageActivated(page.index) ? 0 : -1;
      break;
    case PSN_KILLACTIVE:
      result = page.model->OnKillActive() ? FALSE : TRUE;
      break;
    case PSN_APPLY:
      result = Apply(page, reinterpret_cast<const ::PSHNOTIFY*>(lParam)->lParam != 0);
      break;
    case PSN_RESET:
      page.model->OnReset();
      break;
    case PSN_QUERYCANCEL:
      result = page.model->OnQueryCancel() ? FALSE : TRUE;
      break;
    case LVN_ITEMCHANGED: {
      // A click on an item moves the list's selection mark.
      const auto* change = reinterpret_cast<const ::NMLISTVIEW*>(lParam);
      if (m_showing || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
          (change->uOldState & LVIS_SELECTED))
        return true;
      if (ControlState* state = ModelOf(page, header.hwndFrom)) state->curSel = change->iItem;
      return true;
    }
    default:
      return false;
  }
  ShowAll();
  return true;
}

::LONG_PTR SheetBridge::Apply(PageWindow& page, bool ok) {
  // The platform applies the pages that have windows, in their order.
  int first = -1, last = -1;
  for (const auto& other : m_pages) {
    if (!other->window) continue;
    if (first < 0) first = other->index;
    last = other->index;
  }
  if (page.index == first) m_applyRefused = false;
  if (!page.model->OnApply()) {
    m_applyRefused = true;
    if (page.index != m_sheet.GetActiveIndex() && m_window)
      ::PostMessageW(m_window, kSelectPageLater, static_cast<::WPARAM>(page.index), 0);
    return PSNRET_INVALID_NOCHANGEPAGE;
  }
  if (page.index == last && !m_applyRefused) {
    if (ok)
      m_confirmed = true;  // the platform closes the sheet now
    else
      m_sheet.PlatformApplied();
  }
  return PSNRET_NOERROR;
}

void SheetBridge::Paint(PageWindow& page) {
  ::PAINTSTRUCT paint;
  ::HDC dc = ::BeginPaint(page.window, &paint);
  ::RECT client;
  ::GetClientRect(page.window, &client);
  std::unique_ptr<CDC> raster = CreateRasterDC(client.right, client.bottom);
  if (raster && page.model->GetSafeHwnd()) {
    const CRect all(0, 0, client.right, client.bottom);
    raster->FillSolidRect(&all, ::GetSysColor(COLOR_BTNFACE));
    {
      ScopedPaintSurface surface(raster.get());
      PaintWindow(page.model);
    }
    // The page's own controls stay as they drew themselves.
    const int saved = ::SaveDC(dc);
    for (::HWND child : page.children) {
      if (!(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
      ::RECT rect;
      ::GetWindowRect(child, &rect);
      ::MapWindowPoints(nullptr, page.window, reinterpret_cast<::POINT*>(&rect), 2);
      ::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    auto source = static_cast<::HDC>(win32::RasterDeviceContext(raster.get()));
    if (source) ::BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    ::RestoreDC(dc, saved);
  }
  ::EndPaint(page.window, &paint);
}

void SheetBridge::ShowAll() {
  if (m_showing) return;
  m_showing = true;
  for (auto& page : m_pages)
    if (page->window && page->model->GetSafeHwnd()) ShowPage(*page);
  ShowSheetButtons();
  m_showing = false;
}

void SheetBridge::ShowPage(PageWindow& page) {
  const auto& controls = page.model->Controls();
  for (std::size_t i = 0; i < page.children.size() && i < controls.size(); ++i)
    win32::ShowControlState(page.children[i], *controls[i], &page.views[i]);
  if (page.model->GetPaintRequests() != page.paintRequests) {
    page.paintRequests = page.model->GetPaintRequests();
    if (page.model->HandlesMessage(WM_PAINT)) ::InvalidateRect(page.window, nullptr, FALSE);
  }
  // A failed check puts the focus on its control.
  const int focus = page.model->GetFocusId();
  if (focus != page.focusShown && page.index == m_sheet.GetActiveIndex()) {
    page.focusShown = focus;
    if (::HWND control = focus ? ::GetDlgItem(page.window, focus) : nullptr) ::SetFocus(control);
  }
}

void SheetBridge::ShowSheetButtons() {
  if (!m_window) return;
  for (const auto& control : m_sheet.Controls()) {
    ::HWND button = ::GetDlgItem(m_window, control->id);
    if (button) win32::ShowControlState(button, *control, nullptr);
  }
}

}  // namespace

int RunPlatformSheet(CPropertySheet& sheet) {
  SheetBridge bridge(sheet);
  return bridge.Run();
}

}  // namespace corvane
