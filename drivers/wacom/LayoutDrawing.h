// A tablet's layout drawing: the SVG file that libwacom keeps for each
// tablet with buttons, read with libxml2.  What is kept is the canvas and
// the bounding box of each control: the buttons ("ButtonA", "ButtonB", ...),
// the touch rings ("Ring", "Ring2") and the touch strips ("Strip", "Strip2"),
// each in the drawing's user units after every transform on the way to it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "SvgGeometry.h"

namespace corvane::tablet {

struct LayoutDrawing {
  // The drawing's canvas in user units: the root's viewBox, else its width
  // and height; empty when the root gives neither (or gives percentages).
  Box canvas;
  // Each control's box by its id, in user units.
  std::map<std::string, Box> controls;
  // What could not be read: one line each (an element with damaged
  // geometry, a transform that does not parse, ...).
  std::vector<std::string> problems;
};

// The controls' ids: "Button" and one to two capitals, "Ring" or "Strip"
// with an optional number.
bool IsControlId(std::string_view id);

// Reads a drawing from a file or from memory.  False (with error set) when
// the text is not an SVG document at all; a document with damaged parts
// answers true and lists them in problems.
bool ReadLayoutDrawing(const std::string& path, LayoutDrawing& out, std::string& error);
bool ParseLayoutDrawing(std::string_view text, LayoutDrawing& out, std::string& error);

}  // namespace corvane::tablet
