// The raster surface: real pixels, text in the four interface languages,
// PNG output and icons drawn with their transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/Colors.h"
#include "support/IconWriter.h"
#include "support/PngReader.h"
#include "support/TestSupport.h"
#include "system/gdi/Dc.h"
#include "system/gdi/Icon.h"
#include "system/gdi/RasterSurface.h"

namespace corvane {
namespace {

using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kWhite;

using test::WriteBytes;

// With a one-pixel solid pen, Rectangle(10, 10, 20, 20) outlines columns and rows 10 to 19 and
// fills 11 to 18 with the brush, so (15, 19) is on the bottom outline while column 20 and row 20
// stay white.
TEST(RasterSurface, RectangleFillsWithTheBrushAndOutlinesWithThePenExcludingRightAndBottom) {
  auto dc = CreateRasterDC(40, 40);
  ASSERT_NE(dc, nullptr);
  CPen pen(PS_SOLID, 1, kBlue);
  CBrush brush(kRed);
  dc->SelectObject(&pen);
  dc->SelectObject(&brush);
  dc->Rectangle(10, 10, 20, 20);
  EXPECT_EQ(GetRasterPixel(dc.get(), 10, 10), kBlue);
  EXPECT_EQ(GetRasterPixel(dc.get(), 19, 19), kBlue);
  EXPECT_EQ(GetRasterPixel(dc.get(), 15, 19), kBlue);
  EXPECT_EQ(GetRasterPixel(dc.get(), 15, 15), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 11, 11), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 20, 15), kWhite);
  EXPECT_EQ(GetRasterPixel(dc.get(), 15, 20), kWhite);
  EXPECT_EQ(GetRasterPixel(dc.get(), 9, 9), kWhite);

  // Null pen: the brush alone; null brush: the outline alone.
  dc->SelectStockObject(NULL_PEN);
  // With the null pen the brush alone covers 25 to 29, and (30, 30) stays white, so the fill also
  // leaves out the right and bottom edges.
  dc->Rectangle(25, 25, 30, 30);
  EXPECT_EQ(GetRasterPixel(dc.get(), 25, 25), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 29, 29), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 30, 30), kWhite);
  dc->SelectObject(&pen);
  dc->SelectStockObject(NULL_BRUSH);
  // With the null brush only the outline is drawn: (0, 30) is the blue pen and the inside at (4,
  // 34) keeps the white background.
  dc->Rectangle(0, 30, 8, 38);
  EXPECT_EQ(GetRasterPixel(dc.get(), 0, 30), kBlue);
  EXPECT_EQ(GetRasterPixel(dc.get(), 4, 34), kWhite);
}

TEST(RasterSurface, ClipAndMemorySurfaceBlit) {
  auto dc = CreateRasterDC(50, 50);
  CDC memory(nullptr);
  ASSERT_TRUE(memory.CreateCompatibleDC(dc.get()));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(dc.get(), 10, 10));
  memory.SelectObject(&bitmap);
  memory.FillSolidRect(CRect(0, 0, 10, 10), kGreen);
  memory.FillSolidRect(CRect(0, 0, 5, 5), kRed);
  EXPECT_EQ(GetRasterPixel(&memory, 2, 2), kRed);

  // Saving before the clip lets RestoreDC(-1) remove it again; the pixels checked afterwards were
  // drawn while it was still in force.
  dc->SaveDC();
  dc->IntersectClipRect(0, 0, 25, 50);
  // The 10 by 10 source is doubled onto 20 by 20 at (10, 10), so destination x maps to source (x -
  // 10) / 2: (19, 19) reads source (4, 4), inside the red corner, and (24, 29) reads (7, 9), which
  // is green.
  dc->StretchBlt(10, 10, 20, 20, &memory, 0, 0, 10, 10, SRCCOPY);  // doubled, cut at x = 25
  dc->RestoreDC(-1);
  EXPECT_EQ(GetRasterPixel(dc.get(), 10, 10), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 19, 19), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 20, 20), kGreen);
  EXPECT_EQ(GetRasterPixel(dc.get(), 24, 29), kGreen);
  EXPECT_EQ(GetRasterPixel(dc.get(), 25, 29), kWhite);  // clipped
  EXPECT_EQ(GetRasterPixel(dc.get(), 30, 30), kWhite);
}

TEST(RasterSurface, StretchDibitsKeepsBottomUpRowsTheRightWayUp) {
  // A 2 by 2 bitmap of 24 bits, stored bottom row first.
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  // Each row holds two pixels of three bytes in blue, green, red order plus two padding bytes,
  // making 8 bytes per row and 16 in all.
  const BYTE rows[16] = {
      0, 0, 255, 0, 255, 0, 0, 0,   // bottom: red, green
      255, 0, 0, 0, 0, 0, 0, 0,     // top: blue, black
  };
  auto dc = CreateRasterDC(20, 20);
  // The return value is the number of scan lines copied. The positive biHeight means bottom-up
  // storage, so the second stored row (blue, black) lands on the top half, each source pixel
  // scaled to 10 by 10.
  EXPECT_EQ(dc->StretchDIBits(0, 0, 20, 20, 0, 0, 2, 2, rows, &header, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetRasterPixel(dc.get(), 2, 2), kBlue);
  EXPECT_EQ(GetRasterPixel(dc.get(), 17, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetRasterPixel(dc.get(), 2, 17), kRed);
  EXPECT_EQ(GetRasterPixel(dc.get(), 17, 17), kGreen);
  // Unscaled copy of the top row only, rows counted from the bottom.
  auto copy = CreateRasterDC(4, 4);
  // Source y 1 with bottom-up rows picks the second stored row, the top one, so only the blue and
  // black pair is copied to row 1 and row 2 is left white.
  copy->SetDIBitsToDevice(1, 1, 2, 1, 0, 1, 0, 2, rows, &header, DIB_RGB_COLORS);
  EXPECT_EQ(GetRasterPixel(copy.get(), 1, 1), kBlue);
  EXPECT_EQ(GetRasterPixel(copy.get(), 1, 2), kWhite);
}

// Bounding box of the pixels that are not white.
CRect InkBox(CDC* dc, int width, int height) {
  // The box starts inverted (left at the width, right at -1) so the first ink pixel sets every
  // side; with no ink it stays empty, which the caller checks with IsRectEmpty.
  CRect box(width, height, -1, -1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetRasterPixel(dc, x, y) != kWhite) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        // Right and bottom are exclusive, one past the last ink pixel, matching CRect.
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

TEST(RasterSurface, LabelsInTheFourLanguagesRenderCentredAndWrapped) {
  struct Case {
    const char* language;
    const char* text;
  } cases[] = {
      {"English", "Undo"},
      {"Chinese (Taiwan)", "復原"},
      {"Korean", "실행 취소"},
      {"Chinese (PRC)", "撤销"},
  };
  LOGFONT lf{};
  lf.lfHeight = -20;
  std::strcpy(lf.lfFaceName, "Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // No character may lack a glyph in the face, otherwise the ink box would measure substitute
    // marks instead of the label.
    EXPECT_EQ(CountUnrenderableCharacters(lf, c.text), 0);
    auto dc = CreateRasterDC(200, 60);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect area(0, 10, 200, 50);
    dc->DrawText(c.text, &area, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_WORD_ELLIPSIS);
    const CRect ink = InkBox(dc.get(), 200, 60);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.top, 10);
    // The ink's horizontal centre must lie within 3 pixels of 100, the middle of the 200-pixel
    // area.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 3.0);
  }
  // A label wider than its area wraps at the word break, staying within it.
  auto dc = CreateRasterDC(200, 100);
  dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  CRect narrow(50, 0, 150, 100);
  // DrawText returns the height of the text drawn; a single line of this 20-pixel font stays under
  // 30, so more means the label was wrapped.
  const int height = dc->DrawText("Save All Files", &narrow, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_WORD_ELLIPSIS);
  EXPECT_GT(height, 30);  // more than one line
  const CRect ink = InkBox(dc.get(), 200, 100);
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.right, 150);
}

TEST(RasterSurface, OutlinedTextIsItsSequenceOfDrawTexts) {
  // The same label drawn as one outlined text and as the five DrawText calls
  // it stands for, over a background of two colours, twice (the second time
  // from the layout cache): the pixels agree up to rounding.
  LOGFONT lf{};
  lf.lfHeight = -24;
  lf.lfWeight = FW_BOLD;
  CFont font;
  font.CreateFontIndirect(&lf);
  // Four diagonal one-pixel offsets: the outline colour is drawn at each, then the text colour on
  // top at the label's own place.
  const POINT halo[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const COLORREF outline = RGB(255, 255, 0), text = RGB(0, 0, 128);
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_WORD_ELLIPSIS;
  auto drawOnce = [&](bool outlined, const CRect& label) {
    auto dc = CreateRasterDC(160, 60);
    dc->FillSolidRect(CRect(0, 0, 80, 60), kBlue);
    dc->FillSolidRect(CRect(80, 0, 160, 60), RGB(40, 160, 40));
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    if (outlined) {
      dc->SetTextColor(text);
      dc->DrawOutlinedText("Save Wg", &label, format, outline, halo, 4);
    } else {
      dc->SetTextColor(outline);
      for (const POINT& offset : halo) {
        CRect moved(label);
        moved.OffsetRect(offset.x, offset.y);
        dc->DrawText("Save Wg", &moved, format);
      }
      dc->SetTextColor(text);
      CRect at(label);
      dc->DrawText("Save Wg", &at, format);
    }
    return dc;
  };
  // The second rectangle sits close to the surface edges; each rectangle is drawn in two rounds so
  // that the second round's layouts come from the cache.
  for (const CRect& label : {CRect(10, 12, 150, 52), CRect(3, 0, 157, 40)}) {
    for (int round = 0; round < 2; ++round) {
      auto one = drawOnce(true, label), five = drawOnce(false, label);
      int worst = 0, outlinePixels = 0, textPixels = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
          const COLORREF a = GetRasterPixel(one.get(), x, y), b = GetRasterPixel(five.get(), x, y);
          // Compares the three 8-bit channels of each COLORREF separately and keeps the largest
          // difference, which may reach 3 from antialiasing.
          for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
          outlinePixels += a == outline;
          textPixels += a == text;
        }
      EXPECT_LE(worst, 3) << label.left << " round " << round;
      // Both colours must appear in the outlined drawing, so the comparison cannot pass on two
      // blank images.
      EXPECT_GT(outlinePixels, 20);
      EXPECT_GT(textPixels, 20);
    }
  }
}

TEST(RasterSurface, TextColourAndOpaqueBackground) {
  LOGFONT lf{};
  lf.lfHeight = -30;
  lf.lfWeight = FW_BOLD;
  CFont font;
  font.CreateFontIndirect(&lf);
  auto dc = CreateRasterDC(100, 40);
  dc->SelectObject(&font);
  dc->SetTextColor(kRed);
  dc->SetBkColor(kGreen);
  dc->SetBkMode(OPAQUE);
  CRect r(0, 0, 100, 40);
  // With OPAQUE mode the text's cell is painted in the background colour and the glyph in the text
  // colour, so the first 30 columns hold both red and green pixels.
  dc->DrawText("H", &r, DT_LEFT | DT_SINGLELINE);
  int red = 0, green = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x) {
      const COLORREF p = GetRasterPixel(dc.get(), x, y);
      red += p == kRed;
      green += p == kGreen;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(green, 20);
  EXPECT_EQ(GetRasterPixel(dc.get(), 90, 20), kWhite);  // past the text's extent
}

TEST(RasterSurface, WritesAPngThatReadsBack) {
  test::TempDir dir;
  auto dc = CreateRasterDC(16, 8);
  dc->FillSolidRect(CRect(0, 0, 8, 8), kRed);
  const std::string path = dir.file("out.png");
  ASSERT_TRUE(WriteRasterPng(dc.get(), path.c_str()));
  test::PngPixels png;
  ASSERT_TRUE(test::ReadPng(path, png));
  EXPECT_EQ(png.width, 16);
  EXPECT_EQ(png.height, 8);
  // PngPixels::at packs red in the high byte, so red reads as 0xFF0000 here, unlike the COLORREF
  // order of kRed.
  EXPECT_EQ(png.at(0, 0), 0xFF0000u);
  EXPECT_EQ(png.at(7, 7), 0xFF0000u);
  EXPECT_EQ(png.at(12, 0), 0xFFFFFFu);
  // A path into a folder that does not exist cannot be opened, and the writer returns false
  // instead of throwing.
  EXPECT_FALSE(WriteRasterPng(dc.get(), dir.file("missing/out.png").c_str()));
}

TEST(RasterSurface, IconsDrawWithTheirTransparency) {
  test::TempDir dir;
  const std::string path = dir.file("app.ico");
  // The single 48-pixel image has its left half transparent and its right half opaque red.
  WriteBytes(path, test::IconFile({{48, test::DibIconImage(48, 0xFFFF0000)}}));
  HICON large = nullptr;
  ASSERT_EQ(ExtractIconExA(path.c_str(), 0, &large, nullptr, 1), 1u);
  // Drawn over green, the transparent half lets it show.
  auto dc = CreateRasterDC(48, 48);
  dc->FillSolidRect(CRect(0, 0, 48, 48), kGreen);
  // DI_NORMAL blends through the icon's alpha, so x = 5 shows the green background and x = 40 the
  // icon's red.
  EXPECT_TRUE(DrawIconEx(dc.get(), 0, 0, large, 48, 48, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetRasterPixel(dc.get(), 5, 24), kGreen);
  EXPECT_EQ(GetRasterPixel(dc.get(), 40, 24), kRed);
  DestroyIcon(large);
}

}  // namespace
}  // namespace corvane
