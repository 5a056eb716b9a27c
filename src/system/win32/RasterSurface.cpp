// The raster surface on Windows: the platform's GDI drawing into a 32-bit
// top-down DIB section selected into a memory device context.  Shapes, text
// (the wide DrawTextW, so Chinese and Korean texts draw as the characters
// they are), blits, DIBs and icons (DrawIconEx, with their alpha) are the
// platform's own functions.  The image is read back from the
// DIB section's pixels and written as PNG here.
#include "system/gdi/RasterSurface.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>
#include <string>

#include "system/AtomicFile.h"
#include "system/win32/GdiHandles.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include "system/win32/GdiConvert.h"

// <windows.h> makes DrawText a macro; the device's method keeps its name.
#undef DrawText

namespace corvane {

namespace {

using win32::Utf8ToWide;

// A DIB section: 32 bits a pixel, rows top-down, 0x00RRGGBB.
class GdiBitmap : public BitmapSurface {
 public:
  // Takes ownership of the DIB section handle; bits points into the section's own pixel memory,
  // width times height 32-bit values, which lives exactly as long as the handle.
  GdiBitmap(::HBITMAP handle, std::uint32_t* bits, int width, int height)
      : m_handle(handle), m_bits(bits), m_width(width), m_height(height) {}
  // Deleting the section also frees the memory Bits() points to, so no pointer taken from Bits()
  // may outlive this object.
  ~GdiBitmap() override { ::DeleteObject(m_handle); }
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  ::HBITMAP Handle() const { return m_handle; }
  // Row y starts at y * Width(); GDI may still be writing these pixels until GdiFlush is called,
  // which is why every reader below flushes first.
  std::uint32_t* Bits() const { return m_bits; }

 private:
  ::HBITMAP m_handle;
  std::uint32_t* m_bits;
  int m_width, m_height;
};

::HBITMAP CreateDibSection(int width, int height, std::uint32_t** bits) {
  ::BITMAPINFO info = win32::TopDownBitmapInfo(width, height);
  void* pixels = nullptr;
  ::HBITMAP handle = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  // Either failure gives null, so callers test only the handle; a handle that came without pixels
  // is deleted rather than leaked.
  if (!handle || !pixels) {
    if (handle) ::DeleteObject(handle);
    return nullptr;
  }
  *bits = static_cast<std::uint32_t*>(pixels);
  return handle;
}

std::shared_ptr<GdiBitmap> MakeBitmap(int width, int height) {
  // Each side must be 1 to 32767 and the area at most 64 Mi pixels (256 MiB at 4 bytes each): 8192
  // x 8192 = 67,108,864 passes exactly, 8193 x 8192 fails; the product is taken in long long so it
  // cannot overflow.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || 1LL * width * height > (64LL << 20))
    return nullptr;
  std::uint32_t* bits = nullptr;
  ::HBITMAP handle = CreateDibSection(width, height, &bits);
  if (!handle) return nullptr;
  // Shared because both the device's m_target and the drawing state that selected the bitmap can
  // hold it (see BitmapSelected).
  return std::make_shared<GdiBitmap>(handle, bits, width, height);
}

::RECT Native(const CRect& r) { return ::RECT{r.left, r.top, r.right, r.bottom}; }

// Selects objects into a device context for one call and puts the previous
// ones back (and deletes what it made) when it goes.
class Selection {
 public:
  // SaveDC records the context's selected objects, clip and text settings; RestoreDC in the
  // destructor returns to that record, undoing every selection and clip change made in between.
  explicit Selection(::HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
  ~Selection() {
    ::RestoreDC(m_dc, m_saved);
    // Deleting only after RestoreDC has put the previous objects back means none of these is still
    // selected when it is deleted.
    for (::HGDIOBJ object : m_made) ::DeleteObject(object);
  }
  // A copy would restore the context and delete the same objects a second time.
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  void Clip(const DcState& state) {
    // Without a clip the whole bitmap is drawable; a clip only narrows the region by intersection,
    // and the restore undoes it.
    if (!state.clip) return;
    ::IntersectClipRect(m_dc, state.clip->left, state.clip->top, state.clip->right, state.clip->bottom);
  }
  // The pen's width lies inside the shape, as the drawing layer defines it.
  void Pen(const DcState& state) {
    // The stock NULL_PEN needs no deleting, so it bypasses Select and is not recorded in m_made.
    if (!state.HasPen()) {
      ::SelectObject(m_dc, ::GetStockObject(NULL_PEN));
      return;
    }
    // A width of zero or less still draws one pixel wide.
    const int width = std::max(1, state.pen->penWidth);
    // Only a solid pen becomes PS_INSIDEFRAME, which keeps the stroke inside the shape's
    // rectangle; dashed and other styles pass unchanged.
    const int style = state.pen->penStyle == PS_SOLID ? PS_INSIDEFRAME : state.pen->penStyle;
    // A failed CreatePen yields null, which Select skips, leaving the context's current pen in
    // place.
    Select(::CreatePen(style, width, state.pen->color));
  }
  void Brush(const DcState& state) {
    if (!state.HasBrush()) {
      ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
      return;
    }
    Select(::CreateSolidBrush(state.brush->color));
  }
  void Font(const DcState& state) {
    // Without a font in the state an all-zero LOGFONT is used, and the defaults below complete it.
    LOGFONT narrow{};
    if (state.font) narrow = state.font->font;
    ::LOGFONTW wide = win32::WideLogFont(narrow);
    // A height of 0 becomes -16, which asks for characters 16 pixels tall, internal leading not
    // counted.
    if (wide.lfHeight == 0) wide.lfHeight = -16;
    wide.lfCharSet = DEFAULT_CHARSET;  // the face's own script, with the system's font linking
    // Output and clip precision go back to 0, the platform's defaults, whatever the state carried.
    wide.lfOutPrecision = 0;
    wide.lfClipPrecision = 0;
    // CountUnrenderableCharacters makes the same choice, so it tests the face that drawing really
    // uses.
    if (!wide.lfFaceName[0]) wcsncpy(wide.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    Select(::CreateFontIndirectW(&wide));
  }
  void Text(const DcState& state) {
    ::SetTextColor(m_dc, state.textColor);
    ::SetBkColor(m_dc, state.bkColor);
    ::SetBkMode(m_dc, state.bkMode == TRANSPARENT ? TRANSPARENT : OPAQUE);
  }

 private:
  void Select(::HGDIOBJ object) {
    // Only objects made here are recorded, so each is deleted exactly once; a null from a failed
    // create is skipped.
    if (!object) return;
    ::SelectObject(m_dc, object);
    m_made.push_back(object);
  }
  ::HDC m_dc;
  int m_saved;
  std::vector<::HGDIOBJ> m_made;
};

::HICON NativeIcon(const IconImage& icon);

// Draws into the GdiBitmap selected as its target through one memory device context; each call
// builds its GDI objects for that call through a Selection, and each call that would change pixels
// returns early while no target is selected.
class GdiDevice : public DcDevice {
 public:
  // The memory context starts with its own one-pixel bitmap; m_original keeps it so Target and the
  // destructor can select it back.
  GdiDevice(std::shared_ptr<GdiBitmap> target, int dpiX, int dpiY)
      : m_dc(::CreateCompatibleDC(nullptr)), m_dpiX(dpiX), m_dpiY(dpiY) {
    if (m_dc) m_original = ::GetCurrentObject(m_dc, OBJ_BITMAP);
    Target(std::move(target));
  }
  ~GdiDevice() override {
    // Selecting the original bitmap back before DeleteDC releases the target, so the GdiBitmap can
    // be deleted on its own.
    if (!m_dc) return;
    ::SelectObject(m_dc, m_original);
    ::DeleteDC(m_dc);
  }

  // False when CreateCompatibleDC failed; callers check this right after construction and drop the
  // device.
  bool Valid() const { return m_dc != nullptr; }
  GdiBitmap* Bitmap() const { return m_target.get(); }
  ::HDC Handle() const { return m_dc; }

  int GetDeviceCaps(int index) const override {
    // With no target selected the device reports a width and height of 0.
    return RasterDeviceCaps(index, m_dpiX, m_dpiY, m_target ? m_target->Width() : 0, m_target ? m_target->Height() : 0);
  }

  std::unique_ptr<DcDevice> CreateCompatibleDevice() override {
    // The new device has no target and the same resolution; it can draw only after a bitmap is
    // selected into it through BitmapSelected.
    auto device = std::make_unique<GdiDevice>(nullptr, m_dpiX, m_dpiY);
    if (!device->Valid()) return nullptr;
    return device;
  }

  std::shared_ptr<BitmapSurface> CreateCompatibleBitmap(int width, int height) override {
    return MakeBitmap(width, height);
  }

  void BitmapSelected(const DcState& state) override {
    // A bitmap of another kind, or none at all, leaves the device without a target, so later
    // drawing calls do nothing.
    Target(state.bitmap ? std::dynamic_pointer_cast<GdiBitmap>(state.bitmap->bitmap) : nullptr);
  }

  void Rectangle(const DcState& state, const CRect& r) override {
    Outline(state, r, [&](int right, int bottom) { ::Rectangle(m_dc, r.left, r.top, right, bottom); });
  }

  // e gives the width and height of the ellipse that rounds the corners.
  void RoundRect(const DcState& state, const CRect& r, CPoint e) override {
    Outline(state, r, [&](int right, int bottom) { ::RoundRect(m_dc, r.left, r.top, right, bottom, e.x, e.y); });
  }

  void FillRect(const DcState& state, const CRect& r, const GdiObjectData& brush) override {
    // Nothing is drawn without a target, with a null brush, or for an empty rectangle.
    if (!m_target || brush.null || r.IsRectEmpty()) return;
    Selection use(m_dc);
    use.Clip(state);
    ::HBRUSH solid = ::CreateSolidBrush(brush.color);
    // This brush is deleted right after the fill rather than through the Selection, so it is never
    // left selected.
    if (!solid) return;
    // GDI fills up to but not including the right and bottom edges.
    const ::RECT rect = Native(r);
    ::FillRect(m_dc, &rect, solid);
    ::DeleteObject(solid);
  }

  int DrawText(const DcState& state, std::string_view text, CRect& rect, UINT format) override {
    // Measuring needs no target: the memory context's own one-pixel bitmap
    // serves.
    Selection use(m_dc);
    use.Clip(state);
    use.Font(state);
    use.Text(state);
    std::wstring wide = Utf8ToWide(text);
    ::RECT native = Native(rect);
    const bool measure = (format & DT_CALCRECT) != 0;
    // With DT_CALCRECT DrawTextW only measures, so that case runs without a target; a real draw
    // without one returns 0.
    if (!measure && !m_target) return 0;
    const int height = ::DrawTextW(m_dc, wide.data(), static_cast<int>(wide.size()), &native, format);
    // Only right and bottom change, and only when measuring; left and top stay as the caller gave
    // them.
    if (measure) {
      rect.right = native.right;
      rect.bottom = native.bottom;
    }
    return height;
  }

  BOOL DrawIcon(const DcState& state, const CRect& dest, const IconImage& icon, UINT flags) override {
    // An empty destination counts as done, before the target or the icon is looked at.
    if (dest.IsRectEmpty()) return TRUE;
    if (!m_target) return FALSE;
    ::HICON native = NativeIcon(icon);
    if (!native) return FALSE;
    Selection use(m_dc);
    use.Clip(state);
    // The DI_NORMAL bits are kept from flags: DI_MASK alone stays DI_MASK, while flags with none
    // of them (0, say) become DI_NORMAL; all other flag bits are dropped.
    return ::DrawIconEx(m_dc, dest.left, dest.top, native, dest.Width(), dest.Height(), 0, nullptr,
                        flags & DI_NORMAL ? flags & DI_NORMAL : DI_NORMAL);
  }

  BOOL StretchBlt(const DcState& state, const CRect& dest, const DcState&, DcDevice& source, const CRect& src,
                  DWORD rop) override {
    // The source must be a GdiDevice with a bitmap selected; the source's drawing state plays no
    // part.
    auto* gdi = dynamic_cast<GdiDevice*>(&source);
    if (!gdi || !gdi->Bitmap() || !m_target) return FALSE;
    return Blit(state, dest, gdi->Handle(), src, rop);
  }

  int StretchDib(const DcState& state, const CRect& dest, const DibImage& image, const CRect& src,
                 DWORD rop) override {
    // The pixel count must match the size exactly: a 4 x 3 image needs 12 pixels.
    if (!m_target || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
      return 0;
    std::uint32_t* bits = nullptr;
    ::HBITMAP section = CreateDibSection(image.width, image.height, &bits);
    if (!section) return 0;
    // The top byte is cleared so the pixels enter the section as 0x00RRGGBB, the form GdiBitmap
    // keeps.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) bits[i] = image.pixels[i] & 0x00FFFFFF;
    ::HDC source = ::CreateCompatibleDC(m_dc);
    ::HGDIOBJ old = ::SelectObject(source, section);
    const BOOL done = Blit(state, dest, source, src, rop);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(section);
    // Success answers the source rectangle's height, failure 0.
    return done ? src.Height() : 0;
  }

 private:
  // Rectangle and RoundRect: drawn with the state's clip, pen and brush, to
  // the right and bottom edge that draw is given.  Without a pen GDI leaves
  // out the right and bottom edge of the fill: the shape grows by one.
  template <typename Draw>
  void Outline(const DcState& state, const CRect& r, Draw draw) {
    if (!m_target || r.IsRectEmpty()) return;
    Selection use(m_dc);
    use.Clip(state);
    use.Pen(state);
    use.Brush(state);
    // Example: r from (0,0) to (10,10) without a pen gets right and bottom 11, so the fill covers
    // columns and rows 0 to 9, the same area a pen's inside frame bounds.
    const int grow = state.HasPen() ? 0 : 1;
    draw(r.right + grow, r.bottom + grow);
  }

  void Target(std::shared_ptr<GdiBitmap> bitmap) {
    m_target = std::move(bitmap);
    // The new target is selected, or the context's original bitmap when there is none.
    if (m_dc) ::SelectObject(m_dc, m_target ? static_cast<::HGDIOBJ>(m_target->Handle()) : m_original);
  }

  BOOL Blit(const DcState& state, const CRect& dest, ::HDC source, const CRect& src, DWORD rop) {
    // A zero-sized destination or source draws nothing and still reports success.
    if (dest.Width() == 0 || dest.Height() == 0 || src.Width() == 0 || src.Height() == 0) return TRUE;
    Selection use(m_dc);
    use.Clip(state);
    ::SetStretchBltMode(m_dc, state.stretchMode == HALFTONE ? HALFTONE : COLORONCOLOR);
    // HALFTONE needs the brush origin set after the mode is chosen; every other mode becomes
    // COLORONCOLOR, which drops pixels when shrinking instead of averaging them.
    if (state.stretchMode == HALFTONE) ::SetBrushOrgEx(m_dc, 0, 0, nullptr);
    // A raster operation of 0 means a plain copy.
    return ::StretchBlt(m_dc, dest.left, dest.top, dest.Width(), dest.Height(), source, src.left, src.top,
                        src.Width(), src.Height(), rop ? rop : SRCCOPY);
  }

  ::HDC m_dc;
  ::HGDIOBJ m_original = nullptr;
  // Null while no bitmap is selected; every drawing method tests it first.
  std::shared_ptr<GdiBitmap> m_target;
  int m_dpiX, m_dpiY;
};

// The platform's icon for an icon image: the one it was extracted as, or one
// made from its pixels (kept with the image for the next time).
::HICON NativeIcon(const IconImage& icon) {
  // A handle already made is reused; the shared_ptr's deleter destroys it when the last holder of
  // the image lets go.
  if (icon.rendered) return static_cast<::HICON>(icon.rendered.get());
  if (icon.width <= 0 || icon.height <= 0 || icon.width > 1024 || icon.height > 1024 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height)
    return nullptr;
  std::uint32_t* bits = nullptr;
  ::HBITMAP colour = CreateDibSection(icon.width, icon.height, &bits);
  if (!colour) return nullptr;
  std::copy(icon.pixels.begin(), icon.pixels.end(), bits);  // 0xAARRGGBB, as the platform keeps icons
  // The mask: set where the image is fully transparent, rows padded to 16 bits.
  const int stride = (icon.width + 15) / 16 * 2;
  std::vector<BYTE> maskBits(static_cast<std::size_t>(stride) * icon.height, 0);
  // Bit for x is byte x / 8, most significant bit first: x = 10 sets 0x20 in byte 1.
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      if ((icon.pixels[static_cast<std::size_t>(y) * icon.width + x] >> 24) == 0)
        maskBits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  ::HBITMAP mask = ::CreateBitmap(icon.width, icon.height, 1, 1, maskBits.data());
  ::ICONINFO info = {};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = colour;
  ::HICON native = mask ? ::CreateIconIndirect(&info) : nullptr;
  // The icon holds its own copies of both bitmaps, so they are deleted right after it is made.
  if (mask) ::DeleteObject(mask);
  ::DeleteObject(colour);
  if (!native) return nullptr;
  // Later calls with the same image return this handle without rebuilding it.
  icon.rendered = std::shared_ptr<void>(native, [](void* handle) { ::DestroyIcon(static_cast<::HICON>(handle)); });
  return native;
}

// Null for a null dc or a device of another kind, so the functions below accept any CDC.
GdiDevice* GdiOf(CDC* dc) { return dc ? dynamic_cast<GdiDevice*>(dc->Device()) : nullptr; }

// ---------------------------------------------------------------- PNG

std::uint32_t Crc32(const std::string& data, std::size_t from) {
  static std::uint32_t table[256];
  static bool ready = false;
  // The table is built on the first call from the reflected polynomial 0xEDB88320 that PNG's
  // CRC-32 uses.
  if (!ready) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  // Only bytes from position from to the end are covered.
  for (std::size_t i = from; i < data.size(); ++i)
    crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBig(std::string& out, std::uint32_t value) {
  // Most significant byte first, as PNG stores every number.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and data but not the length, so start marks where the type begins: for
  // IEND it is the CRC of the four letters alone.
  const std::size_t start = png.size();
  png += type;
  png += data;
  PutBig(png, Crc32(png, start));
}

// An RGB PNG whose zlib stream holds stored (uncompressed) blocks: no
// compressor needed, and every reader reads it.
std::string EncodePng(const GdiBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  std::string raw;
  // Each row is one filter byte plus three bytes a pixel: a width of 100 gives 301 bytes a row.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    const std::uint32_t* row = bitmap.Bits() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // Red sits in bits 16 to 23 of the 0x00RRGGBB pixel, green in 8 to 15, blue in 0 to 7.
      raw += static_cast<char>((row[x] >> 16) & 0xFF);
      raw += static_cast<char>((row[x] >> 8) & 0xFF);
      raw += static_cast<char>(row[x] & 0xFF);
    }
  }
  // Deflate with a 32 KiB window; 0x7801 = 30721 = 31 x 991, so the header's check bits hold.
  std::string zlib = "\x78\x01";
  // Adler-32 of the uncompressed bytes, both sums kept modulo 65521, written after the blocks.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes: 150,000 raw bytes give blocks of 65535, 65535 and
  // 18930, the last marked final; at == 0 still emits one empty final block for empty data, and
  // the break below ends that case.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    // Bit 0 marks the final block; the block type bits stay 00, stored.
    zlib += static_cast<char>(at + length >= raw.size() ? 1 : 0);
    // LEN little-endian, then NLEN, its ones' complement, which readers check against it.
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(raw, at, length);
    if (raw.empty()) break;
  }
  // The checksum goes out big-endian, sum b in the high half.
  PutBig(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig(header, static_cast<std::uint32_t>(width));
  PutBig(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::unique_ptr<CDC> CreateRasterDC(int width, int height, int dpiX, int dpiY) {
  auto bitmap = MakeBitmap(width, height);
  if (!bitmap) return nullptr;
  // Every pixel starts white, 0x00FFFFFF, before any drawing.
  std::fill(bitmap->Bits(), bitmap->Bits() + static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
  // A resolution of zero or less becomes 96 dots an inch.
  auto device = std::make_unique<GdiDevice>(std::move(bitmap), dpiX > 0 ? dpiX : 96, dpiY > 0 ? dpiY : 96);
  if (!device->Valid()) return nullptr;
  return std::make_unique<CDC>(std::move(device));
}

COLORREF GetRasterPixel(CDC* dc, int x, int y) {
  GdiDevice* device = GdiOf(dc);
  // CLR_INVALID answers a missing device, a missing bitmap, or a point outside the bitmap.
  if (!device || !device->Bitmap()) return CLR_INVALID;
  const GdiBitmap& bitmap = *device->Bitmap();
  if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return CLR_INVALID;
  ::GdiFlush();
  // GdiFlush above finishes queued drawing before the pixel is read straight from memory.
  const std::uint32_t p = bitmap.Bits()[static_cast<std::size_t>(y) * bitmap.Width() + x];
  // The 0x00RRGGBB pixel is regrouped into a COLORREF with the RGB macro.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool WriteRasterPng(CDC* dc, const char* path) {
  GdiDevice* device = GdiOf(dc);
  if (!device || !device->Bitmap() || !path) return false;
  ::GdiFlush();
  // The PNG is built whole in memory and handed to WriteOutputFile, whose result is returned.
  return WriteOutputFile(path, EncodePng(*device->Bitmap()));
}

namespace {

// The faces the platform links to a face for the characters it lacks (the
// system's font links: "file,face" entries, or "file" alone, which names no
// face to ask for and is left out).
std::vector<std::wstring> LinkedFaces(const std::wstring& face) {
  std::vector<std::wstring> faces;
  ::DWORD bytes = 0;
  const ::HKEY machine = reinterpret_cast<::HKEY>(HKEY_LOCAL_MACHINE);
  const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
  // The first call asks only for the size in bytes; a missing value, an empty one or one over 1
  // MiB gives no faces.
  if (::RegGetValueW(machine, key, face.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      bytes == 0 || bytes > (1u << 20))
    return faces;
  // Two extra zeros make sure the list ends in an empty string even if the stored data lacks its
  // terminators.
  std::vector<wchar_t> list(bytes / sizeof(wchar_t) + 2, L'\0');
  if (::RegGetValueW(machine, key, face.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, list.data(), &bytes) !=
      ERROR_SUCCESS)
    return faces;
  for (const wchar_t* entry = list.data(); *entry; entry += std::wcslen(entry) + 1) {
    const std::wstring text(entry);
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring::npos) continue;
    const std::size_t end = text.find(L',', comma + 1);
    // An entry "a.ttf,Face,128,96" gives "Face", the text between its first two commas;
    // "a.ttf,Face" gives the rest after the comma.
    faces.push_back(text.substr(comma + 1, end == std::wstring::npos ? std::wstring::npos : end - comma - 1));
  }
  return faces;
}

}  // namespace

// A character renders when the font has a glyph for it, or one of the fonts
// the platform links to the font's face (which DrawTextW falls back to).
int CountUnrenderableCharacters(const LOGFONT& font, const char* text) {
  if (!text) return 0;
  const std::wstring wide = Utf8ToWide(text);
  if (wide.empty()) return 0;
  ::HDC dc = ::CreateCompatibleDC(nullptr);
  // Without a context every character counts as unrenderable.
  if (!dc) return static_cast<int>(wide.size());
  LOGFONT face = font;
  if (!face.lfFaceName[0]) std::strcpy(face.lfFaceName, "Tahoma");  // what Selection::Font picks
  // The font's own face comes first, its linked faces after it in registry order.
  std::vector<std::wstring> faces = {Utf8ToWide(std::string(face.lfFaceName, strnlen(face.lfFaceName, LF_FACESIZE)))};
  for (std::wstring& linked : LinkedFaces(faces.front())) faces.push_back(std::move(linked));
  // One flag for each UTF-16 unit, so a character outside the Basic Multilingual Plane counts as
  // two.
  std::vector<bool> shown(wide.size(), false);
  for (const std::wstring& name : faces) {
    DcState state;
    auto data = std::make_shared<GdiObjectData>();
    data->kind = GdiKind::Font;
    data->font = face;
    const std::string narrow = win32::WideToUtf8(name);
    std::strncpy(data->font.lfFaceName, narrow.c_str(), LF_FACESIZE - 1);
    data->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    state.font = data;
    // Each face gets its own Selection, so its font is deselected and deleted before the next one
    // is tried.
    Selection use(dc);
    use.Font(state);
    std::vector<WORD> glyphs(wide.size());
    // A face whose glyph lookup fails is skipped and leaves the flags as they are.
    if (::GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
      continue;
    // With GGI_MARK_NONEXISTING_GLYPHS a missing glyph reads 0xFFFF; a unit counts as shown once
    // any face has it.
    for (std::size_t i = 0; i < wide.size(); ++i) shown[i] = shown[i] || glyphs[i] != 0xFFFF;
  }
  ::DeleteDC(dc);
  // The answer is the number of UTF-16 units that no face covers.
  return static_cast<int>(std::count(shown.begin(), shown.end(), false));
}

}  // namespace corvane

namespace corvane::win32 {

void* RasterDeviceContext(CDC* dc) {
  GdiDevice* device = GdiOf(dc);
  // Only a device with a bitmap selected hands out its context, and pending drawing is flushed
  // first; the device still owns the handle.
  if (!device || !device->Bitmap()) return nullptr;
  ::GdiFlush();
  return device->Handle();
}

// The handle stays owned by the icon image, which destroys it when its last holder goes.
void* IconHandle(const IconImage& icon) { return NativeIcon(icon); }

}  // namespace corvane::win32
