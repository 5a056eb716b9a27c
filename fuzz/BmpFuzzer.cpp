// A BMP file, possibly damaged, read into a bitmap block (from an open file
// and from memory), its header and palette queried, then drawn centred,
// stretched and tiled on the recording surface.  Checks: both readers agree;
// a block holds the file without its file header followed by 14 zero
// bytes; the pixel rows the queries point at lie inside the block; the
// palette holds the colour table; the drawing stays inside the destination
// and never enlarges the bitmap beyond it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "support/FuzzSupport.h"
#include "surface/BitmapUtils.h"
#include "system/gdi/RecordingSurface.h"

using namespace corvane;

namespace {

// A tiled draw makes one blit for every tile inside the destination, which
// for a bitmap shown a pixel or two wide means thousands of recorded blits
// into a modest rectangle, on top of decoding the bitmap.  A tiled draw
// whose cost exceeds this budget is skipped, so that a single input cannot
// take seconds; centred and stretched draws (one blit each) are always made.
constexpr long long kTiledPixelBudget = 1LL << 20;

long long TiledCost(HBITMAPBLOCK block, const CRect& dest, int dpi) {
  const CSize size = BmpDimensions(block), resolution = BmpResolution(block);
  const CRect shown(0, 0, MulDiv(size.cx, dpi, resolution.cx), MulDiv(size.cy, dpi, resolution.cy));
  if (shown.right <= 0 || shown.bottom <= 0) return 0;
  CRect fitted;
  FitSizeInRect(&fitted, &dest, &shown);
  if (fitted.Width() <= 0 || fitted.Height() <= 0) return 0;
  const long long tiles = (dest.Width() / fitted.Width() + 1LL) * (dest.Height() / fitted.Height() + 1LL);
  // A recorded blit costs about as much as decoding a few hundred pixels.
  return tiles * 256 + 1LL * size.cx * size.cy;
}

bool Inside(const CRect& inner, const CRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

void CheckDraw(HBITMAPBLOCK block, const CRect& dest, DWORD style, int dpi) {
  auto log = std::make_shared<RecordingLog>();
  std::unique_ptr<CDC> dc = CreateRecordingDC(log, 640, 480, dpi, dpi);
  BmpDrawInRect(dc.get(), &dest, block, style);
  // The drawing surface's state is given back.
  FUZZ_CHECK(!dc->State().clip.has_value());
  const CSize size = BmpDimensions(block);
  const auto blits = log->Of(DrawCall::Op::StretchDib);
  const DWORD mode = style & BKGND_MODE_MASK;
  if (mode == BKGND_CENTERED || mode == BKGND_STRETCHED || mode == BKGND_MODE_MASK) FUZZ_CHECK(blits.size() <= 1);
  for (const DrawCall* call : blits) {
    FUZZ_CHECK(call->imageSize == size);
    FUZZ_CHECK(call->state.clip.has_value() && Inside(*call->state.clip, dest));
    FUZZ_CHECK(call->rect.Width() > 0 && call->rect.Height() > 0);
    FUZZ_CHECK(call->rect.Width() <= dest.Width() && call->rect.Height() <= dest.Height());
    if (mode == BKGND_STRETCHED || mode == BKGND_MODE_MASK) FUZZ_CHECK(call->rect == dest);
    if (mode == BKGND_CENTERED) FUZZ_CHECK(Inside(call->rect, dest));
    // Tiles start at the destination's corner and are never placed past it.
    if (mode == BKGND_TILED) {
      FUZZ_CHECK(call->rect.left >= dest.left && call->rect.left <= dest.right);
      FUZZ_CHECK(call->rect.top >= dest.top && call->rect.top <= dest.bottom);
    }
  }
  if (mode == BKGND_TILED && !blits.empty()) FUZZ_CHECK(blits.front()->rect.TopLeft() == dest.TopLeft());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  HBITMAPBLOCK fromMemory = ReadBmpFromMemory(bytes, size);
  HBITMAPBLOCK block = nullptr;
  if (size > 0) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    FUZZ_CHECK(file != nullptr);
    block = ReadBmpFromFile(file);
    std::fclose(file);
  }
  FUZZ_CHECK((block == nullptr) == (fromMemory == nullptr));
  if (!block) {
    FreeBitmapBlock(fromMemory);
    return 0;
  }
  FUZZ_CHECK(block->bytes == fromMemory->bytes);
  FreeBitmapBlock(fromMemory);

  // The block: the file without its 14-byte header, then 14 zero bytes.
  const std::vector<BYTE>& b = block->bytes;
  FUZZ_CHECK(b.size() == size);
  FUZZ_CHECK(std::memcmp(b.data(), bytes + 14, size - 14) == 0);
  for (std::size_t i = size - 14; i < size; ++i) FUZZ_CHECK(b[i] == 0);

  // The queries agree with the layout the block was accepted with, and the
  // rows they point at lie inside the block.
  const DibLayout& layout = block->layout;
  const BYTE* header = b.data();
  FUZZ_CHECK(BmpPixelWidth(header) == layout.width);
  FUZZ_CHECK(BmpPixelHeight(header) == layout.height);
  FUZZ_CHECK(BmpDimensions(block) == CSize(layout.width, layout.height));
  const BYTE* bits = BmpPixelBits(header);
  FUZZ_CHECK(bits == header + layout.headerSize + layout.colorTableSize);
  FUZZ_CHECK(static_cast<std::size_t>(bits - header) + layout.imageSize <= b.size());
  const WORD colors = BmpColorCount(header);
  FUZZ_CHECK(colors == layout.colorCount);
  FUZZ_CHECK(BmpColorTableSize(header) == layout.colorTableSize);
  const CSize resolution = BmpResolution(block);
  FUZZ_CHECK(resolution.cx > 0 && resolution.cy > 0);

  // The palette holds the colour table, red, green and blue from the stored
  // blue, green, red.
  CPalette palette;
  const BOOL made = BmpMakePalette(block, &palette);
  FUZZ_CHECK(made == (colors > 0));
  if (made) {
    const std::vector<PALETTEENTRY>& entries = palette.Data()->palette;
    FUZZ_CHECK(entries.size() == colors);
    const std::size_t entrySize = layout.core ? 3 : 4;
    const BYTE* table = bits - colors * entrySize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      FUZZ_CHECK(entries[i].peRed == table[i * entrySize + 2]);
      FUZZ_CHECK(entries[i].peGreen == table[i * entrySize + 1]);
      FUZZ_CHECK(entries[i].peBlue == table[i * entrySize]);
    }
  }

  // A blit of the whole bitmap at its own size, then the three modes into a
  // modest rectangle and into a small one of odd size.
  {
    auto log = std::make_shared<RecordingLog>();
    std::unique_ptr<CDC> dc = CreateRecordingDC(log);
    const CRect whole(0, 0, layout.width, layout.height);
    const CRect at(5, 7, 5 + layout.width, 7 + layout.height);
    FUZZ_CHECK(BmpBlit(dc.get(), &at, block, &whole, made ? &palette : nullptr) > 0);
    FUZZ_CHECK(log->calls.size() == 1 && log->calls[0].rect == at);
    FUZZ_CHECK(dc->State().palette == nullptr);
  }
  const CRect modest(10, 20, 138, 116), small(3, 4, 10, 9);
  for (DWORD style : {BKGND_CENTERED, BKGND_STRETCHED, BKGND_MODE_MASK, BKGND_TILED}) {
    for (const auto& [dest, dpi] : {std::pair{modest, 96}, std::pair{small, 300}}) {
      if (style == BKGND_TILED && TiledCost(block, dest, dpi) > kTiledPixelBudget) continue;
      CheckDraw(block, dest, style, dpi);
    }
  }
  FreeBitmapBlock(block);
  return 0;
}
