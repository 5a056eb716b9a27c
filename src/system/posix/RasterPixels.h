// The pixels of a raster CDC's image, for showing it in a real window.
#pragma once

#include <cstdint>
#include <vector>

#include "system/gdi/Dc.h"

namespace corvane {

// Copies the image as opaque 0xFFRRGGBB pixels, rows top to bottom; false
// for a CDC that is not a raster surface.
bool CopyRasterPixels(CDC* dc, int& width, int& height, std::vector<std::uint32_t>& pixels);

}  // namespace corvane
