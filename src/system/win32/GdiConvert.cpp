/*
 * Converts the drawing layer's font record, whose face name is UTF-8, to and from the platform's
 * UTF-16 LOGFONTW, and builds the header of a 32-bit top-down bitmap. The numeric font fields are
 * copied as they are; only the face name is re-encoded and cut to fit.
 */
#include "system/win32/GdiConvert.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "system/win32/WideText.h"
#include "system/Utf8.h"

namespace corvane::win32 {

namespace {

// Everything but the face name, which the two records hold in their own
// character types.
template <typename From, typename To>
void CopyFontMetrics(const From& from, To& to) {
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
}

}  // namespace

::LOGFONTW WideLogFont(const LOGFONT& font) {
  ::LOGFONTW wide{};
  CopyFontMetrics(font, wide);
  // strnlen stops at LF_FACESIZE, so a face without a terminator is not read past. Copying at most
  // LF_FACESIZE - 1 characters leaves the zeroed last element as the terminator.
  const std::wstring face = Utf8ToWide(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
  std::wcsncpy(wide.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return wide;
}

LOGFONT NarrowLogFont(const ::LOGFONTW& wide) {
  LOGFONT font{};
  CopyFontMetrics(wide, font);
  const std::string face = WideToUtf8(std::wstring(wide.lfFaceName, wcsnlen(wide.lfFaceName, LF_FACESIZE)));
  // The cut happens at a character boundary, never inside a multi-byte UTF-8 sequence, and keeps
  // the last byte free for the zeroed terminator.
  const std::size_t length = Utf8PrefixLength(face, LF_FACESIZE - 1);
  std::memcpy(font.lfFaceName, face.data(), length);
  return font;
}

::BITMAPINFO TopDownBitmapInfo(int width, int height) {
  ::BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts the first row at the top: height 16 gives biHeight -16.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace corvane::win32
