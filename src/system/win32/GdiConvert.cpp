#include "system/win32/GdiConvert.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "system/win32/WideText.h"

namespace corvane::win32 {

::LOGFONTW WideLogFont(const LOGFONT& font) {
  ::LOGFONTW wide{};
  wide.lfHeight = font.lfHeight;
  wide.lfWidth = font.lfWidth;
  wide.lfEscapement = font.lfEscapement;
  wide.lfOrientation = font.lfOrientation;
  wide.lfWeight = font.lfWeight;
  wide.lfItalic = font.lfItalic;
  wide.lfUnderline = font.lfUnderline;
  wide.lfStrikeOut = font.lfStrikeOut;
  wide.lfCharSet = font.lfCharSet;
  wide.lfOutPrecision = font.lfOutPrecision;
  wide.lfClipPrecision = font.lfClipPrecision;
  wide.lfQuality = font.lfQuality;
  wide.lfPitchAndFamily = font.lfPitchAndFamily;
  const std::wstring face = Utf8ToWide(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
  std::wcsncpy(wide.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return wide;
}

LOGFONT NarrowLogFont(const ::LOGFONTW& wide) {
  LOGFONT font{};
  font.lfHeight = wide.lfHeight;
  font.lfWidth = wide.lfWidth;
  font.lfEscapement = wide.lfEscapement;
  font.lfOrientation = wide.lfOrientation;
  font.lfWeight = wide.lfWeight;
  font.lfItalic = wide.lfItalic;
  font.lfUnderline = wide.lfUnderline;
  font.lfStrikeOut = wide.lfStrikeOut;
  font.lfCharSet = wide.lfCharSet;
  font.lfOutPrecision = wide.lfOutPrecision;
  font.lfClipPrecision = wide.lfClipPrecision;
  font.lfQuality = wide.lfQuality;
  font.lfPitchAndFamily = wide.lfPitchAndFamily;
  const std::string face = WideToUtf8(std::wstring(wide.lfFaceName, wcsnlen(wide.lfFaceName, LF_FACESIZE)));
  const std::size_t length = Utf8PrefixLength(face, LF_FACESIZE - 1);
  std::memcpy(font.lfFaceName, face.data(), length);
  return font;
}

::BITMAPINFO TopDownBitmapInfo(int width, int height) {
  ::BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace corvane::win32
