// Device-independent bitmaps: where a header says the parts lie, and the
// rows decoded into top-down 32-bit pixels.
#include "system/gdi/Dib.h"

#include <new>

#include "system/LittleEndian.h"

namespace corvane {

namespace {
// Answers the position of the lowest set bit, e.g. 5 for 0x03E0, or 32 for a zero mask.
int LowBit(DWORD mask) {
  int shift = 0;
  while (shift < 32 && !(mask & (1u << shift))) ++shift;
  return shift;
}

// Scales a masked channel to 8 bits.
std::uint32_t Channel(std::uint32_t pixel, DWORD mask) {
  if (!mask) return 0;
  const int shift = LowBit(mask);
  const std::uint32_t max = mask >> shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  // Rounds to the nearest 8-bit value, with 64-bit arithmetic so a full 32-bit mask cannot
  // overflow; a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
}
}  // namespace

bool DescribeDib(const void* header, std::size_t available, DibLayout& layout) {
  // Resetting first means a rejected header leaves a default layout.
  layout = DibLayout{};
  if (!header || available < 12) return false;
  const auto* p = static_cast<const std::uint8_t*>(header);
  const std::uint32_t size = ReadLe32(p);
  std::int64_t width, height;
  int planes;
  // The 12-byte core header holds unsigned 16-bit sizes and has no compression or colours-used
  // field.
  if (size == 12) {
    layout.core = true;
    width = ReadLe16(p + 4);
    height = ReadLe16(p + 6);
    planes = ReadLe16(p + 8);
    layout.bitCount = ReadLe16(p + 10);
  } else if (size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124) {
    // The longer headers hold signed 32-bit sizes and must fit in the bytes available; a negative
    // height marks a top-down bitmap.
    if (available < size) return false;
    width = static_cast<std::int32_t>(ReadLe32(p + 4));
    height = static_cast<std::int32_t>(ReadLe32(p + 8));
    planes = ReadLe16(p + 12);
    layout.bitCount = ReadLe16(p + 14);
    layout.compression = ReadLe32(p + 16);
  } else {
    return false;
  }
  (void)planes;  // some writers leave the plane count 0; it changes nothing
  layout.headerSize = size;
  if (height < 0) {
    layout.topDown = true;
    height = -height;
  }
  // 32767 pixels a side and 256 MiB of decoded pixels bound what is drawn.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || width * height > (64LL << 20)) return false;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  switch (layout.bitCount) {
    case 1: case 4: case 8: case 24:
      if (layout.compression != BI_RGB) return false;
      break;
    case 16: case 32:
      if (layout.compression != BI_RGB && layout.compression != BI_BITFIELDS) return false;
      break;
    default:
      return false;
  }
  if (layout.topDown && layout.compression != BI_RGB && layout.compression != BI_BITFIELDS) return false;
  // Colour table: the colours-used field when set, else what the depth indexes.
  std::size_t colors = 0;
  // Colours-used lies at byte 32 of the longer headers; when it is 0, a 4-bit bitmap gets 16
  // entries (64 bytes) and a 24-bit bitmap none.
  if (!layout.core) colors = ReadLe32(p + 32);
  if (colors == 0 && layout.bitCount <= 8) colors = std::size_t{1} << layout.bitCount;
  if (colors > 256) return false;
  layout.colorCount = colors;
  layout.colorTableSize = colors * (layout.core ? 3 : 4);
  if (layout.compression == BI_BITFIELDS) {
    const std::uint8_t* masks;
    // The masks are counted in the table size, so the availability check below covers them too.
    if (size == 40) {
      // Three masks follow the short header, ahead of any colour table.
      layout.colorTableSize += 12;
      if (available < size + 12) return false;
      masks = p + 40;
    } else {
      masks = p + 40;  // the longer headers hold them
    }
    for (int i = 0; i < 3; ++i) layout.masks[i] = ReadLe32(masks + 4 * i);
  } else if (layout.bitCount == 16) {
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8.
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  } else if (layout.bitCount == 32) {
    layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
  }
  if (available < layout.headerSize + layout.colorTableSize) return false;
  // Rows are padded to 4 bytes: 3 pixels at 24 bits make 72 bits, rounded up to 12 bytes.
  layout.stride = ((static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
  layout.imageSize = layout.stride * static_cast<std::size_t>(layout.height);
  return true;
}

// Turns an allocation failure into false.
bool TryDecodeDib(const DibLayout& layout, const void* header, const void* bits, DibImage& image) {
  if (!header || !bits) return false;
  try {
    DecodeDib(layout, header, bits, image);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Expects a layout that DescribeDib made from this same header, and bits holding imageSize bytes;
// nothing here checks bounds.
void DecodeDib(const DibLayout& layout, const void* header, const void* bits, DibImage& image) {
  // The table starts after the three masks that follow a 40-byte bit-field header.
  const auto* table = static_cast<const std::uint8_t*>(header) + layout.headerSize +
                      (layout.compression == BI_BITFIELDS && layout.headerSize == 40 ? 12 : 0);
  const std::size_t entry = layout.core ? 3 : 4;
  std::uint32_t palette[256];
  for (std::size_t i = 0; i < 256; ++i) {
    if (i < layout.colorCount) {
      const std::uint8_t* c = table + i * entry;
      // Entries are stored blue, green, red, and become opaque 0xAARRGGBB pixels.
      palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(c[2]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) |
                   c[0];
    } else {
      palette[i] = 0xFF000000u;  // an index past the table reads as black
    }
  }
  image.width = layout.width;
  image.height = layout.height;
  image.pixels.assign(static_cast<std::size_t>(layout.width) * layout.height, 0xFF000000u);
  const auto* rows = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < layout.height; ++y) {
    // Bottom-up files store the last image row first, so output row 0 reads the file's last row.
    const int fileRow = layout.topDown ? y : layout.height - 1 - y;
    const std::uint8_t* row = rows + static_cast<std::size_t>(fileRow) * layout.stride;
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * layout.width;
    switch (layout.bitCount) {
      case 1:
        // The high bit comes first: pixel 9 reads byte 1, shifted right by 6.
        for (int x = 0; x < layout.width; ++x) out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // The high nibble holds the even pixel and the low nibble the odd one.
        for (int x = 0; x < layout.width; ++x) out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < layout.width; ++x) out[x] = palette[row[x]];
        break;
      case 24:
        for (int x = 0; x < layout.width; ++x) {
          const std::uint8_t* px = row + 3 * x;
          out[x] = 0xFF000000u | (static_cast<std::uint32_t>(px[2]) << 16) | (static_cast<std::uint32_t>(px[1]) << 8) |
                   px[0];
        }
        break;
      case 16:
      case 32:
        for (int x = 0; x < layout.width; ++x) {
          const std::uint32_t v = layout.bitCount == 16 ? ReadLe16(row + 2 * x) : ReadLe32(row + 4 * x);
          // Each channel is scaled to 8 bits through its mask; any alpha bits are ignored and
          // every pixel is opaque.
          out[x] = 0xFF000000u | (Channel(v, layout.masks[0]) << 16) | (Channel(v, layout.masks[1]) << 8) |
                   Channel(v, layout.masks[2]);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace corvane
