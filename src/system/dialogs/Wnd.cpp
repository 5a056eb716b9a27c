/*
 * Implements the dialog layer's windows on top of ControlState records. A dialog owns its records
 * in m_controls, and a CWnd with m_pControl set reads and writes that record; without one it uses
 * its own text, enabled and visible fields. GetDlgItem creates and caches an owned view for an
 * unbound control, while SubclassDlgItem binds a member object, which then takes precedence.
 * DestroyControls and Detach clear these links in both directions. User-like actions change a
 * record and then reach the owner's OnCommand through NotifyParent, except while UpdateData holds
 * that owner in the thread-local lockout.
 */
#include "system/dialogs/Wnd.h"

#include "system/Utf8.h"
#include "system/dialogs/WindowPaint.h"

#include "system/dialogs/DataExchange.h"

namespace corvane {

namespace {

// The window whose control notifications are ignored while it exchanges data.
thread_local CWnd* t_lockoutWindow = nullptr;

// Picks the view class from the control kind; list views fall through to a plain CWnd.
std::unique_ptr<CWnd> MakeView(const ControlState& control) {
  switch (control.kind) {
    case DialogControlKind::Label:
    case DialogControlKind::Picture:
    case DialogControlKind::Frame:
      return std::make_unique<CStatic>();
    case DialogControlKind::GroupBox:
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
      return std::make_unique<CButton>();
    case DialogControlKind::Edit:
      return std::make_unique<CEdit>();
    case DialogControlKind::ComboBox:
      return std::make_unique<CComboBox>();
    case DialogControlKind::ListBox:
      return std::make_unique<CListBox>();
    case DialogControlKind::ListView:
      break;
  }
  return std::make_unique<CWnd>();
}

// List operations shared by combo boxes and list boxes.
int ListAdd(ControlState* c, const char* text, bool sorted) {
  if (!c) return CB_ERR;
  CString item(text);
  std::size_t pos = c->items.size();
  if (sorted) {
    pos = 0;
    while (pos < c->items.size() && c->items[pos].CompareNoCase(item) <= 0) ++pos;
  }
  c->items.insert(c->items.begin() + static_cast<std::ptrdiff_t>(pos), item);
  if (c->curSel >= static_cast<int>(pos)) ++c->curSel;
  return static_cast<int>(pos);
}

// An index of -1 or one equal to the count appends; any other out-of-range index answers CB_ERR
// without changing the list.
int ListInsert(ControlState* c, int index, const char* text) {
  if (!c) return CB_ERR;
  int count = static_cast<int>(c->items.size());
  if (index < -1 || index > count) return CB_ERR;
  if (index == -1) index = count;
  c->items.insert(c->items.begin() + index, CString(text));
  if (c->curSel >= index) ++c->curSel;
  return index;
}

// Answers the number of items left. Deleting the selected item clears the selection, and deleting
// an earlier item moves the selection down: with curSel 3, deleting 1 leaves curSel 2.
int ListDelete(ControlState* c, int index) {
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return CB_ERR;
  c->items.erase(c->items.begin() + index);
  if (c->curSel == index) c->curSel = -1;
  else if (c->curSel > index) --c->curSel;
  return static_cast<int>(c->items.size());
}

int ListSetCurSel(ControlState* c, int index) {
  if (!c) return CB_ERR;
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    c->curSel = -1;
    return CB_ERR;
  }
  c->curSel = index;
  return index;
}

// The search starts just after startAfter and wraps, so each item is compared once: with 4 items
// and startAfter 2 the order is 3, 0, 1, 2. A startAfter of -1 or one out of range starts at 0.
int ListFindExact(const ControlState* c, int startAfter, const char* text) {
  if (!c || c->items.empty()) return CB_ERR;
  int count = static_cast<int>(c->items.size());
  int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    if (c->items[static_cast<std::size_t>(i)].CompareNoCase(text) == 0) return i;
  }
  return CB_ERR;
}

}  // namespace

bool ControlState::IsButtonLike() const {
  return kind == DialogControlKind::PushButton || kind == DialogControlKind::DefPushButton ||
         kind == DialogControlKind::CheckBox || kind == DialogControlKind::RadioButton;
}

// GetLength counts bytes, so the cut applies only over the limit and keeps the byte prefix
// Utf8PrefixLength reports. A negative limit counts as zero.
CString LimitUtf8(const CString& text, int maxBytes) {
  if (maxBytes < 0) maxBytes = 0;
  if (text.GetLength() <= maxBytes) return text;
  return text.Left(static_cast<int>(Utf8PrefixLength(text.view(), static_cast<std::size_t>(maxBytes))));
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

CWnd::CWnd() = default;

// Clears the thread's lockout pointer if it names this window, so it is never left pointing at a
// destroyed object.
CWnd::~CWnd() {
  Detach();
  if (t_lockoutWindow == this) t_lockoutWindow = nullptr;
}

// Only an object recorded as the control's bound view is unbound here; a window that owns controls
// also destroys them.
void CWnd::Detach() {
  if (m_pControl && m_pControl->bound == this) m_pControl->bound = nullptr;
  m_pControl = nullptr;
  if (!m_controls.empty()) DestroyControls();
}

// order is the record's index in m_controls, which ClickControl uses to find a radio button's
// neighbours.
ControlState* CWnd::AddControl(std::unique_ptr<ControlState> control) {
  control->parent = this;
  control->order = static_cast<int>(m_controls.size());
  m_controls.push_back(std::move(control));
  return m_controls.back().get();
}

// Before the records are freed, each cached view and bound object loses its pointer to them, so
// they fall back to their own fields. Bound objects also get a null m_hWnd. The focus id is reset
// because it named one of these controls.
void CWnd::DestroyControls() {
  for (auto& control : m_controls) {
    if (control->view) control->view->m_pControl = nullptr;
    if (control->bound) {
      control->bound->m_pControl = nullptr;
      control->bound->m_hWnd = nullptr;
      control->bound = nullptr;
    }
  }
  m_controls.clear();
  m_nFocusId = 0;
}

ControlState* CWnd::FindControl(int id) const {
  for (const auto& control : m_controls)
    if (control->id == id) return control.get();
  return nullptr;
}

// A window without a control keeps its own text. ES_UPPERCASE upper-cases the text before the
// dialog is notified.
void CWnd::SetWindowText(const char* text) {
  if (!m_pControl) {
    m_strWindowText = text;
    return;
  }
  m_pControl->text = text;
  if (m_pControl->kind == DialogControlKind::Edit && (m_pControl->style & ES_UPPERCASE)) m_pControl->text.MakeUpper();
  // An edit box tells its dialog about the new text, except a multi-line one.
  if (m_pControl->kind == DialogControlKind::Edit && !(m_pControl->style & ES_MULTILINE))
    NotifyParent(m_pControl, EN_CHANGE);
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowTextString(); }

// A combo box answers its selected item, or an empty string when nothing is selected, rather than
// its text field.
CString CWnd::GetWindowTextString() const {
  if (!m_pControl) return m_strWindowText;
  if (m_pControl->kind == DialogControlKind::ComboBox)  // a drop-down list shows its selected item
    return m_pControl->curSel >= 0 ? m_pControl->items[static_cast<std::size_t>(m_pControl->curSel)] : CString();
  return m_pControl->text;
}

int CWnd::GetWindowTextLength() const { return GetWindowTextString().GetLength(); }

// Acts on the control's flag when one is viewed, otherwise on the window's own flag, and answers
// whether it was disabled before.
BOOL CWnd::EnableWindow(BOOL enable) {
  bool& state = m_pControl ? m_pControl->enabled : m_bEnabled;
  BOOL wasDisabled = state ? FALSE : TRUE;
  state = enable != FALSE;
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return (m_pControl ? m_pControl->enabled : m_bEnabled) ? TRUE : FALSE; }

// Every command other than SW_HIDE shows the window; answers whether it was visible before.
BOOL CWnd::ShowWindow(int command) {
  bool& state = m_pControl ? m_pControl->visible : m_bVisible;
  BOOL wasVisible = state ? TRUE : FALSE;
  state = command != SW_HIDE;
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return (m_pControl ? m_pControl->visible : m_bVisible) ? TRUE : FALSE; }

int CWnd::GetDlgCtrlID() const { return m_pControl ? m_pControl->id : 0; }

CWnd* CWnd::GetParent() const { return m_pControl ? m_pControl->parent : m_pParentWnd; }

// A bound object is handed out first. Otherwise a view is created once, owned by the record, and
// its m_hWnd is the record's address. Later calls answer the same view.
CWnd* CWnd::GetDlgItem(int id) const {
  ControlState* control = FindControl(id);
  if (!control) return nullptr;
  if (control->bound) return control->bound;
  if (!control->view) {
    control->view = MakeView(*control);
    control->view->m_pControl = control;
    control->view->m_hWnd = reinterpret_cast<HWND>(control);
  }
  return control->view.get();
}

void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

// Answers the text length in bytes; an unknown id gives an empty text and 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
  CWnd* item = GetDlgItem(id);
  text = item ? item->GetWindowTextString() : CString();
  return text.GetLength();
}

// Focus is only recorded as the control id on its parent, and the call always answers null.
CWnd* CWnd::SetFocus() {
  if (m_pControl && m_pControl->parent) m_pControl->parent->m_nFocusId = m_pControl->id;
  return nullptr;
}

// Each request is counted and painted immediately, so UpdateWindow has nothing left to do.
void CWnd::Invalidate(BOOL) {
  ++m_nPaintRequests;
  PaintWindow(this);
}
void CWnd::UpdateWindow() {}

void CWnd::DoDataExchange(CDataExchange*) {}

// The previous lockout window is saved and restored, so a nested UpdateData on another window
// leaves the outer one locked out afterwards. A CUserException from a failed check becomes FALSE.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  CWnd* previous = t_lockoutWindow;
  t_lockoutWindow = this;
  BOOL ok = FALSE;
  try {
    DoDataExchange(&dx);
    ok = TRUE;
  } catch (const CUserException&) {
    // the failed check has shown its message and set the focus
  }
  t_lockoutWindow = previous;
  return ok;
}

// The control id arrives in the low word and the notification code in the high word.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  if (t_lockoutWindow == this) return TRUE;  // a notification caused by the data exchange itself
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// Rebinding to another control first releases this object's old binding. A view GetDlgItem created
// earlier stays owned by the record, but GetDlgItem answers this object from now on.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  ControlState* control = parent ? parent->FindControl(static_cast<int>(id)) : nullptr;
  if (!control) return FALSE;
  if (control->bound == this) return TRUE;
  if (m_pControl && m_pControl->bound == this) m_pControl->bound = nullptr;
  control->bound = this;
  m_pControl = control;
  m_hWnd = reinterpret_cast<HWND>(control);
  return TRUE;
}

// Packs the control id and code as a WM_COMMAND wParam and passes the record itself as lParam.
void NotifyParent(ControlState* control, WORD code) {
  if (!control || !control->parent) return;
  control->parent->OnCommand(MAKEWPARAM(static_cast<WORD>(control->id), code),
                             reinterpret_cast<LPARAM>(control));
}

// The record changes before the parent is told, so a handler sees the new state. This relies on
// the record having a parent.
bool ClickControl(ControlState* c) {
  if (!c) return false;
  switch (c->kind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
      NotifyParent(c, BN_CLICKED);
      return true;
    case DialogControlKind::CheckBox:
      c->check = c->check ? 0 : 1;
      NotifyParent(c, BN_CLICKED);
      return true;
    case DialogControlKind::RadioButton: {
      // Clear the other buttons of its group: the run of radio buttons
      // around it, a new group starting at WS_GROUP.
      const auto& controls = c->parent->Controls();
      // Walk back from the clicked button while the current one is a radio button without WS_GROUP
      // and the one before it is a radio button. Then clear forward until a non-radio control or a
      // WS_GROUP after the clicked one. Example: A(WS_GROUP), B, C, D(WS_GROUP), with C clicked:
      // first reaches 0, A to C are cleared, and the walk stops at D.
      int at = c->order;
      int first = at;
      while (first > 0 && controls[static_cast<std::size_t>(first)]->kind == DialogControlKind::RadioButton &&
             !(controls[static_cast<std::size_t>(first)]->style & WS_GROUP) &&
             controls[static_cast<std::size_t>(first - 1)]->kind == DialogControlKind::RadioButton)
        --first;
      for (std::size_t i = static_cast<std::size_t>(first); i < controls.size(); ++i) {
        ControlState& other = *controls[i];
        if (other.kind != DialogControlKind::RadioButton) break;
        if (static_cast<int>(i) > at && (other.style & WS_GROUP)) break;
        other.check = 0;
      }
      c->check = 1;
      NotifyParent(c, BN_CLICKED);
      return true;
    }
    default:
      return false;
  }
}

// In a multi-line box, each CRLF, lone CR or lone LF becomes CRLF; a single-line box stops at the
// first break, so "a\nb" becomes "a". A null text counts as empty. Upper-casing comes before the
// byte cut.
void PasteText(ControlState* c, const char* text) {
  if (!c) return;
  CString value;
  const bool multiline = (c->style & ES_MULTILINE) != 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      if (!multiline) break;  // a single-line box keeps the first line of a paste
      if (*p == '\r' && p[1] == '\n') ++p;
      value += "\r\n";
    } else {
      value += *p;
    }
  }
  if (c->style & ES_UPPERCASE) value.MakeUpper();
  c->text = LimitUtf8(value, c->limit);
  NotifyParent(c, EN_CHANGE);
}

// The index is stored without a range check. List boxes send LBN_SELCHANGE, and every other kind
// except a list view sends CBN_SELCHANGE.
void ChooseEntry(ControlState* c, int index) {
  if (!c) return;
  c->curSel = index;
  // A click on a list view's item only moves its selection mark.
  if (c->kind != DialogControlKind::ListView) NotifyParent(c, c->kind == DialogControlKind::ListBox ? LBN_SELCHANGE : CBN_SELCHANGE);
}

void CStatic::SetBitmapResource(UINT bitmapId) {
  if (m_pControl) m_pControl->imageId = bitmapId;
}
UINT CStatic::GetBitmapResource() const { return m_pControl ? m_pControl->imageId : 0; }

int CButton::GetCheck() const { return m_pControl ? m_pControl->check : 0; }
void CButton::SetCheck(int check) {
  if (m_pControl) m_pControl->check = check;
}
void CButton::SetBitmapResource(UINT bitmapId) {
  if (m_pControl) m_pControl->imageId = bitmapId;
}
UINT CButton::GetBitmapResource() const { return m_pControl ? m_pControl->imageId : 0; }

void CEdit::LimitText(int maxBytes) {
  // Zero or a negative limit restores the default limit.
  if (m_pControl) m_pControl->limit = maxBytes > 0 ? maxBytes : kDefaultEditLimit;
}
int CEdit::GetLimitText() const { return m_pControl ? m_pControl->limit : 0; }
void CEdit::SetSel(int, int) {}

// Without a viewed control the list calls answer CB_ERR, or do nothing.
int CComboBox::GetCount() const { return m_pControl ? static_cast<int>(m_pControl->items.size()) : CB_ERR; }
int CComboBox::GetCurSel() const { return m_pControl ? m_pControl->curSel : CB_ERR; }
int CComboBox::SetCurSel(int index) { return ListSetCurSel(m_pControl, index); }
int CComboBox::AddString(const char* text) {
  // Sorting follows the viewed control's CBS_SORT style.
  return ListAdd(m_pControl, text, m_pControl && (m_pControl->style & CBS_SORT));
}
int CComboBox::InsertString(int index, const char* text) { return ListInsert(m_pControl, index, text); }
int CComboBox::DeleteString(int index) { return ListDelete(m_pControl, index); }
void CComboBox::ResetContent() {
  if (!m_pControl) return;
  m_pControl->items.clear();
  m_pControl->curSel = -1;
}
void CComboBox::GetLBText(int index, CString& text) const {
  // An index outside the list gives an empty text.
  text = m_pControl && index >= 0 && index < static_cast<int>(m_pControl->items.size())
             ? m_pControl->items[static_cast<std::size_t>(index)]
             : CString();
}
int CComboBox::GetLBTextLen(int index) const {
  CString text;
  GetLBText(index, text);
  return text.GetLength();
}
int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return ListFindExact(m_pControl, startAfter, text);
}

int CListBox::GetCount() const { return m_pControl ? static_cast<int>(m_pControl->items.size()) : LB_ERR; }
int CListBox::GetCurSel() const { return m_pControl ? m_pControl->curSel : LB_ERR; }
int CListBox::SetCurSel(int index) { return ListSetCurSel(m_pControl, index); }
int CListBox::AddString(const char* text) {
  // Sorting follows the viewed control's LBS_SORT style.
  return ListAdd(m_pControl, text, m_pControl && (m_pControl->style & LBS_SORT));
}
int CListBox::InsertString(int index, const char* text) { return ListInsert(m_pControl, index, text); }
int CListBox::DeleteString(int index) { return ListDelete(m_pControl, index); }
void CListBox::ResetContent() {
  if (!m_pControl) return;
  m_pControl->items.clear();
  m_pControl->curSel = -1;
}
void CListBox::GetText(int index, CString& text) const {
  // An index outside the list gives an empty text.
  text = m_pControl && index >= 0 && index < static_cast<int>(m_pControl->items.size())
             ? m_pControl->items[static_cast<std::size_t>(index)]
             : CString();
}
int CListBox::FindStringExact(int startAfter, const char* text) const {
  return ListFindExact(m_pControl, startAfter, text);
}

}  // namespace corvane
