/*
 * Parses a text script of NAME=VALUE statements and plays it against a DialogSession that runs a
 * property sheet. EditScript::Parse splits the text into statements, and Run hands each in order
 * to a Player. The Player resolves page and control names through each page's ScriptPageNames
 * before asking the session, then sets controls. It also pre-answers the colour, font or file
 * dialog a button will open, and presses OK, Cancel or Default. The first failure records one
 * message with the statement's line and text and cancels the sheet; a script must end the sheet
 * with OK or Cancel.
 */
#include "dialogs/EditScript.h"

#include <cstdio>
#include <cstdlib>

#include "dialogs/CellPageSupport.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/EditInternetPage.h"
#include "dialogs/EditKeyPage.h"
#include "dialogs/EditMenuPage.h"
#include "dialogs/EditPageLoad.h"
#include "dialogs/EditRunPage.h"
#include "dialogs/EditSoundPage.h"
#include "dialogs/EditSystemPage.h"
#include "dialogs/EditTextPage.h"
#include "dialogs/PageCellProperty.h"
#include "dialogs/PageCellSelectIcon.h"
#include "dialogs/PageLayout.h"
#include "dialogs/PageSelectBmp.h"

namespace corvane {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Quoted(const CString& text) { return Quoted(std::string(text.GetString())); }

const ScriptPageNames* ScriptNamesOf(const CPropertyPage* page) { return page ? page->GetScriptNames() : nullptr; }

}  // namespace

const char* EditScriptPageAlias(const CPropertyPage* page) {
  const ScriptPageNames* names = ScriptNamesOf(page);
  return names ? names->alias : nullptr;
}

namespace {

// A colour as "#RRGGBB" or "R,G,B".
bool ParseColor(const std::string& value, COLORREF& color) {
  const char* p = value.c_str();
  char* end = nullptr;
  // The hexadecimal form must be exactly seven characters: "#FF8000" gives rgb 0xFF8000, so red
  // 255, green 128, blue 0.
  if (*p == '#') {
    if (value.size() != 7) return false;
    const unsigned long rgb = std::strtoul(p + 1, &end, 16);
    // Stray characters such as "#12345G" stop strtoul early and reject the colour.
    if (*end != '\0') return false;
    color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
  }
  // The decimal form takes three parts of 0 to 255, with optional blanks round the commas: "255,
  // 128,0" gives the same colour as above.
  long parts[3];
  for (int i = 0; i < 3; ++i) {
    parts[i] = std::strtol(p, &end, 10);
    if (end == p || parts[i] < 0 || parts[i] > 255) return false;
    while (*end == ' ') ++end;
    // The third part needs no comma; anything left after it fails the check below.
    if (i < 2 && *end++ != ',') return false;
    while (*end == ' ') ++end;
    p = end;
  }
  if (*p != '\0') return false;
  color = RGB(parts[0], parts[1], parts[2]);
  return true;
}

// A font as "FACE, POINTS" followed by any of "bold", "italic",
// "underline", "strikeout"; the height comes back in the font dialog's
// pixels.
bool ParseFont(const std::string& value, LOGFONT& font) {
  std::vector<std::string> parts;
  std::string part;
  // The appended comma flushes the last part, so "Arial, 10, bold" splits into Arial, 10 and bold,
  // with outer blanks trimmed.
  for (char c : value + ",") {
    if (c != ',') {
      part += c;
      continue;
    }
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    parts.push_back(part);
    part.clear();
  }
  // The face must leave room for the terminating zero in lfFaceName.
  if (parts.size() < 2 || parts[0].empty() || parts[0].size() >= LF_FACESIZE) return false;
  char* end = nullptr;
  const long points = std::strtol(parts[1].c_str(), &end, 10);
  // Points must be a whole number from 1 to 1000 with nothing after it.
  if (*end != '\0' || points < 1 || points > 1000) return false;
  font = LOGFONT{};
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", parts[0].c_str());
  font.lfHeight = PointsToDialogHeight(points);
  // 400 and 700 are the usual normal and bold LOGFONT weights.
  font.lfWeight = 400;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    // Any style word it does not know rejects the whole font rather than being ignored.
    const std::string style = DialogNameKey(parts[i]);
    if (style == "bold") font.lfWeight = 700;
    else if (style == "italic") font.lfItalic = 1;
    else if (style == "underline") font.lfUnderline = 1;
    else if (style == "strikeout" || style == "strike out") font.lfStrikeOut = 1;
    else return false;
  }
  return true;
}

// The font button of a page, and the swatch of the colour the font dialog
// starts from; 0 when the page has none.
int FontButtonOf(const CPropertyPage* page, int& colorSwatch) {
  // Only these two page classes have a font button; on other pages a push button given a value is
  // treated as a colour or file answer.
  if (page && page->IsKindOf(RUNTIME_CLASS(CPageCellProperty))) {
    colorSwatch = IDC_CELL_TEXT_COLOR;
    return IDC_CELL_FONT;
  }
  if (page && page->IsKindOf(RUNTIME_CLASS(CPageLayout))) {
    colorSwatch = IDC_LAYOUT_TEXT_COLOR;
    return IDC_LAYOUT_FONT;
  }
  return 0;
}

bool IsOn(const std::string& value, bool& on) {
  const std::string key = DialogNameKey(value);
  // The assignment also yields true, so a recognised yes word returns true with on set.
  for (const char* yes : {"1", "on", "yes", "true", "x", "checked"})
    if (key == yes) return on = true;
  for (const char* no : {"0", "off", "no", "false", "", "unchecked"})
    if (key == no) {
      on = false;
      return true;
    }
  // A false result means the word was not recognised, and on is then left as it was.
  return false;
}

// Plays statements one by one against the session and writes the first failure into the caller's
// error string; m_keyChosen carries across statements for the Hot Key check in PressOK.
class Player {
 public:
  Player(DialogSession& session, std::string& error) : m_session(session), m_error(error) {}

  bool Play(const EditScript::Statement& s) {
    m_statement = &s;
    const std::string name = DialogNameKey(s.name);
    // Once OK or Cancel has ended the sheet, every later statement fails.
    if (m_session.Ended()) return Fail("the sheet has already ended");
    if (name == "page") {
      if (!s.hasValue) return Fail("page wants a name: page=NAME");
      return SelectPage(s.value);
    }
    // OK, Cancel, Default and Apply are commands only without a value; with a value they are
    // looked up as control names.
    if (!s.hasValue) {
      if (name == "ok") return PressOK();
      if (name == "cancel") return m_session.PressCancel() || Fail(m_session.LastError());
      if (name == "default" || name == "apply") {
        m_keyChosen = true;  // (a preset chooses the key itself)
        return m_session.PressApply() || Fail(m_session.LastError());
      }
    }
    const ControlState* control = Find(s.name);
    if (!control) return Fail("no control " + Quoted(s.name) + " on the page " + Quoted(PageTitle()) + Known());
    // Naming the key combo counts as choosing a key, even before its value is checked.
    if (control->id == IDC_COMBO_KEY) m_keyChosen = true;
    const std::string shown = s.name;
    const std::string id = std::to_string(control->id);
    if (!control->visible) return Fail(Quoted(shown) + " is hidden");
    if (!control->enabled) return Fail(Quoted(shown) + " is disabled on the page " + Quoted(PageTitle()));
    switch (control->kind) {
      case DialogControlKind::CheckBox: {
        bool on = true;
        // A check box named without a value is turned on.
        if (s.hasValue && !IsOn(s.value, on))
          return Fail(Quoted(shown) + " is a check box: give it 1 or 0 (on/off), not " + Quoted(s.value));
        return m_session.SetCheck(id.c_str(), on) || Fail(m_session.LastError());
      }
      case DialogControlKind::RadioButton: {
        bool on = true;
        // A radio button can only be chosen; turning one off has to go through another button of
        // its group.
        if (s.hasValue && (!IsOn(s.value, on) || !on))
          return Fail(Quoted(shown) + " is a radio button: choose it, or another one of its group");
        return m_session.Click(id.c_str()) || Fail(m_session.LastError());
      }
      case DialogControlKind::Edit:
        if (!s.hasValue) return Fail(Quoted(shown) + " is a text box: give it a text, " + shown + "=TEXT");
        return m_session.SetText(id.c_str(), s.value.c_str()) || Fail(m_session.LastError());
      case DialogControlKind::ComboBox:
      case DialogControlKind::ListBox:
        if (!s.hasValue) return Fail(Quoted(shown) + " is a list: choose an entry, " + shown + "=ENTRY");
        return Choose(*control, id, shown, s.value);
      case DialogControlKind::ListView:
        if (!s.hasValue) return Fail(Quoted(shown) + " is a list of icons: choose one by position, " + shown + "=#N");
        // A list view takes positions, so a value like "3" becomes "#3" for Choose.
        return Choose(*control, id, shown, s.value[0] == '#' ? s.value : "#" + s.value);
      case DialogControlKind::PushButton:
      case DialogControlKind::DefPushButton: {
        int colorSwatch = 0;
        const int fontButton = FontButtonOf(m_session.ActivePageObject(), colorSwatch);
        // A value on a push button is not typed anywhere. It is handed to the session as the
        // answer for the colour, font or file dialog the click is expected to open, so it must be
        // set before the click.
        if (s.hasValue && control->swatch != 0xFFFFFFFF) {
          COLORREF color = 0;
          if (!ParseColor(s.value, color))
            return Fail(Quoted(shown) + " chooses a colour: give it #RRGGBB or R,G,B, not " + Quoted(s.value));
          m_session.AnswerColorDialog(color);
        } else if (s.hasValue && fontButton && control->id == fontButton) {
          LOGFONT font{};
          if (!ParseFont(s.value, font))
            return Fail(Quoted(shown) + " chooses a font: give it FACE,POINTS[,bold][,italic], not " +
                        Quoted(s.value));
          // The font dialog starts from the colour currently in the page's text-colour swatch.
          m_session.AnswerFontDialog(font, m_session.Swatch(std::to_string(colorSwatch).c_str()));
        } else if (s.hasValue) {
          m_session.AnswerFileDialog(s.value.c_str());
        }
        return m_session.Click(id.c_str()) || Fail(m_session.LastError());
      }
      default:
        return Fail(Quoted(shown) + " cannot be used");
    }
  }

  bool Finish() {
    if (!m_session.Ended()) {
      // Without a statement, Fail writes the message with no line prefix.
      m_statement = nullptr;
      return Fail("the script ends without OK or Cancel (end it with OK to keep the action)");
    }
    return true;
  }

 private:
  CString PageTitle() const { return m_session.ActivePageTitle(); }

  bool Fail(const CString& why) { return Fail(std::string(why.GetString())); }
  bool Fail(const char* why) { return Fail(std::string(why)); }
  // Only the first failure is kept, and a sheet still running is cancelled; returning false lets a
  // call like PressCancel() || Fail(...) end as false.
  bool Fail(const std::string& why) {
    if (m_error.empty()) {
      if (m_statement)
        m_error = "line " + std::to_string(m_statement->line) + ", " + Quoted(m_statement->text) + ": " + why;
      else
        m_error = why;
    }
    if (!m_session.Ended()) m_session.PressCancel();
    return false;
  }

  bool SelectPage(const std::string& name) {
    const std::string key = DialogNameKey(name);
    int index = -1;
    char* end = nullptr;
    const long position = std::strtol(name.c_str(), &end, 10);
    // A plain number picks a page counting from 1: "2" selects index 1, and 0 or a number past
    // PageCount matches nothing.
    if (!name.empty() && *end == '\0') {
      index = position >= 1 && position <= m_session.PageCount() ? static_cast<int>(position - 1) : -1;
    } else {
      // Otherwise the name may be the shown title, the script title or the alias, each compared by
      // DialogNameKey; the first page that matches wins.
      for (int i = 0; i < m_session.PageCount() && index < 0; ++i) {
        const ScriptPageNames* names = ScriptNamesOf(m_session.Sheet().GetPage(i));
        if (DialogNameKey(m_session.PageTitle(i).GetString()) == key ||
            (names && (DialogNameKey(names->title) == key || (names->alias && DialogNameKey(names->alias) == key))))
          index = i;
      }
    }
    if (index < 0) {
      std::string pages;
      for (int i = 0; i < m_session.PageCount(); ++i)
        pages += (i ? ", " : "") + std::string(m_session.PageTitle(i).GetString());
      return Fail("no page " + Quoted(name) + " (the pages are: " + pages + ")");
    }
    return m_session.SelectPage(index) || Fail(m_session.LastError().GetString());
  }

  const ControlState* Find(const std::string& name) const {
    const std::string key = DialogNameKey(name);
    if (key.empty()) return nullptr;
    // The active page's aliases are tried first; only then does the session look the name up
    // itself.
    if (const ScriptPageNames* names = ScriptNamesOf(m_session.ActivePageObject()))
      for (const ScriptControlNames& control : names->controls)
        for (const char* alias : control.names)
          if (alias && DialogNameKey(alias) == key) return m_session.Control(control.id);
    // A number names a control by id; else the label shown, or its text.
    return m_session.Control(name.c_str());
  }

  std::string Known() const {
    std::string known;
    if (const ScriptPageNames* names = ScriptNamesOf(m_session.ActivePageObject()))
      for (const ScriptControlNames& control : names->controls) known += std::string(known.empty() ? "" : ", ") + control.names[0];
    return " (its controls: " + known + (known.empty() ? "" : ", ") + "and the buttons OK, Cancel, Default)";
  }

  bool Choose(const ControlState& control, const std::string& id, const std::string& shown,
              const std::string& value) {
    int index = -1;
    // Matching tries exact text, then DialogNameKey, then "#N" counting from 1: "#2" on a
    // five-entry list selects index 1.
    for (std::size_t i = 0; i < control.items.size() && index < 0; ++i)
      if (value == control.items[i].GetString()) index = static_cast<int>(i);
    for (std::size_t i = 0; i < control.items.size() && index < 0; ++i)
      if (DialogNameKey(value) == DialogNameKey(control.items[i].GetString())) index = static_cast<int>(i);
    if (index < 0 && value.size() > 1 && value[0] == '#') {
      char* end = nullptr;
      const long n = std::strtol(value.c_str() + 1, &end, 10);
      if (*end == '\0' && n >= 1 && n <= static_cast<long>(control.items.size())) index = static_cast<int>(n - 1);
    }
    if (index < 0) {
      std::string entries;
      // The error shows at most 12 entries and then the total.
      const std::size_t shownEntries = control.items.size() < 12 ? control.items.size() : 12;
      for (std::size_t i = 0; i < shownEntries; ++i)
        entries += (i ? ", " : "") + std::string(control.items[i].GetString());
      if (shownEntries < control.items.size()) entries += ", ... (" + std::to_string(control.items.size()) + " in all)";
      return Fail("the list " + Quoted(shown) + " has no entry " + Quoted(value) +
                  (entries.empty() ? std::string(" (it is empty)") : " (its entries: " + entries + ")"));
    }
    return m_session.Select(id.c_str(), index) || Fail(m_session.LastError().GetString());
  }

  bool PressOK() {
    CPropertyPage* front = m_session.ActivePageObject();
    const std::string page = PageTitle().GetString();
    // The Hot Key page of a new action (or of one of another kind) opens on
    // the key "0": a script that chose no key has most likely forgotten it.
    auto* actionSheet = DYNAMIC_DOWNCAST(CEditActionSheet, &m_session.Sheet());
    // The check runs before pressing, so the failure can still cancel the sheet. Editing an
    // existing hot-key action skips it, because OnInitDialog selects the stored key.
    if (actionSheet && front && front->IsKindOf(RUNTIME_CLASS(CEditKeyPage)) && !m_keyChosen &&
        !(actionSheet->m_pSourceAction && (actionSheet->m_pSourceAction->m_wKind & 0xFF) == ACTION_HOTKEY))
      return Fail("the page " + Quoted(page) + " builds no action: no key is chosen (the page opens on \"0\"; "
                  "choose one with key=NAME, key=0 for that key)");
    if (!m_session.PressOK()) return Fail(m_session.LastError().GetString());
    auto* sheet = DYNAMIC_DOWNCAST(CEditActionSheet, &m_session.Sheet());
    // An action sheet with no result after OK means the front page's OnOK returned before storing,
    // for example on an empty required field or with no key chosen.
    if (sheet && !sheet->m_pResult && front) {
      m_error = "line " + std::to_string(m_statement->line) + ", " + Quoted(m_statement->text) + ": the page " +
                Quoted(page) + " built no action from what it shows" +
                (front->IsKindOf(RUNTIME_CLASS(CEditKeyPage)) ? " (no key is chosen)" : "");
      return false;
    }
    return true;
  }

  DialogSession& m_session;
  std::string& m_error;
  const EditScript::Statement* m_statement = nullptr;
  bool m_keyChosen = false;  // the script chose a key on the Hot Key page
};

}  // namespace

// Statements end at ';' or a line break, and each is NAME or NAME=VALUE. A '#' at a statement's
// start comments out the rest of the line. An empty script, or one that goes on after a bare OK or
// Cancel, is refused.
bool EditScript::Parse(const std::string& text, std::string& error) {
  m_statements.clear();
  int line = 1;
  // A script file saved by a Windows editor may start with a byte-order mark.
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  const std::size_t n = text.size();
  while (i < n) {
    // Blanks and empty statements; a comment line.
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == ';' || text[i] == '\n')) {
      if (text[i] == '\n') ++line;
      ++i;
    }
    if (i >= n) break;
    // A '#' is a comment only where a statement would start; inside an unquoted value it is kept.
    if (text[i] == '#') {
      while (i < n && text[i] != '\n') ++i;
      continue;
    }
    Statement s;
    s.line = line;
    const std::size_t start = i;
    while (i < n && text[i] != '=' && text[i] != ';' && text[i] != '\n') ++i;
    s.name = text.substr(start, i - start);
    // Only trailing blanks need trimming; leading ones were skipped above.
    while (!s.name.empty() && (s.name.back() == ' ' || s.name.back() == '\t' || s.name.back() == '\r'))
      s.name.pop_back();
    if (i < n && text[i] == '=') {
      s.hasValue = true;
      ++i;
      while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
      // A quoted value may hold ';', line breaks and doubled quotes: x="say ""hi""" gives say
      // "hi".
      if (i < n && text[i] == '"') {
        // An error about an unclosed quote names the line where the quote opened, while line keeps
        // counting inside it for later statements.
        const int quoteLine = line;
        ++i;
        bool closed = false;
        while (i < n) {
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              s.value += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (text[i] == '\n') ++line;
          s.value += text[i++];
        }
        if (!closed) {
          error = "line " + std::to_string(quoteLine) + ": the quote after " + Quoted(s.name + "=") + " is not closed";
          return false;
        }
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        // After the closing quote, only blanks may come before the statement ends.
        if (i < n && text[i] != ';' && text[i] != '\n') {
          error = "line " + std::to_string(line) + ": text after the closing quote of " + Quoted(s.name + "=") +
                  " (end the statement with \";\")";
          return false;
        }
      } else {
        const std::size_t valueStart = i;
        while (i < n && text[i] != ';' && text[i] != '\n') ++i;
        s.value = text.substr(valueStart, i - valueStart);
        while (!s.value.empty() && (s.value.back() == ' ' || s.value.back() == '\t' || s.value.back() == '\r'))
          s.value.pop_back();
      }
    }
    // The raw statement text, value included, is kept for error messages.
    s.text = text.substr(start, i - start);
    while (!s.text.empty() && (s.text.back() == ' ' || s.text.back() == '\r')) s.text.pop_back();
    if (s.name.empty()) {
      error = "line " + std::to_string(s.line) + ": " + Quoted(s.text) + " names no control (write NAME=VALUE)";
      return false;
    }
    // A bare OK or Cancel ends the sheet, so any statement after it is refused here rather than at
    // run time.
    if (!m_statements.empty() && !m_statements.back().hasValue) {
      const std::string last = DialogNameKey(m_statements.back().name);
      if (last == "ok" || last == "cancel") {
        error = "line " + std::to_string(s.line) + ", " + Quoted(s.text) + ": nothing can follow " +
                m_statements.back().name + ", which ends the sheet";
        return false;
      }
    }
    m_statements.push_back(std::move(s));
  }
  // A script holding only blanks and comments is refused.
  if (m_statements.empty()) {
    error = "the script is empty";
    return false;
  }
  return true;
}

bool EditScript::Run(DialogSession& session, std::string& error) const {
  error.clear();
  // Player writes straight into error, so the first failure is what the caller sees.
  Player player(session, error);
  // Playing stops at the first failure, which has already cancelled the sheet.
  for (const Statement& s : m_statements)
    if (!player.Play(s)) return false;
  return player.Finish();
}

}  // namespace corvane
