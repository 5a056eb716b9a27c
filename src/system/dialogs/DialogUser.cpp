/*
 * Lets a script stand in for the user of a property sheet. A ScopedDialogUser installs a script
 * for the current thread and RunDialogUser calls it with a DialogSession; the session makes itself
 * the thread's current one, so colour, font and file dialogs and message boxes opened while it
 * lives take their answers from its queues. Controls are found by numeric id or by a normalised
 * name key, on the front page first and then on the sheet. Each action checks that its control is
 * usable, drives it as a user would and on failure leaves the reason in m_lastError. Both
 * thread-local pointers are restored by destructors, so scopes must nest.
 */
#include "system/dialogs/DialogUser.h"

#include <cstdio>
#include <cstdlib>

#include "system/AsciiCase.h"
#include "system/dialogs/CommonDialogs.h"
#include "system/dialogs/FileDialog.h"

namespace corvane {

// Drops ampersands, turns dashes, underscores, tabs and line breaks into spaces, drops leading and
// repeated spaces, lowercases, then strips trailing spaces and colons: ampersand File underscore
// Name colon becomes "file name".
std::string DialogNameKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c == '&') continue;
    if (c == '-' || c == '_' || c == '\t' || c == '\r' || c == '\n') c = ' ';
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += AsciiLower(c);
  }
  while (!key.empty() && (key.back() == ' ' || key.back() == ':')) key.pop_back();
  return key;
}

namespace {

// Each constructor saves the previous value and each destructor puts it back, so nested scopes
// unwind to the outer one.
thread_local ScopedDialogUser* t_user = nullptr;
thread_local DialogSession* t_session = nullptr;

CString NameKey(const char* text) { return CString(DialogNameKey(text ? text : "")); }

// Accepts decimal digits with an optional leading # and nothing after them: "12" and "#12" give
// 12, while "12a", "#" and an empty name fail.
bool ParseId(const char* name, int& id) {
  if (!name || !*name) return false;
  const char* p = name[0] == '#' ? name + 1 : name;
  if (*p == '\0') return false;
  char* end = nullptr;
  long value = std::strtol(p, &end, 10);
  if (*end != '\0') return false;
  id = static_cast<int>(value);
  return true;
}

// The kinds a label can name: Find returns the first of these after a matching label.
bool IsAddressable(const ControlState& c) {
  switch (c.kind) {
    case DialogControlKind::Edit:
    case DialogControlKind::ComboBox:
    case DialogControlKind::ListBox:
    case DialogControlKind::ListView:
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton:
    case DialogControlKind::CheckBox:
    case DialogControlKind::RadioButton:
      return true;
    default:
      return false;
  }
}

// The kind words that Describe prints; a combo box is shown as list.
const char* KindName(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::Label: return "label";
    case DialogControlKind::Picture: return "picture";
    case DialogControlKind::Frame: return "frame";
    case DialogControlKind::GroupBox: return "group";
    case DialogControlKind::PushButton: return "button";
    case DialogControlKind::DefPushButton: return "button";
    case DialogControlKind::CheckBox: return "check";
    case DialogControlKind::RadioButton: return "radio";
    case DialogControlKind::Edit: return "edit";
    case DialogControlKind::ComboBox: return "list";
    case DialogControlKind::ListBox: return "listbox";
    case DialogControlKind::ListView: return "listview";
  }
  return "control";
}

// Escapes carriage return, line feed, double quote and backslash, so a"b is shown as "a\"b".
CString Quote(const CString& text) {
  CString out("\"");
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// One character of a UTF-8 text starting at i.
int Utf8Length(const char* p) {
  unsigned char c = static_cast<unsigned char>(*p);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  for (int i = 1; i < n; ++i)
    if (p[i] == '\0') return i;
  return n;
}

CString UpperAscii(CString text) { return text.MakeUpper(); }

}  // namespace

// ---------------------------------------------------------------------------
// Installation

int DefaultMessageAnswer(UINT type) {
  // Yes/no kinds default to IDYES; every other kind defaults to IDOK.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

ScopedDialogUser::ScopedDialogUser(Script script) : m_script(std::move(script)), m_pOuter(t_user) { t_user = this; }

ScopedDialogUser::~ScopedDialogUser() { t_user = m_pOuter; }

bool HasDialogUser() { return t_user != nullptr; }

// Counts the run even when the user has no script.
void RunDialogUser(DialogSession& session) {
  ScopedDialogUser* user = t_user;
  if (!user) return;
  ++user->m_runs;
  if (user->m_script) user->m_script(session);
}

DialogSession* CurrentDialogSession() { return t_session; }

// The scoped user keeps every message shown on this thread; the answer passes through unchanged.
int RecordMessage(const MessageRecord& record) {
  if (t_user) t_user->m_messages.push_back(record);
  return record.answer;
}

// ---------------------------------------------------------------------------
// The session

DialogSession::DialogSession(CPropertySheet& sheet) : m_sheet(sheet), m_pOuter(t_session) { t_session = this; }

DialogSession::~DialogSession() { t_session = m_pOuter; }

CString DialogSession::Caption() const { return m_sheet.GetTitle(); }
int DialogSession::PageCount() const { return m_sheet.GetPageCount(); }

CString DialogSession::PageTitle(int index) const {
  CPropertyPage* page = m_sheet.GetPage(index);
  return page ? page->GetPageTitle() : CString();
}

// A numeric name is a page index, range-checked to -1; else the first page whose title has the
// same key.
int DialogSession::FindPage(const char* name) const {
  int index = 0;
  if (ParseId(name, index)) return index >= 0 && index < PageCount() ? index : -1;
  CString key = NameKey(name);
  for (int i = 0; i < PageCount(); ++i)
    if (NameKey(PageTitle(i)) == key) return i;
  return -1;
}

int DialogSession::ActivePage() const { return m_sheet.IsRunning() ? m_sheet.GetActiveIndex() : -1; }
CString DialogSession::ActivePageTitle() const { return PageTitle(ActivePage()); }
CPropertyPage* DialogSession::ActivePageObject() const { return m_sheet.GetPage(ActivePage()); }
bool DialogSession::Ended() const { return !m_sheet.IsRunning(); }
int DialogSession::Result() const { return m_sheet.GetModalResult(); }

// A page counts as in front only once its window exists.
CWnd* DialogSession::FrontWindow() const {
  CPropertyPage* page = ActivePageObject();
  return page && page->GetSafeHwnd() ? page : nullptr;
}

// Ids are looked up on the front page, then on the sheet. Names try, in order: the front page's
// button-like controls and group boxes by their text, the first addressable control after a label
// with that text, the sheet's controls by text, and last the aliases for the sheet's standard
// buttons. A name whose key is empty finds nothing.
ControlState* DialogSession::Find(const char* name) const {
  if (!m_sheet.IsRunning()) return nullptr;
  CWnd* front = FrontWindow();
  int id = 0;
  if (ParseId(name, id)) {
    ControlState* control = front ? front->FindControl(id) : nullptr;
    return control ? control : m_sheet.FindControl(id);
  }
  CString key = NameKey(name);
  if (key.IsEmpty()) return nullptr;
  if (front) {
    const auto& controls = front->Controls();
    for (const auto& c : controls)
      if ((c->IsButtonLike() || c->kind == DialogControlKind::GroupBox) && NameKey(c->text) == key) return c.get();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i]->kind != DialogControlKind::Label || NameKey(controls[i]->text) != key) continue;
      // The named control need not be next to its label: for a label "Name:" followed by a picture
      // and an edit box, "name" finds the edit box.
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        if (IsAddressable(*controls[j])) return controls[j].get();
    }
  }
  for (const auto& c : m_sheet.Controls())
    if (NameKey(c->text) == key) return c.get();
  // Reached only when no text matched, so a sheet button whose text is OK is found above by its
  // text.
  if (key == "ok") return m_sheet.FindControl(IDOK);
  if (key == "cancel") return m_sheet.FindControl(IDCANCEL);
  if (key == "apply" || key == "default") return m_sheet.FindControl(ID_APPLY_NOW);
  return nullptr;
}

const ControlState* DialogSession::Control(const char* name) const { return Find(name); }

// Goes through Find as the decimal text of the id, so ParseId takes the id path.
const ControlState* DialogSession::Control(int id) const {
  CString name;
  name.Format("%d", id);
  return Find(name);
}

bool DialogSession::IsEnabled(const char* name) const {
  const ControlState* c = Find(name);
  return c && c->enabled;
}

bool DialogSession::IsVisible(const char* name) const {
  const ControlState* c = Find(name);
  return c && c->visible;
}

CString DialogSession::Text(const char* name) const {
  const ControlState* c = Find(name);
  if (!c) return CString();
  // For lists the text is the selected entry, empty when nothing valid is selected.
  if (c->kind == DialogControlKind::ComboBox || c->kind == DialogControlKind::ListBox)
    return c->curSel >= 0 && c->curSel < static_cast<int>(c->items.size())
               ? c->items[static_cast<std::size_t>(c->curSel)]
               : CString();
  return c->text;
}

int DialogSession::Checked(const char* name) const {
  const ControlState* c = Find(name);
  return c ? c->check : 0;
}

int DialogSession::Selection(const char* name) const {
  const ControlState* c = Find(name);
  return c ? c->curSel : -1;
}

std::vector<CString> DialogSession::Items(const char* name) const {
  const ControlState* c = Find(name);
  return c ? c->items : std::vector<CString>();
}

COLORREF DialogSession::Swatch(const char* name) const {
  const ControlState* c = Find(name);
  // 0xFFFFFFFF means no swatch, as Describe also reads it.
  return c ? c->swatch : 0xFFFFFFFF;
}

// Lists the caption, the tabs with the active one in brackets, then one line for each control of
// the front page followed by each of the sheet; an ended sheet gives only its outcome.
CString DialogSession::Describe() const {
  CString out;
  out.Format("sheet %s", Quote(Caption()).GetString());
  if (Ended()) {
    out += Result() == IDOK ? " ended with OK\n" : " ended with Cancel\n";
    return out;
  }
  out += "\n  tabs:";
  for (int i = 0; i < PageCount(); ++i) {
    out += i == ActivePage() ? " [" : " ";
    out += PageTitle(i);
    if (i == ActivePage()) out += "]";
  }
  out += "\n";
  auto line = [&out](const ControlState& c) {
    CString text;
    if (c.id >= 0)
      text.Format("  %s %d", KindName(c.kind), c.id);
    else
      text.Format("  %s", KindName(c.kind));
    out += text;
    if (c.kind == DialogControlKind::ComboBox || c.kind == DialogControlKind::ListBox) {
      CString sel = c.curSel >= 0 && c.curSel < static_cast<int>(c.items.size())
                        ? c.items[static_cast<std::size_t>(c.curSel)]
                        : CString();
      text.Format(" %s (%d of %d)", Quote(sel).GetString(), c.curSel, static_cast<int>(c.items.size()));
      out += text;
    } else if (c.kind == DialogControlKind::ListView) {
      text.Format(" %d items, marked %d", static_cast<int>(c.items.size()), c.curSel);
      out += text;
    } else if (c.swatch != 0xFFFFFFFF) {
      // A COLORREF holds red in its low byte, so 0x00FF8000 prints as #0080FF.
      text.Format(" swatch #%02X%02X%02X", static_cast<unsigned>(c.swatch & 0xFF),
                  static_cast<unsigned>((c.swatch >> 8) & 0xFF), static_cast<unsigned>((c.swatch >> 16) & 0xFF));
      out += text;
    } else if (c.kind == DialogControlKind::Picture || (c.imageId && c.text.IsEmpty())) {
      text.Format(" bitmap %u", c.imageId);
      out += text;
    } else {
      out += " ";
      out += Quote(c.text);
    }
    if (c.kind == DialogControlKind::CheckBox || c.kind == DialogControlKind::RadioButton)
      out += c.check ? " [x]" : " [ ]";
    if (!c.enabled) out += " disabled";
    if (!c.visible) out += " hidden";
    out += "\n";
  };
  if (CWnd* front = FrontWindow())
    for (const auto& c : front->Controls()) line(*c);
  for (const auto& c : m_sheet.Controls()) line(*c);
  return out;
}

bool DialogSession::Fail(const CString& why) {
  m_lastError = why;
  return false;
}

// Clears m_lastError first, so a successful action leaves it empty; the reason names the first
// check that failed: sheet ended, not found, hidden, disabled.
ControlState* DialogSession::Usable(const char* name, const char* what) {
  m_lastError.Empty();
  if (!m_sheet.IsRunning()) {
    Fail("the sheet has ended");
    return nullptr;
  }
  ControlState* c = Find(name);
  CString why;
  if (!c) {
    why.Format("no control %s on the page in front", Quote(name).GetString());
  } else if (!c->visible) {
    why.Format("%s is hidden", Quote(name).GetString());
  } else if (!c->enabled) {
    why.Format("%s is disabled", Quote(name).GetString());
  } else {
    return c;
  }
  (void)what;
  Fail(why);
  return nullptr;
}

// Selecting the active page succeeds without a switch. Messages counted from before the switch let
// a refusing page's own message be appended to the reason.
bool DialogSession::SelectPage(int index) {
  m_lastError.Empty();
  if (!m_sheet.IsRunning()) return Fail("the sheet has ended");
  if (index < 0 || index >= PageCount()) return Fail("no such page");
  if (index == m_sheet.GetActiveIndex()) return true;
  std::size_t shown = m_messages.size();
  // Both the return and the resulting index are checked, since a page may refuse to give way.
  if (!m_sheet.SetActivePage(index) || m_sheet.GetActiveIndex() != index) {
    CString why;
    why.Format("the page %s stays in front", Quote(ActivePageTitle()).GetString());
    if (m_messages.size() > shown) why += CString(": ") + m_messages.back().text;
    return Fail(why);
  }
  return true;
}

bool DialogSession::SelectPage(const char* name) {
  int index = FindPage(name);
  if (index < 0) {
    // FindPage does not clear m_lastError, so it is cleared here before the new reason.
    m_lastError.Empty();
    return Fail(CString("no page ") + Quote(name));
  }
  return SelectPage(index);
}

bool DialogSession::SetText(const char* name, const char* text) {
  ControlState* c = Usable(name, "edit");
  if (!c) return false;
  if (c->kind != DialogControlKind::Edit) return Fail(Quote(name) + " is not an edit box");
  // The whole text goes in at once, without the per-character checks of Type.
  PasteText(c, text);
  return true;
}

bool DialogSession::Type(const char* name, const char* text) {
  ControlState* c = Usable(name, "edit");
  if (!c) return false;
  if (c->kind != DialogControlKind::Edit) return Fail(Quote(name) + " is not an edit box");
  CString key(name);
  for (const char* p = text ? text : ""; *p;) {
    // Looked up again by name before every character, since a change notification may disable,
    // hide or replace the box.
    c = Usable(key, "edit");
    if (!c || c->kind != DialogControlKind::Edit) return false;
    // Carriage returns are skipped. A line feed inserts a carriage return and line feed only in a
    // multi-line box that wants return; elsewhere it presses OK and ends typing with true, so with
    // a, CR, LF, b in a single-line box only a is typed.
    if (*p == '\r') {
      ++p;
      continue;
    }
    CString typed;
    if (*p == '\n') {
      ++p;
      if (!((c->style & ES_MULTILINE) && (c->style & ES_WANTRETURN))) {
        // Enter outside a multi-line box presses the sheet's default button.
        PressOK();
        return true;
      }
      typed = "\r\n";
    } else {
      int n = Utf8Length(p);
      typed = CString(p, n);
      p += n;
    }
    if (c->style & ES_UPPERCASE) typed = UpperAscii(typed);
    // The limit counts bytes and a character that does not fit is dropped, yet later ones are
    // still tried: with "ab" in a box limited to 3, typing e-acute (two bytes) then c gives "abc".
    if (c->text.GetLength() + typed.GetLength() > c->limit) continue;  // the box is full
    c->text += typed;
    NotifyParent(c, EN_CHANGE);
  }
  return true;
}

bool DialogSession::Click(const char* name) {
  ControlState* c = Usable(name, "button");
  if (!c) return false;
  // The sheet's own push buttons go straight to its command handler as a click; other controls go
  // through ClickControl.
  if (c->parent == &m_sheet && (c->kind == DialogControlKind::PushButton || c->kind == DialogControlKind::DefPushButton)) {
    m_sheet.OnCommand(MAKEWPARAM(static_cast<WORD>(c->id), BN_CLICKED), reinterpret_cast<LPARAM>(c));
    return true;
  }
  return ClickControl(c) ? true : Fail(Quote(name) + " cannot be clicked");
}

bool DialogSession::SetCheck(const char* name, bool checked) {
  ControlState* c = Usable(name, "check box");
  if (!c) return false;
  if (c->kind != DialogControlKind::CheckBox && c->kind != DialogControlKind::RadioButton)
    return Fail(Quote(name) + " is not a check box");
  // Nothing is clicked when the state already matches, and a radio button cannot be cleared
  // directly.
  if ((c->check != 0) == checked) return true;
  if (c->kind == DialogControlKind::RadioButton && !checked)
    return Fail(Quote(name) + " is a radio button: choose another one of its group");
  // Click resolves the name again and toggles the control.
  return Click(name);
}

bool DialogSession::Select(const char* name, int index) {
  ControlState* c = Usable(name, "list");
  if (!c) return false;
  // A list view is bounds-checked against its items before IsList is asked, so it is accepted
  // whatever IsList says of it.
  if (c->kind == DialogControlKind::ListView) {
    if (index < 0 || index >= static_cast<int>(c->items.size())) {
      CString why;
      why.Format("%s has no item %d", Quote(name).GetString(), index);
      return Fail(why);
    }
    ChooseEntry(c, index);
    return true;
  }
  if (!c->IsList()) return Fail(Quote(name) + " is not a list");
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    CString why;
    why.Format("%s has no entry %d", Quote(name).GetString(), index);
    return Fail(why);
  }
  ChooseEntry(c, index);
  return true;
}

bool DialogSession::SelectItem(const char* name, const char* text) {
  ControlState* c = Usable(name, "list");
  if (!c) return false;
  if (!c->IsList()) return Fail(Quote(name) + " is not a list");
  // An exact entry wins; else the first entry with the same name key, so "red" finds the entry
  // "&Red".
  for (std::size_t i = 0; i < c->items.size(); ++i)
    if (c->items[i] == text) return Select(name, static_cast<int>(i));
  for (std::size_t i = 0; i < c->items.size(); ++i)
    if (NameKey(c->items[i]) == NameKey(text)) return Select(name, static_cast<int>(i));
  return Fail(Quote(name) + " has no entry " + Quote(text));
}

bool DialogSession::PressOK() {
  CString id;
  id.Format("%d", IDOK);
  // Goes through Usable by id, so a hidden or disabled OK fails without a click.
  if (!Usable(id, "button")) return Fail("OK is disabled or the sheet has ended");
  std::size_t shown = m_messages.size();
  m_sheet.OnCommand(MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Success means the sheet ended; the latest message shown during the click, if any, explains why
  // it did not.
  if (m_sheet.IsRunning()) {
    CString why("the sheet stays open");
    if (m_messages.size() > shown) why += CString(": ") + m_messages.back().text;
    return Fail(why);
  }
  return true;
}

bool DialogSession::PressCancel() {
  CString id;
  id.Format("%d", IDCANCEL);
  if (!Usable(id, "button")) return Fail("Cancel is disabled or the sheet has ended");
  m_sheet.OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // Success only when the sheet has ended after the click.
  return m_sheet.IsRunning() ? Fail("the sheet stays open") : true;
}

bool DialogSession::PressApply() {
  m_lastError.Empty();
  // Looks only at the sheet's apply button and checks only that it is enabled, not whether it is
  // visible.
  if (!m_sheet.IsRunning()) return Fail("the sheet has ended");
  ControlState* c = m_sheet.FindControl(ID_APPLY_NOW);
  if (!c) return Fail("the sheet has no apply button");
  if (!c->enabled) return Fail(Quote(c->text) + " is disabled");
  std::size_t shown = m_messages.size();
  m_sheet.OnCommand(MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
  // Any message shown while applying counts as failure, even though the sheet stays open either
  // way.
  if (m_messages.size() > shown) return Fail(m_messages.back().text);
  return true;
}

// Answers of each kind queue in order; each dialog of that kind opened later takes the front one.
void DialogSession::AnswerFileDialog(const char* path) { m_fileAnswers.emplace_back(true, CString(path)); }
void DialogSession::CancelFileDialog() { m_fileAnswers.emplace_back(false, CString()); }
void DialogSession::AnswerMessageBox(int answer) { m_messageAnswers.push_back(answer); }
void DialogSession::AnswerColorDialog(COLORREF color) { m_colorAnswers.emplace_back(true, color); }
void DialogSession::CancelColorDialog() { m_colorAnswers.emplace_back(false, 0); }
void DialogSession::AnswerFontDialog(const LOGFONT& font, COLORREF color) { m_fontAnswers.push_back({true, font, color}); }
void DialogSession::CancelFontDialog() { m_fontAnswers.push_back({false, LOGFONT{}, 0}); }

// Every request is recorded. Without a queued answer, or with a cancel answer, the dialog ends
// with IDCANCEL and its colour stays as it was.
int DialogSession::RunColorDialog(CColorDialog& dialog) {
  ColorDialogRecord record;
  record.initial = dialog.GetColor();
  record.flags = dialog.m_cc.Flags;
  record.hasOwner = dialog.GetOwner() != nullptr;
  if (!m_colorAnswers.empty()) {
    auto answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    if (answer.first) {
      dialog.SetChosenColor(answer.second);
      record.confirmed = true;
      // Read back through the dialog, so the record holds the masked colour.
      record.color = dialog.GetColor();
    }
  }
  m_colorDialogs.push_back(record);
  return record.confirmed ? IDOK : IDCANCEL;
}

int DialogSession::RunFontDialog(CFontDialog& dialog) {
  FontDialogRecord record;
  record.initial = dialog.GetInitialFont();
  record.initialColor = dialog.GetInitialColor();
  record.flags = dialog.m_cf.Flags;
  record.hasOwner = dialog.GetOwner() != nullptr;
  record.hasPrinter = dialog.GetPrinter() != nullptr;
  if (!m_fontAnswers.empty()) {
    FontAnswer answer = m_fontAnswers.front();
    m_fontAnswers.pop_front();
    if (answer.confirmed) {
      dialog.SetChosenFont(answer.font, answer.color);
      record.confirmed = true;
      // Read back after SetChosenFont, so the record has the terminated face name and the effect
      // rules applied.
      dialog.GetCurrentFont(&record.font);
      record.color = dialog.GetColor();
    }
  }
  m_fontDialogs.push_back(record);
  return record.confirmed ? IDOK : IDCANCEL;
}

CString DialogSession::LastMessage() const { return m_messages.empty() ? CString() : m_messages.back().text; }

// The answer defaults by the box's type unless one is queued; the message is kept by the session
// and, through RecordMessage, by the scoped user, which returns the same answer.
int DialogSession::ShowMessage(const char* caption, const char* text, UINT type) {
  MessageRecord record{CString(caption), CString(text), type, DefaultMessageAnswer(type)};
  if (!m_messageAnswers.empty()) {
    record.answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
  }
  m_messages.push_back(record);
  return RecordMessage(record);
}

// The file dialog follows the same rule: only a queued path confirms it, and the recorded path is
// the one the dialog reports after taking it.
int DialogSession::RunFileDialog(CFileDialog& dialog) {
  FileDialogRecord record;
  record.open = dialog.IsOpenDialog();
  record.defaultExtension = dialog.GetDefaultExtension();
  record.initialFileName = dialog.GetInitialFileName();
  record.flags = dialog.GetFlags();
  record.filter = dialog.GetFilter();
  record.hasOwner = dialog.GetOwner() != nullptr;
  if (!m_fileAnswers.empty()) {
    auto answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    if (answer.first) {
      dialog.SetChosenPath(answer.second);
      record.confirmed = true;
      record.path = dialog.GetPathName();
    }
  }
  m_fileDialogs.push_back(record);
  return record.confirmed ? IDOK : IDCANCEL;
}

}  // namespace corvane
