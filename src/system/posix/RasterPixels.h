// The pixels of a raster CDC's image, for showing it in a real window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "system/gdi/Dc.h"

typedef struct _cairo_surface cairo_surface_t;

namespace corvane {

// Copies the image as opaque 0xFFRRGGBB pixels, rows top to bottom; false
// for a CDC that is not a raster surface.
bool CopyRasterPixels(CDC* dc, int& width, int& height, std::vector<std::uint32_t>& pixels);

// A raster CDC that draws into a cairo image surface of the caller's
// (CAIRO_FORMAT_RGB24 or ARGB32, drawn opaque), which it keeps a reference
// to; its pixels are left as they are.  Null for any other surface, one in
// an error state or one larger than CreateRasterDC takes.
std::unique_ptr<CDC> CreateRasterDCOver(cairo_surface_t* image, int dpiX, int dpiY);

}  // namespace corvane
