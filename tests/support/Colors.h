// The colours the drawing tests draw with.
#pragma once

#include "system/gdi/Gdi.h"

namespace corvane::test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

}  // namespace corvane::test
