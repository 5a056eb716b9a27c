// Showing the dialog layer's controls (ControlState) in the platform's own
// controls of a real dialog: texts, checks, list entries and selections,
// edit limits, enabled and visible, a button's colour swatch or bitmap, a
// picture's bitmap and a list view's icons.  Only what differs from what
// the control shows is set, so a box being typed into keeps its caret and a
// list keeps its scroll position.
#pragma once

#include <vector>

#include "system/dialogs/Wnd.h"

namespace corvane::win32 {

// What one real control was last given beyond its own state: the platform
// objects it shows, which the view owns and releases.
class ControlView {
 public:
  ControlView() = default;
  ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;
  ControlView(ControlView&& other) noexcept;
  ControlView& operator=(ControlView&& other) = delete;

  // Releases the bitmap and the image list (the control must no longer
  // show them: call when it is being destroyed, or after replacing them).
  void Release();

 private:
  friend void ShowControlState(void* control, const ControlState& state, ControlView* view);
  void* m_bitmap = nullptr;     // HBITMAP of a swatch, a bitmap button or a picture
  UINT m_imageId = 0;
  COLORREF m_swatch = 0xFFFFFFFF;
  void* m_imageList = nullptr;  // HIMAGELIST of a list view
  bool m_listShown = false;
  const void* m_list = nullptr;
  unsigned m_listChanges = 0;
  std::vector<int> m_itemImages;
  std::vector<CString> m_itemTexts;
  COLORREF m_bkColor = 0xFFFFFFFE;
};

// Shows the state in the platform's control (an HWND of the state's kind).
// Without a view only the state proper is shown (no pictures or icons).
void ShowControlState(void* control, const ControlState& state, ControlView* view);

// Reads what a person changed in the platform's control into the state, for
// the notification the control sent: a check box's or radio button's check
// (BN_CLICKED), an edit box's text (EN_CHANGE, cut to the state's limit), a
// list's selection (CBN_SELCHANGE, LBN_SELCHANGE).  Answers whether the
// notification is one the dialog layer's controls send.
bool ReadControlChange(void* control, ControlState& state, WORD code);

}  // namespace corvane::win32
