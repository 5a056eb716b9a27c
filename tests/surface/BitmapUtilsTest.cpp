// Bitmap blocks, their drawing at physical size, and rectangle arithmetic.
#include "surface/BitmapUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/BitmapBlocks.h"
#include "support/BmpWriter.h"
#include "support/TestSupport.h"
#include "system/gdi/RecordingSurface.h"

namespace corvane {
namespace {

using test::BmpSpec;
using test::MakeBmp;

using test::Block;
using test::Read;

TEST(BitmapBlock, KeepsTheFileWithoutItsHeaderPlusFourteenZeroBytes) {
  BmpSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.bits = 8;
  const auto file = MakeBmp(spec);
  Block block = Read(file);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->bytes.size(), file.size());
  // The block holds the file from after its 14-byte file header onward and is padded with 14 zero
  // bytes, so it keeps the file's length.
  EXPECT_EQ(0, std::memcmp(block->bytes.data(), file.data() + 14, file.size() - 14));
  for (std::size_t i = file.size() - 14; i < file.size(); ++i) EXPECT_EQ(block->bytes[i], 0);

  const BYTE* b = block->bytes.data();
  EXPECT_EQ(BmpPixelWidth(b), 3);
  EXPECT_EQ(BmpPixelHeight(b), 2);
  // Eight bits with no count of colours used means 2^8 = 256 colours, and 256 four-byte entries
  // give a 1024-byte table.
  EXPECT_EQ(BmpColorCount(b), 256);
  EXPECT_EQ(BmpColorTableSize(b), 1024u);
  // The rows start after the 40-byte info header and the colour table.
  EXPECT_EQ(BmpPixelBits(b), b + 40 + 1024);
  EXPECT_EQ(BmpDimensions(block.get()), CSize(3, 2));
}

TEST(BitmapBlock, HeaderFormsAndColourCounts) {
  struct Case {
    const char* name;
    bool core;
    int bits;
    unsigned colorsUsed;
    WORD count;
    DWORD tableSize;
  } cases[] = {
      {"1-bit", false, 1, 0, 2, 8},          {"4-bit", false, 4, 0, 16, 64},
      {"8-bit, 20 used", false, 8, 20, 20, 80}, {"24-bit", false, 24, 0, 0, 0},
      {"16-bit", false, 16, 0, 0, 0},        {"core 8-bit", true, 8, 0, 256, 768},
      {"core 24-bit", true, 24, 0, 0, 0},
  };
  // A colours-used count of 0 means 2^bits for up to 8 bits, and 16 or 24 bits have no table. Core
  // headers are 12 bytes with 3-byte entries, so core 8-bit gives 256 × 3 = 768.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec spec;
    spec.width = 5;
    spec.height = 4;
    spec.bits = c.bits;
    spec.core = c.core;
    spec.colorsUsed = c.colorsUsed;
    Block block = Read(MakeBmp(spec));
    ASSERT_TRUE(block);
    const BYTE* b = block->bytes.data();
    EXPECT_EQ(BmpColorCount(b), c.count);
    EXPECT_EQ(BmpColorTableSize(b), c.tableSize);
    EXPECT_EQ(BmpPixelBits(b), b + (c.core ? 12 : 40) + c.tableSize);
    EXPECT_EQ(BmpDimensions(block.get()), CSize(5, 4));
    CPalette palette;
    // A palette is made exactly when the bitmap has a colour table.
    EXPECT_EQ(BmpMakePalette(block.get(), &palette) != 0, c.count != 0);
    EXPECT_EQ(palette.GetEntryCount(), c.count);
  }
}

TEST(BitmapBlock, PaletteTakesColoursFromTheTable) {
  BmpSpec spec;
  spec.bits = 4;
  spec.palette = {RGB(10, 20, 30), RGB(200, 100, 50)};
  Block block = Read(MakeBmp(spec));
  CPalette palette;
  ASSERT_TRUE(BmpMakePalette(block.get(), &palette));
  // Entry 1 is the second colour given in spec.palette.
  const PALETTEENTRY& second = palette.Data()->palette[1];
  EXPECT_EQ(second.peRed, 200);
  EXPECT_EQ(second.peGreen, 100);
  EXPECT_EQ(second.peBlue, 50);
  EXPECT_FALSE(BmpMakePalette(nullptr, &palette));
}

TEST(BitmapBlock, ResolutionInPixelsPerInch) {
  struct Case {
    int x, y;
    CSize expected;
  } cases[] = {{3780, 3780, CSize(96, 96)}, {2835, 2835, CSize(72, 72)}, {0, 7560, CSize(192, 192)},
               {7560, 0, CSize(192, 192)}, {0, 0, CSize(96, 96)},       {-3780, 0, CSize(96, 96)}};
  // Pixels per metre times 0.0254: 3780 gives 96 and 2835 gives 72. An axis of 0 takes the other
  // axis, so 7560 gives 192. Zero or negative on both falls back to 96.
  for (const Case& c : cases) {
    BmpSpec spec;
    spec.pixelsPerMetreX = c.x;
    spec.pixelsPerMetreY = c.y;
    Block block = Read(MakeBmp(spec));
    EXPECT_EQ(BmpResolution(block.get()), c.expected) << c.x << "," << c.y;
  }
  BmpSpec core;
  core.core = true;
  // A core header has no resolution fields, so it gets 96.
  EXPECT_EQ(BmpResolution(Read(MakeBmp(core)).get()), CSize(96, 96));
}

// Damaged files are refused whole: nothing is read past the data.
TEST(BitmapBlock, DamagedFilesGiveNoBlock) {
  BmpSpec good;
  good.width = 7;
  good.height = 5;
  good.bits = 8;
  const auto file = MakeBmp(good);
  // Writes value little-endian at a byte offset. Offset 14 is the info header's size, 18 the
  // width, 22 the height, 28 the bit count, 30 the compression and 46 the count of colours used.
  auto patched = [&](std::size_t at, std::uint32_t value, int bytes = 4) {
    auto copy = file;
    for (int i = 0; i < bytes; ++i) copy[at + i] = static_cast<BYTE>(value >> (8 * i));
    return copy;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"empty", {}},
      {"13 bytes", std::vector<BYTE>(file.begin(), file.begin() + 13)},
      {"file header only", std::vector<BYTE>(file.begin(), file.begin() + 14)},
      {"not BM", patched(0, 0x4D43, 2)},
      {"truncated rows", std::vector<BYTE>(file.begin(), file.end() - 1)},
      {"truncated colour table", std::vector<BYTE>(file.begin(), file.begin() + 14 + 40 + 100)},
      {"header size 0", patched(14, 0)},
      {"header size 39", patched(14, 39)},
      {"header size huge", patched(14, 0x7FFFFFFF)},
      {"zero width", patched(18, 0)},
      {"zero height", patched(22, 0)},
      {"negative width", patched(18, 0xFFFFFFF0)},
      {"huge dimensions", patched(18, 100000)},
      {"height past the rows", patched(22, 6)},
      {"top-down past the rows", patched(22, static_cast<std::uint32_t>(-6))},
      {"bit depth 7", patched(28, 7, 2)},
      {"bit depth 0", patched(28, 0, 2)},
      {"colour count beyond 256", patched(46, 257)},
      {"colour count past the data", patched(46, 0xFFFFFFFF)},
      {"run-length compression", patched(30, BI_RLE8)},
  };
  // Each case must give no block at all, not a partial one.
  for (const Case& c : cases) EXPECT_FALSE(Read(c.bytes)) << c.name;
  BmpSpec deep = good;
  deep.bits = 24;
  auto deepFile = MakeBmp(deep);
  // A 24-bit file with 100 colours used claims a 400-byte table ahead of its rows, and the file
  // does not hold it.
  deepFile[46] = 100;  // a table of 100 colours that the file does not hold
  EXPECT_FALSE(Read(deepFile));
  // A negative height of exactly the stored row count means top-down rows and is accepted.
  EXPECT_TRUE(Read(patched(22, static_cast<std::uint32_t>(-5))));  // stored top-down: fine

  // Every truncation and random corruption either gives a block whose rows
  // lie inside it, or none; drawing what is accepted stays in bounds.
  std::mt19937 random(11);
  auto dc = CreateRecordingDC(std::make_shared<RecordingLog>());
  for (int round = 0; round < 2000; ++round) {
    auto bad = file;
    // Every third round first cuts the file to a random length shorter than it was.
    if (round % 3 == 0) bad.resize(random() % bad.size());
    // Corrupt the header and the start of the colour table.
    for (int flips = 0; flips < 3 && bad.size() > 14; ++flips)
      bad[14 + random() % std::min<std::size_t>(bad.size() - 14, 60)] = static_cast<BYTE>(random());
    Block block = Read(bad);
    if (!block) continue;
    const BYTE* b = block->bytes.data();
    const std::size_t rows = static_cast<std::size_t>(BmpPixelBits(b) - b);
    // The rows' offset plus imageSize must lie inside the block's bytes.
    EXPECT_LE(rows + block->layout.imageSize, block->bytes.size());
    CRect r(0, 0, 50, 50);
    // Drawing must only read what the block holds; nothing else is checked.
    BmpDrawInRect(dc.get(), &r, block.get(), BKGND_STRETCHED);
  }
}

TEST(BitmapBlock, LoadBmpFile) {
  test::TempDir dir;
  BmpSpec spec;
  spec.width = 4;
  spec.height = 4;
  spec.bits = 24;
  const auto bytes = MakeBmp(spec);
  test::WriteFile(dir.file("a.bmp"), std::string(bytes.begin(), bytes.end()));
  Block block(LoadBmpFile(dir.file("a.bmp").c_str()));
  ASSERT_TRUE(block);
  EXPECT_EQ(BmpDimensions(block.get()), CSize(4, 4));
  EXPECT_FALSE(Block(LoadBmpFile(dir.file("missing.bmp").c_str())));
  // A folder and an empty path give no block, like a missing file.
  EXPECT_FALSE(Block(LoadBmpFile(dir.path().string().c_str())));  // a folder
  EXPECT_FALSE(Block(LoadBmpFile("")));
}

// Drawing a bitmap into a rectangle, on the recording surface.
struct DrawInRect : ::testing::Test {
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  std::unique_ptr<CDC> dc = CreateRecordingDC(log);

  Block Bitmap(int w, int h, int ppm, int bits = 24) {
    BmpSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = bits;
    spec.pixelsPerMetreX = spec.pixelsPerMetreY = ppm;
    return Read(MakeBmp(spec));
  }
  std::vector<CRect> Draw(const Block& block, CRect dest, DWORD style) {
    BmpDrawInRect(dc.get(), &dest, block.get(), style);
    std::vector<CRect> out;
    // Collects every StretchDib call logged so far, so tests clear log->calls between draws.
    for (const DrawCall* call : log->Of(DrawCall::Op::StretchDib)) out.push_back(call->rect);
    return out;
  }
};

TEST_F(DrawInRect, CentredAtPhysicalSize) {
  auto atScreen = Bitmap(200, 100, 3780);
  // 3780 pixels per metre is 96 per inch, so the bitmap keeps its 200 by 100 size. Centred in 300
  // by 300 at (10, 20): left 10 + 100/2 = 60, top 20 + 200/2 = 120.
  EXPECT_EQ(Draw(atScreen, CRect(10, 20, 310, 320), BKGND_CENTERED), std::vector<CRect>{CRect(60, 120, 260, 220)});
  const DrawCall* call = log->calls.back().op == DrawCall::Op::StretchDib ? &log->calls.back() : nullptr;
  ASSERT_TRUE(call);
  EXPECT_EQ(call->source, CRect(0, 0, 200, 100));
  EXPECT_EQ(call->state.stretchMode, COLORONCOLOR);
  // During the blit the clip is the destination rectangle.
  EXPECT_EQ(*call->state.clip, CRect(10, 20, 310, 320));
  EXPECT_FALSE(dc->State().clip.has_value());  // the state is restored afterwards
}

TEST_F(DrawInRect, HigherResolutionShowsSmallerAndLargeBitmapsShrinkToFit) {
  auto fine = Bitmap(200, 100, 7560);
  // 7560 per metre is 192 per inch, twice the surface's, so 200 by 100 shows as 100 by 50, centred
  // at (100, 125).
  EXPECT_EQ(Draw(fine, CRect(0, 0, 300, 300), BKGND_CENTERED), std::vector<CRect>{CRect(100, 125, 200, 175)});
  log->calls.clear();
  auto wide = Bitmap(400, 100, 3780);
  // 400 by 100 does not fit in 200 by 200, so it shrinks to 200 by 50, centred vertically at 75.
  EXPECT_EQ(Draw(wide, CRect(0, 0, 200, 200), BKGND_CENTERED), std::vector<CRect>{CRect(0, 75, 200, 125)});
}

TEST_F(DrawInRect, TilesColumnByColumnAndTheClipCutsTheEdges) {
  // Zero pixels per metre takes 96 per inch, so a tile keeps its 30 by 30 size.
  auto tile = Bitmap(30, 30, 0);
  const auto tiles = Draw(tile, CRect(0, 0, 100, 65), BKGND_TILED);
  // 100 wide needs ceil(100 / 30) = 4 columns and 65 high needs 3 rows; index 1 lies below index 0
  // and index 3 starts the second column.
  ASSERT_EQ(tiles.size(), 12u);  // 4 columns by 3 rows
  EXPECT_EQ(tiles[0], CRect(0, 0, 30, 30));
  EXPECT_EQ(tiles[1], CRect(0, 30, 30, 60));
  EXPECT_EQ(tiles[3], CRect(30, 0, 60, 30));
  EXPECT_EQ(tiles[11], CRect(90, 60, 120, 90));
  log->calls.clear();
  // Into exactly 90 by 90 the fourth column and row lie wholly outside the
  // clip: they are not blitted at all.
  const auto exact = Draw(tile, CRect(0, 0, 90, 90), BKGND_TILED);
  ASSERT_EQ(exact.size(), 9u);
  EXPECT_EQ(exact.back(), CRect(60, 60, 90, 90));
}

TEST_F(DrawInRect, OnlyTilesThatReachIntoTheClipAreBlitted) {
  auto tile = Bitmap(30, 30, 0);
  dc->IntersectClipRect(50, 50, 75, 60);
  // Only tiles in the column from 30 and the column from 60, in the row from 30, meet the clip
  // 50,50 to 75,60.
  EXPECT_EQ(Draw(tile, CRect(0, 0, 100, 65), BKGND_TILED), (std::vector<CRect>{CRect(30, 30, 60, 60), CRect(60, 30, 90, 60)}));
  log->calls.clear();
  dc->IntersectClipRect(200, 200, 300, 300);  // nothing of D is left
  EXPECT_TRUE(Draw(tile, CRect(0, 0, 100, 65), BKGND_TILED).empty());
}

TEST_F(DrawInRect, AHugeAreaOfTinyTilesOnlyCostsTheVisibleTiles) {
  // 10 by 10 tiles over two thousand million pixels each way; the
  // surface (1024 by 768) shows 103 columns of 77 tiles.
  auto tile = Bitmap(10, 10, 3780);
  const auto tiles = Draw(tile, CRect(-1000000000, -1000000000, 1000000000, 1000000000), BKGND_TILED);
  // ceil(1024 / 10) = 103 columns and ceil(768 / 10) = 77 rows. The destination's left edge is a
  // multiple of 10, so the tiles line up with 0.
  ASSERT_EQ(tiles.size(), 103u * 77u);
  EXPECT_EQ(tiles.front(), CRect(0, 0, 10, 10));
  EXPECT_EQ(tiles[1], CRect(0, 10, 10, 20));  // still column by column
  EXPECT_EQ(tiles[77], CRect(10, 0, 20, 10));
  EXPECT_EQ(tiles.back(), CRect(1020, 760, 1030, 770));
  for (const DrawCall* call : log->Of(DrawCall::Op::StretchDib)) ASSERT_EQ(call->source, CRect(0, 0, 10, 10));
}

TEST_F(DrawInRect, ExtremeRectanglesNeitherOverflowNorHang) {
  auto b = Bitmap(10, 10, 3780);
  // Centring near the end of the coordinate range (on a surface that
  // reaches there): the sum of the edges does not fit in 32 bits.
  dc = CreateRecordingDC(log, INT32_MAX, INT32_MAX);
  // Left = 2000000000 + (147483000 - 10) / 2 = 2073741495, found without adding the two edges,
  // whose sum 4147483000 does not fit in 32 bits.
  EXPECT_EQ(Draw(b, CRect(2000000000, 2000000000, 2147483000, 2147483000), BKGND_CENTERED),
            std::vector<CRect>{CRect(2073741495, 2073741495, 2073741505, 2073741505)});
  log->calls.clear();
  // 2e9 wide still fits below INT32_MAX, so stretching draws it as given.
  EXPECT_EQ(Draw(b, CRect(-1000000000, 0, 1000000000, 100), BKGND_STRETCHED),
            std::vector<CRect>{CRect(-1000000000, 0, 1000000000, 100)});
  log->calls.clear();
  // Wider than 32-bit coordinates can measure: not drawn.
  for (DWORD mode : {BKGND_TILED, BKGND_CENTERED, BKGND_STRETCHED})
    EXPECT_TRUE(Draw(b, CRect(-2000000000, 0, 2000000000, 100), mode).empty()) << mode;
  // A bitmap of a huge physical size (a resolution of one pixel per inch)
  // shrinks to fit and is blitted once.
  auto wide = Bitmap(3000, 100, 40, 8);
  // About 1.016 per inch makes 3000 by 100 about 288000 by 9600 on the surface. Shrunk to 1000
  // wide it is 9600 × 1000 / 288000 = 33 high, with top (1000 - 33) / 2 = 483.
  EXPECT_EQ(Draw(wide, CRect(0, 0, 1000, 1000), BKGND_CENTERED), std::vector<CRect>{CRect(0, 483, 1000, 516)});
}

TEST_F(DrawInRect, StretchedFillsTheWholeRectangle) {
  auto b = Bitmap(30, 10, 3780);
  EXPECT_EQ(Draw(b, CRect(5, 5, 105, 305), BKGND_STRETCHED), std::vector<CRect>{CRect(5, 5, 105, 305)});
  log->calls.clear();
  // A style value outside the named ones is expected to draw stretched as well.
  EXPECT_EQ(Draw(b, CRect(5, 5, 105, 305), 0x30000), std::vector<CRect>{CRect(5, 5, 105, 305)});
}

TEST_F(DrawInRect, PalettesOnlyForIndexedBitmapsAndNothingForAVanishingSize) {
  auto indexed = Bitmap(8, 8, 3780, 8);
  Draw(indexed, CRect(0, 0, 8, 8), BKGND_CENTERED);
  ASSERT_EQ(log->calls.size(), 1u);
  // An 8-bit bitmap has a palette selected during its blit; the 16-bit one below has none.
  EXPECT_TRUE(log->calls[0].state.palette);
  log->calls.clear();
  auto deep = Bitmap(8, 8, 3780, 16);
  Draw(deep, CRect(0, 0, 8, 8), BKGND_CENTERED);
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_FALSE(log->calls[0].state.palette);
  log->calls.clear();
  // One pixel at a resolution far above the surface's shows as nothing:
  // no division by zero, nothing drawn.
  auto speck = Bitmap(1, 1, 2000000000);
  // At 2e9 pixels per metre one pixel shows as zero size, so no tile is drawn, and a null block
  // draws nothing.
  EXPECT_TRUE(Draw(speck, CRect(0, 0, 100, 100), BKGND_TILED).empty());
  EXPECT_TRUE(Draw(nullptr, CRect(0, 0, 100, 100), BKGND_TILED).empty());
}

TEST_F(DrawInRect, BlitPutsBackThePaletteItFound) {
  auto indexed = Bitmap(4, 4, 3780, 8);
  const CRect whole(0, 0, 4, 4);
  CPalette own;
  ASSERT_TRUE(BmpMakePalette(indexed.get(), &own));
  {
    // A surface without a palette is left without one, not holding the
    // bitmap's palette once that is gone.
    CPalette bitmapPalette;
    ASSERT_TRUE(BmpMakePalette(indexed.get(), &bitmapPalette));
    // bitmapPalette is destroyed at the end of this scope, so the surface must not still hold it
    // afterwards.
    EXPECT_GT(BmpBlit(dc.get(), &whole, indexed.get(), &whole, &bitmapPalette), 0);
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].state.palette, bitmapPalette.Data());
  }
  EXPECT_EQ(dc->State().palette, nullptr);
  // A palette the surface had gets its place back.
  dc->SelectPalette(&own, FALSE);
  CPalette bitmapPalette;
  ASSERT_TRUE(BmpMakePalette(indexed.get(), &bitmapPalette));
  BmpBlit(dc.get(), &whole, indexed.get(), &whole, &bitmapPalette);
  EXPECT_EQ(dc->State().palette, own.Data());
  // SelectPalette returns the palette it replaces, which is own again.
  EXPECT_EQ(dc->SelectPalette(&bitmapPalette, FALSE), &own);
}

TEST(RectArithmetic, ScalingFlippingFittingCentring) {
  const CRect source(0, 0, 1000, 1000), target(100, 100, 200, 300), r(500, 500, 1000, 1000);
  CRect out;
  // r covers the second half of source on each axis, so it maps to the second half of target: x
  // 150 to 200, y 200 to 300. Flipped mirrors y to 100 to 200.
  ScaleRectToFrame(&out, &target, &r, &source);
  EXPECT_EQ(out, CRect(150, 200, 200, 300));
  ScaleRectToFrameFlipped(&out, &target, &r, &source);
  EXPECT_EQ(out, CRect(150, 100, 200, 200));
  const CRect flat(0, 0, 0, 1000);
  ScaleRectToFrame(&out, &target, &r, &flat);
  EXPECT_EQ(out.left, 99);  // MulDiv answers -1 for a zero width
  EXPECT_EQ(out.right, 99);

  struct Fit {
    CRect bounds, size, expected;
  } fits[] = {
      {CRect(5, 5, 105, 105), CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)},
      {CRect(0, 0, 100, 100), CRect(0, 0, 200, 50), CRect(0, 0, 100, 25)},
      {CRect(0, 0, 100, 100), CRect(0, 0, 50, 200), CRect(0, 0, 25, 100)},
      {CRect(0, 0, 100, 50), CRect(0, 0, 400, 400), CRect(0, 0, 50, 50)},
      {CRect(0, 0, 100, 50), CRect(0, 0, 400, 100), CRect(0, 0, 100, 25)},
  };
  // Fits the size in bounds at their top-left, keeping its aspect and never enlarging: 10 by 10
  // stays 10 by 10, and 400 by 100 into 100 by 50 becomes 100 by 25.
  for (const Fit& f : fits) {
    FitSizeInRect(&out, &f.bounds, &f.size);
    EXPECT_EQ(out, f.expected);
  }
  CRect moving(0, 0, 10, 4);
  const CRect frame(0, 0, 21, 9);
  CenterRectInRect(&moving, &frame);
  // (21 - 10) / 2 = 5 and (9 - 4) / 2 = 2, both rounded down.
  EXPECT_EQ(moving, CRect(5, 2, 15, 6));
  // Each axis is multiplied by the third size over the second: 100 × 3 / 4 = 75 and 50 × 3 / 2 =
  // 75.
  EXPECT_EQ(ScaleSizeRatio(CSize(100, 50), CSize(4, 2), CSize(3, 3)), CSize(75, 75));

  // Coordinates from a damaged file wrap around instead of overflowing.
  const CRect extreme(2147483000, -2147483000, 2147483647, 2147483647);
  // Nothing is compared; the call only has to return.
  ScaleRectToFrameFlipped(&out, &extreme, &extreme, &source);
}

TEST(ScreenResolution, AskedOnceAndNinetySixByDefault) {
  // The resolution the tests above assume for the surface, 96 by 96.
  EXPECT_EQ(GetScreenPixelsPerInch(), CSize(96, 96));
}

}  // namespace
}  // namespace corvane
