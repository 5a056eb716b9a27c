// The cell and surface sheets played by a script: the pages write into the
// working copy as their controls are used, OK takes the values over, Cancel
// leaves the cell or surface as it was, and the surface pages' preview is
// drawn again after each change (seen on a recording surface).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/PageCellProperty.h"
#include "dialogs/PageCellSelectIcon.h"
#include "dialogs/PageLayout.h"
#include "dialogs/PageSelectBmp.h"
#include "support/BmpWriter.h"
#include "support/IconWriter.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "system/dialogs/CommonDialogs.h"
#include "system/dialogs/DialogUser.h"
#include "system/dialogs/WindowPaint.h"
#include "system/gdi/RecordingSurface.h"

namespace corvane {
namespace {

// Copies by length rather than up to a terminator, so zero bytes inside the icon data survive into
// the string that test::WriteFile writes out.
std::string Bytes(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A library file with three icons and a plain icon file with one.
struct IconFiles {
  test::TempDir dir;
  // The TempDir is declared first, so it is built before these initialisers call dir.file; moving
  // it below the paths would use it before construction.
  std::string three = dir.file("three.dll");
  std::string one = dir.file("one.ico");
  IconFiles() {
    // The three images differ only in fill colour, so a test can tell by one pixel which icon it
    // got and in which order the library listed them.
    test::WriteFile(three, Bytes(test::PeWithIcons({test::DibIconImage(32, 0xFFFF0000), test::DibIconImage(32, 0xFF00FF00),
                                                    test::DibIconImage(32, 0xFF0000FF)})));
    test::WriteFile(one, Bytes(test::IconFile({{32, test::DibIconImage(32, 0xFF808080)}})));
  }
};

// Value-initialised, so every field not set here is zero; snprintf cuts an overlong face name to
// the buffer and still terminates it.
LOGFONT Font(const char* face, LONG height) {
  LOGFONT font{};
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
  font.lfHeight = height;
  font.lfWeight = 400;
  return font;
}

// A surface with two cells, the second with a label font and colour of its own.
std::unique_ptr<CSurface> MakeSurface() {
  auto surface = std::make_unique<CSurface>();
  // Both cells lie side by side, 1000 units apart: cell 0 spans (200,200)-(900,700) and cell 1
  // spans (1200,200)-(1900,700), each 700 by 500.
  surface->m_nCellCount = 2;
  surface->m_dwStyle = SURFACE_DRAW_FRAME | SURFACE_DRAW_INNER_FRAME;
  surface->m_lfDefault = Font("Arial", 10);
  for (int i = 0; i < 2; ++i) {
    CHotCell* cell = surface->GetCell(i, FALSE);
    cell->SetContainerRect(CRect(200 + 1000 * i, 200, 900 + 1000 * i, 700));
    cell->m_rcActive = CRect(200 + 1000 * i, 200, 900 + 1000 * i, 700);
  }
  // Only cell 1 gets a look of its own, so the "Apply to all" test can see it cleared and then
  // given back, while cell 0 keeps following the surface defaults.
  const LOGFONT own = Font("Courier", 14);
  surface->GetCell(1, FALSE)->SetTextFont(&own);
  surface->GetCell(1, FALSE)->m_crTextColor = RGB(200, 0, 0);
  return surface;
}

// dynamic_cast yields nullptr when the sheet shows a page of another class, which is why callers
// assert on the result before using it.
template <class Page>
Page* Front(DialogSession& s) {
  return dynamic_cast<Page*>(s.ActivePageObject());
}

// ---------------------------------------------------------------------------
// The cell's sheet

TEST(CellSheet, IsAPlainPropertiesSheetWhoseRadioShowsWhetherTheCellHasAnIcon) {
  IconFiles files;
  // node and icon are the expected states of the two radios: an empty icon file checks "Node", a
  // real icon file checks "Icon".
  struct Case {
    const char* iconFile;
    int node, icon;
  };
  for (const Case& c : {Case{"", 1, 0}, Case{files.one.c_str(), 0, 1}}) {
    CHotCell cell(0);
    cell.SetIcon(c.iconFile, 0);
    // The script plays the sheet that the OnProperty call below opens; OnProperty returns 0 after
    // Cancel and 1 after OK.
    ScopedDialogUser user([&](DialogSession& s) {
      EXPECT_EQ(s.Caption(), "Properties");
      EXPECT_FALSE(s.Exists("Apply"));
      ASSERT_EQ(s.PageCount(), 2);
      EXPECT_EQ(s.PageTitle(0), "Property");
      EXPECT_EQ(s.PageTitle(1), "Icon");
      EXPECT_EQ(s.Checked("Node"), c.node) << c.iconFile;
      EXPECT_EQ(s.Checked("Icon"), c.icon) << c.iconFile;
      s.PressCancel();
    });
    EXPECT_EQ(cell.OnProperty(), 0);
  }
}

TEST(CellSheet, LabelColourAndFontGoIntoTheCopyAndReachTheCellOnOK) {
  CSurface surface;
  surface.m_lfDefault = Font("Arial", 10);
  surface.m_crDefaultText = RGB(0, 0, 90);
  CHotCell* cell = surface.GetCell(0, FALSE);
  // Kept to show that OK writes into the same cell object rather than putting a new cell into the
  // surface.
  const CHotCell* before = cell;
  ScopedDialogUser user([&](DialogSession& s) {
    auto* page = Front<CPageCellProperty>(s);
    ASSERT_NE(page, nullptr);
    // The page edits a copy of the cell, so every change below can be checked on the copy while
    // the real cell stays as it was.
    CHotCell* copy = page->m_pCell;
    ASSERT_NE(copy, cell);
    // A cell that follows the surface's colour shows and starts from it.
    EXPECT_EQ(s.Swatch("1044"), RGB(0, 0, 90));
    EXPECT_EQ(s.Text("1034"), "Arial");

    // The answer is queued before the click, because the click opens the colour dialog, which
    // takes the queued answer.
    s.AnswerColorDialog(RGB(1, 2, 3));
    ASSERT_TRUE(s.Click("1044"));
    // The dialog starts from the surface's text colour, because the cell has no colour of its own
    // yet.
    EXPECT_EQ(s.ColorDialogs().back().initial, RGB(0, 0, 90));
    EXPECT_EQ(copy->m_crTextColor, RGB(1, 2, 3));
    EXPECT_EQ(s.Swatch("1044"), RGB(1, 2, 3));
    EXPECT_EQ(cell->m_crTextColor, 0xFFFFFFFFu);  // the cell itself waits for OK

    // 10 points open as -13 pixels at 96 pixels per inch; 16 pixels come back as 12 points.
    s.AnswerFontDialog(Font("Times New Roman", -16), RGB(4, 5, 6));
    ASSERT_TRUE(s.Click("1034"));
    const FontDialogRecord& font = s.FontDialogs().back();
    EXPECT_EQ(font.initial.lfHeight, -13);
    EXPECT_STREQ(font.initial.lfFaceName, "Arial");
    // The colour picked just before becomes the font dialog's starting colour, so both buttons
    // share one label colour in the copy.
    EXPECT_EQ(font.initialColor, RGB(1, 2, 3));
    EXPECT_EQ(font.flags & (CF_SCREENFONTS | CF_EFFECTS), CF_SCREENFONTS | CF_EFFECTS);
    ASSERT_NE(copy->m_pTextFont, nullptr);
    // The copy stores a positive point height, not the negative pixel height the dialog returned.
    EXPECT_EQ(copy->m_pTextFont->lfHeight, 12);
    EXPECT_EQ(copy->m_crTextColor, RGB(4, 5, 6));
    EXPECT_EQ(s.Text("1034"), "Times New Roman");
    EXPECT_EQ(s.Swatch("1044"), RGB(4, 5, 6));

    // Cancelled dialogs change nothing.
    s.CancelColorDialog();
    s.Click("1044");
    s.CancelFontDialog();
    s.Click("1034");
    EXPECT_EQ(copy->m_crTextColor, RGB(4, 5, 6));
    EXPECT_EQ(copy->m_pTextFont->lfHeight, 12);
    s.PressOK();
  });
  EXPECT_EQ(cell->OnProperty(), 1);
  EXPECT_EQ(surface.GetCell(0, FALSE), before);
  ASSERT_NE(cell->m_pTextFont, nullptr);
  EXPECT_STREQ(cell->m_pTextFont->lfFaceName, "Times New Roman");
  EXPECT_EQ(cell->m_pTextFont->lfHeight, 12);
  EXPECT_EQ(cell->m_crTextColor, RGB(4, 5, 6));
}

TEST(CellSheet, AFontChosenWithoutAnotherColourKeepsFollowingTheSurfaceColour) {
  CSurface surface;
  surface.m_crDefaultText = RGB(0, 90, 0);
  CHotCell* cell = surface.GetCell(0, FALSE);
  ScopedDialogUser user([&](DialogSession& s) {
    // The colour returned equals the surface's text colour the dialog started from, so no new
    // colour counts as chosen.
    s.AnswerFontDialog(Font("Arial", -16), RGB(0, 90, 0));
    s.Click("1034");
    s.PressOK();
  });
  ASSERT_EQ(cell->OnProperty(), 1);
  // 0xFFFFFFFF is the value the cell sheet tests see for a cell that follows the surface colour;
  // only the font is stored.
  EXPECT_EQ(cell->m_crTextColor, 0xFFFFFFFFu);
  EXPECT_EQ(cell->m_pTextFont->lfHeight, 12);
}

TEST(CellSheet, CancelLeavesTheCellAndItsModificationCountAlone) {
  IconFiles files;
  CHotCell cell(0);
  cell.SetIcon(files.three.c_str(), 1);
  const LOGFONT own = Font("Courier", 9);
  cell.SetTextFont(&own);
  cell.m_crTextColor = RGB(9, 9, 9);
  // The count is read before the run so Cancel can be shown to leave it unchanged as well as the
  // visible fields.
  const int modified = cell.m_nModified;
  ScopedDialogUser user([&](DialogSession& s) {
    s.AnswerColorDialog(RGB(1, 1, 1));
    s.Click("1044");
    s.AnswerFontDialog(Font("Arial", -32), RGB(2, 2, 2));
    s.Click("1034");
    // "Node" clears the copy's icon file, so this and the file typed on the icon page are two more
    // changes Cancel must drop.
    s.Click("Node");
    s.SelectPage("Icon");
    s.SetText("1045", files.one.c_str());
    s.PressCancel();
  });
  EXPECT_EQ(cell.OnProperty(), 0);
  EXPECT_EQ(cell.m_crTextColor, RGB(9, 9, 9));
  EXPECT_STREQ(cell.m_pTextFont->lfFaceName, "Courier");
  EXPECT_EQ(cell.m_pTextFont->lfHeight, 9);
  EXPECT_EQ(CString(files.three.c_str()), cell.m_strIconFile);
  EXPECT_EQ(cell.m_nIconIndex, 1);
  EXPECT_EQ(cell.m_nModified, modified);
}

TEST(CellSheet, IconPageListsTheFilesIconsAndOKStoresTheMarkedOne) {
  IconFiles files;
  CHotCell cell(0);
  // Index 2 makes the third icon the one the list should mark when the page opens.
  cell.SetIcon(files.three.c_str(), 2);
  ScopedDialogUser user([&](DialogSession& s) {
    ASSERT_TRUE(s.SelectPage("Icon"));
    auto* page = Front<CPageCellSelectIcon>(s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nIconCount, 3);
    EXPECT_EQ(page->m_imageList.GetImageCount(), 3);
    EXPECT_EQ(page->m_listIcons.GetItemImage(2), 2);
    EXPECT_EQ(s.Selection("1018"), 2);  // the cell's icon is marked
    EXPECT_EQ(s.Control("1046")->imageId, 126u);
    const IconImage* third = page->m_imageList.GetImage(2);
    ASSERT_NE(third, nullptr);
    // Pixel 31 carries the colour the fixture gave the third icon, so the image list holds the
    // icons in file order.
    EXPECT_EQ(third->pixels[31], 0xFF0000FFu);

    // Marking the second icon is what OK stores as the cell's index.
    ASSERT_TRUE(s.Select("1018", 1));  // the user clicks the second icon
    s.PressOK();
  });
  ASSERT_EQ(cell.OnProperty(), 1);
  EXPECT_EQ(cell.m_nIconIndex, 1);
  EXPECT_NE(cell.m_hIcon, nullptr);
}

TEST(CellSheet, TypingOrBrowsingAnIconFileRefillsTheListAndMarksTheFirstIcon) {
  IconFiles files;
  CHotCell cell(0);
  cell.SetIcon(files.three.c_str(), 2);
  ScopedDialogUser user([&](DialogSession& s) {
    s.SelectPage("Icon");
    auto* page = Front<CPageCellSelectIcon>(s);
    // SetText replaces the copy's icon file at once and refills the list from the one-icon file,
    // marking its first entry.
    ASSERT_TRUE(s.SetText("1045", files.one.c_str()));
    EXPECT_EQ(page->m_pCell->m_strIconFile, CString(files.one.c_str()));
    EXPECT_EQ(page->m_nIconCount, 1);
    EXPECT_EQ(s.Selection("1018"), 0);

    // A file without icons empties the list.
    s.Type("1045", ".missing");
    EXPECT_EQ(page->m_nIconCount, 0);
    EXPECT_TRUE(s.Items("1018").empty());

    s.AnswerFileDialog(files.three.c_str());
    // The browse dialog starts from whatever the box holds, here the appended, missing path.
    ASSERT_TRUE(s.Click("1046"));
    const FileDialogRecord& browse = s.FileDialogs().back();
    EXPECT_EQ(browse.initialFileName, CString(files.one.c_str()) + ".missing");
    EXPECT_EQ(browse.flags, 0x80002u);
    EXPECT_EQ(browse.filter, "(*.exe)|*.exe|(*.*)|*.*||");
    EXPECT_TRUE(browse.defaultExtension.IsEmpty());
    // The chosen library goes into the box and the list is refilled with its three icons, first
    // one marked.
    EXPECT_EQ(s.Text("1045"), CString(files.three.c_str()));
    EXPECT_EQ(page->m_nIconCount, 3);
    EXPECT_EQ(s.Selection("1018"), 0);
    s.PressOK();
  });
  ASSERT_EQ(cell.OnProperty(), 1);
  EXPECT_EQ(cell.m_strIconFile, CString(files.three.c_str()));
  EXPECT_EQ(cell.m_nIconIndex, 0);
}

TEST(CellSheet, AnIconFileWithoutIconsKeepsTheIndex) {
  test::TempDir dir;
  const std::string text = dir.file("notes.txt");
  test::WriteFile(text, "no icons here");
  CHotCell cell(0);
  // Fields are set directly, so the cell names a file with no icons and an index the list could
  // never show.
  cell.m_strIconFile = text.c_str();
  cell.m_nIconIndex = 4;
  ScopedDialogUser user([&](DialogSession& s) {
    s.SelectPage("Icon");
    EXPECT_TRUE(s.Items("1018").empty());
    s.PressOK();
  });
  ASSERT_EQ(cell.OnProperty(), 1);
  // An empty list leaves the stored index untouched rather than resetting it to 0.
  EXPECT_EQ(cell.m_nIconIndex, 4);
  EXPECT_EQ(cell.m_strIconFile, CString(text.c_str()));
}

TEST(CellSheet, NodeDrawsTheKeyWithoutItsIconAndIconGivesItBack) {
  IconFiles files;
  CHotCell cell(0);
  cell.SetIcon(files.one.c_str(), 0);
  ScopedDialogUser user([&](DialogSession& s) {
    auto* page = Front<CPageCellProperty>(s);
    // "Node" clears the copy's icon file; "Icon" then brings back the file the cell had before.
    ASSERT_TRUE(s.Click("Node"));
    EXPECT_TRUE(page->m_pCell->m_strIconFile.IsEmpty());
    ASSERT_TRUE(s.Click("Icon"));
    EXPECT_EQ(page->m_pCell->m_strIconFile, CString(files.one.c_str()));
    ASSERT_TRUE(s.Click("Node"));
    // The icon page follows: its file box is empty.
    s.SelectPage("Icon");
    EXPECT_EQ(s.Text("1045"), "");
    s.PressOK();
  });
  // After OK with "Node" checked the cell has neither an icon file nor an icon handle.
  ASSERT_EQ(cell.OnProperty(), 1);
  EXPECT_TRUE(cell.m_strIconFile.IsEmpty());
  EXPECT_EQ(cell.m_hIcon, nullptr);

  // A key that never had an icon: "Icon" brings the icon page to choose one.
  ScopedDialogUser again([&](DialogSession& s) {
    // With no earlier file to bring back, "Icon" switches to the icon page so one can be chosen.
    ASSERT_TRUE(s.Click("Icon"));
    EXPECT_EQ(s.ActivePageTitle(), "Icon");
    s.SetText("1045", files.one.c_str());
    s.SelectPage("Property");
    // A file chosen on the icon page shows on the property page as the "Icon" radio being checked.
    EXPECT_EQ(s.Checked("Icon"), 1);
    s.PressOK();
  });
  ASSERT_EQ(cell.OnProperty(), 1);
  EXPECT_EQ(cell.m_strIconFile, CString(files.one.c_str()));
  EXPECT_NE(cell.m_hIcon, nullptr);
}

TEST(CellSheet, TheNodeColourIsTheSurfacesNodeColourAndChangesOnlyOnOK) {
  CSurface surface;
  surface.m_crCell = RGB(10, 20, 30);
  CHotCell* cell = surface.GetCell(0, FALSE);
  // The Cancel run comes first, so the OK run's swatch check still sees the original node colour.
  for (bool ok : {false, true}) {
    ScopedDialogUser user([&](DialogSession& s) {
      EXPECT_EQ(s.Swatch("1045"), RGB(10, 20, 30));
      s.AnswerColorDialog(RGB(7, 7, 7));
      s.Click("1045");
      EXPECT_EQ(s.ColorDialogs().back().initial, RGB(10, 20, 30));
      EXPECT_EQ(s.Swatch("1045"), RGB(7, 7, 7));
      // The node colour belongs to the surface, and the surface itself is not touched while the
      // sheet is open.
      EXPECT_EQ(surface.m_crCell, RGB(10, 20, 30));
      ok ? s.PressOK() : s.PressCancel();
    });
    // The answer is not checked here; the surface's colour after both runs shows the effect.
    cell->OnProperty();
  }
  EXPECT_EQ(surface.m_crCell, RGB(7, 7, 7));
}

// ---------------------------------------------------------------------------
// The surface's sheet

// Runs the surface's sheet with a recording surface installed for the pages
// to paint on.
struct SurfaceRun {
  // Shared with the recording DC, and never cleared, so calls pile up across Run calls and tests
  // compare counts before and after a step.
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  std::unique_ptr<CDC> dc = CreateRecordingDC(log, 800, 600);
  int Run(CSurface& surface, const std::function<void(DialogSession&)>& script) {
    // The paint surface is built before the dialog user and destroyed after it, so the pages paint
    // on the recording DC for the whole sheet.
    ScopedPaintSurface paint(dc.get());
    ScopedDialogUser user(script);
    // Returns the sheet's answer, 1 after OK and 0 after Cancel.
    return surface.OnProperty();
  }
  // The preview frames drawn so far: rectangles of the stock white brush
  // without outline on the surface itself.
  int Previews() const {
    int count = 0;
    // Surface 0 is the surface itself; rectangles with a pen are left out, so frame outlines do
    // not count as previews.
    for (const DrawCall* call : log->Of(DrawCall::Op::Rectangle, 0))
      if (call->state.HasBrush() && call->state.brush->stock && call->state.brush->color == RGB(255, 255, 255) &&
          !call->state.HasPen())
        ++count;
    return count;
  }
  // Whether the calls since mark drew an outline in that colour.
  bool DrewPen(std::size_t mark, COLORREF color) const {
    // Starts at mark, so only calls recorded after the caller's snapshot are searched.
    for (std::size_t i = mark; i < log->calls.size(); ++i) {
      const DrawCall& call = log->calls[i];
      if (call.surface == 0 && call.op == DrawCall::Op::Rectangle && call.state.HasPen() && call.state.pen->color == color)
        return true;
    }
    return false;
  }
};

TEST(SurfaceSheet, LayoutColoursGoIntoTheCopyAndThePreviewIsDrawnAgain) {
  auto surface = MakeSurface();
  struct Case {
    const char* button;
    COLORREF CSurface::*field;
  };
  // Each case pairs a colour button with the surface field it edits, so one loop checks all four.
  const Case cases[] = {{"1043", &CSurface::m_crDefaultText},
                        {"1045", &CSurface::m_crFrame},
                        {"1046", &CSurface::m_crInnerFrame},
                        {"1044", &CSurface::m_crBackground}};
  SurfaceRun run;
  const int answer = run.Run(*surface, [&](DialogSession& s) {
    EXPECT_EQ(s.Caption(), "Properties");
    EXPECT_FALSE(s.Exists("Apply"));
    EXPECT_EQ(s.PageTitle(0), "Layout");
    EXPECT_EQ(s.PageTitle(1), "Background Bitmap");
    auto* page = Front<CPageLayout>(s);
    ASSERT_NE(page, nullptr);
    CSurface* copy = page->m_pSurface;
    EXPECT_FALSE(s.IsVisible("1027"));
    // One preview is drawn when the page first comes up, before any control is used.
    EXPECT_EQ(run.Previews(), 1);  // the page was painted as it came up
    // The first rectangle on the surface falls inside the page's preview area.
    EXPECT_TRUE(page->m_rcPreview.PtInRect(run.log->Of(DrawCall::Op::Rectangle, 0).front()->rect.TopLeft()));
    COLORREF next = RGB(11, 22, 33);
    for (const Case& c : cases) {
      EXPECT_EQ(s.Swatch(c.button), (*surface).*c.field) << c.button;
      // Count and call index are taken before the click so the step's own drawing can be told
      // apart.
      const int previews = run.Previews();
      const std::size_t mark = run.log->calls.size();
      s.AnswerColorDialog(next);
      ASSERT_TRUE(s.Click(c.button));
      EXPECT_EQ(s.ColorDialogs().back().initial, (*surface).*c.field) << c.button;
      EXPECT_EQ(copy->*c.field, next) << c.button;
      EXPECT_EQ(s.Swatch(c.button), next) << c.button;
      // Exactly one preview is drawn for each colour accepted.
      EXPECT_EQ(run.Previews(), previews + 1) << c.button;
      // Only the frame colour is checked as an outline, since it is the one drawn with a pen.
      if (c.field == &CSurface::m_crFrame) {
        EXPECT_TRUE(run.DrewPen(mark, next));
      }
      // RGB packs red in the low byte, so adding 0x010101 raises each channel by one:
      // RGB(11,22,33), then (12,23,34), (13,24,35), (14,25,36), the values checked after OK.
      next += 0x010101;
    }
    // A cancelled colour dialog changes nothing and draws nothing.
    const int previews = run.Previews();
    s.CancelColorDialog();
    s.Click("1045");
    EXPECT_EQ(run.Previews(), previews);
    s.PressOK();
  });
  ASSERT_EQ(answer, 1);
  EXPECT_EQ(surface->m_crDefaultText, RGB(11, 22, 33));
  EXPECT_EQ(surface->m_crFrame, RGB(12, 23, 34));
  EXPECT_EQ(surface->m_crInnerFrame, RGB(13, 24, 35));
  EXPECT_EQ(surface->m_crBackground, RGB(14, 25, 36));
}

TEST(SurfaceSheet, BordersFontAndCancel) {
  auto surface = MakeSurface();
  // A copy taken before either run, so the Cancel run can be compared against the untouched
  // values.
  const CSurface original(*surface);
  SurfaceRun run;
  for (bool ok : {false, true}) {
    run.Run(*surface, [&](DialogSession& s) {
      CSurface* copy = Front<CPageLayout>(s)->m_pSurface;
      EXPECT_EQ(s.Checked("Frame Border"), 1);
      EXPECT_EQ(s.Checked("Inner Frame Border"), 1);
      EXPECT_EQ(s.Text("1034"), "Arial");
      int previews = run.Previews();
      // With both borders set, the clicks go frame off, inner off, frame on, leaving only the
      // frame bit; each click redraws once.
      s.Click("Frame Border");
      EXPECT_EQ(copy->m_dwStyle & 0x3u, SURFACE_DRAW_INNER_FRAME);
      s.Click("Inner Frame Border");
      EXPECT_EQ(copy->m_dwStyle & 0x3u, 0u);
      s.Click("Frame Border");
      EXPECT_EQ(copy->m_dwStyle & 0x3u, SURFACE_DRAW_FRAME);
      EXPECT_EQ(run.Previews(), previews + 3);

      s.AnswerFontDialog(Font("Verdana", -16), RGB(50, 60, 70));
      s.Click("1034");
      // The dialog opens from the 10-point default as -13 pixels; the returned 16 pixels are
      // stored as 16*72/96 = 12 points.
      EXPECT_EQ(s.FontDialogs().back().initial.lfHeight, -13);
      EXPECT_EQ(copy->m_lfDefault.lfHeight, 12);
      EXPECT_STREQ(copy->m_lfDefault.lfFaceName, "Verdana");
      EXPECT_EQ(copy->m_crDefaultText, RGB(50, 60, 70));
      EXPECT_EQ(s.Text("1034"), "Verdana");
      // The font dialog's colour also becomes the default text colour, so the swatch of the text
      // colour button follows it.
      EXPECT_EQ(s.Swatch("1043"), RGB(50, 60, 70));
      EXPECT_EQ(run.Previews(), previews + 4);
      ok ? s.PressOK() : s.PressCancel();
    });
    // Only the Cancel run is checked here; the OK run's result is checked after the loop.
    if (!ok) {
      EXPECT_EQ(surface->m_dwStyle, original.m_dwStyle);
      EXPECT_STREQ(surface->m_lfDefault.lfFaceName, "Arial");
      EXPECT_EQ(surface->m_crDefaultText, original.m_crDefaultText);
    }
  }
  EXPECT_EQ(surface->m_dwStyle & 0x3u, SURFACE_DRAW_FRAME);
  EXPECT_EQ(surface->m_lfDefault.lfHeight, 12);
  EXPECT_EQ(surface->m_crDefaultText, RGB(50, 60, 70));
}

TEST(SurfaceSheet, ApplyToAllGivesEveryLabelTheDefaultFontAndColour) {
  auto surface = MakeSurface();
  SurfaceRun run;
  run.Run(*surface, [&](DialogSession& s) {
    CSurface* copy = Front<CPageLayout>(s)->m_pSurface;
    // Ticked, the copy's cell 1 loses its own font and colour.
    s.Click("Apply to all");
    EXPECT_EQ(copy->GetCell(1, FALSE)->m_pTextFont, nullptr);
    EXPECT_EQ(copy->GetCell(1, FALSE)->m_crTextColor, 0xFFFFFFFFu);
    // The page still holds cell 1's own font and colour, so unticking restores them.
    s.Click("Apply to all");  // unticked: the cell's own look comes back
    ASSERT_NE(copy->GetCell(1, FALSE)->m_pTextFont, nullptr);
    EXPECT_STREQ(copy->GetCell(1, FALSE)->m_pTextFont->lfFaceName, "Courier");
    EXPECT_EQ(copy->GetCell(1, FALSE)->m_crTextColor, RGB(200, 0, 0));
    s.PressOK();
  });
  ASSERT_NE(surface->GetCell(1, FALSE)->m_pTextFont, nullptr);

  run.Run(*surface, [&](DialogSession& s) {
    s.Click("Apply to all");
    s.PressOK();
  });
  EXPECT_EQ(surface->GetCell(1, FALSE)->m_pTextFont, nullptr);
  // A cell without its own colour reports the surface's default text colour.
  EXPECT_EQ(surface->GetCell(1, FALSE)->GetTextColor(), surface->m_crDefaultText);
}

TEST(SurfaceSheet, FillModeListFollowsAndSetsTheModeBits) {
  struct Case {
    DWORD bits;
    int opens;
  };
  // opens is the list row shown first for the mode bits: 0 opens on row 1 "Tiled", 0x10000 on row
  // 0 "Centered", 0x20000 and 0x30000 on row 2 "Stretched".
  for (const Case& c : {Case{0, 1}, Case{0x10000, 0}, Case{0x20000, 2}, Case{0x30000, 2}}) {
    auto surface = MakeSurface();
    // Only the two mode bits are replaced; the border bits set by MakeSurface stay.
    surface->m_dwStyle = (surface->m_dwStyle & ~0x30000u) | c.bits;
    SurfaceRun run;
    run.Run(*surface, [&](DialogSession& s) {
      s.SelectPage("Background Bitmap");
      EXPECT_EQ(s.Selection("1023"), c.opens) << c.bits;
      EXPECT_EQ(s.Items("1023"), (std::vector<CString>{"Centered", "Tiled", "Stretched"}));
      CSurface* copy = Front<CPageSelectBmp>(s)->m_pSurface;
      const int previews = run.Previews();
      s.SelectItem("1023", "Tiled");
      EXPECT_EQ(copy->m_dwStyle & 0x30000u, 0u);
      s.SelectItem("1023", "Centered");
      EXPECT_EQ(copy->m_dwStyle & 0x30000u, 0x10000u);
      s.SelectItem("1023", "Stretched");
      EXPECT_EQ(copy->m_dwStyle & 0x30000u, 0x20000u);
      EXPECT_EQ(run.Previews(), previews + 3);
      EXPECT_EQ(copy->m_dwStyle & 0x3u, 0x3u);  // the other bits stay
      s.PressCancel();
    });
    // Cancel keeps the starting bits, including 0x30000, which no row of the list would set.
    EXPECT_EQ(surface->m_dwStyle & 0x30000u, c.bits);
  }
}

TEST(SurfaceSheet, BrowseClearAndTypingSetTheBackgroundBitmap) {
  test::TempDir dir;
  const std::string bmp = dir.file("paper.bmp");
  test::BmpSpec spec;
  spec.width = 8;
  spec.height = 6;
  const auto bytes = test::MakeBmp(spec);
  test::WriteFile(bmp, std::string(bytes.begin(), bytes.end()));
  const std::string junk = dir.file("junk.bmp");
  // A file with a bitmap's name but not its contents.
  test::WriteFile(junk, "not a bitmap");

  auto surface = MakeSurface();
  SurfaceRun run;
  int answer = run.Run(*surface, [&](DialogSession& s) {
    s.SelectPage("Background Bitmap");
    CSurface* copy = Front<CPageSelectBmp>(s)->m_pSurface;
    EXPECT_EQ(s.Control("1026")->imageId, 126u);

    // A file that is not a bitmap changes nothing.
    s.AnswerFileDialog(junk.c_str());
    s.Click("1026");
    const FileDialogRecord& browse = s.FileDialogs().back();
    EXPECT_EQ(browse.defaultExtension, "BMP");
    EXPECT_EQ(browse.flags, 0x80002u);
    EXPECT_EQ(browse.filter, "Windows Bitmaps(*.BMP)|*.bmp|All Files (*.*)|*.*||");
    EXPECT_TRUE(browse.hasOwner);
    EXPECT_EQ(copy->m_hBitmapBlock, nullptr);
    EXPECT_EQ(s.Text("1024"), "");

    // The baseline is taken after the junk browse, so whether that step redrew does not affect the
    // counts below.
    const int previews = run.Previews();
    s.AnswerFileDialog(bmp.c_str());
    s.Click("1026");
    EXPECT_EQ(copy->m_strBitmapFile, CString(bmp.c_str()));
    EXPECT_NE(copy->m_hBitmapBlock, nullptr);
    EXPECT_EQ(s.Text("1024"), CString(bmp.c_str()));
    EXPECT_EQ(run.Previews(), previews + 1);
    EXPECT_FALSE(run.log->Of(DrawCall::Op::StretchDib).empty());  // the bitmap is in the preview

    // "Clear" empties the box, and the preview shows no bitmap.
    std::size_t mark = run.log->calls.size();
    s.Click("Clear");
    EXPECT_EQ(s.Text("1024"), "");
    EXPECT_TRUE(copy->m_strBitmapFile.IsEmpty());
    EXPECT_EQ(copy->m_hBitmapBlock, nullptr);
    EXPECT_EQ(run.Previews(), previews + 2);
    for (std::size_t i = mark; i < run.log->calls.size(); ++i)
      EXPECT_NE(run.log->calls[i].op, DrawCall::Op::StretchDib);

    // Typed: takes effect once the path names a bitmap.
    s.Type("1024", bmp.c_str());
    EXPECT_EQ(copy->m_strBitmapFile, CString(bmp.c_str()));
    EXPECT_NE(copy->m_hBitmapBlock, nullptr);
    EXPECT_EQ(run.Previews(), previews + 3);
    s.PressOK();
  });
  ASSERT_EQ(answer, 1);
  EXPECT_EQ(surface->m_strBitmapFile, CString(bmp.c_str()));
  EXPECT_NE(surface->m_hBitmapBlock, nullptr);

  answer = run.Run(*surface, [&](DialogSession& s) {
    s.SelectPage("Background Bitmap");
    s.Click("Clear");
    // Clear changes only the copy, so Cancel leaves the surface's bitmap and path as they were.
    s.PressCancel();
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(surface->m_strBitmapFile, CString(bmp.c_str()));
  EXPECT_NE(surface->m_hBitmapBlock, nullptr);
}

}  // namespace
}  // namespace corvane
