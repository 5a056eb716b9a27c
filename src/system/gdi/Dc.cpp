/*
 * Keeps GDI-style drawing state for a surface and passes each drawing call, with that state, to
 * the DcDevice it owns. m_state holds the data of the selected pen, brush, font, bitmap and
 * palette. m_owners holds, slot for slot, the CGdiObject each came from, so each selection can
 * hand back the object it replaced. Select swaps both together; when a slot still holds the
 * constructor's stock data with no owner, it substitutes a shared stock object. SaveDC and
 * RestoreDC stack copies of state and owners. The bitmap calls decode with DescribeDib and
 * TryDecodeDib, then turn source rows top-down before calling the device's StretchDib.
 */
#include "system/gdi/Dc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace corvane {

DcDevice::~DcDevice() = default;

void DcDevice::DrawOutlinedText(const DcState& state, std::string_view text, const CRect& rect, UINT format,
                                COLORREF outlineColor, const CPoint* offsets, int count) {
  // A copy of the state with only the text colour changed, so the final pass still draws with the
  // caller's colour.
  DcState outline = state;
  outline.textColor = outlineColor;
  for (int i = 0; i < count; ++i) {
    CRect moved(rect);
    moved.OffsetRect(offsets[i].x, offsets[i].y);
    DrawText(outline, text, moved, format);
  }
  // DrawText takes the rectangle by non-const reference, so every pass gets its own copy of the
  // const rect; the last pass lands on top of the outline copies.
  CRect at(rect);
  DrawText(state, text, at, format);
}

namespace {
// Slot indices shared by m_owners and Saved::owners; FieldOf maps each one to the matching DcState
// member.
constexpr int kPen = 0, kBrush = 1, kFont = 2, kBitmap = 3, kPalette = 4;

// A kind not listed in the switch falls back to the pen slot.
int SlotOf(GdiKind kind) {
  switch (kind) {
    case GdiKind::Pen: return kPen;
    case GdiKind::Brush: return kBrush;
    case GdiKind::Font: return kFont;
    case GdiKind::Bitmap: return kBitmap;
    case GdiKind::Palette: return kPalette;
  }
  return kPen;
}

// Returns a reference so Select can replace the slot's data in place; any slot other than the
// first four is the palette.
std::shared_ptr<const GdiObjectData>& FieldOf(DcState& state, int slot) {
  switch (slot) {
    case kPen: return state.pen;
    case kBrush: return state.brush;
    case kFont: return state.font;
    case kBitmap: return state.bitmap;
    default: return state.palette;
  }
}

// The stock objects that stand for "previously selected" when nothing was.
CGdiObject* StockOwner(int index) {
  // One object per stock index, made on first request and never freed, so repeated calls hand back
  // the same pointer; callers keep index within 0..8.
  static CGdiObject* owners[9] = {};
  if (!owners[index]) {
    // Of the class of the object, so that the typed SelectObject calls can
    // hand it back as what it is.
    CGdiObject* object = index >= WHITE_PEN ? static_cast<CGdiObject*>(new CPen) : new CBrush;
    object->CreateStockObject(index);
    owners[index] = object;
  }
  return owners[index];
}

// Coordinates from files can be anything: sums wrap around as the 32-bit
// arithmetic of the platform does, without undefined behaviour.
LONG Wrap(long long value) { return static_cast<LONG>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))); }

// The rectangle of x, y, width and height.
CRect Span(int x, int y, long long width, long long height) {
  // Sums are taken in long long before wrapping, so x + width cannot overflow int; a negative size
  // gives an unnormalized rectangle, e.g. Span(10, 20, 30, -5) is (10, 20, 40, 15).
  return CRect(x, y, Wrap(x + width), Wrap(y + height));
}

// Swaps edges so that left <= right and top <= bottom: (10, 10, 0, 0) becomes (0, 0, 10, 10).
CRect Normalized(const RECT& r) {
  CRect out(r);
  out.NormalizeRect();
  return out;
}
}  // namespace

// Starts like a fresh surface, with the stock black pen and white brush and nothing in the other
// slots; owners stay null, so the first Select reports stock objects.
CDC::CDC(std::unique_ptr<DcDevice> device) : m_device(std::move(device)) {
  m_state.pen = GetStockObjectData(BLACK_PEN);
  m_state.brush = GetStockObjectData(WHITE_BRUSH);
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // Fails when this CDC already has a device or when the source has none.
  if (m_device || !dc || !dc->m_device) return FALSE;
  try {
    m_device = dc->m_device->CreateCompatibleDevice();
  } catch (const std::bad_alloc&) {
    // An allocation failure leaves this CDC without a device, and the call answers FALSE.
    m_device.reset();
  }
  return m_device ? TRUE : FALSE;
}

// Brings the object back to its constructed state, dropping saved states and owners too; with the
// device gone, CreateCompatibleDC can be called on it again.
BOOL CDC::DeleteDC() {
  if (!m_device) return FALSE;
  m_device.reset();
  m_state = DcState{};
  m_state.pen = GetStockObjectData(BLACK_PEN);
  m_state.brush = GetStockObjectData(WHITE_BRUSH);
  std::fill(std::begin(m_owners), std::end(m_owners), nullptr);
  m_saved.clear();
  return TRUE;
}

int CDC::SaveDC() {
  Saved saved{m_state, {}};
  std::copy(std::begin(m_owners), std::end(m_owners), saved.owners);
  m_saved.push_back(std::move(saved));
  // The answer is the 1-based depth RestoreDC accepts: the first save answers 1 and the second 2.
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
  if (m_saved.empty()) return FALSE;
  std::size_t index;
  if (savedDC < 0) {
    // Negated in long long so that INT_MIN does not overflow; -1 selects the newest save and -2
    // the one before it.
    const std::size_t back = static_cast<std::size_t>(-static_cast<long long>(savedDC));
    if (back > m_saved.size()) return FALSE;
    // With three saves, RestoreDC(-2) and RestoreDC(2) both reach index 1, restore the second save
    // and leave one on the stack.
    index = m_saved.size() - back;
  } else {
    if (savedDC == 0 || static_cast<std::size_t>(savedDC) > m_saved.size()) return FALSE;
    index = static_cast<std::size_t>(savedDC) - 1;
  }
  // Compared before the move, which empties the saved state; the device hears of the change only
  // when the bitmap data actually differs.
  const bool bitmapChanged = m_saved[index].state.bitmap != m_state.bitmap;
  m_state = std::move(m_saved[index].state);
  std::copy(std::begin(m_saved[index].owners), std::end(m_saved[index].owners), m_owners);
  m_saved.resize(index);
  if (bitmapChanged && m_device) m_device->BitmapSelected(m_state);
  return TRUE;
}

// Answers null when the object has no data or is of another kind; otherwise the data replaced, or
// the new data when the slot was empty, so a non-null answer always means success.
std::shared_ptr<const GdiObjectData> CDC::Select(CGdiObject* object, GdiKind kind, CGdiObject*& previousOwner) {
  previousOwner = nullptr;
  if (!object || !object->Data() || object->Data()->kind != kind) return nullptr;
  const int slot = SlotOf(kind);
  auto& field = FieldOf(m_state, slot);
  previousOwner = m_owners[slot];
  // No recorded owner but stock data means the constructor's defaults; a null pen stands for
  // NULL_PEN and any other pen for BLACK_PEN, and the brush case works the same way.
  if (!previousOwner && field && field->stock) {
    // The object selected first in every surface is a stock one.
    previousOwner = StockOwner(field->kind == GdiKind::Pen ? (field->null ? NULL_PEN : BLACK_PEN)
                                                           : (field->null ? NULL_BRUSH : WHITE_BRUSH));
  }
  auto old = field;
  field = object->Data();
  m_owners[slot] = object;
  // Called after the slot and owner change, so the device sees the new target in the state it is
  // given.
  if (kind == GdiKind::Bitmap && m_device) m_device->BitmapSelected(m_state);
  return old ? old : field;
}

CGdiObject* CDC::SelectStockObject(int index) {
  // An index outside 0..8, or one with no stock data, selects nothing and answers null.
  CGdiObject* stock = index >= 0 && index <= 8 && GetStockObjectData(index) ? StockOwner(index) : nullptr;
  if (!stock) return nullptr;
  return SelectObject(stock);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  // Answers null both on failure and when the slot had no owner to report.
  if (!object || !object->Data()) return nullptr;
  CGdiObject* previous = nullptr;
  if (!Select(object, object->Data()->kind, previous)) return nullptr;
  return previous;
}

CPen* CDC::SelectObject(CPen* pen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen))); }
CBrush* CDC::SelectObject(CBrush* brush) {
  return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush)));
}
CFont* CDC::SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap)));
}

namespace {
// What SelectPalette hands back when the surface had no palette selected
// (GDI's default palette): selecting it again leaves the surface without
// one, so a caller that puts the previous palette back never leaves its own
// palette selected after it is gone.
CPalette* DefaultPaletteOwner() {
  // Built once on first use and never freed, so the pointer comparison below recognises it on
  // every surface.
  static CPalette* const owner = [] {
    auto data = std::make_shared<GdiObjectData>();
    data->kind = GdiKind::Palette;
    data->stock = true;
    data->id = -16;
    auto* object = new CPalette;
    object->Attach(std::move(data));
    return object;
  }();
  return owner;
}
}  // namespace

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
  if (!palette || !palette->Data()) return nullptr;
  CPalette* const none = DefaultPaletteOwner();
  CGdiObject* previous = m_owners[kPalette];
  // An empty slot reports the default-palette object, which a caller can pass back later to clear
  // the slot.
  if (!previous) previous = none;
  // Selecting the default-palette object only clears the slot and its owner; it is never stored as
  // an owner.
  if (palette == none) {
    m_state.palette.reset();
    m_owners[kPalette] = nullptr;
  } else {
    CGdiObject* ignored = nullptr;
    Select(palette, GdiKind::Palette, ignored);
  }
  return static_cast<CPalette*>(previous);
}

// Answers the number of entries in the selected palette, or 0 when none is selected.
UINT CDC::RealizePalette() { return m_state.palette ? static_cast<UINT>(m_state.palette->palette.size()) : 0; }

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF old = m_state.bkColor;
  // Only the low 24 colour bits are kept, so 0x01FF0000 is stored as 0x00FF0000.
  m_state.bkColor = color & 0xFFFFFF;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_state.textColor;
  m_state.textColor = color & 0xFFFFFF;
  return old;
}

int CDC::SetBkMode(int mode) {
  // Any other mode leaves the state unchanged and answers 0.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int old = m_state.bkMode;
  m_state.bkMode = mode;
  return old;
}

int CDC::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = m_state.stretchMode;
  m_state.stretchMode = mode;
  return old;
}

// With a clip of (0, 0, 100, 100), the call (50, 50, 200, 200) leaves (50, 50, 100, 100); without
// a clip the rectangle itself becomes the clip, unbounded by the surface.
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  CRect r = Normalized(CRect(left, top, right, bottom));
  if (m_state.clip) {
    const CRect& c = *m_state.clip;
    r = CRect(std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
              std::min(r.bottom, c.bottom));
  }
  // Any empty result collapses to all zeros, so later intersections stay empty.
  if (r.IsRectEmpty()) r.SetRectEmpty();
  m_state.clip = r;
  return r.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(LPCRECT rect) {
  if (!rect) return 0;
  return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::GetClipBox(LPRECT rect) const {
  if (!rect || !m_device) return 0;
  CRect box;
  // A memory surface is bounded by its selected bitmap; any other surface is bounded by HORZRES by
  // VERTRES.
  const BitmapSurface* target = m_state.bitmap ? m_state.bitmap->bitmap.get() : nullptr;
  if (target)
    box = CRect(0, 0, target->Width(), target->Height());
  else
    box = CRect(0, 0, m_device->GetDeviceCaps(HORZRES), m_device->GetDeviceCaps(VERTRES));
  if (m_state.clip) {
    const CRect& c = *m_state.clip;
    box = CRect(std::max(box.left, c.left), std::max(box.top, c.top), std::min(box.right, c.right),
                std::min(box.bottom, c.bottom));
  }
  if (box.IsRectEmpty()) box.SetRectEmpty();
  *rect = box;
  return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::GetDeviceCaps(int index) const { return m_device ? m_device->GetDeviceCaps(index) : 0; }

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!m_device) return FALSE;
  m_device->Rectangle(m_state, Normalized(CRect(left, top, right, bottom)));
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  // Without a device nothing is drawn and the call answers FALSE; negative ellipse sizes are taken
  // as their absolute values.
  if (!m_device) return FALSE;
  m_device->RoundRect(m_state, Normalized(CRect(left, top, right, bottom)),
                      CPoint(width < 0 ? -width : width, height < 0 ? -height : height));
  return TRUE;
}

BOOL CDC::RoundRect(LPCRECT rect, POINT ellipse) {
  return rect ? RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y) : FALSE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!m_device || !rect || !brush || !brush->Data()) return;
  // Fills with the given brush; the selected brush is neither used nor changed.
  m_device->FillRect(m_state, CRect(rect), *brush->Data());
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // The temporary brush lives only for this call.
  CBrush brush(color);
  FillRect(rect, &brush);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(const char* text, int count, LPRECT rect, UINT format) {
  if (!m_device || !rect || !text) return 0;
  // A negative count means the text ends at its first zero byte.
  std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  CRect r(*rect);
  const int height = m_device->DrawText(m_state, std::string_view(text, length), r, format);
  // The caller's rectangle changes only when measuring with DT_CALCRECT.
  if (format & DT_CALCRECT) *rect = r;
  return height;
}

void CDC::DrawOutlinedText(const CString& text, LPCRECT rect, UINT format, COLORREF outlineColor,
                           const POINT* offsets, int count) {
  // Measuring is refused because the outline copies would each change the rectangle; a count of
  // zero or less draws just the text in the text colour.
  if (!m_device || !rect || (count > 0 && !offsets) || (format & DT_CALCRECT)) return;
  std::vector<CPoint> moves;
  moves.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) moves.emplace_back(offsets[i].x, offsets[i].y);
  m_device->DrawOutlinedText(m_state, std::string_view(text.GetString(), text.GetLength()), CRect(*rect), format,
                             outlineColor, moves.data(), static_cast<int>(moves.size()));
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
  // A stretch with equal source and destination sizes.
  return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  if (!m_device || !source || !source->m_device) return FALSE;
  // The source's state is passed so the device can read the bitmap selected there.
  return m_device->StretchBlt(m_state, Span(x, y, width, height), source->m_state, *source->m_device,
                              Span(xSource, ySource, sourceWidth, sourceHeight), rop);
}

namespace {
// Enough room for any header the describer accepts, for callers that pass a
// header without telling its length (as the Win32 calls do).
constexpr std::size_t kAssumedHeaderRoom = 124 + 256 * 4;

// Fails on a null pointer, a header DescribeDib rejects, or an allocation failure while decoding.
bool DecodeFor(const void* header, const void* bits, DibLayout& layout, DibImage& image) {
  if (!header || !bits || !DescribeDib(header, kAssumedHeaderRoom, layout)) return false;
  return TryDecodeDib(layout, header, bits, image);
}
}  // namespace

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource, int sourceWidth,
                       int sourceHeight, const void* bits, const void* header, UINT, DWORD rop) {
  if (!m_device) return 0;
  DibLayout layout;
  DibImage image;
  if (!DecodeFor(header, bits, layout, image)) return 0;
  // A bottom-up bitmap counts its source rows from the bottom.
  CRect source = Span(xSource, ySource, sourceWidth, sourceHeight);
  // With a bitmap 100 rows high, ySource 10 and sourceHeight 20 become top-down rows 70 to 90.
  if (!layout.topDown)
    source = CRect(xSource, Wrap(1LL * layout.height - ySource - sourceHeight), Wrap(1LL * xSource + sourceWidth),
                   Wrap(1LL * layout.height - ySource));
  m_device->StretchDib(m_state, Span(xDest, yDest, destWidth, destHeight), image, source, rop);
  // Answers the requested source height as the number of scan lines drawn.
  return sourceHeight;
}

int CDC::StretchDibImage(int xDest, int yDest, int destWidth, int destHeight, const DibImage& image,
                         const CRect& source, DWORD rop) {
  // The pixel count must match width times height before the device reads the image.
  if (!m_device || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return 0;
  m_device->StretchDib(m_state, Span(xDest, yDest, destWidth, destHeight), image, source, rop);
  return source.Height();
}

int CDC::SetDIBitsToDevice(int xDest, int yDest, DWORD width, DWORD height, int xSource, int ySource,
                           UINT startScan, UINT scanLines, const void* bits, const void* header, UINT) {
  if (!m_device) return 0;
  DibLayout layout;
  DibImage image;
  if (!DecodeFor(header, bits, layout, image)) return 0;
  // Sizes above INT_MAX are refused before the cast to int.
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // Only the scan lines passed take part; with all of them, the source
  // rectangle's rows count from the bottom of the bitmap.
  const long long firstRow = startScan;
  // The scan range is clamped to the bitmap: startScan 0 and scanLines 500 on a 100-row bitmap
  // answer 100.
  const long long lastRow = std::min<long long>(static_cast<long long>(startScan) + scanLines, layout.height);
  if (firstRow >= lastRow) return 0;
  CRect source(xSource, Wrap(1LL * layout.height - ySource - h), Wrap(1LL * xSource + w),
               Wrap(1LL * layout.height - ySource));
  if (layout.topDown) source = Span(xSource, ySource, w, h);
  m_device->StretchDib(m_state, Span(xDest, yDest, w, h), image, source, SRCCOPY);
  return static_cast<int>(lastRow - firstRow);
}

BOOL DrawIconEx(CDC* dc, int x, int y, HICON icon, int width, int height, UINT, CBrush*, UINT flags) {
  // Width or height 0 takes the icon's own size; the step and flicker-free brush are ignored.
  if (!dc || !dc->Device() || !icon || icon->width <= 0 || icon->height <= 0) return FALSE;
  if (width == 0) width = icon->width;
  if (height == 0) height = icon->height;
  return dc->Device()->DrawIcon(dc->State(), Span(x, y, width, height), *icon, flags);
}

}  // namespace corvane
