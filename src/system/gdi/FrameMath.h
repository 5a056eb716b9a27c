// Rectangle arithmetic between coordinate frames, as the surface, its cells
// and the bitmaps drawn in them need it.  Coordinates may come from files:
// sums and differences wrap around as the platform's 32-bit arithmetic does,
// without undefined behaviour.
#pragma once

#include "system/Win32.h"

namespace corvane {

// A frame stands for a coordinate system: its
// top-left corner is the origin, its width and height the extent.
void ScaleRectToFrame(LPRECT out, LPCRECT destFrame, LPCRECT rect, LPCRECT sourceFrame);
// The same, then flipped within the destination frame: maps between a
// frame whose vertical axis points up and one whose axis points down.
void ScaleRectToFrameFlipped(LPRECT out, LPCRECT destFrame, LPCRECT rect, LPCRECT sourceFrame);
void FlipRectInFrame(LPRECT rect, LPCRECT frame);
// Fits the size of rect into bounds keeping its proportions, never
// enlarging it; the result sits at the bounds' top-left corner.
void FitSizeInRect(LPRECT out, LPCRECT bounds, LPCRECT rect);
void CenterRectInRect(LPRECT rect, LPCRECT frame);
CSize ScaleSizeRatio(CSize size, CSize denominator, CSize numerator);

}  // namespace corvane
