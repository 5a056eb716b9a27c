/*
 * Supplies the raster drawing device behind CreateRasterDC and CreateRasterDCOver, along with the
 * calls that read its pixels back, write them as PNG and count characters a font cannot show. A
 * CDC forwards each drawing call to RasterDevice with its DcState. The device draws with cairo
 * into an RGB24 image surface owned through a shared RasterBitmap; it makes its cairo context only
 * when first needed and drops it when another bitmap is selected. Shapes run between Begin and
 * End, which save the context, apply the state's rectangular clip and restore it. Text comes from
 * the shared layout cache; where a glyph sprite exists it is composited straight into the pixels
 * with pixman, and otherwise cairo draws it.
 */
#include "system/gdi/RasterSurface.h"
#include "system/posix/RasterPixels.h"

#include "system/AtomicFile.h"
#include "system/posix/CairoHandles.h"
#include "system/posix/TextLayoutCache.h"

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

using posix::CairoContext;
using posix::CairoSurface;
using posix::FontDescription;
using posix::GObjectRef;
using posix::TextLayout;
using posix::TextLayoutCache;
using posix::TextLayouts;

// An image surface that is freed with its last owner.
class RasterBitmap : public BitmapSurface {
 public:
  // Takes over the surface handle; the surface is released when the last shared owner goes.
  explicit RasterBitmap(CairoSurface surface) : m_surface(std::move(surface)) {}
  int Width() const override { return cairo_image_surface_get_width(m_surface.get()); }
  int Height() const override { return cairo_image_surface_get_height(m_surface.get()); }
  cairo_surface_t* Surface() const { return m_surface.get(); }

 private:
  CairoSurface m_surface;
};

// Null for a non-positive size or when the surface cannot be made; RGB24 has no alpha, so every
// pixel is opaque.
std::shared_ptr<RasterBitmap> MakeBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  CairoSurface surface = posix::NewImageSurface(CAIRO_FORMAT_RGB24, width, height);
  if (!surface) return nullptr;
  return std::make_shared<RasterBitmap>(std::move(surface));
}

void SetColor(cairo_t* cr, COLORREF color) {
  // Channels go from 0..255 to cairo's 0..1, e.g. 128 becomes about 0.502.
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Path of a rectangle with elliptic corners of ew by eh inside (x, y, w, h).
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double ew, double eh) {
  // Corner radii are half the ellipse size, capped at half the box: w 10 with ew 30 gives rx 5,
  // and a zero size on either axis gives a plain rectangle.
  const double rx = std::min(ew / 2, w / 2), ry = std::min(eh / 2, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Each corner is a unit-circle arc drawn under a scale, which makes it elliptic; the restore
  // brings back the transform while the points already added stay in the path.
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  // A new sub-path keeps the first arc from being joined to an earlier current point; the corners
  // then run clockwise from top right and close back to the start.
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -M_PI / 2, 0);
  corner(x + w - rx, y + h - ry, 0, M_PI / 2);
  corner(x + rx, y + h - ry, M_PI / 2, M_PI);
  corner(x + rx, y + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

class RasterDevice : public DcDevice {
 public:
  // own may be null, as for a compatible memory device that has no bitmap yet.
  RasterDevice(std::shared_ptr<RasterBitmap> own, int dpiX, int dpiY)
      : m_target(std::move(own)), m_dpiX(dpiX), m_dpiY(dpiY) {}

  RasterBitmap* Target() const { return m_target.get(); }

  int GetDeviceCaps(int index) const override {
    // Without a target the size capabilities are reported as 0.
    return RasterDeviceCaps(index, m_dpiX, m_dpiY, m_target ? m_target->Width() : 0, m_target ? m_target->Height() : 0);
  }

  std::unique_ptr<DcDevice> CreateCompatibleDevice() override {
    // Same resolution and no target: drawing does nothing until a raster bitmap is selected, and
    // text is only measured.
    return std::make_unique<RasterDevice>(nullptr, m_dpiX, m_dpiY);
  }

  std::shared_ptr<BitmapSurface> CreateCompatibleBitmap(int width, int height) override {
    return MakeBitmap(width, height);
  }

  void BitmapSelected(const DcState& state) override {
    // Only a RasterBitmap can be a target; any other bitmap, or none, leaves the device without
    // one. A context is bound to one surface, so it is dropped when the target changes and kept
    // when the same bitmap is selected again.
    auto bitmap = state.bitmap ? std::dynamic_pointer_cast<RasterBitmap>(state.bitmap->bitmap) : nullptr;
    if (bitmap == m_target) return;
    m_cr.reset();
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
    // A null brush or an empty rectangle draws nothing; the fill uses the brush colour only, never
    // the pen.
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
    // DT_CALCRECT keeps the top-left, sets the rectangle to the layout's size and draws nothing.
    if (format & DT_CALCRECT) {
      rect.right = rect.left + width;
      rect.bottom = rect.top + height;
      return height;
    }
    cairo_t* cr = Context();
    if (!cr) return height;  // a memory surface without a bitmap only measures
    cairo_save(cr);
    ApplyClip(cr, state);
    // Unless DT_NOCLIP, the text is cut at the rectangle as well as at the state's clip.
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(cr, rect.left, rect.top, 1.0 * rect.right - rect.left, 1.0 * rect.bottom - rect.top);
      cairo_clip(cr);
    }
    double x = 0, y = 0;
    Place(*laid, rect, format, x, y);
    // An opaque background covers the layout's logical box, not the whole rectangle.
    if (state.bkMode == OPAQUE) {
      const PangoRectangle& logical = laid->logical;
      SetColor(cr, state.bkColor);
      cairo_rectangle(cr, x + logical.x, y + logical.y, logical.width, logical.height);
      cairo_fill(cr);
    }
    SetColor(cr, state.textColor);
    // The sprite goes at whole pixels with the fraction handed to the cache: x 10.6 asks for a
    // sprite shifted by 0.6 and places it at column 10 plus its own offset.
    const double wholeX = std::floor(x), wholeY = std::floor(y);
    if (cairo_surface_t* sprite = TextLayoutCache::Sprite(*laid, x - wholeX, y - wholeY)) {
      const CRect* box = format & DT_NOCLIP ? nullptr : &rect;
      // When the target is not an RGB24 image, cairo's mask does the same compositing.
      if (!CompositeCoverage(state, box, sprite, static_cast<long long>(wholeX) + laid->spriteX,
                             static_cast<long long>(wholeY) + laid->spriteY))
        cairo_mask_surface(cr, sprite, wholeX + laid->spriteX, wholeY + laid->spriteY);
    } else {
      // Without a sprite Pango draws the layout directly.
      cairo_move_to(cr, x, y);
      pango_cairo_show_layout(cr, laid->layout.get());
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
    // The single composite is tried only for more than one copy, without clipping, with a
    // transparent background and with a context to draw on; otherwise the base device draws each
    // copy.
    if (count > 1 && (format & DT_NOCLIP) && state.bkMode != OPAQUE && Context())
      laid = TextLayouts().Get(state, text, rect, format);
    if (laid) {
      double x = 0, y = 0;
      Place(*laid, rect, format, x, y);
      const double wholeX = std::floor(x), wholeY = std::floor(y);
      if (TextLayoutCache::Sprite(*laid, x - wholeX, y - wholeY))
        outline = TextLayoutCache::Outline(*laid, offsets, count, at);
      // Outline gives its position relative to the layout's whole-pixel origin; adding that origin
      // places it on the target.
      at = CPoint(at.x + static_cast<int>(wholeX), at.y + static_cast<int>(wholeY));
    }
    DcState outlineState = state;
    outlineState.textColor = outlineColor;
    if (!outline || !CompositeCoverage(outlineState, nullptr, outline, at.x, at.y)) {
      DcDevice::DrawOutlinedText(state, text, rect, format, outlineColor, offsets, count);
      return;
    }
    // The label itself is drawn once over the outline, in the text colour, through the normal
    // path.
    CRect label(rect);
    DrawText(state, text, label, format);
  }

  BOOL DrawIcon(const DcState& state, const CRect& dest, const IconImage& icon, UINT) override {
    // An empty destination succeeds without drawing; invalid icon pixels or a missing context give
    // FALSE.
    if (dest.IsRectEmpty()) return TRUE;
    cairo_surface_t* image = IconSurface(icon);
    if (!image) return FALSE;
    cairo_t* cr = Begin(state);
    if (!cr) return FALSE;
    cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(cr);
    cairo_translate(cr, dest.left, dest.top);
    // The icon is scaled to the destination, e.g. 32 by 32 into 16 by 16 at 0.5 each way; padding
    // the edges keeps filtering from blending in transparency outside the icon.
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
    // Only another raster device with a target can be the source; the raster operation is not
    // used.
    auto* raster = dynamic_cast<RasterDevice*>(&source);
    if (!raster || !raster->Target()) return FALSE;
    Blit(state, dest, raster->Target()->Surface(), src);
    return TRUE;
  }

  int StretchDib(const DcState& state, const CRect& dest, const DibImage& image, const CRect& src,
                 DWORD) override {
    // The decoded pixels are already in cairo's native 0xAARRGGBB form.
    const CairoSurface surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_RGB24,
        image.width, image.height, image.width * 4));
    // The surface wraps the decoded pixels without copying them and is released at the end of this
    // call; the return is the number of source scan lines, or 0 when the wrap fails.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return 0;
    Blit(state, dest, surface.get(), src);
    return src.Height();
  }

 private:
  cairo_t* Context() {
    // Made on first use on the current target and kept until the target changes; null while there
    // is none.
    if (!m_cr && m_target) m_cr.reset(cairo_create(m_target->Surface()));
    return m_cr.get();
  }

  // Where DrawText puts the layout's origin in rect.
  static void Place(const TextLayout& laid, const CRect& rect, UINT format, double& x, double& y) {
    x = rect.left;
    y = rect.top;
    if (format & DT_SINGLELINE) {
      // Vertical placement applies to single lines only: rect top 0, bottom 20 and layout height
      // 14 give y 3.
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
    // Only RGB24 targets are handled, matching the x8r8g8b8 pixman view made below.
    if (!target || cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24) return false;
    const int width = cairo_image_surface_get_width(coverage), height = cairo_image_surface_get_height(coverage);
    long long left = std::max(x, 0LL), top = std::max(y, 0LL);
    long long right = std::min<long long>(x + width, cairo_image_surface_get_width(target));
    long long bottom = std::min<long long>(y + height, cairo_image_surface_get_height(target));
    // The drawn area is the sprite's box cut to the target, the state's clip and the box if given;
    // an empty result counts as done.
    for (const CRect* clip : {state.clip ? &*state.clip : nullptr, box}) {
      if (!clip) continue;
      left = std::max<long long>(left, clip->left);
      top = std::max<long long>(top, clip->top);
      right = std::min<long long>(right, clip->right);
      bottom = std::min<long long>(bottom, clip->bottom);
    }
    if (left >= right || top >= bottom) return true;  // nothing of it shows
    // Flushing before pixman writes and marking the area dirty afterwards keep cairo's view of the
    // pixels in step with the direct writes.
    cairo_surface_flush(target);
    pixman_image_t* destination = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)), cairo_image_surface_get_stride(target));
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, width, height, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(coverage)),
                                 cairo_image_surface_get_stride(coverage));
    const COLORREF color = state.textColor;
    // Channels widen from 8 to 16 bits by times 257, so 255 becomes 0xFFFF and 0 stays 0.
    const pixman_color_t solid = {static_cast<std::uint16_t>(GetRValue(color) * 257),
                                  static_cast<std::uint16_t>(GetGValue(color) * 257),
                                  static_cast<std::uint16_t>(GetBValue(color) * 257), 0xFFFF};
    pixman_image_t* source = pixman_image_create_solid_fill(&solid);
    const bool made = destination && mask && source;
    // The mask offset is where the drawn area starts inside the sprite: a sprite at x -5 cut at
    // left 0 starts reading at its column 5.
    if (made)
      pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, 0, 0, static_cast<int>(left - x),
                               static_cast<int>(top - y), static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(right - left), static_cast<int>(bottom - top));
    if (source) pixman_image_unref(source);
    if (mask) pixman_image_unref(mask);
    if (destination) pixman_image_unref(destination);
    // If any pixman image could not be made nothing was drawn, and DrawText and DrawOutlinedText
    // then take their other path.
    if (!made) return false;
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(left), static_cast<int>(top),
                                       static_cast<int>(right - left), static_cast<int>(bottom - top));
    return true;
  }

  void ApplyClip(cairo_t* cr, const DcState& state) {
    // The state holds only a rectangular clip; none leaves drawing unclipped.
    if (!state.clip) return;
    cairo_rectangle(cr, state.clip->left, state.clip->top, state.clip->Width(), state.clip->Height());
    cairo_clip(cr);
  }

  cairo_t* Begin(const DcState& state) {
    cairo_t* cr = Context();
    if (!cr) return nullptr;
    // The save precedes the clip so that End's restore removes the clip again.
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
    // Any pen is at least 1 pixel wide. With r 0,0,10,10 and a 1-pixel pen the stroke path runs
    // 0.5,0.5 to 9.5,9.5, covering rows and columns 0 through 9.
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
      // A pen as wide as the rectangle or wider fills it whole with the pen colour.
      if (w <= 0 || h <= 0) {
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        cairo_fill(cr);
        return;
      }
      // A 1-pixel line is drawn without antialiasing so it lands on whole pixels; antialiasing is
      // restored for the rest of the call.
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
    // Sizes are taken in 64 bits so differences of int coordinates fit; a zero size on either side
    // draws nothing.
    const long long destWidth = 1LL * dest.right - dest.left, destHeight = 1LL * dest.bottom - dest.top;
    const long long srcWidth = 1LL * src.right - src.left, srcHeight = 1LL * src.bottom - src.top;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return;
    cairo_t* cr = Context();
    if (!cr) return;
    // The destination is ordered for clipping only; its direction still decides mirroring through
    // a negative scale.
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
    // Dest 0..100 from src 0..50 gives sx 0.5, so device pixel 10 shows source column 5; dest
    // 100..0 gives sx -0.5, and pixel 10 shows column 45.
    cairo_matrix_init(&matrix, sx, 0, 0, sy, src.left - dest.left * sx, src.top - dest.top * sy);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Colour on colour: rows and columns are dropped or repeated, never
    // blended; the other modes smooth.
    cairo_pattern_set_filter(pattern, state.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // The context keeps its own reference to the pattern, so it can be destroyed here; SOURCE
    // replaces the pixels rather than blending.
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  static cairo_surface_t* IconSurface(const IconImage& icon) {
    // Null when the size is not positive or the pixel count differs from width times height.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height)
      return nullptr;
    // A surface made earlier is kept in the icon and reused.
    if (icon.rendered) return static_cast<cairo_surface_t*>(icon.rendered.get());
    CairoSurface owned = posix::NewImageSurface(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    if (!owned) return nullptr;
    cairo_surface_t* const surface = owned.get();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < icon.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
      for (int x = 0; x < icon.width; ++x) {
        const std::uint32_t p = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
        const std::uint32_t a = p >> 24;
        // Cairo's ARGB32 is premultiplied: 0x80FF0000 has a 128, so red becomes 255 * 128 / 255 =
        // 128, stored as 0x80800000.
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
    cairo_surface_mark_dirty(surface);
    icon.rendered = std::shared_ptr<cairo_surface_t>(std::move(owned));
    return surface;
  }

  std::shared_ptr<RasterBitmap> m_target;
  CairoContext m_cr;
  int m_dpiX, m_dpiY;
};

RasterDevice* RasterOf(CDC* dc) { return dc ? dynamic_cast<RasterDevice*>(dc->Device()) : nullptr; }

}  // namespace

namespace {

// Each side up to 32767 and at most 64 Mi pixels in all, so 8192 by 8192 fits and 8193 by 8192
// does not.
bool RasterSizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= 32767 && height <= 32767 && 1LL * width * height <= (64LL << 20);
}

}  // namespace

// A new image starts all white; a resolution of 0 or less becomes 96.
std::unique_ptr<CDC> CreateRasterDC(int width, int height, int dpiX, int dpiY) {
  if (!RasterSizeFits(width, height)) return nullptr;
  auto bitmap = MakeBitmap(width, height);
  if (!bitmap) return nullptr;
  {
    const CairoContext cr(cairo_create(bitmap->Surface()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
  }
  return std::make_unique<CDC>(
      std::make_unique<RasterDevice>(std::move(bitmap), dpiX > 0 ? dpiX : 96, dpiY > 0 ? dpiY : 96));
}

// Takes only a valid RGB24 image surface within the size limit; the DC's bitmap holds its own
// reference, so the caller may release theirs.
std::unique_ptr<CDC> CreateRasterDCOver(cairo_surface_t* image, int dpiX, int dpiY) {
  if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 ||
      !RasterSizeFits(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)))
    return nullptr;
  // The drawing is in the image's own pixels: a device scale would scale
  // every coordinate of it again.
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(image, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1) return nullptr;
  auto bitmap = std::make_shared<RasterBitmap>(CairoSurface(cairo_surface_reference(image)));
  return std::make_unique<CDC>(
      std::make_unique<RasterDevice>(std::move(bitmap), dpiX > 0 ? dpiX : 96, dpiY > 0 ? dpiY : 96));
}

// CLR_INVALID without a raster target or for a point outside the image; the read follows a flush
// so pending drawing is included.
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
    // Rows are read by stride, since a surface row can be longer than its pixels; the unused top
    // byte is set to 0xFF.
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = row[x] | 0xFF000000u;
  }
  return true;
}

// False without a raster target or path, or when encoding fails; otherwise whatever
// WriteOutputFile returns.
bool WriteRasterPng(CDC* dc, const char* path) {
  RasterDevice* device = RasterOf(dc);
  if (!device || !device->Target() || !path) return false;
  cairo_surface_flush(device->Target()->Surface());
  // The image is encoded in memory and replaces the file whole.
  std::string png;
  // Cairo's stream writer calls this with each chunk; it always reports success, so the string
  // collects the whole PNG.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(device->Target()->Surface(), append, &png) != CAIRO_STATUS_SUCCESS)
    return false;
  return WriteOutputFile(path, png);
}

// Lays the text out at 16 pixels in the font's face, or "Sans" for an empty face, and returns
// Pango's count of characters it has no glyph for; null text gives 0.
int CountUnrenderableCharacters(const LOGFONT& font, const char* text) {
  if (!text) return 0;
  const CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const CairoContext cr(cairo_create(scratch.get()));
  const GObjectRef<PangoLayout> layout(pango_cairo_create_layout(cr.get()));
  const FontDescription description(pango_font_description_new());
  // The face is read up to LF_FACESIZE bytes, so a name without a terminator is still bounded.
  std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  pango_font_description_set_family(description.get(), face.empty() ? "Sans" : face.c_str());
  pango_font_description_set_absolute_size(description.get(), 16 * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description.get());
  pango_layout_set_text(layout.get(), text, -1);
  return pango_layout_get_unknown_glyphs_count(layout.get());
}

}  // namespace corvane
