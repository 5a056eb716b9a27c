/*
 * Bounds SVG geometry in user units. It parses number lists, lengths, transform lists, path data
 * and point lists, and gives tight axis-aligned boxes of rects, ellipses, paths and polylines
 * after an affine Matrix. Scanner reads numbers and separators. TracePath walks the path commands,
 * keeping the current point, the subpath start and the last control point, and feeds each segment
 * to an Outline. Outline applies the matrix and widens one Box with endpoints plus each curve's
 * axis extremes. RectBounds reuses Outline for rounded corners, while EllipseBounds solves the
 * mapped ellipse directly; parsers answer false on malformed text.
 */
#include "SvgGeometry.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace corvane::tablet {

// ---------------------------------------------------------------- boxes and matrices

void Box::Add(Point p) {
  // The first point sets all four edges; the empty flag tells this apart from a box at the origin.
  if (empty) {
    left = right = p.x;
    top = bottom = p.y;
    empty = false;
    return;
  }
  // fmin and fmax return the number when the other argument is NaN, so a NaN coordinate after a
  // finite one leaves that edge as it was.
  left = std::fmin(left, p.x);
  right = std::fmax(right, p.x);
  top = std::fmin(top, p.y);
  bottom = std::fmax(bottom, p.y);
}

void Box::Add(const Box& other) {
  // Two opposite corners are enough because both boxes are axis-aligned; an empty box adds
  // nothing.
  if (other.empty) return;
  Add(Point{other.left, other.top});
  Add(Point{other.right, other.bottom});
}

// With the fields laid out as [a c e; b d f], this is the product this * m: a point goes through m
// first, then this.
Matrix Matrix::operator*(const Matrix& m) const {
  return Matrix{a * m.a + c * m.b,       b * m.a + d * m.b,       a * m.c + c * m.d,
                b * m.c + d * m.d,       a * m.e + c * m.f + e,   b * m.e + d * m.f + f};
}

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- scanning

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Reads the number grammar that SVG attributes share, and the separators
// between numbers.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  // Gives '\0' at the end, so callers can test a character without checking bounds first.
  char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
  void Advance() { ++m_pos; }
  std::string_view Rest() const { return m_text.substr(m_pos); }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(m_text[m_pos])) ++m_pos;
  }
  // Blanks with at most one comma among them.
  void SkipCommaSpace() {
    SkipSpace();
    if (Peek() == ',') {
      ++m_pos;
      SkipSpace();
    }
  }

  // A finite number: sign, digits, fraction, exponent.  Nothing is consumed
  // when there is none.
  bool Number(double& out) {
    // Works on a local position, so a failure, even after a sign, consumes nothing.
    size_t pos = m_pos;
    bool negative = false;
    // The sign is taken here and applied after from_chars, which does not accept a leading '+'.
    if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-')) negative = m_text[pos++] == '-';
    if (pos >= m_text.size()) return false;
    const char first = m_text[pos];
    const bool digit = first >= '0' && first <= '9';
    const bool fraction = first == '.' && pos + 1 < m_text.size() && m_text[pos + 1] >= '0' && m_text[pos + 1] <= '9';
    // Demanding a digit or '.digit' rejects a lone "." or "-" and keeps from_chars from reading
    // spellings such as "inf" or "nan".
    if (!digit && !fraction) return false;
    double value = 0;
    const char* begin = m_text.data() + pos;
    const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(value)) return false;
    // Example: "-12.5e1,3" gives -125 and stops at the comma.
    m_pos = pos + static_cast<size_t>(end - begin);
    out = negative ? -value : value;
    return true;
  }

  // An arc's flag: a lone 0 or 1, which may run into the next number.
  bool Flag(bool& out) {
    // Example: in "A5 5 0 1120 30" the flags are 1 and 1, and the end point is (20, 30).
    const char c = Peek();
    if (c != '0' && c != '1') return false;
    out = c == '1';
    ++m_pos;
    return true;
  }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
};

// ---------------------------------------------------------------- curves

// The extremes of a cubic Bezier along one axis: the parameters in (0, 1)
// where its derivative is zero.
template <typename Visit>
void CubicExtremes(double p0, double p1, double p2, double p3, Visit visit) {
  // These are the coefficients of the derivative divided by 3: a t^2 + b t + c.
  const double a = p3 - 3 * p2 + 3 * p1 - p0;
  const double b = 2 * (p2 - 2 * p1 + p0);
  const double c = p1 - p0;
  const double scale = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (scale == 0) return;
  // When a is negligible beside the others the derivative is linear. For 0, 1, 2, 3, a = b = 0, so
  // there is no extreme and the line is monotone.
  if (std::fabs(a) <= 1e-12 * scale) {
    if (b != 0) visit(-c / b);
    return;
  }
  const double discriminant = b * b - 4 * a * c;
  // With no real root the curve is monotone along this axis, and its endpoints bound it.
  if (discriminant < 0) return;
  const double root = std::sqrt(discriminant);
  // Roots outside (0, 1) are passed on too; the visitor discards them.
  visit((-b + root) / (2 * a));
  visit((-b - root) / (2 * a));
}

Point Cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  // Bernstein weights, which sum to 1 for any t.
  const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return Point{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

double AngleBetween(Point u, Point v) {
  // The signed angle from u to v in (-pi, pi], from atan2 of their cross and dot products.
  return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

// Bounds a path's outline in the matrix's coordinates as it is drawn.
// Points come in user units; curves are mapped point by point (an affine
// map takes a Bezier to the Bezier of the mapped points), arcs through their
// centre form.
class Outline {
 public:
  explicit Outline(const Matrix& m) : m_matrix(m) {}
  const Box& Bounds() const { return m_box; }

  void MoveTo(Point p) { m_box.Add(m_matrix.Apply(p)); }
  void LineTo(Point p) { m_box.Add(m_matrix.Apply(p)); }

  void CubicTo(Point from, Point c1, Point c2, Point to) {
    // The control points are mapped before solving, so the extremes are those of the drawn curve,
    // not of the unmapped one.
    const Point p0 = m_matrix.Apply(from), p1 = m_matrix.Apply(c1), p2 = m_matrix.Apply(c2), p3 = m_matrix.Apply(to);
    m_box.Add(p0);
    m_box.Add(p3);
    auto visit = [&](double t) {
      // The endpoints are in the box already; only inner extremes add to it.
      if (t > 0 && t < 1) m_box.Add(Cubic(p0, p1, p2, p3, t));
    };
    CubicExtremes(p0.x, p1.x, p2.x, p3.x, visit);
    CubicExtremes(p0.y, p1.y, p2.y, p3.y, visit);
  }

  // A quadratic Bezier is the cubic with control points 2/3 of the way to its own.
  void QuadTo(Point from, Point c, Point to) {
    // Example: from (0, 0), control (3, 3), to (6, 0) gives cubic controls (2, 2) and (4, 2).
    const Point c1{from.x + 2.0 / 3 * (c.x - from.x), from.y + 2.0 / 3 * (c.y - from.y)};
    const Point c2{to.x + 2.0 / 3 * (c.x - to.x), to.y + 2.0 / 3 * (c.y - to.y)};
    CubicTo(from, c1, c2, to);
  }

  // An elliptical arc as SVG's path data gives it (endpoint form), after the
  // out-of-range corrections of the SVG specification.
  void ArcTo(Point from, double rx, double ry, double rotationDegrees, bool large, bool sweep, Point to) {
    // Equal endpoints draw nothing, and the start point is already in the box from the command
    // that reached it.
    if (from.x == to.x && from.y == to.y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius turns the arc into a straight line to its end.
    if (rx == 0 || ry == 0) {
      LineTo(to);
      return;
    }
    const double phi = std::fmod(rotationDegrees, 360.0) * kPi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, rotated into the ellipse's own axes, as the conversion to centre form needs.
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to join the endpoints grow evenly until the ellipse just reaches them.
    // Example: rx = ry = 1 between points 4 apart: x1 = 2, lambda = 4, radii 2.
    if (lambda > 1) {
      rx *= std::sqrt(lambda);
      ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // The denominator is 0 only for equal endpoints, which were handled above; fmax absorbs a
    // slightly negative quotient from rounding.
    double coefficient = denominator > 0 ? std::sqrt(std::fmax(0.0, numerator / denominator)) : 0;
    // The sign chooses between the two centres that fit the endpoints and radii.
    if (large == sweep) coefficient = -coefficient;
    const double cx1 = coefficient * rx * y1 / ry;
    const double cy1 = -coefficient * ry * x1 / rx;
    const Point centre{cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2,
                       sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2};
    const Point u{(x1 - cx1) / rx, (y1 - cy1) / ry};
    const Point v{(-x1 - cx1) / rx, (-y1 - cy1) / ry};
    const double start = AngleBetween(Point{1, 0}, u);
    double extent = AngleBetween(u, v);
    // The extent takes the sweep's direction: negative for sweep 0 and positive for sweep 1, at
    // most a full turn.
    if (!sweep && extent > 0) extent -= 2 * kPi;
    if (sweep && extent < 0) extent += 2 * kPi;

    m_box.Add(m_matrix.Apply(from));
    m_box.Add(m_matrix.Apply(to));
    // Mapped, the arc is c' + U cos t + V sin t; along each axis its
    // extremes are at t = atan2(V, U) and half a turn on.
    const Point c = m_matrix.Apply(centre);
    const Point U = m_matrix.ApplyLinear(Point{rx * cosPhi, rx * sinPhi});
    const Point V = m_matrix.ApplyLinear(Point{-ry * sinPhi, ry * cosPhi});
    // Example: an unrotated circle of radius r under the identity gives U = (r, 0) and V = (0, r),
    // so the candidates 0, pi, pi/2 and 3pi/2 are its four compass points.
    const double candidates[4] = {std::atan2(V.x, U.x), std::atan2(V.x, U.x) + kPi, std::atan2(V.y, U.y),
                                  std::atan2(V.y, U.y) + kPi};
    for (double t : candidates) {
      // How far t lies from start in the arc's direction, wrapped into [0, 2pi); only candidates
      // inside the swept extent count.
      double along = extent >= 0 ? t - start : start - t;
      along = std::fmod(along, 2 * kPi);
      if (along < 0) along += 2 * kPi;
      if (along <= std::fabs(extent))
        m_box.Add(Point{c.x + U.x * std::cos(t) + V.x * std::sin(t), c.y + U.y * std::cos(t) + V.y * std::sin(t)});
    }
  }

 private:
  Matrix m_matrix;
  Box m_box;
};

// ---------------------------------------------------------------- path data

bool IsCommand(char c) {
  switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v': case 'C': case 'c':
    case 'S': case 's': case 'Q': case 'q': case 'T': case 't': case 'A': case 'a': case 'Z': case 'z':
      return true;
    default:
      return false;
  }
}

// Reads the path data; answers whether all of it was well formed.
bool TracePath(std::string_view data, Outline& outline) {
  Scanner in(data);
  Point current, subpathStart;
  Point lastControl;    // the last cubic or quadratic control point
  char lastKind = ' ';  // 'C' after C/S, 'Q' after Q/T, else ' '
  char command = ' ';
  bool first = true;

  // Relative pairs add the current point, which is still the segment's start while all of a
  // command's arguments are read, so its control points and end share one origin.
  auto pair = [&](Point& p, bool relative) {
    if (!in.Number(p.x)) return false;
    in.SkipCommaSpace();
    if (!in.Number(p.y)) return false;
    in.SkipCommaSpace();
    if (relative) {
      p.x += current.x;
      p.y += current.y;
    }
    return true;
  };

  in.SkipSpace();
  while (!in.AtEnd()) {
    // A command letter, or more arguments for the one before.
    if (IsCommand(in.Peek())) {
      command = in.Peek();
      in.Advance();
      in.SkipSpace();
    } else if (command == ' ' || command == 'Z' || command == 'z') {
      return false;
    }
    // A path must open with a move.
    if (first && command != 'M' && command != 'm') return false;
    first = false;
    // Lowercase letters are relative.
    const bool relative = command >= 'a';
    char kind = ' ';
    switch (command) {
      case 'M': case 'm': {
        Point p;
        if (!pair(p, relative)) return false;
        outline.MoveTo(p);
        current = subpathStart = p;
        // More pairs after a move are lines.
        command = relative ? 'l' : 'L';
        break;
      }
      case 'L': case 'l': {
        Point p;
        if (!pair(p, relative)) return false;
        outline.LineTo(p);
        current = p;
        break;
      }
      case 'H': case 'h': {
        double x = 0;
        if (!in.Number(x)) return false;
        in.SkipCommaSpace();
        // H changes only x and keeps y; V below does the reverse.
        current.x = relative ? current.x + x : x;
        outline.LineTo(current);
        break;
      }
      case 'V': case 'v': {
        double y = 0;
        if (!in.Number(y)) return false;
        in.SkipCommaSpace();
        current.y = relative ? current.y + y : y;
        outline.LineTo(current);
        break;
      }
      case 'C': case 'c': case 'S': case 's': {
        Point c1, c2, p;
        const bool smooth = command == 'S' || command == 's';
        if (smooth) {
          // The first control is the last one mirrored through the current point: current (10, 0)
          // and last control (8, -2) give (12, 2). After anything but C or S it is the current
          // point.
          c1 = lastKind == 'C' ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        } else if (!pair(c1, relative)) {
          return false;
        }
        if (!pair(c2, relative) || !pair(p, relative)) return false;
        outline.CubicTo(current, c1, c2, p);
        lastControl = c2;
        current = p;
        kind = 'C';
        break;
      }
      case 'Q': case 'q': case 'T': case 't': {
        Point c, p;
        const bool smooth = command == 'T' || command == 't';
        if (smooth) {
          c = lastKind == 'Q' ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y} : current;
        } else if (!pair(c, relative)) {
          return false;
        }
        if (!pair(p, relative)) return false;
        outline.QuadTo(current, c, p);
        lastControl = c;
        current = p;
        kind = 'Q';
        break;
      }
      case 'A': case 'a': {
        double rx = 0, ry = 0, rotation = 0;
        bool large = false, sweep = false;
        Point p;
        if (!in.Number(rx)) return false;
        in.SkipCommaSpace();
        if (!in.Number(ry)) return false;
        in.SkipCommaSpace();
        if (!in.Number(rotation)) return false;
        in.SkipCommaSpace();
        if (!in.Flag(large)) return false;
        in.SkipCommaSpace();
        if (!in.Flag(sweep)) return false;
        in.SkipCommaSpace();
        // Only the end point is relative; the radii and the rotation are never offset.
        if (!pair(p, relative)) return false;
        outline.ArcTo(current, rx, ry, rotation, large, sweep, p);
        current = p;
        break;
      }
      case 'Z': case 'z':
        // Closing returns to the subpath's start, which MoveTo already put in the box.
        current = subpathStart;
        in.SkipSpace();
        break;
      default:
        return false;
    }
    // kind stays ' ' for all but curves, so S or T after any other command mirrors nothing.
    lastKind = kind;
  }
  return true;
}

// ---------------------------------------------------------------- transforms

bool ReadArguments(Scanner& in, double* values, int most, int& count) {
  // Reads "(" numbers ")"; a missing ")" fails because Peek's '\0' is not a number. Example: "(10,
  // 20)" gives count 2.
  count = 0;
  in.SkipSpace();
  if (in.Peek() != '(') return false;
  in.Advance();
  in.SkipSpace();
  while (in.Peek() != ')') {
    if (count == most || !in.Number(values[count])) return false;
    ++count;
    in.SkipCommaSpace();
  }
  in.Advance();
  return true;
}

Matrix Translate(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }

Matrix Rotate(double degrees) {
  const double r = degrees * kPi / 180;
  // Column form of a counter-clockwise rotation in y-up terms, which is clockwise on SVG's y-down
  // page.
  return Matrix{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

}  // namespace

bool ParseTransform(std::string_view text, Matrix& out) {
  Scanner in(text);
  Matrix result;
  in.SkipSpace();
  while (!in.AtEnd()) {
    // Names are matched as prefixes of what is left, in this order; none of them is a prefix of
    // another.
    static constexpr std::string_view kNames[] = {"matrix", "translate", "scale", "rotate", "skewX", "skewY"};
    int which = -1;
    for (int i = 0; i < 6; ++i)
      if (in.Rest().substr(0, kNames[i].size()) == kNames[i]) {
        which = i;
        for (size_t n = 0; n < kNames[i].size(); ++n) in.Advance();
        break;
      }
    // Zeroed so a count check sees only what was read and unread values are 0.
    double v[6] = {};
    int count = 0;
    if (which < 0 || !ReadArguments(in, v, 6, count)) return false;
    Matrix step;
    switch (which) {
      case 0:
        if (count != 6) return false;
        step = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
        break;
      case 1:
        if (count != 1 && count != 2) return false;
        step = Translate(v[0], count == 2 ? v[1] : 0);
        break;
      case 2:
        if (count != 1 && count != 2) return false;
        step = Matrix{v[0], 0, 0, count == 2 ? v[1] : v[0], 0, 0};
        break;
      case 3:
        if (count != 1 && count != 3) return false;
        step = Rotate(v[0]);
        // A rotation about (cx, cy): move the point there to the origin, rotate, move it back.
        if (count == 3) step = Translate(v[1], v[2]) * step * Translate(-v[1], -v[2]);
        break;
      case 4:
        if (count != 1) return false;
        // skewX tilts x by y: x' = x + tan(angle) * y.
        step = Matrix{1, 0, std::tan(v[0] * kPi / 180), 1, 0, 0};
        break;
      case 5:
        if (count != 1) return false;
        step = Matrix{1, std::tan(v[0] * kPi / 180), 0, 1, 0, 0};
        break;
    }
    // Later items apply to points first: "translate(10) scale(2)" maps (1, 0) to (2, 0) and then
    // to (12, 0).
    result = result * step;
    in.SkipCommaSpace();
  }
  // Blank text leaves result the identity; out is written only on success.
  out = result;
  return true;
}

bool ParseNumbers(std::string_view text, double* out, int count) {
  Scanner in(text);
  in.SkipSpace();
  for (int i = 0; i < count; ++i) {
    if (!in.Number(out[i])) return false;
    in.SkipCommaSpace();
  }
  // Exactly count numbers and nothing after them: "0 0 10 10" passes, "0 0 10" and "0 0 10 10 5"
  // fail.
  return in.AtEnd();
}

bool ParseLength(std::string_view text, double& out) {
  Scanner in(text);
  in.SkipSpace();
  double value = 0;
  if (!in.Number(value)) return false;
  // Whatever follows the number is the unit; only trailing blanks are trimmed.
  std::string_view unit = in.Rest();
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  static constexpr struct {
    std::string_view name;
    double perUnit;
  } kUnits[] = {{"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96 / 72.0}, {"pc", 16}};
  for (const auto& u : kUnits)
    if (unit == u.name) {
      out = value * u.perUnit;
      return std::isfinite(out);
    }
  return false;
}

Box RectBounds(double x, double y, double width, double height, double rx, double ry, const Matrix& m) {
  // The negated comparisons also reject NaN sizes.
  if (!(width > 0) || !(height > 0)) return Box{};
  // Rounded corners as SVG resolves them: a missing radius takes the other's
  // value, and each is at most half the side.
  if (rx <= 0 && ry > 0) rx = ry;
  // Example: rx 30 with no ry on a 40 by 100 rect: ry becomes 30, then rx is clamped to 20.
  if (ry <= 0 && rx > 0) ry = rx;
  rx = std::fmin(std::fmax(rx, 0.0), width / 2);
  ry = std::fmin(std::fmax(ry, 0.0), height / 2);
  Outline outline(m);
  const double r = x + width, b = y + height;
  // With no rounding the four corners bound the rect under any matrix.
  if (rx <= 0 || ry <= 0) {
    outline.MoveTo(Point{x, y});
    outline.LineTo(Point{r, y});
    outline.LineTo(Point{r, b});
    outline.LineTo(Point{x, b});
    return outline.Bounds();
  }
  // The rounded outline goes clockwise with quarter arcs, so a rotated rect's box follows the
  // curved corners, not the bare corner points.
  outline.MoveTo(Point{x + rx, y});
  outline.LineTo(Point{r - rx, y});
  outline.ArcTo(Point{r - rx, y}, rx, ry, 0, false, true, Point{r, y + ry});
  outline.LineTo(Point{r, b - ry});
  outline.ArcTo(Point{r, b - ry}, rx, ry, 0, false, true, Point{r - rx, b});
  outline.LineTo(Point{x + rx, b});
  outline.ArcTo(Point{x + rx, b}, rx, ry, 0, false, true, Point{x, b - ry});
  outline.LineTo(Point{x, y + ry});
  outline.ArcTo(Point{x, y + ry}, rx, ry, 0, false, true, Point{x + rx, y});
  return outline.Bounds();
}

Box EllipseBounds(double cx, double cy, double rx, double ry, const Matrix& m) {
  if (!(rx > 0) || !(ry > 0)) return Box{};
  // Mapped, the ellipse is c' + U cos t + V sin t, whose half extent along an
  // axis is the length of (U, V) along it.
  const Point c = m.Apply(Point{cx, cy});
  const Point U = m.ApplyLinear(Point{rx, 0});
  const Point V = m.ApplyLinear(Point{0, ry});
  // Example: rx 2, ry 1 rotated 45 degrees: U = (1.41, 1.41), V = (-0.71, 0.71), half width sqrt(2
  // + 0.5), about 1.58.
  const double halfWidth = std::hypot(U.x, V.x), halfHeight = std::hypot(U.y, V.y);
  Box box;
  box.Add(Point{c.x - halfWidth, c.y - halfHeight});
  box.Add(Point{c.x + halfWidth, c.y + halfHeight});
  return box;
}

Box PathBounds(std::string_view data, const Matrix& m, bool* complete) {
  Outline outline(m);
  const bool whole = TracePath(data, outline);
  // complete may be null; the box covers what was traced before any error.
  if (complete) *complete = whole;
  return outline.Bounds();
}

Box PointsBounds(std::string_view points, const Matrix& m, bool* complete) {
  Scanner in(points);
  Box box;
  in.SkipSpace();
  Point p;
  bool whole = true;
  while (!in.AtEnd()) {
    // Numbers are read in pairs; an odd count or junk stops the loop with whole false, keeping the
    // box so far.
    if (!in.Number(p.x)) {
      whole = false;
      break;
    }
    in.SkipCommaSpace();
    if (!in.Number(p.y)) {
      whole = false;
      break;
    }
    in.SkipCommaSpace();
    box.Add(m.Apply(p));
  }
  if (complete) *complete = whole;
  return box;
}

}  // namespace corvane::tablet
