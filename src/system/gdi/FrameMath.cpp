/*
 * Maps, flips, fits and centres rectangles between coordinate frames. Every sum and difference is
 * formed in 64 bits and then cut to 32 by Wrap, so coordinates read from files wrap as the
 * platform's arithmetic does. Scaling uses MulDiv on each edge: the edge's offset from the source
 * origin is scaled by the ratio of the two extents, then added to the destination origin. Each
 * function that takes pointers returns without writing when any of them is null.
 */
#include "system/gdi/FrameMath.h"

#include <cstdint>

namespace corvane {

namespace {
// Converting through unsigned 64 and then unsigned 32 bits keeps only the low 32 bits, so
// 2147483648 comes out as -2147483648.
LONG Wrap(long long value) { return static_cast<LONG>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))); }
}  // namespace

void ScaleRectToFrame(LPRECT out, LPCRECT t, LPCRECT r, LPCRECT s) {
  if (!out || !t || !r || !s) return;
  const int ws = Wrap(1LL * s->right - s->left), hs = Wrap(1LL * s->bottom - s->top);
  const int wt = Wrap(1LL * t->right - t->left), ht = Wrap(1LL * t->bottom - t->top);
  RECT result;
  // Example: source frame 0..100 and destination frame 0..200 map a left edge of 25 to MulDiv(25,
  // 200, 100) + 0 = 50.
  result.left = Wrap(1LL * MulDiv(Wrap(1LL * r->left - s->left), wt, ws) + t->left);
  result.right = Wrap(1LL * MulDiv(Wrap(1LL * r->right - s->left), wt, ws) + t->left);
  result.top = Wrap(1LL * MulDiv(Wrap(1LL * r->top - s->top), ht, hs) + t->top);
  result.bottom = Wrap(1LL * MulDiv(Wrap(1LL * r->bottom - s->top), ht, hs) + t->top);
  *out = result;
}

void ScaleRectToFrameFlipped(LPRECT out, LPCRECT t, LPCRECT r, LPCRECT s) {
  if (!out || !t || !r || !s) return;
  ScaleRectToFrame(out, t, r, s);
  // The flip has to come after the scaling because it mirrors within the destination frame.
  FlipRectInFrame(out, t);
}

void FlipRectInFrame(LPRECT r, LPCRECT f) {
  if (!r || !f) return;
  // Both edges are computed before either is stored, since each one reads the other's old value.
  // Example: frame 0..100 and rect 10..30 give 70..90.
  const LONG top = Wrap(1LL * f->top + f->bottom - r->bottom);
  const LONG bottom = Wrap(1LL * f->top + f->bottom - r->top);
  r->top = top;
  r->bottom = bottom;
}

void FitSizeInRect(LPRECT out, LPCRECT b, LPCRECT r) {
  if (!out || !b || !r) return;
  const int bw = Wrap(1LL * b->right - b->left), bh = Wrap(1LL * b->bottom - b->top);
  const int sw = Wrap(1LL * r->right - r->left), sh = Wrap(1LL * r->bottom - r->top);
  int w = sw, h = sh;
  const bool wider = sw > bw, taller = sh > bh;
  bool byHeight = false, byWidth = false;
  // Example: bounds 100x100 and rect 200x400. 400*100 > 200*100, so the height is fitted: h = 100
  // and w = MulDiv(200, 100, 400) = 50.
  if (wider && taller) {
    // The products are formed in 64 bits so that large sizes compare right.
    if (static_cast<long long>(sh) * bw > static_cast<long long>(sw) * bh)
      byHeight = true;
    else
      byWidth = true;
  } else if (wider) {
    byWidth = true;
  } else if (taller) {
    byHeight = true;
  }
  if (byWidth) {
    w = bw;
    h = MulDiv(sh, bw, sw);
  } else if (byHeight) {
    h = bh;
    w = MulDiv(sw, bh, sh);
  }
  out->left = b->left;
  out->top = b->top;
  out->right = Wrap(1LL * b->left + w);
  out->bottom = Wrap(1LL * b->top + h);
}

void CenterRectInRect(LPRECT r, LPCRECT f) {
  if (!r || !f) return;
  const int w = Wrap(1LL * r->right - r->left), h = Wrap(1LL * r->bottom - r->top);
  // Example: frame 0..100 and width 40 give left (0 + 100 - 40) / 2 = 30.
  r->left = Wrap((1LL * f->left + f->right - w) / 2);
  r->top = Wrap((1LL * f->top + f->bottom - h) / 2);
  r->right = Wrap(1LL * r->left + w);
  r->bottom = Wrap(1LL * r->top + h);
}

CSize ScaleSizeRatio(CSize size, CSize denominator, CSize numerator) {
  return CSize(MulDiv(size.cx, numerator.cx, denominator.cx), MulDiv(size.cy, numerator.cy, denominator.cy));
}

}  // namespace corvane
