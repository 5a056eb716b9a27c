/*
 * Turns a tablet model and its parsed layout drawing into the function-key table in tablet units.
 * ComputeKeyLayout first grows the canvas into a frame that holds every control. It then gives
 * each control to its nearest side to size the margins, and picks one scale, lowering the
 * resolution if it must, so the working area holds the model's pen area within 16-bit sizes. Last,
 * it maps each button's box through a map that turns y over. Each fallback and mismatch becomes a
 * line in problems instead of a failure; LoadKeyLayout reads the file and passes the drawing, or
 * the read error, on.
 */
#include "KeyLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::tablet {

namespace {

// The table's sizes are unsigned 16-bit values.
constexpr double kLargestSize = 65535;

// Keeps what follows the last '/', so problems name the drawing without its directory; a path with
// no slash comes back whole.
std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double value) { return static_cast<int>(std::lround(value)); }

// The frame of a model without a usable drawing: its pen area, at least an
// inch each way, and no keys.
void PenAreaOnly(const TabletModel& model, KeyLayout& out) {
  // Relies on out.resolution being set already; a model with 0 inches, such as a remote, still
  // gets a frame of 1000 by 1000 units at the default resolution.
  out.width = std::max(model.widthInches, 1) * out.resolution;
  out.height = std::max(model.heightInches, 1) * out.resolution;
  for (const ButtonInfo& button : model.buttons) out.unplaced.push_back(button.letter);
}

// Indexes band and margin, in the same order as the per-control distance, depth and gap arrays
// below.
enum Side { kLeft, kTop, kRight, kBottom };

}  // namespace

KeyLayout ComputeKeyLayout(const TabletModel& model, const LayoutDrawing* drawing, const std::string& drawingError) {
  KeyLayout out;
  out.resolution = kDefaultResolution;
  const std::string file = FileName(model.layoutFile);

  // Stays empty when there is no drawing, which sends the code straight to the pen-area frame.
  Box frame;
  if (drawing) {
    for (const std::string& problem : drawing->problems) out.problems.push_back(file + ": " + problem);
    frame = drawing->canvas;
    for (const auto& [id, box] : drawing->controls) frame.Add(box);
  }
  // The negated comparisons also catch NaN, so an empty frame, a zero extent or coordinates that
  // overflowed all end here.
  if (!drawing || !(frame.Width() > 0) || !(frame.Height() > 0) || !std::isfinite(frame.Width()) ||
      !std::isfinite(frame.Height())) {
    PenAreaOnly(model, out);
    // A model without buttons needs no drawing, so it gets the bare frame with no problem
    // reported.
    if (!model.buttons.empty()) {
      if (model.layoutFile.empty())
        out.problems.push_back("libwacom has no layout drawing for the " + std::to_string(model.buttons.size()) +
                               " buttons");
      else if (!drawing)
        out.problems.push_back(file + " cannot be read: " + drawingError);
      else if (frame.empty || !(frame.Width() > 0) || !(frame.Height() > 0))
        out.problems.push_back(file + " has neither a canvas nor controls");
      else
        out.problems.push_back(file + " is too large to measure");
      out.problems.push_back("no button could be placed");
    }
    return out;
  }

  // Margins in drawing units: each control deepens the band of its side.
  double band[4] = {0, 0, 0, 0};
  // Starts infinite so the first control sets it; with no controls it stays infinite and becomes 0
  // just below.
  double border = std::numeric_limits<double>::infinity();
  for (const auto& [id, b] : drawing->controls) {
    const Point c = b.Centre();
    // Example: frame 0..300 by 0..200 and a button 10..30 by 50..70, centre (20, 60): distances
    // 20, 60, 280, 140 pick the left side, depth 30, gap 10.
    const double distance[4] = {c.x - frame.left, c.y - frame.top, frame.right - c.x, frame.bottom - c.y};
    // On a tie min_element keeps the first, so left wins over top, top over right, right over
    // bottom.
    const int side = static_cast<int>(std::min_element(distance, distance + 4) - distance);
    const double depth[4] = {b.right - frame.left, b.bottom - frame.top, frame.right - b.left, frame.bottom - b.top};
    const double gap[4] = {b.left - frame.left, b.top - frame.top, frame.right - b.right, frame.bottom - b.bottom};
    band[side] = std::max(band[side], depth[side]);
    // A control reaching past its side has a negative gap; the clamp keeps the border from going
    // below 0.
    border = std::min(border, std::max(gap[side], 0.0));
  }
  if (!std::isfinite(border)) border = 0;
  double margin[4];
  // With the example above, margins are left 40 (30 + 10) and 10 on each other side.
  for (int side = 0; side < 4; ++side) margin[side] = band[side] > 0 ? band[side] + border : border;
  const double innerWidth = frame.Width() - margin[kLeft] - margin[kRight];
  const double innerHeight = frame.Height() - margin[kTop] - margin[kBottom];
  // A pen area needs both inch sizes and room left inside the margins; without one, the margins
  // are dropped and the whole frame is scaled.
  bool penArea = model.widthInches > 0 && model.heightInches > 0 && innerWidth > 0 && innerHeight > 0;
  if (!penArea)
    for (double& m : margin) m = 0;

  // Tablet units per drawing unit; with a pen area, what the drawing's
  // working area holds beyond it in either direction.  Everything scales
  // with the resolution, so a frame too large for 16 bits at 1000 units per
  // inch needs one smaller resolution.
  auto scaleAt = [&](double r) {
    // The larger ratio makes the tighter direction fit exactly. Example: inner 250 by 180 units,
    // pen 8 by 6 inches: 8/250 = 0.032, 6/180 = 0.0333, so scale is 33.3 at 1000 per inch. Without
    // a pen area a drawing unit is taken as a millimetre.
    return penArea ? r * std::max(model.widthInches / innerWidth, model.heightInches / innerHeight) : r / 25.4;
  };
  const double largest = std::max(frame.Width(), frame.Height()) * scaleAt(out.resolution);
  // Aims at 65534 so that rounding cannot pass 65535. Example: longest side 1000 units at scale
  // 100 gives 100000, so resolution = int(1000 * 65534 / 100000) = 655.
  if (largest > kLargestSize) out.resolution = static_cast<int>(out.resolution * (kLargestSize - 1) / largest);
  double scale = scaleAt(out.resolution);
  if (out.resolution < 1) {
    // Not even at a unit per inch: the drawing is out of all proportion.
    out.resolution = 1;
    penArea = false;
    for (double& m : margin) m = 0;
    // Maps the longer side of the frame straight to 65534 units, whatever the pen area.
    scale = (kLargestSize - 1) / std::max(frame.Width(), frame.Height());
    out.problems.push_back(file + " is too large for any tablet; its working area is not the pen area");
  }
  // With the example: 250 * 33.33 = 8333 units wide against a pen 8000 wide leaves 333 to share.
  const double spareX = penArea ? std::max(0.0, innerWidth * scale - model.widthInches * out.resolution) : 0;
  const double spareY = penArea ? std::max(0.0, innerHeight * scale - model.heightInches * out.resolution) : 0;
  out.width = std::max(1, Round(frame.Width() * scale));
  out.height = std::max(1, Round(frame.Height() * scale));
  // Half the spare goes left (and top), which centres the pen area: 166.5 in the example.
  out.marginLeft = Round(margin[kLeft] * scale + spareX / 2);
  out.marginTop = Round(margin[kTop] * scale + spareY / 2);
  if (penArea) {
    // The working area exactly the pen area, whatever the rounding did.
    out.marginRight = std::max(0, out.width - out.marginLeft - model.widthInches * out.resolution);
    out.marginBottom = std::max(0, out.height - out.marginTop - model.heightInches * out.resolution);
  } else {
    out.marginRight = Round(margin[kRight] * scale);
    out.marginBottom = Round(margin[kBottom] * scale);
  }

  out.scale = scale;
  out.offsetX = -frame.left * scale;
  // Tablet y runs upwards: the drawing's top edge is y = height.
  out.offsetY = out.height + frame.top * scale;
  // Every control lies inside the frame, so the clamp only absorbs rounding at the edges.
  auto mapX = [&](double x) { return Round(std::clamp(x * scale + out.offsetX, 0.0, double(out.width))); };
  auto mapY = [&](double y) { return Round(std::clamp(out.offsetY - y * scale, 0.0, double(out.height))); };
  for (size_t i = 0; i < model.buttons.size(); ++i) {
    const char letter = model.buttons[i].letter;
    // Button i is looked up as "Button" plus its letter and gets identifier i + 1, whatever its
    // letter.
    const auto found = drawing->controls.find(std::string("Button") + letter);
    if (found == drawing->controls.end()) {
      out.unplaced.push_back(letter);
      out.problems.push_back(std::string("button ") + letter + " has no shape in " + file + "; it is left out");
      continue;
    }
    const Box& b = found->second;
    PlacedKey key;
    // At least a unit each way, inside the frame.
    key.left = std::min(mapX(b.left), out.width - 1);
    // The drawing's lower edge b.bottom becomes the smaller tablet y, hence key.top. The min and
    // max keep a unit each way: a box mapping to left = right = width ends as width - 1..width.
    key.top = std::min(mapY(b.bottom), out.height - 1);
    key.right = std::max(mapX(b.right), key.left + 1);
    key.bottom = std::max(mapY(b.top), key.top + 1);
    key.id = static_cast<int>(i) + 1;
    out.keys.push_back(key);
  }
  for (const auto& [id, box] : drawing->controls) {
    // Rings and strips are skipped here. Example with four buttons: "ButtonE" gives 'E' - 'A' = 4,
    // not below 4, and "ButtonAB" has two letters, so both are extra.
    if (id.compare(0, 6, "Button") != 0) continue;
    const std::string letters = id.substr(6);
    const bool counted = letters.size() == 1 && static_cast<size_t>(letters[0] - 'A') < model.buttons.size();
    if (counted) continue;
    out.extra.push_back(id);
    out.problems.push_back(file + " draws " + id + ", beyond libwacom's " + std::to_string(model.buttons.size()) +
                           " buttons; it is left out");
  }
  return out;
}

KeyLayout LoadKeyLayout(const TabletModel& model) {
  // With no file the error text is empty; ComputeKeyLayout reports the missing drawing only if the
  // model has buttons.
  if (model.layoutFile.empty()) return ComputeKeyLayout(model, nullptr);
  LayoutDrawing drawing;
  std::string error;
  // A file that does not parse as SVG goes on as a null drawing, and its error ends up in
  // problems.
  if (!ReadLayoutDrawing(model.layoutFile, drawing, error)) return ComputeKeyLayout(model, nullptr, error);
  return ComputeKeyLayout(model, &drawing);
}

}  // namespace corvane::tablet
