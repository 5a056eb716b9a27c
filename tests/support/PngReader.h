// Reads a PNG file with the platform's own decoder (cairo on Linux, the
// Windows Imaging Component on Windows), so that the files the raster
// surface writes are checked by a reader that is not ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::test {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // top-down rows of 0x00RRGGBB

  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// false when the file is not a PNG the platform can decode.
bool ReadPng(const std::string& path, PngPixels& out);

}  // namespace corvane::test
