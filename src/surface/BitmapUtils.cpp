#include "surface/BitmapUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "system/LittleEndian.h"
#include "system/gdi/Screen.h"

namespace corvane {

namespace {
constexpr std::size_t kFileHeaderSize = 14;
// Files beyond this size are not loaded.
constexpr long long kMaxBmpFileSize = 512LL << 20;

bool IsCore(const BYTE* block) { return ReadLe32(block) == 12; }

// Coordinates from files can be anything; sums and differences wrap around
// as the 32-bit arithmetic of the platform does, without undefined behaviour.
LONG Wrap(long long value) { return static_cast<LONG>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))); }
}  // namespace

HBITMAPBLOCK ReadBmpFromMemory(const void* data, std::size_t length) {
  if (!data || length < kFileHeaderSize) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(data);
  if (ReadLe16(bytes) != 0x4D42) return nullptr;  // "BM"
  const std::size_t content = length - kFileHeaderSize;
  DibLayout layout;
  // The header, its colour table and every pixel row must lie in the file.
  if (!DescribeDib(bytes + kFileHeaderSize, content, layout)) return nullptr;
  const std::size_t rowsAt = layout.headerSize + layout.colorTableSize;
  if (rowsAt > content || layout.imageSize > content - rowsAt) return nullptr;
  auto* block = new (std::nothrow) BitmapBlock;
  if (!block) return nullptr;
  try {
    block->bytes.assign(length, 0);  // the tail of 14 zero bytes included
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  std::memcpy(block->bytes.data(), bytes + kFileHeaderSize, content);
  block->layout = layout;
  return block;
}

HBITMAPBLOCK ReadBmpFromFile(std::FILE* file) {
  if (!file) return nullptr;
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long length = std::ftell(file);
  if (length < static_cast<long>(kFileHeaderSize) || length > kMaxBmpFileSize) return nullptr;
  if (std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
  std::vector<BYTE> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // A short read (a file cut while being read) gives no block.
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return nullptr;
  return ReadBmpFromMemory(bytes.data(), bytes.size());
}

HBITMAPBLOCK LoadBmpFile(LPCSTR path) {
  if (!path || !*path) return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  HBITMAPBLOCK block = ReadBmpFromFile(file);
  std::fclose(file);
  return block;
}

void FreeBitmapBlock(HBITMAPBLOCK block) { delete block; }

int BmpPixelWidth(const BYTE* block) {
  if (!block) return 0;
  return IsCore(block) ? ReadLe16(block + 4) : static_cast<std::int32_t>(ReadLe32(block + 4));
}

int BmpPixelHeight(const BYTE* block) {
  if (!block) return 0;
  if (IsCore(block)) return ReadLe16(block + 6);
  const std::int32_t height = static_cast<std::int32_t>(ReadLe32(block + 8));
  // A bitmap stored top-down has a negative height; its size is the same.
  return height < 0 && height != INT32_MIN ? -height : height;
}

WORD BmpColorCount(const BYTE* block) {
  if (!block) return 0;
  const bool core = IsCore(block);
  if (!core) {
    const std::uint32_t used = ReadLe32(block + 32);
    if (used) return static_cast<WORD>(used);
  }
  switch (core ? ReadLe16(block + 10) : ReadLe16(block + 14)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

DWORD BmpColorTableSize(const BYTE* block) {
  if (!block) return 0;
  if (IsCore(block)) return BmpColorCount(block) * 3u;
  // Bit-field masks after a 40-byte header take the place of the table's start.
  const DWORD masks = ReadLe32(block) == 40 && ReadLe32(block + 16) == BI_BITFIELDS ? 12 : 0;
  return BmpColorCount(block) * 4u + masks;
}

const BYTE* BmpPixelBits(const BYTE* block) {
  if (!block) return nullptr;
  return block + ReadLe32(block) + BmpColorTableSize(block);
}

CSize BmpDimensions(HBITMAPBLOCK block) {
  if (!block) return CSize();
  return CSize(BmpPixelWidth(block->bytes.data()), BmpPixelHeight(block->bytes.data()));
}

CSize BmpResolution(HBITMAPBLOCK block) {
  if (!block) return CSize(96, 96);
  const BYTE* b = block->bytes.data();
  int x = 0, y = 0;
  if (!IsCore(b)) {
    x = MulDiv(static_cast<std::int32_t>(ReadLe32(b + 24)), 254, 10000);
    y = MulDiv(static_cast<std::int32_t>(ReadLe32(b + 28)), 254, 10000);
    // A resolution that is not positive is not set.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  }
  if (x == 0 && y != 0) x = y;
  if (y == 0 && x != 0) y = x;
  if (x == 0 && y == 0) x = y = 96;
  return CSize(x, y);
}

BOOL BmpMakePalette(HBITMAPBLOCK block, CPalette* palette) {
  if (!block || !palette) return FALSE;
  const BYTE* b = block->bytes.data();
  const WORD count = BmpColorCount(b);
  if (count == 0) return FALSE;
  const bool core = IsCore(b);
  const BYTE* table = b + ReadLe32(b) + (BmpColorTableSize(b) - count * (core ? 3u : 4u));
  std::vector<BYTE> storage;
  try {
    storage.resize(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = count;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = table + i * (core ? 3u : 4u);
    PALETTEENTRY* out = logical->palPalEntry + i;
    out->peRed = entry[2];
    out->peGreen = entry[1];
    out->peBlue = entry[0];
    out->peFlags = 0;
  }
  palette->DeleteObject();
  return palette->CreatePalette(logical);
}

namespace {
// The source rectangle, in rows from the top of the decoded image, that the
// device-independent bitmap calls below take for source rectangle s.
CRect DecodedSource(const DibLayout& layout, const CRect& d, const CRect& s) {
  // Same size: the rows are placed as they are.  Scaled: a bitmap stored
  // bottom-up counts the source's rows from its bottom.
  if ((d.Width() == s.Width() && d.Height() == s.Height()) || layout.topDown) return s;
  return CRect(s.left, Wrap(1LL * layout.height - s.bottom), s.right, Wrap(1LL * layout.height - s.top));
}

// BmpBlit with the pixels decoded beforehand, for drawings that blit one
// bitmap many times.
void BlitDecoded(CDC* dc, const CRect& d, const HBITMAPBLOCK block, const DibImage& image, const CRect& s,
                 CPalette* palette) {
  CPalette* previous = palette ? dc->SelectPalette(palette, TRUE) : nullptr;
  dc->SetStretchBltMode(COLORONCOLOR);
  dc->StretchDibImage(d.left, d.top, d.Width(), d.Height(), image, DecodedSource(block->layout, d, s), SRCCOPY);
  if (previous) dc->SelectPalette(previous, TRUE);
}
}  // namespace

int BmpBlit(CDC* dc, LPCRECT dest, HBITMAPBLOCK block, LPCRECT source, CPalette* palette) {
  if (!block || !dc || !dest || !source) return 0;
  CPalette* previous = palette ? dc->SelectPalette(palette, TRUE) : nullptr;
  dc->SetStretchBltMode(COLORONCOLOR);
  const DibLayout& layout = block->layout;
  const BYTE* header = block->bytes.data();
  const BYTE* bits = BmpPixelBits(header);
  const CRect d(dest), s(source);
  int result;
  if (d.Width() == s.Width() && d.Height() == s.Height()) {
    // Rows count from the bottom of a bitmap stored bottom-up.
    const int ySource = layout.topDown ? s.top : layout.height - s.bottom;
    result = dc->SetDIBitsToDevice(d.left, d.top, static_cast<DWORD>(d.Width()), static_cast<DWORD>(d.Height()),
                                   s.left, ySource, 0, static_cast<WORD>(layout.height), bits, header,
                                   DIB_RGB_COLORS);
  } else {
    result = dc->StretchDIBits(d.left, d.top, d.Width(), d.Height(), s.left, s.top, s.Width(), s.Height(), bits,
                               header, DIB_RGB_COLORS, SRCCOPY);
  }
  if (previous) dc->SelectPalette(previous, TRUE);
  return result;
}

void BmpDrawInRect(CDC* dc, LPCRECT destRect, HBITMAPBLOCK block, DWORD style) {
  if (!block || !dc || !destRect) return;
  const CRect d(destRect);
  // A rectangle that 32-bit coordinates cannot measure is not drawn into.
  const long long destWidth = 1LL * d.right - d.left, destHeight = 1LL * d.bottom - d.top;
  if (destWidth <= 0 || destHeight <= 0 || destWidth > INT32_MAX || destHeight > INT32_MAX) return;
  const CSize size = BmpDimensions(block);
  const CSize resolution = BmpResolution(block);
  const int dx = dc->GetDeviceCaps(LOGPIXELSX), dy = dc->GetDeviceCaps(LOGPIXELSY);
  const int width = MulDiv(size.cx, dx, resolution.cx);
  const int height = MulDiv(size.cy, dy, resolution.cy);
  // A bitmap whose displayed size comes to nothing (or cannot be worked
  // out) is not drawn.
  if (width <= 0 || height <= 0) return;
  CRect physical(0, 0, width, height);
  CRect fitted;
  FitSizeInRect(&fitted, &d, &physical);
  const long long fittedWidth = fitted.Width(), fittedHeight = fitted.Height();
  if (fittedWidth <= 0 || fittedHeight <= 0) return;
  const long long cols = destWidth / fittedWidth;
  const long long rows = destHeight / fittedHeight;
  const CRect source(0, 0, size.cx, size.cy);

  dc->SaveDC();
  dc->IntersectClipRect(&d);
  // What the clip leaves of D: nothing outside it can show.
  CRect visible;
  DibImage image;
  CPalette palette;
  // The pixels are decoded once for all the blits of this drawing.
  if (dc->GetClipBox(&visible) == SIMPLEREGION &&
      TryDecodeDib(block->layout, block->bytes.data(), BmpPixelBits(block->bytes.data()), image)) {
    CPalette* pal = BmpMakePalette(block, &palette) ? &palette : nullptr;
    switch (style & BKGND_MODE_MASK) {
      case BKGND_CENTERED: {
        const CRect placed(static_cast<LONG>((1LL * d.left + d.right - fittedWidth) / 2),
                           static_cast<LONG>((1LL * d.top + d.bottom - fittedHeight) / 2), 0, 0);
        BlitDecoded(dc, CRect(placed.left, placed.top, static_cast<LONG>(placed.left + fittedWidth),
                              static_cast<LONG>(placed.top + fittedHeight)),
                    block, image, source, pal);
        break;
      }
      case BKGND_STRETCHED:
      case BKGND_MODE_MASK:
        BlitDecoded(dc, d, block, image, source, pal);
        break;
      default: {
        // Tiles from D's top-left corner, column by column, each from top to
        // bottom; only those that reach into the visible part are blitted.
        const long long left = 1LL * visible.left - d.left, right = 1LL * visible.right - d.left;
        const long long top = 1LL * visible.top - d.top, bottom = 1LL * visible.bottom - d.top;
        const long long firstCol = left / fittedWidth, lastCol = std::min(cols, (right - 1) / fittedWidth);
        const long long firstRow = top / fittedHeight, lastRow = std::min(rows, (bottom - 1) / fittedHeight);
        for (long long i = firstCol; i <= lastCol; ++i) {
          for (long long j = firstRow; j <= lastRow; ++j) {
            const long long x = d.left + i * fittedWidth, y = d.top + j * fittedHeight;
            // A tile past the end of 32-bit coordinates could not be placed.
            if (x + fittedWidth > INT32_MAX || y + fittedHeight > INT32_MAX) continue;
            BlitDecoded(dc,
                        CRect(static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + fittedWidth),
                              static_cast<LONG>(y + fittedHeight)),
                        block, image, source, pal);
          }
        }
        break;
      }
    }
  }
  dc->RestoreDC(-1);
  palette.DeleteObject();
}

namespace {
int g_screenPixelsX = 0;
int g_screenPixelsY = 0;
}  // namespace

CSize GetScreenPixelsPerInch() {
  if (g_screenPixelsX == 0 || g_screenPixelsY == 0) {
    CDC* screen = GetDC(nullptr);
    if (screen) {
      g_screenPixelsX = screen->GetDeviceCaps(LOGPIXELSX);
      g_screenPixelsY = screen->GetDeviceCaps(LOGPIXELSY);
      ReleaseDC(nullptr, screen);
    }
  }
  return CSize(g_screenPixelsX, g_screenPixelsY);
}

}  // namespace corvane
