// The geometry of a layout drawing (SVG): transforms, lengths and the exact
// bounding boxes of rectangles, circles, ellipses and paths under any affine
// transform.  Plain arithmetic, no XML: LayoutDrawing reads the file.
#pragma once

#include <string_view>

namespace corvane::tablet {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned box; empty until a point is added.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool empty = true;

  void Add(Point p);
  void Add(const Box& other);
  double Width() const { return empty ? 0 : right - left; }
  double Height() const { return empty ? 0 : bottom - top; }
  Point Centre() const { return Point{(left + right) / 2, (top + bottom) / 2}; }
};

// An affine map (x, y) -> (a x + c y + e, b x + d y + f), SVG's matrix(a b c d e f).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // The map that applies `inner` first, then this one.
  Matrix operator*(const Matrix& inner) const;
  Point Apply(Point p) const { return Point{a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // The linear part alone, for directions.
  Point ApplyLinear(Point v) const { return Point{a * v.x + c * v.y, b * v.x + d * v.y}; }
};

// Reads an SVG transform list ("translate(10) rotate(-90, 31 80) ...", with
// matrix, translate, scale, rotate, skewX and skewY) into one matrix.  An
// empty list is the identity.  False on a syntax error, out unchanged.
bool ParseTransform(std::string_view text, Matrix& out);

// Reads exactly `count` numbers separated by blanks or commas (a viewBox).
bool ParseNumbers(std::string_view text, double* out, int count);

// Reads an SVG length: a number with an optional unit (px, mm, cm, in, pt,
// pc), in user units of 1/96 inch.  Percentages and other units are refused.
bool ParseLength(std::string_view text, double& out);

// Bounding boxes, after the matrix: exact for every shape and transform
// (the extremes of each curve, not its control points).
Box RectBounds(double x, double y, double width, double height, double rx, double ry, const Matrix& m);
Box EllipseBounds(double cx, double cy, double rx, double ry, const Matrix& m);
// Path data with every command (M L H V C S Q T A Z, absolute and relative).
// Data with an error is drawn up to the error, as SVG renders it; *complete
// (when given) tells whether the whole text was read.
Box PathBounds(std::string_view data, const Matrix& m, bool* complete = nullptr);
// A polyline's or polygon's "points" list, read up to its first error
// (an odd last number is one).
Box PointsBounds(std::string_view points, const Matrix& m, bool* complete = nullptr);

}  // namespace corvane::tablet
