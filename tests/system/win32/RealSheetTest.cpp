// The library's sheets as a person meets them on Windows: with nobody
// playing the user, editing an action, a cell or the surface shows the
// platform's own property sheet, and what a person does in it (clicks,
// typing, list choices, page changes, OK and Cancel, the colour dialog and
// the validation message) reaches the pages.  A second thread plays the
// person while the test's thread runs the modal sheet.  Needs a display;
// leaves screenshots in build/win32/screenshots/.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "actions/ActionHotKey.h"
#include "actions/ActionRun.h"
#include "actions/ActionSound.h"
#include "dialogs/SheetFixture.h"
#include "macros/MacroAction.h"
#include "support/IconWriter.h"
#include "support/SheetCases.h"
#include "support/TestSupport.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "system/Resources.h"
#include "system/win32/WideText.h"
#include "Screenshot.h"
// Last: its macros would rewrite the system layer's declarations.
#include <windows.h>
#include <commctrl.h>

namespace {

using screenshots::SaveScreenshot;
using screenshots::ScreenshotPath;
using corvane::win32::Utf8ToWide;

constexpr int kWaitMs = 10000;

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  InternalGetWindowText(window, text, 512);
  return text;
}

// The text of a control of the sheet's thread, asked of the control itself
// (combo boxes keep theirs in their edit box).
std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

bool IsDialog(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::wstring(name) == L"#32770" && IsWindowVisible(window) && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
}

struct Search {
  const std::function<bool(HWND)>* match;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  if (!IsDialog(window) || !(*s->match)(window)) return TRUE;
  s->found = window;
  return FALSE;
}

// The first visible top-level dialog of the thread that matches.
HWND FindDialog(DWORD thread, const std::function<bool(HWND)>& match) {
  Search search{&match, nullptr};
  EnumThreadWindows(thread, MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM data) {
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  const std::wstring value = TextOf(child);
  if (_wcsicmp(name, L"Static") != 0 || value.empty()) return TRUE;
  *reinterpret_cast<std::wstring*>(data) = value;
  return FALSE;
}

HWND WaitForDialog(DWORD thread, const std::function<bool(HWND)>& match, int ms = kWaitMs) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (HWND found = FindDialog(thread, match)) return found;
    Sleep(20);
  }
  return nullptr;
}

bool WaitGone(HWND window, int ms = kWaitMs) {
  for (int waited = 0; waited < ms && IsWindow(window); waited += 20) Sleep(20);
  return !IsWindow(window);
}

// Plays the person on a second thread; whatever is still open when the
// steps end (a failed step) is cancelled, so the modal run always returns.
class Person {
 public:
  Person(const std::wstring& caption, std::function<void(Person&, HWND sheet)> steps)
      : m_thread(GetCurrentThreadId()), m_caption(caption) {
    m_worker = std::thread([this, steps] {
      HWND sheet = WaitForDialog(m_thread, [this](HWND w) { return TextOf(w) == m_caption; });
      m_sawSheet = sheet != nullptr;
      if (sheet) steps(*this, sheet);
      // Anything left open is closed: other dialogs first, then the sheet.
      for (int round = 0; round < 20 && sheet && IsWindow(sheet); ++round) {
        if (HWND other = FindDialog(m_thread, [sheet](HWND w) { return w != sheet; }))
          PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
        else
          PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        Sleep(200);
      }
    });
  }
  ~Person() { Join(); }
  void Join() {
    if (m_worker.joinable()) m_worker.join();
  }
  bool SawSheet() const { return m_sawSheet; }
  DWORD Thread() const { return m_thread; }

  // The dialog the sheet opened (a message box, a colour dialog).
  HWND WaitForOther(HWND sheet, int ms = kWaitMs) const {
    return WaitForDialog(m_thread, [sheet](HWND w) { return w != sheet; }, ms);
  }
  // Reads the text of the message box the sheet showed and presses its OK.
  std::wstring AnswerMessage(HWND sheet) const {
    HWND box = WaitForOther(sheet);
    if (!box) return L"(no message box)";
    std::wstring text;
    for (int attempt = 0; attempt < 50 && text.empty(); ++attempt) {
      EnumChildWindows(box, FindStaticText, reinterpret_cast<LPARAM>(&text));
      if (text.empty()) Sleep(20);
    }
    const std::wstring caption = TextOf(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitGone(box);
    return caption + L": " + text;
  }

 private:
  DWORD m_thread;
  std::wstring m_caption;
  std::atomic<bool> m_sawSheet{false};
  std::thread m_worker;
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

int CurrentTab(HWND sheet) {
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
}

// A page comes to the front as a click on its tab brings it.
HWND ShowPage(HWND sheet, int index) {
  SendMessageW(sheet, PSM_SETCURSEL, index, 0);
  return CurrentPage(sheet);
}

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A click whose handler opens a modal window of its own.
void ClickOpening(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Chooses an entry of a drop-down list as a person does: the list's
// selection moves and the page hears of it.
void Choose(HWND page, int id, const wchar_t* entry) {
  HWND list = GetDlgItem(page, id);
  const LRESULT index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
  SendMessageW(list, CB_SETCURSEL, index, 0);
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Puts a text into an edit box (the box tells its page, which may show a
// message box: then this returns while the box is up).
void Type(HWND page, int id, const wchar_t* text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 500, &ignored);
}

std::wstring Selected(HWND page, int id) {
  HWND list = GetDlgItem(page, id);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (index < 0) return L"(none)";
  wchar_t text[128] = {};
  SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// A control's rectangle in its dialog's client pixels.
RECT RectOf(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// How many pixels of the window's rectangle show the colour.
int CountPixels(HWND window, const RECT& rect, COLORREF color) {
  HDC dc = GetDC(window);
  int count = 0;
  for (int y = rect.top; y < rect.bottom; y += 1)
    for (int x = rect.left; x < rect.right; x += 1)
      if (GetPixel(dc, x, y) == color) ++count;
  ReleaseDC(window, dc);
  return count;
}

// Waits until the window shows at least `least` pixels of the colour there.
int WaitForPixels(HWND window, const RECT& rect, COLORREF color, int least) {
  int count = 0;
  for (int waited = 0; waited < 3000; waited += 50) {
    count = CountPixels(window, rect, color);
    if (count >= least) break;
    Sleep(50);
  }
  return count;
}

// The colour in the middle of a control.
COLORREF CentrePixel(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  RECT rect;
  GetClientRect(control, &rect);
  HDC dc = GetDC(control);
  const COLORREF color = GetPixel(dc, rect.right / 2, rect.bottom / 2);
  ReleaseDC(control, dc);
  return color;
}

// Lets the sheet's thread paint what the last steps changed.
void Settle(HWND sheet) {
  SendMessageW(sheet, WM_NULL, 0, 0);
  Sleep(500);
}

std::wstring String(UINT id, corvane::LANGID language) {
  return Utf8ToWide(corvane::LoadResString(id, language).GetString());
}

// ---------------------------------------------------------------------------
// The action sheet

TEST(RealSheetOnDisplay, APersonInsertsTheHotKeyCtrlSInEnglishAndChinese) {
  for (corvane::LANGID language : {corvane::LANGID(1033), corvane::LANGID(1028)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    corvane::test::LanguageGuard guard(language);
    struct {
      int tabs = 0, startTab = -1;
      std::wstring hotKeyTab, firstKey, defaultText;
      bool defaultEnabled = false, ctrlBefore = true, closed = false;
    } seen;
    corvane::CMacroAction macro;
    Person person(String(105, language), [&](Person&, HWND sheet) {
      HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
      seen.tabs = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
      seen.startTab = CurrentTab(sheet);
      HWND apply = GetDlgItem(sheet, 12321);
      seen.defaultText = TextOf(apply);
      seen.defaultEnabled = IsWindowEnabled(apply);
      HWND page = ShowPage(sheet, 2);
      wchar_t title[64] = {};
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = title;
      item.cchTextMax = 64;
      SendMessageW(tabs, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
      seen.hotKeyTab = title;
      seen.firstKey = Selected(page, 1082);
      seen.ctrlBefore = Checked(page, 1081);
      Click(page, 1081);
      Choose(page, 1082, L"S");
      Settle(sheet);
      SaveScreenshot(sheet, ScreenshotPath("real-action-sheet-" + std::to_string(language)));
      PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
      seen.closed = WaitGone(sheet);
    });
    EXPECT_EQ(macro.OnInsertNew(-1), 1);
    person.Join();
    ASSERT_TRUE(person.SawSheet()) << "no sheet appeared: is there a display?";
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.tabs, 7);
    EXPECT_EQ(seen.startTab, 0);  // a new action opens on the Run page
    EXPECT_EQ(seen.hotKeyTab, Utf8ToWide(corvane::FindDialogResource(127, language)->title));
    EXPECT_EQ(seen.defaultText, String(104, language));
    EXPECT_TRUE(seen.defaultEnabled);
    EXPECT_EQ(seen.firstKey, L"0");
    EXPECT_FALSE(seen.ctrlBefore);
    ASSERT_EQ(macro.GetCount(), 1);
    EXPECT_TRUE(corvane::test::IsHotKey(macro.GetAt(0), 1, 0, 0, 'S'));
  }
}

// The Default button of the real sheet fills in the preset (15: Ctrl+S) and
// applies, clicked or pressed with PSM_PRESSBUTTON; Cancel still leaves the
// macro's action alone, OK takes the preset.
TEST(RealSheetOnDisplay, TheDefaultButtonFillsItsPresetAndCancelChangesNothing) {
  corvane::test::LanguageGuard guard(1033);
  corvane::SetSystemDefaultLangID(0x0409);
  corvane::CMacroAction macro;
  corvane::CActionHotKey* original = corvane::test::AddAltQ(macro);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    struct {
      int tab = -1;
      bool altBefore = false, ctrlAfter = false, altAfter = true, defaultGreyed = false, closed = false;
      std::wstring keyBefore, keyAfter;
    } seen;
    Person person(L"Action Properties", [&](Person&, HWND sheet) {
      seen.tab = CurrentTab(sheet);
      HWND page = CurrentPage(sheet);
      seen.altBefore = Checked(page, 1079);
      seen.keyBefore = Selected(page, 1082);
      // A person's click, or a program's press of the button.
      if (ok)
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
      else
        Click(sheet, 12321);
      seen.ctrlAfter = Checked(page, 1081);
      seen.altAfter = Checked(page, 1079);
      seen.keyAfter = Selected(page, 1082);
      seen.defaultGreyed = !IsWindowEnabled(GetDlgItem(sheet, 12321));  // greyed after an apply
      PostMessageW(sheet, PSM_PRESSBUTTON, ok ? PSBTN_OK : PSBTN_CANCEL, 0);
      seen.closed = WaitGone(sheet);
    });
    EXPECT_EQ(macro.OnEditItem(0, 15), ok ? 1 : 0);
    person.Join();
    ASSERT_TRUE(person.SawSheet());
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.tab, 2);
    EXPECT_TRUE(seen.altBefore);
    EXPECT_EQ(seen.keyBefore, L"Q");
    EXPECT_TRUE(seen.ctrlAfter);
    EXPECT_FALSE(seen.altAfter);
    EXPECT_EQ(seen.keyAfter, L"S");
    EXPECT_TRUE(seen.defaultGreyed);
    corvane::test::ExpectDefaultButtonOutcome(macro, original, ok);
  }
}

// A repeat count that is not a number shows the platform's message box at
// once; OK then shows it again and the sheet stays open on the Sound page
// until the count is mended.
TEST(RealSheetOnDisplay, ABadRepeatCountShowsTheMessageAndKeepsTheSheetOpen) {
  corvane::test::LanguageGuard guard(1033);
  struct {
    bool repeatEnabled = false, stillOpen = false, closed = false, okGreyedWithoutFile = false;
    int tabAfterOK = -1;
    std::wstring typing, pressingOK, afterMending;
  } seen;
  corvane::CMacroAction macro;
  Person person(L"Action Properties", [&](Person& self, HWND sheet) {
    HWND page = ShowPage(sheet, 3);
    seen.okGreyedWithoutFile = !IsWindowEnabled(GetDlgItem(sheet, IDOK));
    Type(page, 1101, L"C:\\Sounds\\ding.wav");
    Choose(page, 1103, L"Synchronous");
    seen.repeatEnabled = IsWindowEnabled(GetDlgItem(page, 1104));
    Type(page, 1104, L"x");
    seen.typing = self.AnswerMessage(sheet);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.pressingOK = self.AnswerMessage(sheet);
    Sleep(300);
    seen.stillOpen = IsWindowVisible(sheet) != FALSE;
    seen.tabAfterOK = CurrentTab(sheet);
    Type(page, 1104, L"3");
    HWND box = self.WaitForOther(sheet, 500);
    seen.afterMending = box ? TextOf(box) : L"";
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(macro.OnInsertNew(-1), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_TRUE(seen.okGreyedWithoutFile);
  EXPECT_TRUE(seen.repeatEnabled);
  EXPECT_EQ(seen.typing, L"Padrunner: Please enter an integer.");
  EXPECT_EQ(seen.pressingOK, L"Padrunner: Please enter an integer.");
  EXPECT_TRUE(seen.stillOpen);
  EXPECT_EQ(seen.tabAfterOK, 3);
  EXPECT_EQ(seen.afterMending, L"");
  EXPECT_TRUE(seen.closed);
  ASSERT_EQ(macro.GetCount(), 1);
  auto* sound = dynamic_cast<corvane::CActionSound*>(macro.GetAt(0));
  ASSERT_NE(sound, nullptr);
  EXPECT_STREQ(sound->m_strSound.GetString(), "C:\\Sounds\\ding.wav");
  EXPECT_EQ(sound->m_nPlayMode, 1);
  EXPECT_EQ(sound->m_nRepeat, 3);
}

// The Run page's browse button opens the platform's open-file dialog; the
// file named there becomes the program, and its folder the start folder.
TEST(RealSheetOnDisplay, AFileChosenInTheRealOpenFileDialogBecomesTheProgram) {
  corvane::test::LanguageGuard guard(1033);
  corvane::test::TempDir dir;
  const std::string program = dir.file("tool.exe");
  corvane::test::WriteFile(program, "MZ");
  const std::wstring wide = Utf8ToWide(program);
  struct {
    std::wstring dialogCaption, programText, startIn;
    bool closed = false;
  } seen;
  corvane::CMacroAction macro;
  Person person(L"Action Properties", [&](Person& self, HWND sheet) {
    HWND page = CurrentPage(sheet);  // a new action opens on the Run page
    ClickOpening(page, 1097);
    HWND dialog = self.WaitForOther(sheet);
    if (!dialog) return;
    seen.dialogCaption = TextOf(dialog);
    // The file name box of the explorer-style dialog (the edit box inside
    // its combo box), then Open.
    HWND name = GetDlgItem(dialog, 1148);
    if (HWND combo = FindWindowExW(name, nullptr, L"ComboBox", nullptr)) name = combo;
    if (HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr)) name = edit;
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    WaitGone(dialog);
    Settle(sheet);
    seen.programText = WindowText(GetDlgItem(page, 1096));
    seen.startIn = WindowText(GetDlgItem(page, 1098));
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(macro.OnInsertNew(-1), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_FALSE(seen.dialogCaption.empty());
  EXPECT_EQ(_wcsicmp(seen.programText.c_str(), wide.c_str()), 0) << std::string(program);
  EXPECT_EQ(_wcsicmp(seen.startIn.c_str(), wide.substr(0, wide.rfind(L'\\') + 1).c_str()), 0);
  EXPECT_TRUE(seen.closed);
  ASSERT_EQ(macro.GetCount(), 1);
  auto* run = dynamic_cast<corvane::CActionRun*>(macro.GetAt(0));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(_stricmp(run->m_strApplication.GetString(), program.c_str()), 0);
}

// ---------------------------------------------------------------------------
// The surface and cell sheets

constexpr COLORREF kFrame = corvane::test::kSheetFrame;
constexpr COLORREF kBackground = corvane::test::kSheetBackground;
using corvane::test::OneCellSurface;

TEST(RealSheetOnDisplay, TickingFrameBorderPaintsThePreviewAndSetsTheStyleBit) {
  auto surface = OneCellSurface();
  struct {
    int background = 0, frameBefore = -1, frameAfter = 0;
    COLORREF frameSwatch = 0;
    bool ticked = false, closed = false;
  } seen;
  Person person(L"Properties", [&](Person&, HWND sheet) {
    HWND page = CurrentPage(sheet);
    const RECT preview = RectOf(page, 1027);
    seen.background = WaitForPixels(page, preview, kBackground, 1000);
    seen.frameBefore = CountPixels(page, preview, kFrame);
    seen.frameSwatch = CentrePixel(page, 1045);
    Click(page, 1029);
    seen.ticked = Checked(page, 1029);
    seen.frameAfter = WaitForPixels(page, preview, kFrame, 100);
    Settle(sheet);
    SaveScreenshot(sheet, ScreenshotPath("layout-page-1033"));
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_GE(seen.background, 1000) << "the preview shows the surface's background";
  EXPECT_EQ(seen.frameBefore, 0);
  EXPECT_GE(seen.frameAfter, 100) << "the preview shows the frame once it is ticked";
  EXPECT_EQ(seen.frameSwatch, kFrame);
  EXPECT_TRUE(seen.ticked);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(surface->m_dwStyle & corvane::SURFACE_DRAW_FRAME, corvane::SURFACE_DRAW_FRAME);
}

// The background colour's swatch opens the platform's colour dialog; the
// colour chosen there goes into the copy (swatch and preview show it) and,
// on OK, into the surface.
TEST(RealSheetOnDisplay, AColourChosenInTheRealColourDialogReachesTheSurface) {
  auto surface = OneCellSurface();
  const COLORREF chosen = RGB(30, 160, 90);
  struct {
    std::wstring dialogCaption;
    COLORREF swatch = 0;
    int preview = 0;
    bool closed = false;
  } seen;
  Person person(L"Properties", [&](Person& self, HWND sheet) {
    HWND page = CurrentPage(sheet);
    ClickOpening(page, 1044);
    HWND dialog = self.WaitForOther(sheet);
    if (!dialog) return;
    seen.dialogCaption = TextOf(dialog);
    // The red, green and blue boxes of the colour dialog.
    SendMessageW(GetDlgItem(dialog, 706), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"30"));
    SendMessageW(GetDlgItem(dialog, 707), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"160"));
    SendMessageW(GetDlgItem(dialog, 708), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"90"));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    WaitGone(dialog);
    seen.preview = WaitForPixels(page, RectOf(page, 1027), chosen, 1000);
    seen.swatch = CentrePixel(page, 1044);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_FALSE(seen.dialogCaption.empty());
  EXPECT_EQ(seen.swatch, chosen);
  EXPECT_GE(seen.preview, 1000);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(surface->m_crBackground, chosen);
}

// The Layout page's font button opens the platform's font dialog on the
// surface's font (a face the test machine has); a size of 16 points typed
// there comes back as 16 points, with the face name.
TEST(RealSheetOnDisplay, AFontChosenInTheRealFontDialogReachesTheSurfaceInPoints) {
  auto surface = OneCellSurface();
  std::snprintf(surface->m_lfDefault.lfFaceName, sizeof surface->m_lfDefault.lfFaceName, "DejaVu Sans");
  surface->m_lfDefault.lfHeight = 12;
  surface->m_lfDefault.lfWeight = 400;
  struct {
    std::wstring buttonBefore, buttonAfter, faceShown;
    bool closed = false;
  } seen;
  Person person(L"Properties", [&](Person& self, HWND sheet) {
    HWND page = CurrentPage(sheet);
    seen.buttonBefore = TextOf(GetDlgItem(page, 1034));
    ClickOpening(page, 1034);
    HWND dialog = self.WaitForOther(sheet);
    if (!dialog) return;
    seen.faceShown = WindowText(GetDlgItem(dialog, 1136));  // the face box
    // Types 16 into the size box.
    HWND size = GetDlgItem(dialog, 1138);
    SendMessageW(size, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"16"));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1138, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(size));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    WaitGone(dialog);
    Settle(sheet);
    seen.buttonAfter = TextOf(GetDlgItem(page, 1034));
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_EQ(seen.buttonBefore, L"DejaVu Sans");
  EXPECT_EQ(seen.faceShown, L"DejaVu Sans");
  EXPECT_EQ(seen.buttonAfter, L"DejaVu Sans");
  EXPECT_TRUE(seen.closed);
  EXPECT_STREQ(surface->m_lfDefault.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(surface->m_lfDefault.lfHeight, 16);
}

// The cell's Icon page lists the file's icons in a real list view (with the
// browse button's bitmap); a click on the third icon and OK store index 2.
// (The sample icons are one colour with their left half transparent.)
TEST(RealSheetOnDisplay, TheIconPageShowsTheFilesIconsAndAClickChoosesOne) {
  corvane::test::TempDir dir;
  corvane::CHotCell cell;
  corvane::test::ShowThreeIcons(dir, cell);
  struct {
    int items = 0, images = 0, markedFirst = -1, red = 0, green = 0, blue = 0;
    bool browseBitmap = false, iconRadio = false, closed = false;
  } seen;
  Person person(L"Properties", [&](Person&, HWND sheet) {
    seen.iconRadio = Checked(CurrentPage(sheet), 1041);
    Settle(sheet);
    SaveScreenshot(sheet, ScreenshotPath("cell-property-page-1033"));
    HWND page = ShowPage(sheet, 1);
    HWND list = GetDlgItem(page, 1018);
    seen.items = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    seen.images = images ? ImageList_GetImageCount(images) : 0;
    seen.markedFirst = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    seen.browseBitmap = SendMessageW(GetDlgItem(page, 1046), BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
    RECT all;
    GetClientRect(list, &all);
    seen.red = WaitForPixels(list, all, RGB(255, 0, 0), 100);
    seen.green = CountPixels(list, all, RGB(0, 255, 0));
    seen.blue = CountPixels(list, all, RGB(0, 0, 255));
    Settle(sheet);
    SaveScreenshot(sheet, ScreenshotPath("icon-page-1033"));
    // A click on the third icon.
    RECT icon = {LVIR_ICON, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&icon));
    const LPARAM at = MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    for (int waited = 0; waited < 2000 && SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0) != 2; waited += 20) Sleep(20);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    seen.closed = WaitGone(sheet);
  });
  EXPECT_EQ(cell.OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_TRUE(seen.iconRadio);
  EXPECT_EQ(seen.items, 3);
  EXPECT_EQ(seen.images, 3);
  EXPECT_EQ(seen.markedFirst, 0);
  EXPECT_TRUE(seen.browseBitmap);
  EXPECT_GE(seen.red, 100);
  EXPECT_GE(seen.green, 100);
  EXPECT_GE(seen.blue, 100);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(cell.m_nIconIndex, 2);
}

}  // namespace
