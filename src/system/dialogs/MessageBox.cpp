// The library's message boxes: shown in the running session of the headless
// user, recorded for the scripted user of the thread, or shown by the
// platform; with nobody to see them, written to standard error.
#include "system/dialogs/MessageBox.h"

#include <cstdio>

#include "system/Resources.h"
#include "system/SystemMessageBox.h"
#include "system/dialogs/DialogUser.h"

namespace corvane {

int AfxMessageBox(const char* text, UINT type, UINT) {
  if ((type & MB_ICONMASK) == 0 && ((type & MB_TYPEMASK) == MB_OK || (type & MB_TYPEMASK) == MB_OKCANCEL))
    type |= MB_ICONEXCLAMATION;
  CString caption = LoadResString(AFX_IDS_APP_TITLE);
  if (DialogSession* session = CurrentDialogSession()) return session->ShowMessage(caption, text, type);
  MessageRecord record{caption, CString(text), type, DefaultMessageAnswer(type)};
  if (HasDialogUser()) return RecordMessage(record);
  // Nobody plays the user: the platform's box, when there is one.
  if (const int answer = ShowSystemMessageBox(caption, record.text, type)) return answer;
  std::fprintf(stderr, "%s: %s\n", caption.GetString(), record.text.GetString());
  return record.answer;
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  return AfxMessageBox(LoadResString(promptId), type, helpId ? helpId : promptId);
}

CString AfxFormatString2(UINT id, const char* first, const char* second) {
  CString pattern = LoadResString(id);
  CString out;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    if (pattern[i] == '%' && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? (first ? first : "") : (second ? second : "");
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

CString AfxFormatString1(UINT id, const char* first) { return AfxFormatString2(id, first, nullptr); }

}  // namespace corvane
