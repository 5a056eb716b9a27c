// The surface drawn on the raster surface: real pixels of the bitmap blits,
// the frame, the cells, the selection and the bundled sample.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvane/Corvane.h"
#include "support/BitmapBlocks.h"
#include "support/BmpWriter.h"
#include "support/TestSupport.h"
#include "surface/BitmapUtils.h"
#include "surface/Surface.h"
#include "system/gdi/RasterSurface.h"

#if !defined(_WIN32)
#include <cairo.h>

#include "corvane/CairoDC.h"
#include "system/posix/RasterPixels.h"
#endif

namespace corvane {
namespace {

using test::BmpSpec;
using test::MakeBmp;

using test::Block;
using test::Read;

TEST(BmpBlit, RealPixelsOfEveryDepthAreTheRightWayUp) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.bits = bits;
    // Top row: red, green; bottom row: blue, white (indexed depths use a palette).
    spec.topLeft = RGB(255, 0, 0);
    spec.topRight = RGB(0, 255, 0);
    spec.bottomLeft = RGB(0, 0, 255);
    spec.bottomRight = RGB(255, 255, 255);
    if (bits == 1) spec.topRight = spec.bottomLeft = RGB(0, 0, 255), spec.bottomRight = RGB(255, 0, 0);
    Block block = Read(MakeBmp(spec));
    ASSERT_TRUE(block);
    auto dc = CreateRasterDC(40, 40);
    CRect dest(0, 0, 40, 40), source(0, 0, 2, 2);
    EXPECT_GT(BmpBlit(dc.get(), &dest, block.get(), &source, nullptr), 0);
    EXPECT_EQ(GetRasterPixel(dc.get(), 5, 5), spec.topLeft);
    EXPECT_EQ(GetRasterPixel(dc.get(), 35, 5), spec.topRight);
    EXPECT_EQ(GetRasterPixel(dc.get(), 5, 35), spec.bottomLeft);
    EXPECT_EQ(GetRasterPixel(dc.get(), 35, 35), spec.bottomRight);
  }
  EXPECT_EQ(BmpBlit(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// Tiles and stretches far beyond the surface land on the right pixels.
TEST(BmpDrawInRect, TilesAndHugeStretchesShowTheRightPixels) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 2;
  Block block = Read(MakeBmp(spec));
  ASSERT_TRUE(block);
  auto dc = CreateRasterDC(64, 64);
  // 2 by 2 tiles from (-999, -1001): the tile at (1, -1) has its bottom-left
  // pixel at (1, 0).
  CRect tiled(-999, -1001, 40, 40);
  BmpDrawInRect(dc.get(), &tiled, block.get(), BKGND_TILED);
  EXPECT_EQ(GetRasterPixel(dc.get(), 1, 0), spec.bottomLeft);
  EXPECT_EQ(GetRasterPixel(dc.get(), 2, 0), spec.bottomRight);
  EXPECT_EQ(GetRasterPixel(dc.get(), 1, 1), spec.topLeft);
  EXPECT_EQ(GetRasterPixel(dc.get(), 38, 37), spec.topRight);
  EXPECT_EQ(GetRasterPixel(dc.get(), 40, 40), RGB(255, 255, 255));  // outside D
  // Stretched over two thousand million pixels each way, the surface lies
  // three quarters of the way along: in the bitmap's bottom-right pixel.
  CRect huge(-1500000000, -1500000000, 500000000, 500000000);
  BmpDrawInRect(dc.get(), &huge, block.get(), BKGND_STRETCHED);
  for (CPoint p : {CPoint(0, 0), CPoint(63, 0), CPoint(0, 63), CPoint(63, 63)})
    EXPECT_EQ(GetRasterPixel(dc.get(), p.x, p.y), spec.bottomRight) << p.x << "," << p.y;
}

TEST(SurfaceRaster, PixelsOfFrameCellsAndSelection) {
  CSurface surface;
  surface.m_nCellCount = 1;
  CHotCell* cell = surface.GetCell(0, FALSE);
  cell->m_rcActive = CRect(0, 0, 1200, 1000);
  cell->m_nAlignment = 2;
  auto dc = CreateRasterDC(400, 300);
  CRect d(0, 0, 400, 300);
  surface.m_crBackground = RGB(250, 240, 200);
  surface.OnDraw(dc.get(), &d, 1);
  EXPECT_EQ(GetRasterPixel(dc.get(), 0, 0), surface.m_crFrame);     // frame border
  EXPECT_EQ(GetRasterPixel(dc.get(), 200, 33), surface.m_crInnerFrame);
  EXPECT_EQ(GetRasterPixel(dc.get(), 200, 150), surface.m_crBackground);
  EXPECT_EQ(GetRasterPixel(dc.get(), 60, 250), surface.m_crCell);  // cell 0's shape
  surface.OnDraw(dc.get(), &d, 0);
  EXPECT_EQ(GetRasterPixel(dc.get(), 60, 250), surface.m_crSelectedCell);
}

// The bundled sample drawn in a window of 960 by 720 and written as PNG.
TEST(SampleSurface, RendersWithItsBackgroundAndIcons) {
  const std::string file = std::string(CORVANE_SOURCE_DIR) + "/examples/surface/sample.tmt";
  void* surface = ACTCreateContainer(CORVANE_TYPE_SURFACE);
  ASSERT_EQ(ACTReadContainer(surface, file.c_str()), 1);
  ASSERT_EQ(ACTGetCount(surface), 12);
  auto* typed = static_cast<CSurface*>(surface);
  ASSERT_NE(typed->m_hBitmapBlock, nullptr);
  auto* save = static_cast<CHotCell*>(ACTGetSubContainer(surface, 0));
  ASSERT_NE(save->m_hIcon, nullptr);
  EXPECT_EQ(save->GetAliasString(), "Save");

  auto dc = CreateRasterDC(960, 720);
  CRect d(0, 0, 960, 720);
  ACTSetCurSel(surface, 5);
  ACTOnDraw(surface, dc.get(), &d, 0);
  const std::string png = std::string(CORVANE_BINARY_DIR) + "/sample-surface.png";
  EXPECT_TRUE(WriteRasterPng(dc.get(), png.c_str()));
  EXPECT_EQ(GetRasterPixel(dc.get(), 0, 0), typed->m_crFrame);
  // The paper's grid shows inside the working area.
  int grid = 0;
  for (int x = 100; x < 860; ++x) grid += GetRasterPixel(dc.get(), x, 360) == RGB(205, 220, 240);
  EXPECT_GT(grid, 10);
  // The floppy icon of "Save" is drawn in its key: blue pixels there.
  CRect key;
  RECT tablet = save->m_rcActive;
  ACTTranslateCoordinate(surface, &key, &d, &tablet, 0);
  int blue = 0;
  for (int y = key.top; y < key.bottom; ++y)
    for (int x = key.left; x < key.right; ++x) blue += GetRasterPixel(dc.get(), x, y) == RGB(40, 90, 170);
  EXPECT_GT(blue, 20);
  ACTDeleteContainer(surface);
}

#if !defined(_WIN32)
// A host's cairo image surface gets, through the exported drawing surface,
// the pixels the library's own raster surface gets; the host's pixels
// outside the drawing stay, and what the entry cannot draw into is refused.
TEST(HostCairoDC, DrawsTheSamplePixelForPixelAndRefusesOtherSurfaces) {
  const std::string file = std::string(CORVANE_SOURCE_DIR) + "/examples/surface/sample.tmt";
  const int width = 700, height = 500;
  CRect d(20, 10, 660, 490);
  void* forRaster = ACTCreateContainer(256);
  void* forHost = ACTCreateContainer(256);
  ASSERT_EQ(ACTReadContainer(forRaster, file.c_str()), 1);
  ASSERT_EQ(ACTReadContainer(forHost, file.c_str()), 1);
  ACTSetCurSel(forRaster, 3);
  ACTSetCurSel(forHost, 3);

  auto raster = CreateRasterDC(width, height);
  ACTOnDraw(forRaster, raster.get(), &d, 0);
  int w = 0, h = 0;
  std::vector<std::uint32_t> expected;
  ASSERT_TRUE(CopyRasterPixels(raster.get(), w, h, expected));

  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  CDC* dc = CorvaneCreateCairoDC(image, 96, 96);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), width);
  ACTOnDraw(forHost, dc, &d, 0);
  ACTOnDraw(forHost, dc, &d, 0);  // the second drawing copies the background cache
  CorvaneDeleteDC(dc);
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  int different = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t host = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] | 0xFF000000u;
      different += host != expected[static_cast<std::size_t>(y) * width + x];
    }
  EXPECT_EQ(different, 0);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(data)[0] & 0xFFFFFF, 0xFFFFFFu);  // outside D: the host's white
  cairo_surface_destroy(image);

  cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  cairo_surface_set_device_scale(scaled, 2, 2);
  cairo_surface_t* huge = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40000, 1);
  cairo_surface_t* vector = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
  for (cairo_surface_t* refused : {static_cast<cairo_surface_t*>(nullptr), alpha, scaled, huge, vector}) {
    EXPECT_EQ(CorvaneCreateCairoDC(refused, 96, 96), nullptr);
    if (refused) cairo_surface_destroy(refused);
  }
  CorvaneDeleteDC(nullptr);
  ACTDeleteContainer(forRaster);
  ACTDeleteContainer(forHost);
}
#endif

}  // namespace
}  // namespace corvane
