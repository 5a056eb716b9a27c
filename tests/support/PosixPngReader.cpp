/*
 * Decodes a PNG through cairo into PngPixels' top-down 0x00RRGGBB grid, destroying the cairo
 * surface whether decoding failed or succeeded.
 */
#include <cairo.h>

#include "support/PngReader.h"

namespace corvane::test {

bool ReadPng(const std::string& path, PngPixels& out) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return false;
  }
  out.width = cairo_image_surface_get_width(png);
  out.height = cairo_image_surface_get_height(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stride bytes apart, possibly more than width*4, so each row starts at its own
    // offset; masking drops the top byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < out.width; ++x) out.rgb[static_cast<std::size_t>(y) * out.width + x] = row[x] & 0xFFFFFF;
  }
  cairo_surface_destroy(png);
  return true;
}

}  // namespace corvane::test
