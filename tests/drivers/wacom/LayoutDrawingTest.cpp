/*
 * Parses SVG text, or a file via ReadLayoutDrawing, into a LayoutDrawing: a canvas box, a map from
 * control id to the bounding box of its shape in canvas units, and a list of problems. Inline
 * drawings check the canvas rules, the transform and shape handling, and how damaged controls are
 * reported while the rest is still read. Further tests check that non-SVG, hostile and badly
 * encoded input is refused with an error, and that IsControlId accepts and rejects the listed ids.
 * The same LayoutDrawing is parsed into several times, so each parse must replace the controls and
 * problems left by the one before.
 */
#include "LayoutDrawing.h"

#include <gtest/gtest.h>

#include <string>

#include "WacomTestSupport.h"

namespace corvane::tablet {
namespace {

using wacomtest::ExpectBoxNear;

TEST(LayoutDrawing, ControlsUnderNestedTransformsAndTheirCanvas) {
  // Only six ids count as controls: ButtonZ sits on an element that is not SVG, and LabelA and
  // ButtonAArrow fail IsControlId, so their huge boxes must not appear.
  const char* svg = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:i="http://www.inkscape.org/namespaces/inkscape"
     width="100mm" height="50mm" viewBox="0 0 200 100">
  <title>Test</title>
  <i:namedview id="ButtonZ"/>
  <g transform="translate(10,20)">
    <g transform="scale(2)">
      <rect id="ButtonA" x="1" y="2" width="3" height="4"/>
    </g>
    <circle id="ButtonB" cx="50" cy="0" r="5" transform="rotate(90)"/>
  </g>
  <path id="ButtonC" d="M 100 10 h 20 v 10 h -20 z"/>
  <g id="ButtonD"><rect x="0" y="90" width="5" height="5"/><circle cx="20" cy="90" r="2"/></g>
  <ellipse id="Ring" cx="150" cy="50" rx="10" ry="20"/>
  <rect id="Strip2" x="190" y="0" width="10" height="100"/>
  <rect id="LabelA" x="0" y="0" width="999" height="999"/>
  <rect id="ButtonAArrow" x="0" y="0" width="999" height="999"/>
</svg>)svg";
  LayoutDrawing d;
  std::string error;
  ASSERT_TRUE(ParseLayoutDrawing(svg, d, error)) << error;
  ExpectBoxNear(d.canvas, 0, 0, 200, 100, "the viewBox wins over width and height");
  ASSERT_EQ(d.controls.size(), 6u);
  // The rect 1,2..4,6 is scaled by 2 to 2,4..8,12 and then moved by (10,20) to 12,24..18,32.
  ExpectBoxNear(d.controls["ButtonA"], 12, 24, 18, 32, "rect under translate and scale");
  // rotate(90) takes the centre (50,0) to (0,50); then the translation.
  ExpectBoxNear(d.controls["ButtonB"], 5, 65, 15, 75, "circle under rotate and translate");
  ExpectBoxNear(d.controls["ButtonC"], 100, 10, 120, 20, "path");
  // A group's box is the union of its children: the rect 0,90..5,95 and the circle 18,88..22,92
  // give 0,88..22,95.
  ExpectBoxNear(d.controls["ButtonD"], 0, 88, 22, 95, "a group named as a button");
  // Centre (150,50) plus or minus the radii 10 and 20.
  ExpectBoxNear(d.controls["Ring"], 140, 30, 160, 70, "ellipse");
  ExpectBoxNear(d.controls["Strip2"], 190, 0, 200, 100, "strip");
  EXPECT_TRUE(d.problems.empty());
}

TEST(LayoutDrawing, CanvasFromWidthAndHeightInTheirUnits) {
  LayoutDrawing d;
  std::string error;
  ASSERT_TRUE(ParseLayoutDrawing(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="193mm" height="2in"/>)svg", d, error));
  // A length in mm becomes 96/25.4 units per mm, and 2in becomes 2 * 96 = 192.
  ExpectBoxNear(d.canvas, 0, 0, 193 * 96 / 25.4, 192, "mm and in");
  // Percentages cannot be turned into lengths, so the canvas stays empty rather than failing the
  // parse.
  ASSERT_TRUE(ParseLayoutDrawing(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%"/>)svg", d, error));
  EXPECT_TRUE(d.canvas.empty);
  ASSERT_TRUE(ParseLayoutDrawing(R"svg(<svg width="10" height="20"/>)svg", d, error));  // no namespace: still SVG
  ExpectBoxNear(d.canvas, 0, 0, 10, 20, "no namespace");
  // A viewBox of zero width is not used; width and height give the canvas instead, and the
  // fallback is recorded as the one problem.
  ASSERT_TRUE(ParseLayoutDrawing(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 0 5" width="3" height="4"/>)svg", d,
                                 error));
  ExpectBoxNear(d.canvas, 0, 0, 3, 4, "an empty viewBox falls back");
  EXPECT_EQ(d.problems.size(), 1u);
}

// Each broken control adds one problem, in document order, and is left out of the map. ButtonE's
// transform has two numbers, which rotate refuses; ButtonF's two scales multiply past the largest
// double.
TEST(LayoutDrawing, DamagedControlsAreReportedAndNotPlaced) {
  const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect id="ButtonA" x="1" y="1" width="2" height="2"/>
  <rect id="ButtonA" x="50" y="50" width="2" height="2"/>
  <rect id="ButtonB" x="1" y="1" width="0" height="2"/>
  <rect id="ButtonC" x="1" y="1" width="2cm%" height="2"/>
  <path id="ButtonD" d="M 0 0 L 5 5 Q"/>
  <g transform="rotate(1,2)"><g><rect id="ButtonE" x="1" y="1" width="2" height="2"/></g></g>
  <rect id="ButtonF" x="1" y="1" width="2" height="2" transform="scale(1e308) scale(1e308)"/>
  <text id="ButtonG" x="1" y="1">G</text>
</svg>)svg";
  LayoutDrawing d;
  std::string error;
  ASSERT_TRUE(ParseLayoutDrawing(svg, d, error)) << error;
  ASSERT_EQ(d.controls.size(), 1u);
  ExpectBoxNear(d.controls["ButtonA"], 1, 1, 3, 3, "the first of two");
  const std::string expected[] = {"ButtonA appears twice; the first one counts",
                                  "ButtonB has no shape",
                                  "ButtonC has geometry that cannot be read",
                                  "ButtonD has geometry that cannot be read",
                                  "ButtonE lies under a transform that cannot be read",
                                  "ButtonF has no shape",
                                  "ButtonG has no shape"};
  // The count is checked first so that the loop below cannot index past the list.
  ASSERT_EQ(d.problems.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(d.problems[i], expected[i]);
}

TEST(LayoutDrawing, WhatIsNoDrawingIsRefused) {
  LayoutDrawing d;
  std::string error;
  // Empty text and an unclosed tag both fail at the XML level with an error message.
  EXPECT_FALSE(ParseLayoutDrawing("", d, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseLayoutDrawing("<svg><rect", d, error));
  // The root must be an svg element, either without a namespace or in the SVG namespace; any other
  // name or namespace is refused.
  EXPECT_FALSE(ParseLayoutDrawing("<html xmlns=\"http://www.w3.org/2000/svg\"/>", d, error));
  EXPECT_EQ(error, "not an SVG drawing");
  EXPECT_FALSE(ParseLayoutDrawing("<svg xmlns=\"urn:other\"/>", d, error));
  EXPECT_FALSE(ReadLayoutDrawing("/nonexistent/drawing.svg", d, error));
  EXPECT_FALSE(error.empty());
}

TEST(LayoutDrawing, HostileDocumentsEndQuickly) {
  LayoutDrawing d;
  std::string error;
  // Entities that would expand to a billion characters: libxml2 refuses
  // the amplification.
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
  // Each entity from b to j repeats the one before it ten times, so the size grows tenfold per
  // level; the parse must fail rather than expand it.
  for (char c = 'b'; c <= 'j'; ++c) {
    bomb += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + static_cast<char>(c - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
          "<rect id=\"ButtonA\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/><desc>&j;</desc></svg>";
  EXPECT_FALSE(ParseLayoutDrawing(bomb, d, error));
  EXPECT_FALSE(error.empty());

  // Nesting deeper than any drawing: read down to a limit, and no further.
  auto nested = [](int depth) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < depth; ++i) svg += "<g>";
    svg += "<rect id=\"ButtonA\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    for (int i = 0; i < depth; ++i) svg += "</g>";
    return svg + "</svg>";
  };
  // At depth 20 the rect is read; at 200 it lies beyond the 64-level limit, so it is skipped with
  // one problem and the parse still succeeds.
  ASSERT_TRUE(ParseLayoutDrawing(nested(20), d, error));
  EXPECT_EQ(d.controls.size(), 1u);
  ASSERT_TRUE(ParseLayoutDrawing(nested(200), d, error));
  EXPECT_TRUE(d.controls.empty());
  ASSERT_EQ(d.problems.size(), 1u);
  EXPECT_EQ(d.problems[0], "elements nested deeper than 64 levels are not read");
  // At 5000 levels the XML parser itself gives up, so the whole parse fails.
  EXPECT_FALSE(ParseLayoutDrawing(nested(5000), d, error));  // libxml2's own limit
}

TEST(LayoutDrawing, ADamagedEncodingIsAnErrorNotAMessage) {
  LayoutDrawing d;
  std::string error;
  // Bytes that do not fit the declared encoding must fail the parse, and libxml2 must print
  // nothing to stderr.
  const std::string text = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><svg>\xff\xfe</svg>";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ParseLayoutDrawing(text, d, error));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(error.empty());
}

// The accepted ids include Button with one or two capitals and Ring or Strip with or without a 2;
// lowercase, digits, three letters, longer suffixes and other prefixes are refused.
TEST(LayoutDrawing, ControlIds) {
  for (const char* id : {"ButtonA", "ButtonZ", "ButtonAB", "Ring", "Ring2", "Strip", "Strip2"})
    EXPECT_TRUE(IsControlId(id)) << id;
  for (const char* id : {"Button", "Buttona", "ButtonABC", "ButtonAArrow", "Button1", "LabelA", "Ring0", "Ring12",
                         "RingCW", "StripUp", "LeaderA", ""})
    EXPECT_FALSE(IsControlId(id)) << id;
}

// Positions read by hand from libwacom's drawing of the Intuos Pro M
// (PTH-660): paths with curves, rectangles and a circle, most of them in
// groups moved by a translation.
TEST(LayoutDrawing, IntuosProMAsReadByHand) {
  LayoutDrawing d;
  std::string error;
  // The libwacom drawing must give exactly the hand-read boxes, ten controls (nine buttons and the
  // ring) and no problems.
  ASSERT_TRUE(ReadLayoutDrawing(wacomtest::LibwacomLayout("intuos-pro-2-m.svg"), d, error)) << error;
  ExpectBoxNear(d.canvas, 0, 0, 380, 250, "canvas");
  for (const wacomtest::HandBox& hand : wacomtest::IntuosProMByHand())
    ExpectBoxNear(d.controls[hand.id], hand.left, hand.top, hand.right, hand.bottom, hand.id);
  EXPECT_EQ(d.controls.size(), 10u);  // nine buttons and the ring
  EXPECT_TRUE(d.problems.empty());
}

}  // namespace
}  // namespace corvane::tablet
