// The drawing layer's records as the platform's: fonts with their face in
// UTF-16, and the header of a 32-bit top-down device-independent bitmap.
// Include it after system/win32/WindowsApi.h.
#pragma once

#include "corvane/Types.h"
#include "system/win32/WindowsApi.h"

namespace corvane::win32 {

// Every field as it is, the face converted from UTF-8 (cut to fit).
::LOGFONTW WideLogFont(const LOGFONT& font);
// Every field as it is, the face converted to UTF-8, cut at a character
// boundary to fit.
LOGFONT NarrowLogFont(const ::LOGFONTW& font);
// 32 bits a pixel, rows from the top, no compression.
::BITMAPINFO TopDownBitmapInfo(int width, int height);

}  // namespace corvane::win32
