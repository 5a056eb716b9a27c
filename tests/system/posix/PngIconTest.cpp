// PNG-compressed entries of icon files and of a program's icon resources,
// read by the system layer's own icon reader with cairo's PNG decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/IconWriter.h"
#include "support/TestSupport.h"
#include "system/gdi/Icon.h"

namespace corvane {
namespace {

using test::WriteBytes;

TEST(IconReader, PngCompressedIconEntries) {
  test::TempDir dir;
  const std::string ico = dir.file("png.ico");
  WriteBytes(ico, test::IconFile({{256, test::TinyPng()}}));
  HICON icon = nullptr;
  ASSERT_EQ(ExtractIconExA(ico.c_str(), 0, &icon, nullptr, 1), 1u);
  EXPECT_EQ(icon->width, 4);
  EXPECT_EQ(icon->pixels[5], 0xFFFF0000u);
  DestroyIcon(icon);

  const std::string dll = dir.file("tools.dll");
  WriteBytes(dll, test::PeWithIcons({test::DibIconImage(32, 0xFF00FF00), test::TinyPng()}));
  HICON icons[2] = {};
  ASSERT_EQ(ExtractIconExA(dll.c_str(), 0, icons, nullptr, 2), 2u);
  EXPECT_EQ(icons[1]->width, 4);
  EXPECT_EQ(icons[1]->pixels[0], 0xFFFF0000u);
  DestroyIcon(icons[0]);
  DestroyIcon(icons[1]);
}

}  // namespace
}  // namespace corvane
