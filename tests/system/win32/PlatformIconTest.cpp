// Icons on the Windows build: ExtractIconExA is the shell's, and the raster
// surface draws icons with the platform's DrawIconEx.  The icons the shell
// gives are compared with the layer's own icon reader on the same files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/IconWriter.h"
#include "support/TestSupport.h"
#include "system/gdi/Dc.h"
#include "system/gdi/Icon.h"
#include "system/gdi/RasterSurface.h"

namespace {
// DI_NORMAL is a macro of <windows.h> too.
constexpr corvane::UINT kDrawNormal = corvane::DI_NORMAL;
}  // namespace

// Last: its macros would rewrite the system layer's declarations.
#include <windows.h>

namespace {

using corvane::CreateRasterDC;
using corvane::GetRasterPixel;
using corvane::IconImage;

// Transparent pixels of a drawn icon are told apart from opaque ones by showing this background
// colour.
constexpr COLORREF kGreen = RGB(0, 255, 0);

std::string SampleIcon(const char* name) { return std::string(CORVANE_SOURCE_DIR) + "/examples/surface/" + name; }

// DecodeIconFromData and CountIconsInData take a pointer and a length, so the file text is copied
// into a byte vector.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  const std::string content = corvane::test::ReadFile(path);
  return std::vector<std::uint8_t>(content.begin(), content.end());
}

// Owns the icons that ExtractIconExA hands out and destroys both when the scope ends, including
// when an ASSERT leaves the test early.
struct Extracted {
  corvane::HICON large = nullptr;
  corvane::HICON small = nullptr;
  ~Extracted() {
    corvane::DestroyIcon(large);
    corvane::DestroyIcon(small);
  }
};

TEST(PlatformIcons, SampleIconsComeOutAtTheSystemSizesWithTheFilesPixels) {
  for (const char* name : {"save.ico", "copy.ico", "undo.ico", "pen.ico"}) {
    SCOPED_TRACE(name);
    const std::string path = SampleIcon(name);
    // With index -1 and no outputs the call only counts the file's icons; each sample file holds
    // exactly one.
    EXPECT_EQ(corvane::ExtractIconExA(path.c_str(), -1, nullptr, nullptr, 0), 1u);
    Extracted icon;
    ASSERT_EQ(corvane::ExtractIconExA(path.c_str(), 0, &icon.large, &icon.small, 1), 1u);
    ASSERT_NE(icon.large, nullptr);
    ASSERT_NE(icon.small, nullptr);
    // The shell scales its icons to the system's large and small icon sizes, not to the 32 pixels
    // stored in the file.
    EXPECT_EQ(icon.large->width, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(icon.small->width, GetSystemMetrics(SM_CXSMICON));
    // The file holds one 32 by 32 image: the shell's large icon has its
    // pixels exactly, as the layer's own reader decodes them.
    const std::vector<std::uint8_t> bytes = Bytes(path);
    IconImage own;
    ASSERT_TRUE(corvane::DecodeIconFromData(bytes.data(), bytes.size(), 0, &own, nullptr));
    ASSERT_EQ(own.width, 32);
    // At any other large-icon size (another DPI) the shell's icon is rescaled, so its pixels
    // cannot match the file's.
    if (icon.large->width == 32) {
      EXPECT_EQ(icon.large->pixels, own.pixels);
    }

    // Drawn with the platform's DrawIconEx over green: transparent pixels
    // show the green, opaque ones their own colour.
    auto dc = CreateRasterDC(32, 32);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(corvane::CRect(0, 0, 32, 32), kGreen);
    ASSERT_TRUE(corvane::DrawIconEx(dc.get(), 0, 0, icon.large, 32, 32, 0, nullptr, kDrawNormal));
    int opaque = 0, clear = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Pixels are row-major, 32 per row, with alpha in the top byte: 0xFF102030 must be drawn
        // as RGB(0x10, 0x20, 0x30). Partly transparent pixels are skipped because their blended
        // colour is not pinned down.
        const std::uint32_t p = own.pixels[static_cast<std::size_t>(y) * 32 + x];
        const COLORREF drawn = GetRasterPixel(dc.get(), x, y);
        if (p >> 24 == 0xFF) {
          EXPECT_EQ(drawn, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) << x << "," << y;
          ++opaque;
        } else if (p >> 24 == 0) {
          EXPECT_EQ(drawn, kGreen) << x << "," << y;
          ++clear;
        }
      }
    // Both counts must be large so that the icon really has opaque and transparent areas.
    EXPECT_GT(opaque, 50);
    EXPECT_GT(clear, 50);
  }
}

TEST(PlatformIcons, ASystemLibraryHoldsAsManyIconsAsOurReaderFinds) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  // The UTF-8 buffer is three times MAX_PATH so that the converted system folder path fits.
  char narrow[MAX_PATH * 3] = {};
  WideCharToMultiByte(CP_UTF8, 0, folder, -1, narrow, sizeof narrow, nullptr, nullptr);
  const std::string shell32 = std::string(narrow) + "\\shell32.dll";
  const UINT count = corvane::ExtractIconExA(shell32.c_str(), -1, nullptr, nullptr, 0);
  EXPECT_GT(count, 0u);
  const std::vector<std::uint8_t> bytes = Bytes(shell32);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(count, corvane::CountIconsInData(bytes.data(), bytes.size()));

  Extracted icon;
  ASSERT_EQ(corvane::ExtractIconExA(shell32.c_str(), 0, &icon.large, nullptr, 1), 1u);
  // The 32 by 32 icon sits at (8, 8) on a 48 by 48 surface, covering x and y from 8 to 39. The
  // test expects the untouched border to stay white.
  auto dc = CreateRasterDC(48, 48);
  ASSERT_TRUE(corvane::DrawIconEx(dc.get(), 8, 8, icon.large, 32, 32, 0, nullptr, kDrawNormal));
  int ink = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool inside = x >= 8 && x < 40 && y >= 8 && y < 40;
      const COLORREF p = GetRasterPixel(dc.get(), x, y);
      if (!inside) {
        EXPECT_EQ(p, RGB(255, 255, 255)) << x << "," << y;
      }
      // Counts drawn pixels inside the icon's square; more than 30 shows the icon was drawn.
      ink += inside && p != RGB(255, 255, 255);
    }
  EXPECT_GT(ink, 30);
}

TEST(PlatformIcons, PngImagesAndMissingOnesFromTheShell) {
  corvane::test::TempDir dir;
  const std::string png = dir.file("png.ico");
  // One 256-pixel entry stored as PNG data, which the shell must decode and scale down to the
  // system's large-icon size.
  const std::vector<BYTE> file = corvane::test::IconFile({{256, corvane::test::TinyPng()}});
  corvane::test::WriteFile(png, std::string(file.begin(), file.end()));
  Extracted icon;
  ASSERT_EQ(corvane::ExtractIconExA(png.c_str(), 0, &icon.large, nullptr, 1), 1u);
  const IconImage& image = *icon.large;
  EXPECT_EQ(image.width, GetSystemMetrics(SM_CXICON));
  // Looks at the centre pixel, in the same alpha-high layout as above.
  EXPECT_EQ(image.pixels[static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2], 0xFFFF0000u);

  corvane::HICON none = nullptr;
  // Index 1 is past the file's only icon: nothing is extracted and the output stays null.
  EXPECT_EQ(corvane::ExtractIconExA(png.c_str(), 1, &none, nullptr, 1), 0u);  // past the last icon
  EXPECT_EQ(none, nullptr);
  // A missing file gives zero both when counting and when extracting, and so does a null path.
  EXPECT_EQ(corvane::ExtractIconExA(dir.file("missing.ico").c_str(), -1, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(corvane::ExtractIconExA(dir.file("missing.ico").c_str(), 0, &none, nullptr, 1), 0u);
  EXPECT_EQ(corvane::ExtractIconExA(nullptr, 0, &none, nullptr, 1), 0u);
}

}  // namespace
