#include "system/win32/ControlView.h"

#include <algorithm>
#include <string>

#include "system/dialogs/ListView.h"
#include "system/win32/GdiHandles.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include "system/win32/GdiConvert.h"
#include <commctrl.h>

namespace corvane::win32 {

namespace {

std::wstring TextOf(::HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  const int read = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(read, 0)));
  return text;
}

void ShowText(::HWND window, const CString& text) {
  const std::wstring wide = Utf8ToWide(text.GetString());
  if (TextOf(window) != wide) ::SetWindowTextW(window, wide.c_str());
}

std::wstring ListText(::HWND list, bool combo, int index) {
  const LRESULT length = ::SendMessageW(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
  if (length < 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void ShowList(::HWND list, const ControlState& state) {
  const bool combo = state.kind == DialogControlKind::ComboBox;
  const LRESULT count = ::SendMessageW(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  bool same = count == static_cast<LRESULT>(state.items.size());
  for (std::size_t i = 0; same && i < state.items.size(); ++i)
    same = ListText(list, combo, static_cast<int>(i)) == Utf8ToWide(state.items[i].GetString());
  if (!same) {
    ::SendMessageW(list, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const CString& item : state.items) {
      const std::wstring wide = Utf8ToWide(item.GetString());
      ::SendMessageW(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
  }
  const LRESULT selected = ::SendMessageW(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  if (selected != state.curSel || !same)
    ::SendMessageW(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(state.curSel), 0);
}

// A bitmap of the size filled with one colour.
::HBITMAP SolidBitmap(int width, int height, COLORREF color) {
  ::BITMAPINFO info = win32::TopDownBitmapInfo(width, height);
  void* bits = nullptr;
  ::HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  const std::uint32_t pixel = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(width) * height, pixel);
  return bitmap;
}

// A bitmap of the library's resources as a device-dependent bitmap.
::HBITMAP ResourceBitmap(UINT id) {
  const std::vector<BYTE> dib = LoadBitmapResourceDib(id);
  if (dib.size() < sizeof(::BITMAPINFOHEADER)) return nullptr;
  const auto* info = reinterpret_cast<const ::BITMAPINFO*>(dib.data());
  const ::BITMAPINFOHEADER& header = info->bmiHeader;
  std::size_t colours = header.biClrUsed;
  if (colours == 0 && header.biBitCount <= 8) colours = std::size_t(1) << header.biBitCount;
  const std::size_t offset = header.biSize + colours * sizeof(::RGBQUAD);
  if (offset >= dib.size()) return nullptr;
  ::HDC screen = ::GetDC(nullptr);
  ::HBITMAP bitmap = ::CreateDIBitmap(screen, &header, CBM_INIT, dib.data() + offset, info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

void AddStyle(::HWND window, DWORD style) {
  const LONG_PTR current = ::GetWindowLongPtrW(window, GWL_STYLE);
  if ((current & style) != static_cast<LONG_PTR>(style)) ::SetWindowLongPtrW(window, GWL_STYLE, current | style);
}

}  // namespace

ControlView::~ControlView() { Release(); }

ControlView::ControlView(ControlView&& other) noexcept
    : m_bitmap(other.m_bitmap),
      m_imageId(other.m_imageId),
      m_swatch(other.m_swatch),
      m_imageList(other.m_imageList),
      m_listShown(other.m_listShown),
      m_list(other.m_list),
      m_listChanges(other.m_listChanges),
      m_itemImages(std::move(other.m_itemImages)),
      m_itemTexts(std::move(other.m_itemTexts)),
      m_bkColor(other.m_bkColor) {
  other.m_bitmap = nullptr;
  other.m_imageList = nullptr;
}

void ControlView::Release() {
  if (m_bitmap) ::DeleteObject(static_cast<::HBITMAP>(m_bitmap));
  if (m_imageList) ::ImageList_Destroy(static_cast<::HIMAGELIST>(m_imageList));
  m_bitmap = nullptr;
  m_imageList = nullptr;
  m_imageId = 0;
  m_swatch = 0xFFFFFFFF;
  m_listShown = false;
}

namespace {

// A button's picture: its colour swatch inside the button's edge, or its
// bitmap resource.  Pictures show their bitmap resource.
void ShowImage(::HWND window, const ControlState& state, ControlView& view, void*& bitmapSlot, UINT& imageId,
               COLORREF& swatch) {
  const bool picture = state.kind == DialogControlKind::Picture;
  const bool showSwatch = !picture && state.swatch != 0xFFFFFFFF;
  if (showSwatch ? (swatch == state.swatch && bitmapSlot) : (!state.imageId || (imageId == state.imageId && bitmapSlot)))
    return;
  ::HBITMAP bitmap = nullptr;
  if (showSwatch) {
    ::RECT client;
    ::GetClientRect(window, &client);
    bitmap = SolidBitmap(std::max(1L, client.right - 8), std::max(1L, client.bottom - 8), state.swatch);
  } else {
    bitmap = ResourceBitmap(state.imageId);
  }
  if (!bitmap) return;
  if (picture) {
    AddStyle(window, SS_BITMAP);
    ::SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  } else {
    AddStyle(window, BS_BITMAP);
    ::SendMessageW(window, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  }
  ::InvalidateRect(window, nullptr, TRUE);
  if (bitmapSlot) ::DeleteObject(static_cast<::HBITMAP>(bitmapSlot));
  bitmapSlot = bitmap;
  swatch = showSwatch ? state.swatch : 0xFFFFFFFF;
  imageId = showSwatch ? 0 : state.imageId;
  (void)view;
}

}  // namespace

void ShowControlState(void* control, const ControlState& state, ControlView* view) {
  auto window = static_cast<::HWND>(control);
  switch (state.kind) {
    case DialogControlKind::ComboBox:
    case DialogControlKind::ListBox:
      ShowList(window, state);
      break;
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
      if (::SendMessageW(window, BM_GETCHECK, 0, 0) != state.check)
        ::SendMessageW(window, BM_SETCHECK, static_cast<WPARAM>(state.check), 0);
      ShowText(window, state.text);
      break;
    case DialogControlKind::Edit:
      if (::SendMessageW(window, EM_GETLIMITTEXT, 0, 0) != state.limit)
        ::SendMessageW(window, EM_SETLIMITTEXT, static_cast<WPARAM>(state.limit), 0);
      ShowText(window, state.text);
      break;
    case DialogControlKind::Picture:
      if (view) ShowImage(window, state, *view, view->m_bitmap, view->m_imageId, view->m_swatch);
      break;
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
      if (view) ShowImage(window, state, *view, view->m_bitmap, view->m_imageId, view->m_swatch);
      ShowText(window, state.text);
      break;
    case DialogControlKind::ListView:
      if (view) {
        const CImageList* list = state.imageList;
        const unsigned changes = list ? list->GetChangeCount() : 0;
        const bool same = view->m_listShown && view->m_list == list && view->m_listChanges == changes &&
                          view->m_itemImages == state.itemImages && view->m_itemTexts == state.items;
        if (!same) {
          ::HIMAGELIST images = nullptr;
          if (list && list->IsCreated()) {
            const CSize size = list->GetImageSize();
            const int count = list->GetImageCount();
            images = ::ImageList_Create(size.cx, size.cy, ILC_COLOR24, count, count);
            // Each icon drawn over the list's background, as the list shows it.
            const COLORREF background = state.bkColor == 0xFFFFFFFF ? ::GetSysColor(COLOR_WINDOW) : state.bkColor;
            ::HDC memory = ::CreateCompatibleDC(nullptr);
            for (int i = 0; images && memory && i < count; ++i) {
              ::HBITMAP picture = SolidBitmap(size.cx, size.cy, background);
              if (!picture) break;
              const ::HGDIOBJ old = ::SelectObject(memory, picture);
              if (auto icon = static_cast<::HICON>(IconHandle(*list->GetImage(i))))
                ::DrawIconEx(memory, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
              ::SelectObject(memory, old);
              ::ImageList_Add(images, picture, nullptr);
              ::DeleteObject(picture);
            }
            if (memory) ::DeleteDC(memory);
          }
          ::SendMessageW(window, LVM_DELETEALLITEMS, 0, 0);
          AddStyle(window, LVS_SHAREIMAGELISTS);  // the view owns the list
          ::SendMessageW(window, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
          if (view->m_imageList) ::ImageList_Destroy(static_cast<::HIMAGELIST>(view->m_imageList));
          view->m_imageList = images;
          for (std::size_t i = 0; i < state.items.size(); ++i) {
            std::wstring text = Utf8ToWide(state.items[i].GetString());
            ::LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = static_cast<int>(i);
            item.pszText = text.data();
            item.iImage = i < state.itemImages.size() ? state.itemImages[i] : -1;
            ::SendMessageW(window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
          }
          view->m_listShown = true;
          view->m_list = list;
          view->m_listChanges = changes;
          view->m_itemImages = state.itemImages;
          view->m_itemTexts = state.items;
        }
        if (view->m_bkColor != state.bkColor) {
          view->m_bkColor = state.bkColor;
          ::SendMessageW(window, LVM_SETBKCOLOR, 0, state.bkColor == 0xFFFFFFFF ? CLR_NONE : state.bkColor);
          ::InvalidateRect(window, nullptr, TRUE);
        }
        const LRESULT mark = ::SendMessageW(window, LVM_GETSELECTIONMARK, 0, 0);
        if (mark != state.curSel || !same) {
          ::LVITEMW clear = {};
          clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
          ::SendMessageW(window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
          if (state.curSel >= 0 && state.curSel < static_cast<int>(state.items.size())) {
            ::LVITEMW select = {};
            select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageW(window, LVM_SETITEMSTATE, static_cast<WPARAM>(state.curSel), reinterpret_cast<LPARAM>(&select));
            ::SendMessageW(window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(state.curSel), FALSE);
          }
          ::SendMessageW(window, LVM_SETSELECTIONMARK, 0, state.curSel);
        }
      }
      break;
    default:
      ShowText(window, state.text);
      break;
  }
  const bool enabled = ::IsWindowEnabled(window) != FALSE;
  if (enabled != state.enabled) ::EnableWindow(window, state.enabled ? TRUE : FALSE);
  const bool visible = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != state.visible) ::ShowWindow(window, state.visible ? SW_SHOWNA : SW_HIDE);
}

bool ReadControlChange(void* control, ControlState& state, WORD code) {
  auto window = static_cast<::HWND>(control);
  switch (state.kind) {
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
      if (code != BN_CLICKED) return false;
      state.check = static_cast<int>(::SendMessageW(window, BM_GETCHECK, 0, 0));
      return true;
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
      return code == BN_CLICKED;
    case DialogControlKind::Edit: {
      if (code != EN_CHANGE) return false;
      const std::string text = WideToUtf8(TextOf(window));
      state.text = LimitUtf8(CString(text.c_str()), state.limit);
      return true;
    }
    case DialogControlKind::ComboBox:
      if (code != CBN_SELCHANGE) return false;
      state.curSel = static_cast<int>(::SendMessageW(window, CB_GETCURSEL, 0, 0));
      return true;
    case DialogControlKind::ListBox:
      if (code != LBN_SELCHANGE) return false;
      state.curSel = static_cast<int>(::SendMessageW(window, LB_GETCURSEL, 0, 0));
      return true;
    default:
      return false;
  }
}

}  // namespace corvane::win32
