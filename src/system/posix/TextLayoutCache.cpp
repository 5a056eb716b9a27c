/*
 * Lays out text with Pango for a DC's selected font, a rectangle's size and DT_ format flags, and
 * keeps each layout for reuse, along with coverage images rendered from it. Get builds a key from
 * the font fields, format, rectangle size and text, sets up a new layout through SetUpLayout on a
 * miss, and stores it in a map that is emptied all at once when full. Sprite renders a layout's
 * alpha coverage for one fractional origin, and Outline, which needs that sprite first, merges
 * copies of it at several offsets into one image. Every TextLayout pointer handed out dies when
 * the map is emptied, so callers must not keep one across later Get calls.
 */
#include "system/posix/TextLayoutCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane::posix {

namespace {

// With no font selected the LOGFONT stays zeroed, which gives the family "Sans", a height of 16,
// weight 400 and no styles.
void SetUpLayout(PangoLayout* layout, const DcState& state, std::string_view text, const CRect& rect, UINT format) {
  LOGFONT lf{};
  if (state.font) lf = state.font->font;
  FontDescription font(pango_font_description_new());
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  // Fontconfig substitutes what is installed for a face that is not, and
  // falls back per character for scripts the face lacks.
  pango_font_description_set_family(font.get(), face.empty() ? "Sans" : face.c_str());
  // Example: lfHeight -12 gives 12 pixels and lfHeight 14 gives 14 * 6 / 7 = 12 pixels, while 0
  // gives 16 * 6 / 7, about 13.7; the cap at 4096 bounds the size once it is scaled by
  // PANGO_SCALE.
  const int height = lf.lfHeight == 0 ? 16 : std::min(std::abs(lf.lfHeight), 4096);
  // A negative height is the character height; a positive one the cell
  // height, of which the character takes about six sevenths.
  const double pixels = lf.lfHeight < 0 ? height : height * 6.0 / 7.0;
  pango_font_description_set_absolute_size(font.get(), std::max(1.0, pixels) * PANGO_SCALE);
  // A weight of 0 or below means the default and becomes 400; any other weight is pulled into
  // Pango's range of 100 to 1000.
  pango_font_description_set_weight(
      font.get(), static_cast<PangoWeight>(lf.lfWeight > 0 ? std::clamp<int>(lf.lfWeight, 100, 1000) : 400));
  pango_font_description_set_style(font.get(), lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font.get());
  if (lf.lfUnderline || lf.lfStrikeOut) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    // The layout keeps its own reference to the list, so this reference can be dropped here.
    pango_attr_list_unref(attrs);
  }
  // Text is kept as UTF-8; bytes that are not valid UTF-8 are shown as
  // replacement characters rather than dropped.
  std::string valid;
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    valid.assign(text);
  } else {
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    valid = fixed;
    g_free(fixed);
  }
  // A "\r\n" pair becomes two spaces, so the text still lays out as a single line.
  if (format & DT_SINGLELINE) {
    for (char& c : valid)
      if (c == '\n' || c == '\r') c = ' ';
  }
  pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  const bool ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
  // The width is set only for wrapping or ellipsizing into a rectangle of positive width;
  // DT_CALCRECT without wrapping leaves it unset, so the natural single-line size is measured.
  if ((wrap || ellipsis) && PangoExtent(rect.left, rect.right) > 0 && !(format & DT_CALCRECT && !wrap)) {
    pango_layout_set_width(layout, PangoExtent(rect.left, rect.right) * PANGO_SCALE);
    pango_layout_set_alignment(layout, (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                       : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_LEFT);
  }
  // WORD_CHAR breaks at word boundaries and falls back to breaking between characters for a word
  // longer than the line.
  if (wrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  if (ellipsis && wrap && (format & DT_NOCLIP)) {
    // Unclipped wrapped text runs below its rectangle as it needs; a word
    // too long for a line breaks between characters instead of being cut.
  } else if (ellipsis) {
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // Lines that would run below the rectangle end in an ellipsis (at
    // least one line is always shown).
    pango_layout_set_height(layout, wrap ? std::max(1, PangoExtent(rect.top, rect.bottom)) * PANGO_SCALE : -1);
  }
}

}  // namespace

// The scratch surface and its cairo context only seed the new context's settings, so both can be
// freed when the constructor returns.
TextLayoutCache::TextLayoutCache() {
  // The context of an image surface, as every raster surface is one.
  const CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const CairoContext cr(cairo_create(scratch.get()));
  m_context.reset(pango_cairo_create_context(cr.get()));
}

// The layouts, which hold references into m_context, are released before the context.
TextLayoutCache::~TextLayoutCache() { m_layouts.clear(); }

cairo_surface_t* TextLayoutCache::Sprite(TextLayout& laid, double phaseX, double phaseY) {
  // A sprite exists for only one phase: a request for any other phase gets null and is not
  // rendered again.
  if (laid.sprite) return laid.phaseX == phaseX && laid.phaseY == phaseY ? laid.sprite.get() : nullptr;
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(laid.layout.get(), &ink, &logical);
  // A margin for antialiasing beyond the ink; a huge text is not kept.
  constexpr int kMargin = 2;
  // Example: ink of 200 by 20 pixels gives a sprite of 204 by 24. Sizes are computed in long long
  // and capped at 4M one-byte pixels.
  const long long width = 1LL * ink.width + 2 * kMargin, height = 1LL * ink.height + 2 * kMargin;
  if (ink.width <= 0 || ink.height <= 0 || width * height > (4LL << 20)) return nullptr;
  CairoSurface sprite = NewImageSurface(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
  if (!sprite) return nullptr;
  {
    const CairoContext cr(cairo_create(sprite.get()));
    // Additive blending of an opaque source makes overlapping glyph coverage add up, as it would
    // on a drawing.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
    // This puts the ink's top-left at kMargin plus the phase. Example: ink.x 1 and phaseX 0.25
    // move to 1.25, so the ink starts at 2.25.
    cairo_move_to(cr.get(), phaseX - (ink.x - kMargin), phaseY - (ink.y - kMargin));
    pango_cairo_show_layout(cr.get(), laid.layout.get());
  }
  // The flush makes the rendered pixels visible to Outline, which reads the raw data.
  cairo_surface_flush(sprite.get());
  laid.sprite = std::move(sprite);
  laid.spriteX = ink.x - kMargin;
  laid.spriteY = ink.y - kMargin;
  laid.phaseX = phaseX;
  laid.phaseY = phaseY;
  return laid.sprite.get();
}

cairo_surface_t* TextLayoutCache::Outline(TextLayout& laid, const CPoint* offsets, int count, CPoint& at) {
  if (!laid.sprite || count <= 0) return nullptr;
  const std::vector<CPoint> wanted(offsets, offsets + count);
  // The cached outline is reused only for the same offsets in the same order.
  if (laid.outline && laid.outlineOffsets == wanted) {
    at = CPoint(laid.outlineX, laid.outlineY);
    return laid.outline.get();
  }
  // The bounds start at 0, so the range always includes the unshifted sprite, and any offset
  // beyond 64 pixels is rejected.
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    minX = std::min<long long>(minX, offsets[i].x);
    maxX = std::max<long long>(maxX, offsets[i].x);
    minY = std::min<long long>(minY, offsets[i].y);
    maxY = std::max<long long>(maxY, offsets[i].y);
  }
  if (minX < -64 || minY < -64 || maxX > 64 || maxY > 64) return nullptr;  // not an outline
  cairo_surface_t* const sprite = laid.sprite.get();
  const int spriteWidth = cairo_image_surface_get_width(sprite);
  const int spriteHeight = cairo_image_surface_get_height(sprite);
  // Example: a sprite 104 wide with x offsets from -2 to 2 gives an outline 108 wide.
  const int width = spriteWidth + static_cast<int>(maxX - minX);
  const int height = spriteHeight + static_cast<int>(maxY - minY);
  CairoSurface outline = NewImageSurface(CAIRO_FORMAT_A8, width, height);
  if (!outline) return nullptr;
  cairo_surface_flush(outline.get());
  cairo_surface_flush(sprite);
  unsigned char* out = cairo_image_surface_get_data(outline.get());
  const int outStride = cairo_image_surface_get_stride(outline.get());
  const unsigned char* in = cairo_image_surface_get_data(sprite);
  const int inStride = cairo_image_surface_get_stride(sprite);
  // Work in transparency (255 - coverage), which multiplies.
  for (int row = 0; row < height; ++row) std::memset(out + row * outStride, 255, static_cast<std::size_t>(width));
  for (int i = 0; i < count; ++i) {
    const int dx = static_cast<int>(offsets[i].x - minX), dy = static_cast<int>(offsets[i].y - minY);
    for (int row = 0; row < spriteHeight; ++row) {
      const unsigned char* from = in + row * inStride;
      // Shifting by the minimum keeps dx and dy at zero or above, and each copy fits because the
      // outline grew by the full offset range.
      unsigned char* to = out + (row + dy) * outStride + dx;
      for (int col = 0; col < spriteWidth; ++col) {
        // This computes to * (255 - from) / 255 with rounding. Example: to 255 and from 128 give t
        // = 32513, and (32513 + 127) >> 8 = 127.
        const unsigned t = to[col] * (255u - from[col]) + 128u;
        to[col] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
      }
    }
  }
  // This turns the multiplied transparency back into coverage.
  for (int row = 0; row < height; ++row) {
    unsigned char* line = out + row * outStride;
    for (int col = 0; col < width; ++col) line[col] = static_cast<unsigned char>(255 - line[col]);
  }
  // The surface is marked dirty because its pixels were written through the data pointer, outside
  // cairo.
  cairo_surface_mark_dirty(outline.get());
  laid.outline = std::move(outline);
  laid.outlineOffsets = wanted;
  laid.outlineX = laid.spriteX + static_cast<int>(minX);
  laid.outlineY = laid.spriteY + static_cast<int>(minY);
  at = CPoint(laid.outlineX, laid.outlineY);
  return laid.outline.get();
}

TextLayout* TextLayoutCache::Get(const DcState& state, std::string_view text, const CRect& rect, UINT format) {
  if (!m_context) return nullptr;
  LOGFONT lf{};
  if (state.font) lf = state.font->font;
  std::string& key = m_key;
  key.clear();
  // Only the rectangle's size enters the key, not its position, so the same text drawn elsewhere
  // shares one layout; m_key is reused so that lookups do not allocate.
  const std::int32_t numbers[] = {lf.lfHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                                  static_cast<std::int32_t>(format), PangoExtent(rect.left, rect.right),
                                  PangoExtent(rect.top, rect.bottom)};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  key.push_back('\0');
  key.append(text);
  auto found = m_layouts.find(key);
  if (found != m_layouts.end()) return found->second.get();
  auto laid = std::make_unique<TextLayout>();
  laid->layout.reset(pango_layout_new(m_context.get()));
  // A failed layout is returned as null and is not cached.
  if (!laid->layout) return nullptr;
  SetUpLayout(laid->layout.get(), state, text, rect, format);
  pango_layout_get_pixel_size(laid->layout.get(), &laid->width, &laid->height);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(laid->layout.get(), &ink, &laid->logical);
  // A bounded cache: a drawing with more texts than this starts afresh.
  if (m_layouts.size() >= kCapacity) m_layouts.clear();
  return m_layouts.emplace(key, std::move(laid)).first->second.get();
}

TextLayoutCache& TextLayouts() {
  // Each thread builds its own cache on first call, and the cache is destroyed when that thread
  // exits.
  thread_local TextLayoutCache cache;
  return cache;
}

}  // namespace corvane::posix
