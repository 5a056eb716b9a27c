#include "system/gdi/RasterSurface.h"
#include "system/posix/RasterPixels.h"

#include "system/AtomicFile.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

namespace {

// An image surface that is freed with its last owner.
class RasterBitmap : public BitmapSurface {
 public:
  explicit RasterBitmap(cairo_surface_t* surface) : m_surface(surface) {}
  ~RasterBitmap() override { cairo_surface_destroy(m_surface); }
  int Width() const override { return cairo_image_surface_get_width(m_surface); }
  int Height() const override { return cairo_image_surface_get_height(m_surface); }
  cairo_surface_t* Surface() const { return m_surface; }

 private:
  cairo_surface_t* m_surface;
};

std::shared_ptr<RasterBitmap> MakeBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_shared<RasterBitmap>(surface);
}

void SetColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Path of a rectangle with elliptic corners of ew by eh inside (x, y, w, h).
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double ew, double eh) {
  const double rx = std::min(ew / 2, w / 2), ry = std::min(eh / 2, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -M_PI / 2, 0);
  corner(x + w - rx, y + h - ry, 0, M_PI / 2);
  corner(x + rx, y + h - ry, M_PI / 2, M_PI);
  corner(x + rx, y + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Text laid out by Pango, kept for the next drawings of the same text:
// labels are drawn several times each (a halo at offsets, then the text)
// and again at every redraw, and laying them out is most of what drawing
// them costs.  One cache per thread, as Pango's font map is.
// A width or height in Pango units must fit in an int: wider text boxes are
// laid out as the widest one that does.
int PangoExtent(LONG from, LONG to) {
  return static_cast<int>(std::clamp<long long>(1LL * to - from, INT32_MIN / PANGO_SCALE, INT32_MAX / PANGO_SCALE));
}

struct TextLayout {
  PangoLayout* layout = nullptr;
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
  cairo_surface_t* sprite = nullptr;
  int spriteX = 0, spriteY = 0;
  double phaseX = 0, phaseY = 0;
  // The union of the sprite's copies at outlineOffsets (see
  // TextLayoutCache::Outline); its pixel (0, 0) lies at (outlineX, outlineY)
  // from the layout's whole-pixel origin.
  cairo_surface_t* outline = nullptr;
  std::vector<CPoint> outlineOffsets;
  int outlineX = 0, outlineY = 0;
  ~TextLayout() {
    if (outline) cairo_surface_destroy(outline);
    if (sprite) cairo_surface_destroy(sprite);
    if (layout) g_object_unref(layout);
  }
};

void SetUpLayout(PangoLayout* layout, const DcState& state, std::string_view text, const CRect& rect, UINT format) {
  LOGFONT lf{};
  if (state.font) lf = state.font->font;
  PangoFontDescription* font = pango_font_description_new();
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  // Fontconfig substitutes what is installed for a face that is not, and
  // falls back per character for scripts the face lacks.
  pango_font_description_set_family(font, face.empty() ? "Sans" : face.c_str());
  const int height = lf.lfHeight == 0 ? 16 : std::min(std::abs(lf.lfHeight), 4096);
  // A negative height is the character height; a positive one the cell
  // height, of which the character takes about six sevenths.
  const double pixels = lf.lfHeight < 0 ? height : height * 6.0 / 7.0;
  pango_font_description_set_absolute_size(font, std::max(1.0, pixels) * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(lf.lfWeight > 0 ? std::clamp<int>(lf.lfWeight, 100, 1000)
                                                                                   : 400));
  pango_font_description_set_style(font, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (lf.lfUnderline || lf.lfStrikeOut) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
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
  if (format & DT_SINGLELINE) {
    for (char& c : valid)
      if (c == '\n' || c == '\r') c = ' ';
  }
  pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  const bool ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
  if ((wrap || ellipsis) && PangoExtent(rect.left, rect.right) > 0 && !(format & DT_CALCRECT && !wrap)) {
    pango_layout_set_width(layout, PangoExtent(rect.left, rect.right) * PANGO_SCALE);
    pango_layout_set_alignment(layout, (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                       : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_LEFT);
  }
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


class TextLayoutCache {
 public:
  TextLayoutCache() {
    // The context of an image surface, as every raster surface is one.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    m_context = pango_cairo_create_context(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }
  ~TextLayoutCache() {
    m_layouts.clear();
    if (m_context) g_object_unref(m_context);
  }
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // The coverage of a layout drawn at an origin whose fractions are phaseX
  // and phaseY; null when it has none for that phase (then the layout is
  // drawn directly).  Glyphs are rendered into it as onto a drawing (their
  // coverage added where they meet), so compositing it in a colour gives
  // the pixels that drawing the layout in that colour gives.
  static cairo_surface_t* Sprite(TextLayout& laid, double phaseX, double phaseY) {
    if (laid.sprite) return laid.phaseX == phaseX && laid.phaseY == phaseY ? laid.sprite : nullptr;
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(laid.layout, &ink, &logical);
    // A margin for antialiasing beyond the ink; a huge text is not kept.
    constexpr int kMargin = 2;
    const long long width = 1LL * ink.width + 2 * kMargin, height = 1LL * ink.height + 2 * kMargin;
    if (ink.width <= 0 || ink.height <= 0 || width * height > (4LL << 20)) return nullptr;
    cairo_surface_t* sprite =
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(sprite) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(sprite);
      return nullptr;
    }
    cairo_t* cr = cairo_create(sprite);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_move_to(cr, phaseX - (ink.x - kMargin), phaseY - (ink.y - kMargin));
    pango_cairo_show_layout(cr, laid.layout);
    cairo_destroy(cr);
    cairo_surface_flush(sprite);
    laid.sprite = sprite;
    laid.spriteX = ink.x - kMargin;
    laid.spriteY = ink.y - kMargin;
    laid.phaseX = phaseX;
    laid.phaseY = phaseY;
    return sprite;
  }

  // The union of the layout's sprite copied at each offset: per pixel,
  // 1 - (1 - a1) ... (1 - an) of the coverages that land there, so that one
  // composite in a colour gives what compositing each copy in turn gives.
  // Made once per layout and set of offsets, after its sprite; at receives
  // the position of its pixel (0, 0) from the layout's whole-pixel origin.
  // Null when there is no sprite or the outline would be huge.
  static cairo_surface_t* Outline(TextLayout& laid, const CPoint* offsets, int count, CPoint& at) {
    if (!laid.sprite || count <= 0) return nullptr;
    const std::vector<CPoint> wanted(offsets, offsets + count);
    if (laid.outline && laid.outlineOffsets == wanted) {
      at = CPoint(laid.outlineX, laid.outlineY);
      return laid.outline;
    }
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < count; ++i) {
      minX = std::min<long long>(minX, offsets[i].x);
      maxX = std::max<long long>(maxX, offsets[i].x);
      minY = std::min<long long>(minY, offsets[i].y);
      maxY = std::max<long long>(maxY, offsets[i].y);
    }
    if (minX < -64 || minY < -64 || maxX > 64 || maxY > 64) return nullptr;  // not an outline
    const int spriteWidth = cairo_image_surface_get_width(laid.sprite);
    const int spriteHeight = cairo_image_surface_get_height(laid.sprite);
    const int width = spriteWidth + static_cast<int>(maxX - minX);
    const int height = spriteHeight + static_cast<int>(maxY - minY);
    cairo_surface_t* outline = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(outline) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(outline);
      return nullptr;
    }
    cairo_surface_flush(outline);
    cairo_surface_flush(laid.sprite);
    unsigned char* out = cairo_image_surface_get_data(outline);
    const int outStride = cairo_image_surface_get_stride(outline);
    const unsigned char* in = cairo_image_surface_get_data(laid.sprite);
    const int inStride = cairo_image_surface_get_stride(laid.sprite);
    // Work in transparency (255 - coverage), which multiplies.
    for (int row = 0; row < height; ++row) std::memset(out + row * outStride, 255, static_cast<std::size_t>(width));
    for (int i = 0; i < count; ++i) {
      const int dx = static_cast<int>(offsets[i].x - minX), dy = static_cast<int>(offsets[i].y - minY);
      for (int row = 0; row < spriteHeight; ++row) {
        const unsigned char* from = in + row * inStride;
        unsigned char* to = out + (row + dy) * outStride + dx;
        for (int col = 0; col < spriteWidth; ++col) {
          const unsigned t = to[col] * (255u - from[col]) + 128u;
          to[col] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
        }
      }
    }
    for (int row = 0; row < height; ++row) {
      unsigned char* line = out + row * outStride;
      for (int col = 0; col < width; ++col) line[col] = static_cast<unsigned char>(255 - line[col]);
    }
    cairo_surface_mark_dirty(outline);
    if (laid.outline) cairo_surface_destroy(laid.outline);
    laid.outline = outline;
    laid.outlineOffsets = wanted;
    laid.outlineX = laid.spriteX + static_cast<int>(minX);
    laid.outlineY = laid.spriteY + static_cast<int>(minY);
    at = CPoint(laid.outlineX, laid.outlineY);
    return outline;
  }

  // The layout of text in the selected font, for the rectangle's size and
  // the format; null when Pango cannot make one.
  TextLayout* Get(const DcState& state, std::string_view text, const CRect& rect, UINT format) {
    if (!m_context) return nullptr;
    LOGFONT lf{};
    if (state.font) lf = state.font->font;
    std::string& key = m_key;
    key.clear();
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
    laid->layout = pango_layout_new(m_context);
    if (!laid->layout) return nullptr;
    SetUpLayout(laid->layout, state, text, rect, format);
    pango_layout_get_pixel_size(laid->layout, &laid->width, &laid->height);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(laid->layout, &ink, &laid->logical);
    // A bounded cache: a drawing with more texts than this starts afresh.
    if (m_layouts.size() >= kCapacity) m_layouts.clear();
    return m_layouts.emplace(key, std::move(laid)).first->second.get();
  }

 private:
  static constexpr std::size_t kCapacity = 1024;
  PangoContext* m_context = nullptr;
  std::unordered_map<std::string, std::unique_ptr<TextLayout>> m_layouts;
  std::string m_key;
};

TextLayoutCache& TextLayouts() {
  thread_local TextLayoutCache cache;
  return cache;
}

class RasterDevice : public DcDevice {
 public:
  RasterDevice(std::shared_ptr<RasterBitmap> own, int dpiX, int dpiY)
      : m_target(std::move(own)), m_dpiX(dpiX), m_dpiY(dpiY) {}
  ~RasterDevice() override {
    if (m_cr) cairo_destroy(m_cr);
  }

  RasterBitmap* Target() const { return m_target.get(); }

  int GetDeviceCaps(int index) const override {
    switch (index) {
      case LOGPIXELSX: return m_dpiX;
      case LOGPIXELSY: return m_dpiY;
      case HORZRES: return m_target ? m_target->Width() : 0;
      case VERTRES: return m_target ? m_target->Height() : 0;
      case BITSPIXEL: return 32;
      default: return 0;
    }
  }

  std::unique_ptr<DcDevice> CreateCompatibleDevice() override {
    return std::make_unique<RasterDevice>(nullptr, m_dpiX, m_dpiY);
  }

  std::shared_ptr<BitmapSurface> CreateCompatibleBitmap(int width, int height) override {
    return MakeBitmap(width, height);
  }

  void BitmapSelected(const DcState& state) override {
    auto bitmap = state.bitmap ? std::dynamic_pointer_cast<RasterBitmap>(state.bitmap->bitmap) : nullptr;
    if (bitmap == m_target) return;
    if (m_cr) cairo_destroy(m_cr);
    m_cr = nullptr;
    m_target = std::move(bitmap);
  }

  void Rectangle(const DcState& state, const CRect& r) override {
    cairo_t* cr = Begin(state);
    if (!cr) return;
    Shape(cr, state, r, [&](double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); });
    End(cr);
  }

  void RoundRect(const DcState& state, const CRect& r, CPoint e) override {
    cairo_t* cr = Begin(state);
    if (!cr) return;
    Shape(cr, state, r, [&](double x, double y, double w, double h) { RoundedPath(cr, x, y, w, h, e.x, e.y); });
    End(cr);
  }

  void FillRect(const DcState& state, const CRect& r, const GdiObjectData& brush) override {
    if (brush.null || r.IsRectEmpty()) return;
    cairo_t* cr = Begin(state);
    if (!cr) return;
    SetColor(cr, brush.color);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
    End(cr);
  }

  int DrawText(const DcState& state, std::string_view text, CRect& rect, UINT format) override {
    TextLayout* laid = TextLayouts().Get(state, text, rect, format);
    if (!laid) return 0;
    const int width = laid->width, height = laid->height;
    if (format & DT_CALCRECT) {
      rect.right = rect.left + width;
      rect.bottom = rect.top + height;
      return height;
    }
    cairo_t* cr = Context();
    if (!cr) return height;  // a memory surface without a bitmap only measures
    cairo_save(cr);
    ApplyClip(cr, state);
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(cr, rect.left, rect.top, 1.0 * rect.right - rect.left, 1.0 * rect.bottom - rect.top);
      cairo_clip(cr);
    }
    double x = 0, y = 0;
    Place(*laid, rect, format, x, y);
    if (state.bkMode == OPAQUE) {
      const PangoRectangle& logical = laid->logical;
      SetColor(cr, state.bkColor);
      cairo_rectangle(cr, x + logical.x, y + logical.y, logical.width, logical.height);
      cairo_fill(cr);
    }
    SetColor(cr, state.textColor);
    const double wholeX = std::floor(x), wholeY = std::floor(y);
    if (cairo_surface_t* sprite = TextLayoutCache::Sprite(*laid, x - wholeX, y - wholeY)) {
      const CRect* box = format & DT_NOCLIP ? nullptr : &rect;
      if (!CompositeCoverage(state, box, sprite, static_cast<long long>(wholeX) + laid->spriteX,
                             static_cast<long long>(wholeY) + laid->spriteY))
        cairo_mask_surface(cr, sprite, wholeX + laid->spriteX, wholeY + laid->spriteY);
    } else {
      cairo_move_to(cr, x, y);
      pango_cairo_show_layout(cr, laid->layout);
    }
    cairo_restore(cr);
    return height;
  }

  void DrawOutlinedText(const DcState& state, std::string_view text, const CRect& rect, UINT format,
                        COLORREF outlineColor, const CPoint* offsets, int count) override {
    // The outline's copies are composited in one step: drawing coverages
    // a1 .. an over each other in one colour is drawing their union
    // 1 - (1 - a1) ... (1 - an) once.  Only where nothing else differs
    // between the copies: no clipping to the moved rectangles, no opaque
    // background behind each.
    TextLayout* laid = nullptr;
    cairo_surface_t* outline = nullptr;
    CPoint at;
    if (count > 1 && (format & DT_NOCLIP) && state.bkMode != OPAQUE && Context())
      laid = TextLayouts().Get(state, text, rect, format);
    if (laid) {
      double x = 0, y = 0;
      Place(*laid, rect, format, x, y);
      const double wholeX = std::floor(x), wholeY = std::floor(y);
      if (TextLayoutCache::Sprite(*laid, x - wholeX, y - wholeY))
        outline = TextLayoutCache::Outline(*laid, offsets, count, at);
      at = CPoint(at.x + static_cast<int>(wholeX), at.y + static_cast<int>(wholeY));
    }
    DcState outlineState = state;
    outlineState.textColor = outlineColor;
    if (!outline || !CompositeCoverage(outlineState, nullptr, outline, at.x, at.y)) {
      DcDevice::DrawOutlinedText(state, text, rect, format, outlineColor, offsets, count);
      return;
    }
    CRect label(rect);
    DrawText(state, text, label, format);
  }

  BOOL DrawIcon(const DcState& state, const CRect& dest, const IconImage& icon, UINT) override {
    if (dest.IsRectEmpty()) return TRUE;
    cairo_surface_t* image = IconSurface(icon);
    if (!image) return FALSE;
    cairo_t* cr = Begin(state);
    if (!cr) return FALSE;
    cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(cr);
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, static_cast<double>(dest.Width()) / icon.width, static_cast<double>(dest.Height()) / icon.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    End(cr);
    return TRUE;
  }

  BOOL StretchBlt(const DcState& state, const CRect& dest, const DcState&, DcDevice& source, const CRect& src,
                  DWORD) override {
    auto* raster = dynamic_cast<RasterDevice*>(&source);
    if (!raster || !raster->Target()) return FALSE;
    Blit(state, dest, raster->Target()->Surface(), src);
    return TRUE;
  }

  int StretchDib(const DcState& state, const CRect& dest, const DibImage& image, const CRect& src,
                 DWORD) override {
    // The decoded pixels are already in cairo's native 0xAARRGGBB form.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_RGB24,
        image.width, image.height, image.width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return 0;
    }
    Blit(state, dest, surface, src);
    cairo_surface_destroy(surface);
    return src.Height();
  }

 private:
  cairo_t* Context() {
    if (!m_cr && m_target) m_cr = cairo_create(m_target->Surface());
    return m_cr;
  }

  // Where DrawText puts the layout's origin in rect.
  static void Place(const TextLayout& laid, const CRect& rect, UINT format, double& x, double& y) {
    x = rect.left;
    y = rect.top;
    if (format & DT_SINGLELINE) {
      if (format & DT_VCENTER) y = rect.top + (1.0 * rect.bottom - rect.top - laid.height) / 2.0;
      else if (format & DT_BOTTOM) y = rect.bottom - laid.height;
    }
    if (!(format & (DT_WORDBREAK)) && !(format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))) {
      // Without a width the layout is as wide as its text; place it.
      if (format & DT_CENTER) x = rect.left + (1.0 * rect.right - rect.left - laid.width) / 2.0;
      else if (format & DT_RIGHT) x = rect.right - laid.width;
    }
  }

  // Composites coverage in the text colour with its pixel (0, 0) at (x, y),
  // inside the clip and box: what masking the colour with it through cairo
  // does, by pixman's own compositing of a colour through a mask straight
  // into the target's pixels, without cairo's general path around it.
  // False when the target is not of the form this handles.
  bool CompositeCoverage(const DcState& state, const CRect* box, cairo_surface_t* coverage, long long x,
                         long long y) {
    cairo_surface_t* target = m_target ? m_target->Surface() : nullptr;
    if (!target || cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24) return false;
    const int width = cairo_image_surface_get_width(coverage), height = cairo_image_surface_get_height(coverage);
    long long left = std::max(x, 0LL), top = std::max(y, 0LL);
    long long right = std::min<long long>(x + width, cairo_image_surface_get_width(target));
    long long bottom = std::min<long long>(y + height, cairo_image_surface_get_height(target));
    for (const CRect* clip : {state.clip ? &*state.clip : nullptr, box}) {
      if (!clip) continue;
      left = std::max<long long>(left, clip->left);
      top = std::max<long long>(top, clip->top);
      right = std::min<long long>(right, clip->right);
      bottom = std::min<long long>(bottom, clip->bottom);
    }
    if (left >= right || top >= bottom) return true;  // nothing of it shows
    cairo_surface_flush(target);
    pixman_image_t* destination = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)), cairo_image_surface_get_stride(target));
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, width, height, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(coverage)),
                                 cairo_image_surface_get_stride(coverage));
    const COLORREF color = state.textColor;
    const pixman_color_t solid = {static_cast<std::uint16_t>(GetRValue(color) * 257),
                                  static_cast<std::uint16_t>(GetGValue(color) * 257),
                                  static_cast<std::uint16_t>(GetBValue(color) * 257), 0xFFFF};
    pixman_image_t* source = pixman_image_create_solid_fill(&solid);
    const bool made = destination && mask && source;
    if (made)
      pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, 0, 0, static_cast<int>(left - x),
                               static_cast<int>(top - y), static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(right - left), static_cast<int>(bottom - top));
    if (source) pixman_image_unref(source);
    if (mask) pixman_image_unref(mask);
    if (destination) pixman_image_unref(destination);
    if (!made) return false;
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(left), static_cast<int>(top),
                                       static_cast<int>(right - left), static_cast<int>(bottom - top));
    return true;
  }

  void ApplyClip(cairo_t* cr, const DcState& state) {
    if (!state.clip) return;
    cairo_rectangle(cr, state.clip->left, state.clip->top, state.clip->Width(), state.clip->Height());
    cairo_clip(cr);
  }

  cairo_t* Begin(const DcState& state) {
    cairo_t* cr = Context();
    if (!cr) return nullptr;
    cairo_save(cr);
    ApplyClip(cr, state);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    return cr;
  }

  void End(cairo_t* cr) { cairo_restore(cr); }

  // Fills with the brush and outlines with the pen, both inside r: the pen's
  // width lies within the rectangle, whose right and bottom edges are
  // excluded.
  template <typename PathFn>
  void Shape(cairo_t* cr, const DcState& state, const CRect& r, PathFn path) {
    if (r.IsRectEmpty()) return;
    const double pen = state.HasPen() ? std::max(1, state.pen->penWidth) : 0.0;
    if (state.HasBrush()) {
      SetColor(cr, state.brush->color);
      path(r.left, r.top, r.Width(), r.Height());
      cairo_fill(cr);
    }
    if (pen > 0) {
      SetColor(cr, state.pen->color);
      cairo_set_line_width(cr, pen);
      const double inset = pen / 2;
      const double w = r.Width() - pen, h = r.Height() - pen;
      if (w <= 0 || h <= 0) {
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        cairo_fill(cr);
        return;
      }
      if (pen == 1) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      path(r.left + inset, r.top + inset, w, h);
      cairo_stroke(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    }
  }

  // Copies src of source scaled to dest (mirrored when dest runs backwards).
  // Only the part of dest inside the clip and the target is touched, so a
  // destination of any size costs no more than the pixels it covers.
  void Blit(const DcState& state, const CRect& dest, cairo_surface_t* source, const CRect& src) {
    const long long destWidth = 1LL * dest.right - dest.left, destHeight = 1LL * dest.bottom - dest.top;
    const long long srcWidth = 1LL * src.right - src.left, srcHeight = 1LL * src.bottom - src.top;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return;
    cairo_t* cr = Context();
    if (!cr) return;
    long long left = std::min<long long>(dest.left, dest.right), right = std::max<long long>(dest.left, dest.right);
    long long top = std::min<long long>(dest.top, dest.bottom), bottom = std::max<long long>(dest.top, dest.bottom);
    left = std::max<long long>(left, 0);
    top = std::max<long long>(top, 0);
    right = std::min<long long>(right, m_target->Width());
    bottom = std::min<long long>(bottom, m_target->Height());
    if (state.clip) {
      left = std::max<long long>(left, state.clip->left);
      top = std::max<long long>(top, state.clip->top);
      right = std::min<long long>(right, state.clip->right);
      bottom = std::min<long long>(bottom, state.clip->bottom);
    }
    if (left >= right || top >= bottom) return;
    cairo_save(cr);
    cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left),
                    static_cast<double>(bottom - top));
    cairo_clip(cr);
    // Device pixel (x, y) shows source point (src.left + (x - dest.left) *
    // sx, src.top + (y - dest.top) * sy).
    const double sx = static_cast<double>(srcWidth) / static_cast<double>(destWidth);
    const double sy = static_cast<double>(srcHeight) / static_cast<double>(destHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, sx, 0, 0, sy, src.left - dest.left * sx, src.top - dest.top * sy);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Colour on colour: rows and columns are dropped or repeated, never
    // blended; the other modes smooth.
    cairo_pattern_set_filter(pattern, state.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  static cairo_surface_t* IconSurface(const IconImage& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height)
      return nullptr;
    if (icon.rendered) return static_cast<cairo_surface_t*>(icon.rendered.get());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < icon.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
      for (int x = 0; x < icon.width; ++x) {
        const std::uint32_t p = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
    cairo_surface_mark_dirty(surface);
    icon.rendered = std::shared_ptr<void>(surface, [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); });
    return surface;
  }

  std::shared_ptr<RasterBitmap> m_target;
  cairo_t* m_cr = nullptr;
  int m_dpiX, m_dpiY;
};

RasterDevice* RasterOf(CDC* dc) { return dc ? dynamic_cast<RasterDevice*>(dc->Device()) : nullptr; }

}  // namespace

std::unique_ptr<CDC> CreateRasterDC(int width, int height, int dpiX, int dpiY) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || 1LL * width * height > (64LL << 20))
    return nullptr;
  auto bitmap = MakeBitmap(width, height);
  if (!bitmap) return nullptr;
  cairo_t* cr = cairo_create(bitmap->Surface());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return std::make_unique<CDC>(
      std::make_unique<RasterDevice>(std::move(bitmap), dpiX > 0 ? dpiX : 96, dpiY > 0 ? dpiY : 96));
}

COLORREF GetRasterPixel(CDC* dc, int x, int y) {
  RasterDevice* device = RasterOf(dc);
  if (!device || !device->Target()) return CLR_INVALID;
  cairo_surface_t* surface = device->Target()->Surface();
  cairo_surface_flush(surface);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
    return CLR_INVALID;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto p = *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) *
                                                                     cairo_image_surface_get_stride(surface) +
                                                         4 * static_cast<std::size_t>(x));
  return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF), static_cast<BYTE>(p & 0xFF));
}

bool CopyRasterPixels(CDC* dc, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  RasterDevice* device = RasterOf(dc);
  if (!device || !device->Target()) return false;
  cairo_surface_t* surface = device->Target()->Surface();
  cairo_surface_flush(surface);
  width = cairo_image_surface_get_width(surface);
  height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = row[x] | 0xFF000000u;
  }
  return true;
}

bool WriteRasterPng(CDC* dc, const char* path) {
  RasterDevice* device = RasterOf(dc);
  if (!device || !device->Target() || !path) return false;
  cairo_surface_flush(device->Target()->Surface());
  // The image is encoded in memory and replaces the file whole.
  std::string png;
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(device->Target()->Surface(), append, &png) != CAIRO_STATUS_SUCCESS)
    return false;
  return WriteOutputFile(path, png);
}

int CountUnrenderableCharacters(const LOGFONT& font, const char* text) {
  if (!text) return 0;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_new();
  std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  pango_font_description_set_family(description, face.empty() ? "Sans" : face.c_str());
  pango_font_description_set_absolute_size(description, 16 * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_text(layout, text, -1);
  const int unknown = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return unknown;
}

}  // namespace corvane
