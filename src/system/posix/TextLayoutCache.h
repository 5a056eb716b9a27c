// Text laid out by Pango, kept for the next drawings of the same text:
// labels are drawn several times each (a halo at offsets, then the text)
// and again at every redraw, and laying them out is most of what drawing
// them costs.  One cache per thread, as Pango's font map is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "system/gdi/Dc.h"
#include "system/posix/CairoHandles.h"

namespace corvane::posix {

// A width or height in Pango units must fit in an int: wider text boxes are
// laid out as the widest one that does.
inline int PangoExtent(LONG from, LONG to) {
  return static_cast<int>(std::clamp<long long>(1LL * to - from, INT32_MIN / PANGO_SCALE, INT32_MAX / PANGO_SCALE));
}

struct TextLayout {
  GObjectRef<PangoLayout> layout;
  int width = 0;
  int height = 0;
  PangoRectangle logical{};
  TextLayout() = default;
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
  // The text's coverage, rendered once for the first position drawn at:
  // drawing again at a whole number of pixels from there only composites
  // it in the text colour.  Its pixel (0, 0) lies at (spriteX, spriteY)
  // from the layout's origin, for origins whose fractions are phaseX, phaseY.
  CairoSurface sprite;
  int spriteX = 0, spriteY = 0;
  double phaseX = 0, phaseY = 0;
  // The union of the sprite's copies at outlineOffsets (see
  // TextLayoutCache::Outline); its pixel (0, 0) lies at (outlineX, outlineY)
  // from the layout's whole-pixel origin.
  CairoSurface outline;
  std::vector<CPoint> outlineOffsets;
  int outlineX = 0, outlineY = 0;
};

class TextLayoutCache {
 public:
  TextLayoutCache();
  ~TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // The coverage of a layout drawn at an origin whose fractions are phaseX
  // and phaseY; null when it has none for that phase (then the layout is
  // drawn directly).  Glyphs are rendered into it as onto a drawing (their
  // coverage added where they meet), so compositing it in a colour gives
  // the pixels that drawing the layout in that colour gives.
  static cairo_surface_t* Sprite(TextLayout& laid, double phaseX, double phaseY);

  // The union of the layout's sprite copied at each offset: per pixel,
  // 1 - (1 - a1) ... (1 - an) of the coverages that land there, so that one
  // composite in a colour gives what compositing each copy in turn gives.
  // Made once per layout and set of offsets, after its sprite; at receives
  // the position of its pixel (0, 0) from the layout's whole-pixel origin.
  // Null when there is no sprite or the outline would be huge.
  static cairo_surface_t* Outline(TextLayout& laid, const CPoint* offsets, int count, CPoint& at);

  // The layout of text in the selected font, for the rectangle's size and
  // the format; null when Pango cannot make one.
  TextLayout* Get(const DcState& state, std::string_view text, const CRect& rect, UINT format);

 private:
  static constexpr std::size_t kCapacity = 1024;
  GObjectRef<PangoContext> m_context;
  std::unordered_map<std::string, std::unique_ptr<TextLayout>> m_layouts;
  std::string m_key;
};

// This thread's cache.
TextLayoutCache& TextLayouts();

}  // namespace corvane::posix
