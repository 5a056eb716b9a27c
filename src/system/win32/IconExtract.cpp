// ExtractIconExA on Windows: the platform's ExtractIconExW (the path as
// UTF-16), so icons come out as the shell gives them: its sizes (the large
// and the small system icon), PNG-compressed images and resource ids
// (negative indexes) included.  Each platform icon is read back into the
// layer's icon image (its pixels serve the recording surface and the
// pictures) and kept with it, so that the raster surface draws it with the
// platform's DrawIconEx.
#include <climits>
#include <cstring>
#include <vector>

#include "system/gdi/Icon.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include "system/win32/GdiConvert.h"

namespace corvane {

namespace {

// The 32-bit top-down pixels of a bitmap, or empty.
std::vector<std::uint32_t> BitmapPixels(::HDC dc, ::HBITMAP bitmap, int width, int height) {
  ::BITMAPINFO info = win32::TopDownBitmapInfo(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (::GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height) return {};
  return pixels;
}

// The layer's image of a platform icon, which then owns the handle.  Null
// (and the handle destroyed) when its bitmaps cannot be read.
HICON Adopt(::HICON native) {
  if (!native) return nullptr;
  std::shared_ptr<void> owner(native, [](void* icon) { ::DestroyIcon(static_cast<::HICON>(icon)); });
  ::ICONINFO info = {};
  if (!::GetIconInfo(native, &info)) return nullptr;
  ::BITMAP mask = {};
  ::GetObjectW(info.hbmMask, sizeof mask, &mask);
  const int width = mask.bmWidth;
  // Without a colour bitmap the mask holds the AND mask over the XOR image.
  const int height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
  HICON image = nullptr;
  if (width > 0 && height > 0 && width <= 1024 && height <= 1024) {
    ::HDC memory = ::CreateCompatibleDC(nullptr);
    std::vector<std::uint32_t> andMask = BitmapPixels(memory, info.hbmMask, width, mask.bmHeight);
    std::vector<std::uint32_t> colour =
        info.hbmColor ? BitmapPixels(memory, info.hbmColor, width, height)
                      : std::vector<std::uint32_t>(andMask.begin() + static_cast<std::ptrdiff_t>(width) * height,
                                                   andMask.end());
    ::DeleteDC(memory);
    if (!andMask.empty() && colour.size() == static_cast<std::size_t>(width) * height) {
      bool alpha = false;
      for (std::uint32_t p : colour) alpha = alpha || (p >> 24) != 0;
      auto* result = new IconImage;
      result->width = width;
      result->height = height;
      result->pixels.resize(colour.size());
      for (std::size_t i = 0; i < colour.size(); ++i) {
        // An image with alpha carries its own; otherwise the AND mask
        // (white: transparent) decides.
        const std::uint32_t a = alpha ? colour[i] >> 24 : ((andMask[i] & 0xFFFFFF) ? 0 : 0xFF);
        result->pixels[i] = (a << 24) | (colour[i] & 0xFFFFFF);
      }
      result->rendered = owner;
      image = result;
    }
  }
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return image;
}

}  // namespace

// PNG-compressed icon images are the platform's to decode (ExtractIconExW
// does); the layer's own reader is not used for them here.
bool DecodePng(const std::uint8_t*, std::size_t, IconImage&) { return false; }

UINT ExtractIconExA(LPCSTR file, int index, HICON* large, HICON* small, UINT count) {
  if (!file || !*file) return 0;
  const std::wstring path = win32::Utf8ToWide(file);
  if (!large && !small) {
    // Only the count of the file's icons is defined without arrays.
    // A file that cannot be read answers UINT_MAX: no icons.
    const UINT icons = index == -1 ? ::ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0) : 0;
    return icons == UINT_MAX ? 0 : icons;
  }
  if (count == 0) return 0;
  std::vector<::HICON> nativeLarge(large ? count : 0), nativeSmall(small ? count : 0);
  const UINT answered = ::ExtractIconExW(path.c_str(), index, large ? nativeLarge.data() : nullptr,
                                         small ? nativeSmall.data() : nullptr, count);
  // The platform may answer more than it filled in (both sizes counted) or
  // a failure code: only the icons really there count.
  UINT extracted = 0;
  bool complete = true;
  for (UINT i = 0; i < count; ++i) {
    ::HICON nativeBig = large ? nativeLarge[i] : nullptr;
    ::HICON nativeLittle = small ? nativeSmall[i] : nullptr;
    if (!complete || i >= answered) {
      if (nativeBig) ::DestroyIcon(nativeBig);
      if (nativeLittle) ::DestroyIcon(nativeLittle);
      continue;
    }
    HICON big = large ? Adopt(nativeBig) : nullptr;
    HICON little = small ? Adopt(nativeLittle) : nullptr;
    if ((large && !big) || (small && !little)) {
      DestroyIcon(big);
      DestroyIcon(little);
      complete = false;
      continue;
    }
    if (large) large[i] = big;
    if (small) small[i] = little;
    ++extracted;
  }
  return extracted;
}

}  // namespace corvane
