// A tablet's function keys in tablet units, from libwacom's model and its
// layout drawing, and the driver's function-key table filled from them.
//
// The drawing has no outline of the tablet and no scale, so it is mapped
// this way (all in the drawing's user units until the last step):
//  1. The frame is the drawing's canvas, grown to hold any control (button,
//     ring, strip) that reaches out of it.
//  2. Each control belongs to the side of the frame nearest to its centre.
//     A side's margin is the depth of its deepest control plus the drawing's
//     own border (the least distance from any control to its side); a side
//     without controls gets the border alone.  The frame less the margins is
//     the pen's working area in the drawing.
//  3. One scale for both directions makes that area as small as it can be
//     while it holds libwacom's pen area (width x height in inches); the pen
//     area sits centred in it, and what is left over goes to the margins on
//     both sides.  The working area is then exactly libwacom's pen area, and
//     the drawing keeps its proportions.
//  4. The drawing's y runs down the page, the tablet's up from its bottom
//     edge: the map turns the drawing over.
//  5. Tablet units are 1000 per inch (fewer when the frame would pass the
//     table's 16-bit sizes).  A model without a pen area (a remote) or
//     whose controls leave no working area gets the drawing at 1 unit = 1 mm
//     and no margins.
// Keys are the buttons in libwacom's order, identifier 1 for 'A'.  A button
// with no shape in the drawing is left out of the table and reported; a
// button that the drawing has beyond libwacom's count is reported too.
#pragma once

#include <string>
#include <vector>

#include "LayoutDrawing.h"
#include "TabletModels.h"

namespace corvane::tablet {

// Tablet units run as the surface draws them: x to the right and y upwards,
// y = 0 at the tablet's bottom edge.  A key's rectangle is in the table's
// order, top < bottom in numbers: its top is its lower edge's y.
struct PlacedKey {
  int left = 0, top = 0, right = 0, bottom = 0;  // inside the frame
  int id = 0;                                    // 1 for button 'A'
};

struct KeyLayout {
  int resolution = 1000;  // tablet units per inch
  int width = 0;          // the frame
  int height = 0;
  // The margins by the tablet's edges: left x = 0, right x = width,
  // bottom y = 0, top y = height (the table's x = 0, y = 0, x = W, y = H
  // sides are left, bottom, right, top).
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  // The map from the drawing (y downwards) to the tablet:
  // x' = x * scale + offsetX, y' = offsetY - y * scale.
  double scale = 0;
  double offsetX = 0, offsetY = 0;
  std::vector<PlacedKey> keys;
  std::vector<char> unplaced;     // libwacom's buttons the drawing does not place
  std::vector<std::string> extra;  // the drawing's buttons beyond libwacom's count
  std::vector<std::string> problems;  // every problem, one line each, for the log
};

constexpr int kDefaultResolution = 1000;

// The layout of a model; drawing is its layout drawing, or null when it has
// none (or it could not be read: say why in drawingError).
KeyLayout ComputeKeyLayout(const TabletModel& model, const LayoutDrawing* drawing, const std::string& drawingError = "");

// Reads the model's drawing and computes its layout.
KeyLayout LoadKeyLayout(const TabletModel& model);

}  // namespace corvane::tablet
