#include "SvgGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace corvane::tablet {
namespace {

constexpr double kTolerance = 1e-9;

void ExpectBox(const Box& box, double left, double top, double right, double bottom, const std::string& what) {
  ASSERT_FALSE(box.empty) << what;
  EXPECT_NEAR(box.left, left, 1e-6) << what;
  EXPECT_NEAR(box.top, top, 1e-6) << what;
  EXPECT_NEAR(box.right, right, 1e-6) << what;
  EXPECT_NEAR(box.bottom, bottom, 1e-6) << what;
}

TEST(SvgTransform, EachKindMapsAPointAsSvgSays) {
  const struct {
    const char* text;
    Point in;
    Point out;
  } cases[] = {
      {"", {3, 4}, {3, 4}},
      {"translate(10)", {3, 4}, {13, 4}},
      {"translate(10,-2)", {3, 4}, {13, 2}},
      {"scale(2)", {3, 4}, {6, 8}},
      {"scale(2 -1)", {3, 4}, {6, -4}},
      {"rotate(90)", {1, 0}, {0, 1}},
      {"rotate(-90, 31 80)", {31, 70}, {21, 80}},  // about (31, 80)
      {"skewX(45)", {0, 2}, {2, 2}},
      {"skewY(45)", {2, 0}, {2, 2}},
      {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
      // A list applies its last transform first.
      {"translate(10,0) scale(2)", {1, 1}, {12, 2}},
      {"scale(2),translate(10,0)", {1, 1}, {22, 2}},
      {" rotate(90)translate(1e1 .5) ", {0, 0}, {-0.5, 10}},
  };
  for (const auto& c : cases) {
    Matrix m;
    ASSERT_TRUE(ParseTransform(c.text, m)) << c.text;
    const Point p = m.Apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, kTolerance) << c.text;
    EXPECT_NEAR(p.y, c.out.y, kTolerance) << c.text;
  }
}

TEST(SvgTransform, DamagedListsAreRefusedWhole) {
  for (const char* text : {"translate(", "rotate(1,2)", "scale()", "matrix(1 2 3)", "skewX(1 2)", "spin(3)",
                           "translate(1)x", "translate(nan)", "translate(1e999)"}) {
    Matrix m{2, 0, 0, 2, 7, 7};
    EXPECT_FALSE(ParseTransform(text, m)) << text;
    EXPECT_EQ(m.e, 7) << text;  // unchanged
  }
}

TEST(SvgLength, UnitsBecomeUserUnitsOfAPixel) {
  double v = 0;
  ASSERT_TRUE(ParseLength("380", v));
  EXPECT_EQ(v, 380);
  ASSERT_TRUE(ParseLength("1in", v));
  EXPECT_NEAR(v, 96, kTolerance);
  ASSERT_TRUE(ParseLength("193mm", v));
  EXPECT_NEAR(v, 193 * 96 / 25.4, kTolerance);
  ASSERT_TRUE(ParseLength(" 2.54cm ", v));
  EXPECT_NEAR(v, 96, kTolerance);
  ASSERT_TRUE(ParseLength("72pt", v));
  EXPECT_NEAR(v, 96, kTolerance);
  for (const char* bad : {"", "50%", "10em", "mm", "1 2"}) EXPECT_FALSE(ParseLength(bad, v)) << bad;
}

TEST(SvgPath, BoundsOfEveryCommand) {
  const struct {
    const char* data;
    double left, top, right, bottom;
  } cases[] = {
      {"M 1 2 L 5 -3 Z", 1, -3, 5, 2},
      {"m 1 2 l 4 -5 z", 1, -3, 5, 2},
      {"M0,0 10,0 10,5", 0, 0, 10, 5},          // pairs after a move are lines
      {"m10 10 5 0 m 0 5 1 1", 10, 10, 16, 16},  // relative moves and lines after them
      {"M 0 0 H 7 V 3 h -9 v -8", -2, -5, 7, 3},
      // A cubic's bulge passes its ends: its extreme at t = 0.5 is 7.5.
      {"M0,0 C 0,10 10,10 10,0", 0, 0, 10, 7.5},
      {"M0,0 c 0,10 10,10 10,0", 0, 0, 10, 7.5},
      // S mirrors the last control point: (10,-10) around (10,0).
      {"M0,0 C 0,10 10,10 10,0 S 20,-10 20,0", 0, -7.5, 20, 7.5},
      // S without a cubic before it takes the current point.
      // (y = 30 t^2 (1 - t), largest at t = 2/3).
      {"M0,0 S 10,10 10,0", 0, 0, 10, 40.0 / 9},
      {"M0,0 Q 5,10 10,0", 0, 0, 10, 5},
      {"M0,0 q 5,10 10,0 t 10,0", 0, -5, 20, 5},
      // A half circle above its chord (sweep 1 turns towards -y first).
      {"M0,0 A5,5 0 0 1 10,0", 0, -5, 10, 0},
      {"M0,0 A5,5 0 0 0 10,0", 0, 0, 10, 5},
      // Radii too small for the chord grow until they fit: a half circle again.
      {"M0,0 a1,1 0 0 1 10,0", 0, -5, 10, 0},
      // The large arc of radius 5 from (0,0) to (5,5): three quarters of the
      // circle about (5,0), by its top and its right.
      {"M0,0 A5,5 0 1 1 5,5", 0, -5, 10, 5},
      // Flags may run into the next number.
      {"M0,0 a5,5 0 0110,0", 0, -5, 10, 0},
      // An elliptical arc turned 90 degrees: its long radius along the
      // chord, half of it bulging 5 towards +x.
      {"M0,0 A10,5 90 0 1 0,20", 0, 0, 5, 20},
      {"M0,0 A0,5 0 0 1 10,10", 0, 0, 10, 10},  // a zero radius is a line
      {"M.5.5-1-1e0", -1, -1, 0.5, 0.5},        // numbers without separators
  };
  for (const auto& c : cases) {
    bool complete = false;
    const Box box = PathBounds(c.data, Matrix(), &complete);
    EXPECT_TRUE(complete) << c.data;
    ExpectBox(box, c.left, c.top, c.right, c.bottom, c.data);
  }
}

TEST(SvgPath, DamagedDataIsDrawnUpToTheError) {
  const struct {
    const char* data;
    bool empty;
    double right;
  } cases[] = {
      {"M 0 0 L 5 5 L 9", false, 5},
      {"M 0 0 L 5 5 X 100 100", false, 5},
      {"M 0 0 L 5 5 Z 7 7", false, 5},
      {"M 0 0 A 5 5 0 2 1 10 0", false, 0},  // a flag is 0 or 1
      {"L 5 5", true, 0},                    // must start with a move
      {"", true, 0},
      {"M 1e999 0", true, 0},
  };
  for (const auto& c : cases) {
    bool complete = true;
    const Box box = PathBounds(c.data, Matrix(), &complete);
    EXPECT_FALSE(complete && *c.data) << c.data;
    EXPECT_EQ(box.empty, c.empty) << c.data;
    if (!box.empty) {
      EXPECT_NEAR(box.right, c.right, kTolerance) << c.data;
    }
  }
}

TEST(SvgShapes, BoundsUnderTransformsAreTheShapesNotTheirBoxes) {
  Matrix rotate45, rotate90, skew;
  ASSERT_TRUE(ParseTransform("rotate(45)", rotate45));
  ASSERT_TRUE(ParseTransform("rotate(90)", rotate90));
  ASSERT_TRUE(ParseTransform("skewX(45)", skew));
  const double h = std::sqrt(2.0) * 5;

  // A circle turns into itself.
  ExpectBox(EllipseBounds(0, 0, 5, 5, rotate45), -5, -5, 5, 5, "circle rotated");
  // An ellipse turned a quarter swaps its radii.
  ExpectBox(EllipseBounds(0, 0, 10, 5, rotate90), -5, -10, 5, 10, "ellipse rotated");
  // Sheared, the circle x^2 + y^2 = 25 becomes wider: half width sqrt(50).
  ExpectBox(EllipseBounds(0, 0, 5, 5, skew), -h, -5, h, 5, "circle sheared");
  // A square's corners reach further when it is turned...
  ExpectBox(RectBounds(-5, -5, 10, 10, 0, 0, rotate45), -h, -h, h, h, "square rotated");
  // ... but a square rounded into a circle does not.
  ExpectBox(RectBounds(-5, -5, 10, 10, 5, 0, rotate45), -5, -5, 5, 5, "round square rotated");
  // Radii larger than half a side are cut to it.
  ExpectBox(RectBounds(0, 0, 10, 4, 50, 50, Matrix()), 0, 0, 10, 4, "rounded rect");
  // A cubic's extreme is found after the turn, not before.
  ExpectBox(PathBounds("M0,0 C 0,10 10,10 10,0", rotate90), -7.5, 0, 0, 10, "cubic rotated");
  // An arc under a shear: the half circle's top is at x = 5 + 5 * tan 45.
  Matrix shear;
  ASSERT_TRUE(ParseTransform("skewX(-45)", shear));
  const Box arc = PathBounds("M0,0 A5,5 0 0 1 10,0", shear);
  ExpectBox(arc, 0, -5, 5 + h, 0, "arc sheared");

  EXPECT_TRUE(RectBounds(0, 0, 0, 5, 0, 0, Matrix()).empty);
  EXPECT_TRUE(EllipseBounds(0, 0, -1, 5, Matrix()).empty);
  ExpectBox(PointsBounds("1,2 3,-4 0 0", Matrix()), 0, -4, 3, 2, "points");
  bool complete = true;
  PointsBounds("1,2 3", Matrix(), &complete);
  EXPECT_FALSE(complete);
}

TEST(SvgNumbers, ViewBoxNeedsExactlyItsNumbers) {
  double v[4];
  ASSERT_TRUE(ParseNumbers("0 0 380 250", v, 4));
  EXPECT_EQ(v[3], 250);
  ASSERT_TRUE(ParseNumbers("-1,-2, 3e2,4", v, 4));
  EXPECT_EQ(v[2], 300);
  EXPECT_FALSE(ParseNumbers("0 0 380", v, 4));
  EXPECT_FALSE(ParseNumbers("0 0 380 250 1", v, 4));
  EXPECT_FALSE(ParseNumbers("0 0 380 inf", v, 4));
}

}  // namespace
}  // namespace corvane::tablet
