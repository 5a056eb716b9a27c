// A scripted run of the action sheet with the action pages, for the page and
// sheet tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "actions/ActionHotKey.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/EditInternetPage.h"
#include "dialogs/EditKeyPage.h"
#include "dialogs/EditMenuPage.h"
#include "dialogs/EditPageLoad.h"
#include "dialogs/EditRunPage.h"
#include "dialogs/EditSoundPage.h"
#include "dialogs/EditSystemPage.h"
#include "dialogs/EditTextPage.h"
#include "system/Resources.h"
#include "system/dialogs/DialogUser.h"

namespace corvane::test {

// The eight action pages, made fresh as an opener makes them.
struct ActionPages {
  CEditRunPage run;
  CEditInternetPage internet;
  CEditKeyPage key;
  CEditSoundPage sound;
  CEditTextPage text;
  CEditMenuPage menu;
  CEditSystemPage system;
  CEditPageLoad load;
};

struct LanguageGuard {
  explicit LanguageGuard(LANGID language) { SetResourceLanguage(language); }
  ~LanguageGuard() {
    SetResourceLanguage(0);
    SetSystemDefaultLangID(0);
  }
};

// Whether the action is a hot key of exactly these modifiers and key.
inline ::testing::AssertionResult IsHotKey(const CContainer* action, int ctrl, int alt, int shift, char key) {
  const auto* hotKey = dynamic_cast<const CActionHotKey*>(action);
  if (!hotKey) return ::testing::AssertionFailure() << "not a hot key";
  if (hotKey->m_bCtrl == ctrl && hotKey->m_bAlt == alt && hotKey->m_bShift == shift && hotKey->m_cKey == key)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "Ctrl " << hotKey->m_bCtrl << ", Alt " << hotKey->m_bAlt << ", Shift "
                                       << hotKey->m_bShift << ", key '" << hotKey->m_cKey << "'";
}

// Owns the result of one run: the sheet's modal answer and the action it
// built (taken only when the sheet ended with OK, as the opener does).
struct SheetRun {
  int answer = IDCANCEL;
  std::unique_ptr<CAction> result;
  std::vector<MessageRecord> messages;
};

// Runs a sheet holding the given pages (in order) on the source action.
inline SheetRun RunSheet(const std::vector<CPropertyPage*>& pages, CAction* source, int startPage,
                         const std::function<void(DialogSession&)>& script, bool withApply = true) {
  CEditActionSheet sheet(LoadResString(IDS_ACTION_PROPERTIES), -1);
  if (!withApply) sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  for (CPropertyPage* page : pages) sheet.AddPage(page);
  sheet.m_nStartPage = startPage;
  sheet.m_pSourceAction = source;
  SheetRun run;
  ScopedDialogUser user(script);
  run.answer = sheet.DoModal();
  if (run.answer == IDOK) run.result.reset(sheet.TakeResult());
  run.messages = user.Messages();
  return run;
}

template <class T>
T* ResultAs(const SheetRun& run) {
  return dynamic_cast<T*>(run.result.get());
}

}  // namespace corvane::test
