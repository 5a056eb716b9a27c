// The library's sheets as a person meets them on a Linux desktop: with
// nobody playing the user, editing an action, a cell or the surface shows a
// real GTK window, and what a person does there with the mouse and the
// keyboard (XTest, from a second thread) reaches the pages: clicks, typing,
// list choices, tabs, OK and Cancel, the file, colour and font choosers and
// the validation message.  Runs on the private test desktop
// (scripts/test-desktop); leaves screenshots in build/.../screenshots/.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/ActionHotKey.h"
#include "actions/ActionMenu.h"
#include "actions/ActionRun.h"
#include "actions/ActionSound.h"
#include "dialogs/EditActionSheet.h"
#include "dialogs/SheetFixture.h"
#include "macros/MacroAction.h"
#include "support/person/Person.h"
#include "resources/DialogIds.h"
#include "support/IconWriter.h"
#include "support/SheetCases.h"
#include "support/TestSupport.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "system/Resources.h"
#include "system/dialogs/PropertySheet.h"
#include "system/dialogs/SheetMetrics.h"
#include "system/dialogs/SheetPainter.h"

namespace {

using corvane::IDC_BROWSE;
using corvane::IDC_CELL_ICON;
using corvane::IDC_CHECK_ALT;
using corvane::IDC_CHECK_CTRL;
using corvane::IDC_CHECK_SHIFT;
using corvane::IDC_COMBO_KEY;
using corvane::IDC_COMBO_MODE;
using corvane::IDC_EDIT_MENU;
using corvane::IDC_EDIT_PROGRAM;
using corvane::IDC_EDIT_REPEAT;
using corvane::IDC_EDIT_SOUND_FILE;
using corvane::IDC_EDIT_START_IN;
using corvane::IDC_ICON_BROWSE;
using corvane::IDC_ICON_LIST;
using corvane::IDC_LAYOUT_BACK_COLOR;
using corvane::IDC_LAYOUT_FONT;
using corvane::IDC_LAYOUT_FRAME_BORDER;
using corvane::IDC_LAYOUT_FRAME_COLOR;
using corvane::IDC_PREVIEW;
using corvane::IDD_EDIT_KEY;
using corvane::IDD_SURFACE_LAYOUT;
using corvane::test::Active;
using corvane::test::ChooseWithKeys;
using corvane::test::ClickResponse;
using corvane::test::FindWidget;
using corvane::test::Name;
using corvane::test::ResponseButton;
using corvane::test::TextOf;
using corvane::test::TypeOver;
using corvane::test::WindowTitle;
using corvane::test::FindWidgetIn;
using corvane::test::OnGtkThread;
using corvane::test::Person;
using corvane::test::ScreenRect;
using corvane::test::ScreenRectOf;
using corvane::test::ScreenshotPath;

// The toolkit module of this build, and a refusal outside the test desktop:
// these tests click and type, which they may only do on a desktop of their own.
class RealSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("CORVANE_TOOLKIT_MODULE", CORVANE_TOOLKIT_MODULE_FILE, 1); }
  void SetUp() override {
    ASSERT_NE(std::getenv("CORVANE_TEST_DESKTOP"), nullptr) << "run inside scripts/test-desktop";
  }
};

bool Sensitive(const std::string& name) {
  return OnGtkThread([&name] {
    GtkWidget* w = FindWidget(name);
    return w && gtk_widget_is_sensitive(w);
  });
}

int FrontPage() {
  return OnGtkThread([] {
    GtkWidget* tabs = FindWidget("corvane-tabs");
    return tabs ? gtk_notebook_get_current_page(GTK_NOTEBOOK(tabs)) : -1;
  });
}

int PageCount() {
  return OnGtkThread([] {
    GtkWidget* tabs = FindWidget("corvane-tabs");
    return tabs ? gtk_notebook_get_n_pages(GTK_NOTEBOOK(tabs)) : -1;
  });
}

// The message box's caption and text, "Caption: text".
std::string MessageShown() {
  return OnGtkThread([]() -> std::string {
    GtkWidget* box = FindWidget("corvane-message");
    if (!box) return "";
    gchar* text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    std::string out = std::string(gtk_window_get_title(GTK_WINDOW(box))) + ": " + (text ? text : "");
    g_free(text);
    return out;
  });
}

// Where the first visible widget of a GTK type lies in a window.
std::optional<ScreenRect> FirstOfType(const std::string& window, GType type) {
  return OnGtkThread([&window, type]() -> std::optional<ScreenRect> {
    GtkWidget* w = FindWidget(window);
    GtkWidget* found = w ? FindWidgetIn(w, [type](GtkWidget* x) { return G_TYPE_CHECK_INSTANCE_TYPE(x, type); }) : nullptr;
    if (!found) return std::nullopt;
    return ScreenRectOf(found);
  });
}

// A place on a page given in the template's dialog units (a control the
// page hides to paint there itself, as the preview frames), on the screen.
std::optional<ScreenRect> PageArea(Person& person, int page, corvane::UINT templateId, int id) {
  const corvane::DialogResource* resource = corvane::FindDialogResource(templateId);
  const auto origin = person.Find("page:" + std::to_string(page));
  if (!resource || !origin) return std::nullopt;
  const corvane::SIZE units = corvane::DialogBaseUnits(resource->fontFace, resource->fontPoints);
  for (std::size_t i = 0; i < resource->count; ++i) {
    const corvane::DialogItemResource& item = resource->items[i];
    if (item.id != id) continue;
    return ScreenRect{origin->x + corvane::MulDiv(item.x, units.cx, 4), origin->y + corvane::MulDiv(item.y, units.cy, 8),
                      corvane::MulDiv(item.cx, units.cx, 4), corvane::MulDiv(item.cy, units.cy, 8)};
  }
  return std::nullopt;
}

void SaveSheetScreenshot(Person& person, const std::string& name) {
  person.Settle();
  const auto sheet = person.Find("corvane-sheet");
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(person.Screenshot(*sheet, ScreenshotPath(name)));
}

// ---------------------------------------------------------------------------
// The action sheet

TEST_F(RealSheet, APersonInsertsTheHotKeyCtrlSInEnglishAndChinese) {
  for (corvane::LANGID language : {corvane::LANGID(1033), corvane::LANGID(1028)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    corvane::test::LanguageGuard guard(language);
    struct {
      int tabs = 0, startTab = -1, tabAfter = -1;
      std::string caption, hotKeyTab, firstKey, defaultText;
      bool ctrlBefore = true, closed = false;
    } seen;
    corvane::CMacroAction macro;
    Person person([&](Person& self) {
      seen.caption = WindowTitle("corvane-sheet");
      seen.tabs = PageCount();
      seen.startTab = FrontPage();
      seen.defaultText = TextOf(Name(-1, corvane::ID_APPLY_NOW));
      seen.hotKeyTab = TextOf("tab:2");
      self.Click("tab:2");
      seen.tabAfter = FrontPage();
      seen.firstKey = TextOf(Name(2, IDC_COMBO_KEY));
      seen.ctrlBefore = Active(Name(2, IDC_CHECK_CTRL));
      self.Click(Name(2, IDC_CHECK_CTRL));
      ChooseWithKeys(self, Name(2, IDC_COMBO_KEY), "S");
      SaveSheetScreenshot(self, "real-action-sheet-" + std::to_string(language));
      self.Click(Name(-1, corvane::IDOK));
      seen.closed = self.WaitGone("corvane-sheet");
    });
    EXPECT_EQ(macro.OnInsertNew(-1), 1);
    person.Join();
    ASSERT_TRUE(person.SawSheet()) << "no sheet appeared";
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.caption, corvane::LoadResString(105, language).GetString());
    EXPECT_EQ(seen.tabs, 7);
    EXPECT_EQ(seen.startTab, 0);  // a new action opens on the Run page
    EXPECT_EQ(seen.tabAfter, 2);
    EXPECT_EQ(seen.hotKeyTab, corvane::FindDialogResource(IDD_EDIT_KEY, language)->title);
    EXPECT_EQ(seen.defaultText, corvane::LoadResString(104, language).GetString());
    EXPECT_EQ(seen.firstKey, "0");
    EXPECT_FALSE(seen.ctrlBefore);
    ASSERT_EQ(macro.GetCount(), 1);
    EXPECT_TRUE(corvane::test::IsHotKey(macro.GetAt(0), 1, 0, 0, 'S'));
  }
}

// The Default button fills in the preset (15: Ctrl+S) and applies; Cancel
// then leaves the macro's action alone, OK (here the Enter key) takes it.
TEST_F(RealSheet, TheDefaultButtonFillsItsPresetAndCancelChangesNothing) {
  corvane::test::LanguageGuard guard(1033);
  corvane::SetSystemDefaultLangID(0x0409);
  corvane::CMacroAction macro;
  corvane::CActionHotKey* original = corvane::test::AddAltQ(macro);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    struct {
      int tab = -1;
      bool altBefore = false, ctrlAfter = false, altAfter = true, defaultGreyed = false, closed = false;
      std::string keyBefore, keyAfter;
    } seen;
    Person person([&](Person& self) {
      seen.tab = FrontPage();
      seen.altBefore = Active(Name(2, IDC_CHECK_ALT));
      seen.keyBefore = TextOf(Name(2, IDC_COMBO_KEY));
      self.Click(Name(-1, corvane::ID_APPLY_NOW));
      seen.ctrlAfter = Active(Name(2, IDC_CHECK_CTRL));
      seen.altAfter = Active(Name(2, IDC_CHECK_ALT));
      seen.keyAfter = TextOf(Name(2, IDC_COMBO_KEY));
      seen.defaultGreyed = !Sensitive(Name(-1, corvane::ID_APPLY_NOW));
      if (ok)
        self.Key(XK_Return);
      else
        self.Click(Name(-1, corvane::IDCANCEL));
      seen.closed = self.WaitGone("corvane-sheet");
    });
    EXPECT_EQ(macro.OnEditItem(0, 15), ok ? 1 : 0);
    person.Join();
    ASSERT_TRUE(person.SawSheet());
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.tab, 2);
    EXPECT_TRUE(seen.altBefore);
    EXPECT_EQ(seen.keyBefore, "Q");
    EXPECT_TRUE(seen.ctrlAfter);
    EXPECT_FALSE(seen.altAfter);
    EXPECT_EQ(seen.keyAfter, "S");
    EXPECT_TRUE(seen.defaultGreyed);
    corvane::test::ExpectDefaultButtonOutcome(macro, original, ok);
  }
}

// A repeat count that is not a number shows the message box at once; OK
// then shows it again and the sheet stays open on the Sound page until the
// count is mended.
TEST_F(RealSheet, ABadRepeatCountShowsTheMessageAndKeepsTheSheetOpen) {
  corvane::test::LanguageGuard guard(1033);
  struct {
    bool okGreyedWithoutFile = false, repeatEnabled = false, stillOpen = false, closed = false;
    int tabAfterOK = -1;
    std::string typing, pressingOK, afterMending;
  } seen;
  corvane::CMacroAction macro;
  Person person([&](Person& self) {
    self.Click("tab:3");
    seen.okGreyedWithoutFile = !Sensitive(Name(-1, corvane::IDOK));
    self.Click(Name(3, IDC_EDIT_SOUND_FILE));
    self.Type("/sounds/ding.wav");
    ChooseWithKeys(self, Name(3, IDC_COMBO_MODE), "Synchronous");
    seen.repeatEnabled = Sensitive(Name(3, IDC_EDIT_REPEAT));
    TypeOver(self, Name(3, IDC_EDIT_REPEAT), "x");
    if (self.WaitFor("corvane-message", 3000)) seen.typing = MessageShown();
    self.Key(XK_Return);
    self.WaitGone("corvane-message");
    self.Click(Name(-1, corvane::IDOK));
    if (self.WaitFor("corvane-message", 3000)) seen.pressingOK = MessageShown();
    self.Key(XK_Return);
    self.WaitGone("corvane-message");
    seen.stillOpen = self.Find("corvane-sheet").has_value();
    seen.tabAfterOK = FrontPage();
    TypeOver(self, Name(3, IDC_EDIT_REPEAT), "3");
    if (self.WaitFor("corvane-message", 500)) seen.afterMending = MessageShown();
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(macro.OnInsertNew(-1), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_TRUE(seen.okGreyedWithoutFile);
  EXPECT_TRUE(seen.repeatEnabled);
  EXPECT_EQ(seen.typing, "Padrunner: Please enter an integer.");
  EXPECT_EQ(seen.pressingOK, "Padrunner: Please enter an integer.");
  EXPECT_TRUE(seen.stillOpen);
  EXPECT_EQ(seen.tabAfterOK, 3);
  EXPECT_EQ(seen.afterMending, "");
  EXPECT_TRUE(seen.closed);
  ASSERT_EQ(macro.GetCount(), 1);
  auto* sound = dynamic_cast<corvane::CActionSound*>(macro.GetAt(0));
  ASSERT_NE(sound, nullptr);
  EXPECT_STREQ(sound->m_strSound.GetString(), "/sounds/ding.wav");
  EXPECT_EQ(sound->m_nPlayMode, 1);
  EXPECT_EQ(sound->m_nRepeat, 3);
}

// The Run page's browse button opens GTK's file chooser; the program typed
// there (a file without extension, as programs here are) becomes the
// program, and its folder the start folder.
TEST_F(RealSheet, AFileChosenInTheFileChooserBecomesTheProgram) {
  corvane::test::LanguageGuard guard(1033);
  corvane::test::TempDir dir;
  const std::string program = dir.file("tool");
  corvane::test::WriteFile(program, "#!/bin/sh\n");
  struct {
    std::string chooserTitle, programText, startIn;
    bool closed = false;
  } seen;
  corvane::CMacroAction macro;
  Person person([&](Person& self) {
    corvane::test::PauseLeakChecks();
    self.Click(Name(0, IDC_BROWSE));
    if (!self.WaitFor("corvane-file")) return;
    self.Settle();
    seen.chooserTitle = WindowTitle("corvane-file");
    // A "/" typed into the chooser opens its location box with the "/" in
    // it; the rest of the path goes there once it has the focus.
    self.Type("/");
    EXPECT_TRUE(self.WaitUntil([] {
      GtkWidget* chooser = FindWidget("corvane-file");
      GtkWidget* focus = chooser ? gtk_window_get_focus(GTK_WINDOW(chooser)) : nullptr;
      return focus && GTK_IS_ENTRY(focus) && std::string(gtk_entry_get_text(GTK_ENTRY(focus))) == "/";
    })) << "the location box";
    self.Type(program.substr(1));
    self.Key(XK_Return);
    self.WaitGone("corvane-file");
    corvane::test::ResumeLeakChecks();
    self.Settle();
    seen.programText = TextOf(Name(0, IDC_EDIT_PROGRAM));
    seen.startIn = TextOf(Name(0, IDC_EDIT_START_IN));
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(macro.OnInsertNew(-1), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_FALSE(seen.chooserTitle.empty());
  EXPECT_EQ(seen.programText, program);
  EXPECT_EQ(seen.startIn.rfind(dir.path().string(), 0), 0u) << seen.startIn;
  EXPECT_TRUE(seen.closed);
  ASSERT_EQ(macro.GetCount(), 1);
  auto* run = dynamic_cast<corvane::CActionRun*>(macro.GetAt(0));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(std::string(run->m_strApplication.GetString()), program);
}

// The name of the widget that has the keyboard focus in the sheet
// ("control:PAGE:ID" for a page's control, or its input inside it).
std::string Focused() {
  return OnGtkThread([]() -> std::string {
    GtkWidget* sheet = FindWidget("corvane-sheet");
    GtkWidget* focus = sheet ? gtk_window_get_focus(GTK_WINDOW(sheet)) : nullptr;
    for (GtkWidget* w = focus; w; w = gtk_widget_get_parent(w)) {
      const std::string name = gtk_widget_get_name(w);
      if (name.rfind("control:", 0) == 0) return name;
    }
    return focus ? "(other)" : "(none)";
  });
}

// A dialog user's keyboard: the focus starts on the front page's first
// control, Tab goes through the page's controls in the template's order,
// Space ticks the check box that has the focus, Ctrl+Tab turns the pages,
// Alt and a label's underlined letter focus the control after the label
// (the Menu page's "&File" in its help text), and Enter presses OK.
TEST_F(RealSheet, TheKeyboardMovesThroughTheControlsAsADialogUserExpects) {
  corvane::test::LanguageGuard guard(1033);
  struct {
    std::vector<std::string> tabOrder;
    std::vector<int> pagesTurned;
    std::string afterMnemonic, menuText;
    bool shiftTicked = false, closed = false;
  } seen;
  corvane::CMacroAction macro;
  macro.Add(new corvane::CActionHotKey);  // the sheet opens on the Hot Key page
  Person person([&](Person& self) {
    seen.tabOrder.push_back(Focused());
    for (int i = 0; i < 3; ++i) {
      self.Key(XK_Tab);
      self.Settle();
      seen.tabOrder.push_back(Focused());
    }
    self.Key(XK_Tab, ShiftMask);  // back to Shift
    self.Settle();
    self.Key(XK_space);
    self.Settle();
    seen.shiftTicked = Active(Name(2, IDC_CHECK_SHIFT));
    for (int i = 0; i < 3; ++i) {
      self.Key(XK_Tab, ControlMask);
      self.Settle();
      seen.pagesTurned.push_back(FrontPage());
    }
    self.Key(XK_Tab, ControlMask | ShiftMask);
    self.Settle();
    seen.pagesTurned.push_back(FrontPage());
    self.Key(XK_Tab, ControlMask);
    self.Settle();
    self.Key(XK_f, Mod1Mask);
    self.Settle();
    seen.afterMnemonic = Focused();
    self.Type("fs");
    seen.menuText = TextOf(Name(5, IDC_EDIT_MENU));
    self.Key(XK_Return);
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(macro.OnEditItem(0, -1), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_EQ(seen.tabOrder, (std::vector<std::string>{Name(2, IDC_CHECK_CTRL), Name(2, IDC_CHECK_ALT), Name(2, IDC_CHECK_SHIFT), Name(2, IDC_COMBO_KEY)}));
  EXPECT_TRUE(seen.shiftTicked);
  EXPECT_EQ(seen.pagesTurned, (std::vector<int>{3, 4, 5, 4}));
  EXPECT_EQ(seen.afterMnemonic, Name(5, IDC_EDIT_MENU));
  EXPECT_EQ(seen.menuText, "FS");  // the box takes upper case only
  EXPECT_TRUE(seen.closed);
  ASSERT_EQ(macro.GetCount(), 1);
  auto* menu = dynamic_cast<corvane::CActionMenu*>(macro.GetAt(0));
  ASSERT_NE(menu, nullptr) << "the action of the page in front when OK was pressed";
  EXPECT_STREQ(menu->m_strMenu.GetString(), "FS");
}

// ---------------------------------------------------------------------------
// The surface and cell sheets

constexpr corvane::COLORREF kFrame = corvane::test::kSheetFrame;
constexpr corvane::COLORREF kBackground = corvane::test::kSheetBackground;

std::uint32_t Rgb(corvane::COLORREF c) {
  return (static_cast<std::uint32_t>(corvane::GetRValue(c)) << 16) | (corvane::GetGValue(c) << 8) | corvane::GetBValue(c);
}

// A surface of one cell, its font the face at 12 points.
std::unique_ptr<corvane::CSurface> MakeSurface(const char* face = "DejaVu Sans") {
  auto surface = corvane::test::OneCellSurface();
  std::snprintf(surface->m_lfDefault.lfFaceName, sizeof surface->m_lfDefault.lfFaceName, "%s", face);
  surface->m_lfDefault.lfHeight = 12;
  surface->m_lfDefault.lfWeight = 400;
  return surface;
}

TEST_F(RealSheet, TickingFrameBorderPaintsThePreviewAndSetsTheStyleBit) {
  corvane::test::LanguageGuard guard(1033);
  auto surface = MakeSurface();
  struct {
    int background = 0, frameBefore = -1, frameAfter = 0;
    std::uint32_t frameSwatch = 0;
    bool ticked = false, closed = false;
  } seen;
  Person person([&](Person& self) {
    const auto preview = PageArea(self, 0, IDD_SURFACE_LAYOUT, IDC_PREVIEW);
    if (!preview) return;
    seen.background = self.WaitForPixels(*preview, Rgb(kBackground), 1000);
    seen.frameBefore = self.CountPixels(*preview, Rgb(kFrame));
    if (const auto swatch = self.Find(Name(0, IDC_LAYOUT_FRAME_COLOR))) seen.frameSwatch = self.Pixel(swatch->CentreX(), swatch->CentreY());
    self.Click(Name(0, IDC_LAYOUT_FRAME_BORDER));
    seen.ticked = Active(Name(0, IDC_LAYOUT_FRAME_BORDER));
    seen.frameAfter = self.WaitForPixels(*preview, Rgb(kFrame), 100);
    SaveSheetScreenshot(self, "layout-page-1033");
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_GE(seen.background, 1000) << "the preview shows the surface's background";
  EXPECT_EQ(seen.frameBefore, 0);
  EXPECT_GE(seen.frameAfter, 100) << "the preview shows the frame once it is ticked";
  EXPECT_EQ(seen.frameSwatch, Rgb(kFrame));
  EXPECT_TRUE(seen.ticked);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(surface->m_dwStyle & corvane::SURFACE_DRAW_FRAME, corvane::SURFACE_DRAW_FRAME);
}

// The background swatch opens GTK's colour chooser on the surface's
// background; the colour typed into its box reaches the swatch, the
// preview and, on OK, the surface.
TEST_F(RealSheet, TheColourChooserReachesTheSurface) {
  corvane::test::LanguageGuard guard(1033);
  auto surface = MakeSurface();
  const corvane::COLORREF chosen = corvane::RGB(30, 160, 90);
  struct {
    std::string colourStart, buttonAfter;
    std::uint32_t swatch = 0;
    int preview = 0;
    bool closed = false;
  } seen;
  Person person([&](Person& self) {
    self.Click(Name(0, IDC_LAYOUT_BACK_COLOR));
    EXPECT_TRUE(self.WaitFor("corvane-color"));
    self.Settle();
    const auto hex = FirstOfType("corvane-color", GTK_TYPE_ENTRY);
    EXPECT_TRUE(hex) << "the colour editor's box";
    if (!hex) return;
    seen.colourStart = OnGtkThread([] {
      GtkWidget* dialog = FindWidget("corvane-color");
      GtkWidget* entry = FindWidgetIn(dialog, [](GtkWidget* w) { return GTK_IS_ENTRY(w); });
      return std::string(gtk_entry_get_text(GTK_ENTRY(entry)));
    });
    self.ClickAt(hex->CentreX(), hex->CentreY());
    self.Key(XK_a, ControlMask);
    self.Type("#1EA05A\n");
    EXPECT_TRUE(ClickResponse(self, "corvane-color", GTK_RESPONSE_OK));
    self.WaitGone("corvane-color");
    if (const auto preview = PageArea(self, 0, IDD_SURFACE_LAYOUT, IDC_PREVIEW)) seen.preview = self.WaitForPixels(*preview, Rgb(chosen), 1000);
    if (const auto swatch = self.Find(Name(0, IDC_LAYOUT_BACK_COLOR))) seen.swatch = self.Pixel(swatch->CentreX(), swatch->CentreY());

    seen.buttonAfter = TextOf(Name(0, IDC_LAYOUT_FONT));
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_EQ(seen.colourStart, "#0A78C8");  // the colour the surface has
  EXPECT_EQ(seen.swatch, Rgb(chosen));
  EXPECT_GE(seen.preview, 1000);
  EXPECT_EQ(seen.buttonAfter, "DejaVu Sans");
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(surface->m_crBackground, chosen);
}

// The font button opens GTK's font chooser on the surface's font; a face
// searched for and clicked in its list, a size typed and Underline ticked
// there reach the surface's font record: face, height in points, weight,
// italic, underline.
TEST_F(RealSheet, TheFontChooserReachesTheSurface) {
  corvane::test::LanguageGuard guard(1033);
  auto surface = MakeSurface("DejaVu Serif");
  const std::string wanted = "DejaVu Sans Bold Oblique";
  struct {
    std::string fontStart, buttonAfter;
    bool rowFound = false, selectable = false, closed = false;
  } seen;
  Person person([&](Person& self) {
    self.Click(Name(0, IDC_LAYOUT_FONT));
    EXPECT_TRUE(self.WaitFor("corvane-font"));
    self.Settle();
    seen.fontStart = OnGtkThread([]() -> std::string {
      gchar* font = gtk_font_chooser_get_font(GTK_FONT_CHOOSER(FindWidget("corvane-font")));
      std::string out = font ? font : "";
      g_free(font);
      return out;
    });
    // The search box has the focus; the list follows what is typed there
    // after a short delay, so the row is looked for until it shows.
    self.Type(wanted);
    std::optional<ScreenRect> row;
    self.WaitUntil([&wanted, &row] {
      GtkWidget* dialog = FindWidget("corvane-font");
      GtkWidget* list = dialog ? FindWidgetIn(dialog, [](GtkWidget* w) { return GTK_IS_TREE_VIEW(w); }) : nullptr;
      if (!list) return false;
      GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
      GtkTreeIter iter;
      if (gtk_tree_model_iter_n_children(model, nullptr) > 6) return false;  // not yet filtered
      for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok; ok = gtk_tree_model_iter_next(model, &iter)) {
        // The row's title is its one text column.
        for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
          if (gtk_tree_model_get_column_type(model, column) != G_TYPE_STRING) continue;
          gchar* title = nullptr;
          gtk_tree_model_get(model, &iter, column, &title, -1);
          const bool same = title && wanted == title;
          g_free(title);
          if (!same) continue;
          GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
          GdkRectangle cell{};
          gtk_tree_view_get_cell_area(GTK_TREE_VIEW(list), path, nullptr, &cell);
          gtk_tree_path_free(path);
          int x = 0, y = 0;
          gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(list), cell.x, cell.y, &x, &y);
          row = ScreenRectOf(list, x, y, cell.width, cell.height);
          return cell.height > 0;
        }
      }
      return false;
    });
    seen.rowFound = row.has_value();
    if (!row) return;
    self.ClickAt(row->CentreX(), row->CentreY());
    // The size box: a click on its text (its right half is the - and +
    // buttons), then the number typed over it.
    if (const auto size = FirstOfType("corvane-font", GTK_TYPE_SPIN_BUTTON)) {
      self.ClickAt(size->x + size->height / 2, size->CentreY());
      self.Key(XK_a, ControlMask);
      self.Type("18");
      self.Key(XK_Tab);
    }
    self.Click("corvane-font-underline");
    seen.selectable = OnGtkThread([] {
      GtkWidget* dialog = FindWidget("corvane-font");
      GtkWidget* select = dialog ? gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK) : nullptr;
      return select && gtk_widget_is_sensitive(select);
    });
    EXPECT_TRUE(ClickResponse(self, "corvane-font", GTK_RESPONSE_OK));
    self.WaitGone("corvane-font");
    seen.buttonAfter = TextOf(Name(0, IDC_LAYOUT_FONT));
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(surface->OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_EQ(seen.fontStart, "DejaVu Serif 12");
  EXPECT_TRUE(seen.rowFound) << "no row \"" << wanted << "\" in the font chooser";
  EXPECT_TRUE(seen.selectable);
  EXPECT_EQ(seen.buttonAfter, "DejaVu Sans");
  EXPECT_TRUE(seen.closed);
  const corvane::LOGFONT& font = surface->m_lfDefault;
  EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(font.lfHeight, 18);  // points
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 0);
}

// The cell's Icon page lists the file's icons in a real icon view (with the
// browse button's bitmap); a click on the third icon and OK store index 2.
// (The sample icons are one colour with their left half transparent.)
TEST_F(RealSheet, TheIconPageShowsTheFilesIconsAndAClickChoosesOne) {
  corvane::test::LanguageGuard guard(1033);
  corvane::test::TempDir dir;
  corvane::CHotCell cell;
  corvane::test::ShowThreeIcons(dir, cell);
  struct {
    int items = 0, red = 0, green = 0, blue = 0;
    bool browseBitmap = false, iconRadio = false, closed = false;
  } seen;
  Person person([&](Person& self) {
    seen.iconRadio = Active(Name(0, IDC_CELL_ICON));
    SaveSheetScreenshot(self, "cell-property-page-1033");
    self.Click("tab:1");
    self.Settle();
    seen.items = OnGtkThread([] {
      GtkWidget* list = FindWidget(Name(1, IDC_ICON_LIST));
      GtkWidget* view = list ? gtk_bin_get_child(GTK_BIN(list)) : nullptr;
      return view ? gtk_tree_model_iter_n_children(gtk_icon_view_get_model(GTK_ICON_VIEW(view)), nullptr) : -1;
    });
    seen.browseBitmap = OnGtkThread([] {
      GtkWidget* browse = FindWidget(Name(1, IDC_ICON_BROWSE));
      return browse && GTK_IS_DRAWING_AREA(gtk_bin_get_child(GTK_BIN(browse)));
    });
    if (const auto list = self.Find(Name(1, IDC_ICON_LIST))) {
      seen.red = self.WaitForPixels(*list, 0xFF0000, 100);
      seen.green = self.CountPixels(*list, 0x00FF00);
      seen.blue = self.CountPixels(*list, 0x0000FF);
    }
    SaveSheetScreenshot(self, "icon-page-1033");
    const auto third = OnGtkThread([]() -> std::optional<ScreenRect> {
      GtkWidget* list = FindWidget(Name(1, IDC_ICON_LIST));
      GtkWidget* view = list ? gtk_bin_get_child(GTK_BIN(list)) : nullptr;
      if (!view) return std::nullopt;
      GtkTreePath* path = gtk_tree_path_new_from_indices(2, -1);
      GdkRectangle cellRect{};
      const bool found = gtk_icon_view_get_cell_rect(GTK_ICON_VIEW(view), path, nullptr, &cellRect);
      gtk_tree_path_free(path);
      if (!found) return std::nullopt;
      return ScreenRectOf(view, cellRect.x, cellRect.y, cellRect.width, cellRect.height);
    });
    if (third) self.ClickAt(third->CentreX(), third->CentreY());
    self.Click(Name(-1, corvane::IDOK));
    seen.closed = self.WaitGone("corvane-sheet");
  });
  EXPECT_EQ(cell.OnProperty(), 1);
  person.Join();
  ASSERT_TRUE(person.SawSheet());
  EXPECT_TRUE(seen.iconRadio);
  EXPECT_EQ(seen.items, 3);
  EXPECT_TRUE(seen.browseBitmap);
  EXPECT_GE(seen.red, 100);
  EXPECT_GE(seen.green, 100);
  EXPECT_GE(seen.blue, 100);
  EXPECT_TRUE(seen.closed);
  EXPECT_EQ(cell.m_nIconIndex, 2);
}

// ---------------------------------------------------------------------------
// The picture and the window agree

// Every visible control of the front page lies where the sheet picture of
// `corvane dialog` draws it (relative to the page), in the real window.
TEST_F(RealSheet, TheRealSheetPlacesTheControlsWhereThePictureDrawsThem) {
  for (corvane::LANGID language : {corvane::LANGID(1033), corvane::LANGID(1028)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    corvane::test::LanguageGuard guard(language);
    struct Placed {
      int id;
      corvane::CRect rect;
    };
    // The picture: the layout the painter uses, from a scripted run.
    std::vector<Placed> picture;
    {
      corvane::CMacroAction macro;
      auto* key = new corvane::CActionHotKey;
      key->m_cKey = 'Q';
      macro.Add(key);
      corvane::ScopedDialogUser user([&picture](corvane::DialogSession& session) {
        corvane::CPropertySheet& sheet = session.Sheet();
        corvane::CPropertyPage* front = sheet.GetActivePage();
        for (const auto& control : front->Controls()) {
          if (!control->visible) continue;
          corvane::CRect r = control->rect;
          front->MapDialogRect(&r);
          picture.push_back({control->id, r});
        }
        session.PressCancel();
      });
      macro.OnEditItem(0, -1);
    }
    ASSERT_FALSE(picture.empty());
    // The window: each widget's place on its page.
    std::vector<Placed> window;
    corvane::CMacroAction macro;
    auto* key = new corvane::CActionHotKey;
    key->m_cKey = 'Q';
    macro.Add(key);
    Person person([&](Person& self) {
      window = OnGtkThread([&picture] {
        std::vector<Placed> placed;
        GtkWidget* page = FindWidget("page:2");
        for (const Placed& p : picture) {
          GtkWidget* w = FindWidget(Name(2, p.id));
          if (!w || !page) continue;
          int x = 0, y = 0;
          gtk_widget_translate_coordinates(w, page, 0, 0, &x, &y);
          placed.push_back({p.id, corvane::CRect(x, y, x + gtk_widget_get_allocated_width(w),
                                                 y + gtk_widget_get_allocated_height(w))});
        }
        return placed;
      });
      self.Click(Name(-1, corvane::IDCANCEL));
    });
    EXPECT_EQ(macro.OnEditItem(0, -1), 0);
    person.Join();
    ASSERT_TRUE(person.SawSheet());
    std::size_t compared = 0;
    for (const Placed& p : picture) {
      if (p.id < 0) continue;  // labels without an id are matched by their id only
      for (const Placed& w : window) {
        if (w.id != p.id) continue;
        ++compared;
        SCOPED_TRACE("control " + std::to_string(p.id));
        EXPECT_EQ(w.rect.left, p.rect.left);
        EXPECT_EQ(w.rect.top, p.rect.top);
        EXPECT_EQ(w.rect.Width(), p.rect.Width());
        // A closed drop-down list is as tall as the picture draws it.
        EXPECT_EQ(w.rect.Height(),
                  std::min<long>(p.rect.Height(), p.id == IDC_COMBO_KEY ? corvane::sheet_metrics::kComboHeight : p.rect.Height()));
      }
    }
    EXPECT_GE(compared, 4u) << window.size() << " widgets found";
  }
}

}  // namespace
