// Shared by the tests of the tablet driver module: libwacom's installed data,
// and the positions of buttons read by hand from four of its drawings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SvgGeometry.h"

namespace corvane::tablet::wacomtest {

// Sets (or, with null, removes) an environment variable for the object's
// lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    Set(value);
  }
  ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const char* value) {
    if (value)
      setenv(m_name.c_str(), value, 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

inline std::string LibwacomLayout(const std::string& file) { return "/usr/share/libwacom/layouts/" + file; }

inline void ExpectBoxNear(const Box& box, double left, double top, double right, double bottom,
                          const std::string& what) {
  ASSERT_FALSE(box.empty) << what;
  EXPECT_NEAR(box.left, left, 1e-6) << what;
  EXPECT_NEAR(box.top, top, 1e-6) << what;
  EXPECT_NEAR(box.right, right, 1e-6) << what;
  EXPECT_NEAR(box.bottom, bottom, 1e-6) << what;
}

// A control's box in the drawing's user units, worked out from the SVG's
// text with pencil and paper (the arithmetic in the comments).
struct HandBox {
  const char* id;
  double left, top, right, bottom;
};

struct HandModel {
  const char* id;      // the model's match string
  const char* layout;  // its drawing
  std::vector<HandBox> boxes;
};

// intuos-pro-2-m.svg.  A and E: "M 24 y c 0 -2 2 -2 2 -2 l 16 0 c 2 0 2 2 2 2
// l 0 10 l -20 0 l -0 -10", corners rounded upwards: 24..44 across, y-2..y+10
// down.  D and H: the same rounded downwards, "m 24,y 20,0 0,10 c ..." to
// y+12.  B, C, F, G: rectangles 20 by 12.  I and the ring: circles about
// (34,125) of radius 9.5 and 19.5.  Every group but A's is moved:
// B (0,-1.5889831), C (0,-3.1779661), D (0,-4.7669492), E (-0.26483051,
// -7.4152542), F (-0.26483051,-11.122881), G (-0.26483051,-12.711865),
// H (-0.26483051,-14.830508), I (-0.52966107,-6.0911017), the ring
// (-0.52966102,-6.0911017).
inline std::vector<HandBox> IntuosProMByHand() {
  return {
      {"ButtonA", 24, 40, 44, 52},
      {"ButtonB", 24, 54 - 1.5889831, 44, 66 - 1.5889831},
      {"ButtonC", 24, 68 - 3.1779661, 44, 80 - 3.1779661},
      {"ButtonD", 24, 82 - 4.7669492, 44, 94 - 4.7669492},
      {"ButtonE", 24 - 0.26483051, 154 - 7.4152542, 44 - 0.26483051, 166 - 7.4152542},
      {"ButtonF", 24 - 0.26483051, 170 - 11.122881, 44 - 0.26483051, 182 - 11.122881},
      {"ButtonG", 24 - 0.26483051, 184 - 12.711865, 44 - 0.26483051, 196 - 12.711865},
      {"ButtonH", 24 - 0.26483051, 198 - 14.830508, 44 - 0.26483051, 210 - 14.830508},
      {"ButtonI", 34 - 9.5 - 0.52966107, 125 - 9.5 - 6.0911017, 34 + 9.5 - 0.52966107, 125 + 9.5 - 6.0911017},
      {"Ring", 34 - 19.5 - 0.52966102, 125 - 19.5 - 6.0911017, 34 + 19.5 - 0.52966102, 125 + 19.5 - 6.0911017},
  };
}

inline std::vector<HandModel> ModelsByHand() {
  return {
      {"usb:056a:0357", "intuos-pro-2-m.svg", IntuosProMByHand()},
      // huion-kamvas-13.svg: circles of radius 7.5 about (29, y) for A, B,
      // C, F, G, H (y = 56, 75, 94, 156, 175, 194); D "m 29,110.125 c 4.155,0
      // 7.5,3.345 7.5,7.5 v 5 h -15 v -5 c ..." (a dome, 110.125..122.625),
      // E the same upside down "m 29,139.875 c ... -7.5 v -5 h -15 v 5 ..."
      // (127.375..139.875).
      {"usb:256c:006d:HUION Huion Tablet_GS1331 Pad", "huion-kamvas-13.svg",
       {
           {"ButtonA", 21.5, 48.5, 36.5, 63.5},
           {"ButtonB", 21.5, 67.5, 36.5, 82.5},
           {"ButtonC", 21.5, 86.5, 36.5, 101.5},
           {"ButtonD", 21.5, 110.125, 36.5, 122.625},
           {"ButtonE", 21.5, 127.375, 36.5, 139.875},
           {"ButtonF", 21.5, 148.5, 36.5, 163.5},
           {"ButtonG", 21.5, 167.5, 36.5, 182.5},
           {"ButtonH", 21.5, 186.5, 36.5, 201.5},
       }},
      // bamboo-0fg-s-p.svg (193 by 180 mm): four paths around the ring, each
      // with an arc of radius 68 inside its hull.  A "m 180.5,0.0 0,73.0
      // 94.5,0 a ... 65.0,-67.5 l 0,-5.5 -160.0,0 z" reaches x = 180 on its
      // way back; B "m 344.0,0.0 0,5.5 a ... 67.0,67.5 l 92.5,0 0,-73.0
      // -159.5,0 z"; C "m 180.5,76.5 0,72.5 160.0,0 0,-8.5 a ... -65.0,-64.5
      // l -95.0,0 z" starts its last line at y = 76; D "m 410.5,76.5 a ...
      // -66.5,64.5 l 0,8.0 159.5,0 0,-72.5 -92.5,0 z".
      {"usb:056a:0065", "bamboo-0fg-s-p.svg",
       {
           {"ButtonA", 180, 0, 340, 73},
           {"ButtonB", 344, 0, 503.5, 73},
           {"ButtonC", 180.5, 76, 340.5, 149},
           {"ButtonD", 344, 76.5, 503.5, 149},
           {"Ring", 342 - 50.5, 74.5 - 50.5, 342 + 50.5, 74.5 + 50.5},
       }},
      // intuos-s-p3.svg: A "M 42,10.5 a 12.75,8.5 0 0 1 12.75,-8.5 l 23.75,0
      // l 0,19 l -23.75,0 a 12.75,8.5 0 0 1 -12.75,-8.5 l 0,-2" (quarter
      // ellipses, 42..78.5 by 2..21); B and C squares "M x,2 l 42,0 l 0,19
      // l -42,0 z"; D the mirror of A from 196.5 to 233.
      {"usb:056a:0374", "intuos-s-p3.svg",
       {
           {"ButtonA", 42, 2, 78.5, 21},
           {"ButtonB", 80, 2, 122, 21},
           {"ButtonC", 153, 2, 195, 21},
           {"ButtonD", 196.5, 2, 233, 21},
       }},
  };
}

}  // namespace corvane::tablet::wacomtest
