// A tablet's layout drawing (SVG), possibly damaged or hostile, read as the
// tablet driver module reads libwacom's drawings, then laid out as the keys
// of a tablet with as many buttons as the first byte says.  Checks: every
// control's box is finite and not inside out; every button is either a key
// or reported; every key lies inside the frame with a size; the frame fits
// the table's 16-bit sizes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeyLayout.h"
#include "LayoutDrawing.h"
#include "support/FuzzSupport.h"

using namespace corvane::tablet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int buttons = data[0] % 27;
  const int width = data[0] / 27 % 4 * 6;  // 0 (no pen area), 6, 12 or 18 inches
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  LayoutDrawing drawing;
  std::string error;
  if (!ParseLayoutDrawing(text, drawing, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const auto& [id, box] : drawing.controls) {
    FUZZ_CHECK(IsControlId(id));
    FUZZ_CHECK(!box.empty && std::isfinite(box.left) && std::isfinite(box.bottom));
    FUZZ_CHECK(box.left <= box.right && box.top <= box.bottom);
  }

  TabletModel model;
  model.layoutFile = "/fuzz/drawing.svg";
  model.widthInches = width;
  model.heightInches = width * 2 / 3;
  for (int i = 0; i < buttons; ++i) model.buttons.push_back(ButtonInfo{static_cast<char>('A' + i), 0x100 + i, 0});
  const KeyLayout layout = ComputeKeyLayout(model, &drawing);
  FUZZ_CHECK(layout.keys.size() + layout.unplaced.size() == model.buttons.size());
  FUZZ_CHECK(layout.width >= 1 && layout.width <= 65535 && layout.height >= 1 && layout.height <= 65535);
  FUZZ_CHECK(layout.resolution >= 1);
  int lastId = 0;
  for (const PlacedKey& key : layout.keys) {
    FUZZ_CHECK(key.id > lastId && key.id <= buttons);
    lastId = key.id;
    FUZZ_CHECK(0 <= key.left && key.left < key.right && key.right <= layout.width);
    FUZZ_CHECK(0 <= key.top && key.top < key.bottom && key.bottom <= layout.height);
  }
  return 0;
}
