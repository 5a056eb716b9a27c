// The measures of a property sheet as the platform lays it out, in pixels:
// shared by the sheet pictures (SheetPainter.cpp) and the real sheets of the
// GTK module (system/gtk), so that both place the sheet's parts alike.
// Plain numbers only: the module includes this without the dialog layer.
#pragma once

namespace corvane::sheet_metrics {

constexpr int kMargin = 7;        // between the frame, the tabs, the page and the buttons
constexpr int kButtonWidth = 75;  // the sheet's buttons (OK, Cancel, Apply)
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kComboHeight = 21;  // a closed drop-down list
// A list view's large icons are laid out on a grid of this spacing, from
// the top-left corner, each icon centred in its column.
constexpr int kIconSpacingX = 75;
constexpr int kIconSpacingY = 70;

}  // namespace corvane::sheet_metrics
