// Device-independent bitmaps (the pixels of BMP files, icons and the
// platform's DIB calls): where their parts lie and their decoded pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/gdi/Gdi.h"

namespace corvane {

// A decoded device-independent bitmap: top-down rows of 0xAARRGGBB pixels
// (alpha always 0xFF).
struct DibImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Where the parts of a device-independent bitmap lie.  Filled by
// DescribeDib, which refuses (false) a header it cannot draw: unknown header
// sizes, non-positive or oversized dimensions, bit depths other than 1, 4,
// 8, 16, 24 and 32, compressions other than plain rows and bit fields, and
// colour counts beyond what the depth can index.
struct DibLayout {
  bool core = false;       // 12-byte header
  int width = 0;
  int height = 0;          // always positive
  bool topDown = false;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  std::size_t headerSize = 0;
  std::size_t colorCount = 0;      // entries of the colour table
  std::size_t colorTableSize = 0;  // bytes of the colour table, bit masks included
  std::size_t stride = 0;          // bytes per row, padded to 4
  std::size_t imageSize = 0;       // stride times height
  DWORD masks[3] = {0, 0, 0};      // red, green, blue for bit fields
};
// available: bytes readable from header on (for the header and its table).
bool DescribeDib(const void* header, std::size_t available, DibLayout& layout);
// Decodes rows [0, layout.height) into a top-down image.
void DecodeDib(const DibLayout& layout, const void* header, const void* bits, DibImage& image);
// The same, answering false instead of throwing when memory runs out.
bool TryDecodeDib(const DibLayout& layout, const void* header, const void* bits, DibImage& image);

}  // namespace corvane
