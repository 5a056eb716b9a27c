#include "KeyLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WacomTestSupport.h"

namespace corvane::tablet {
namespace {

TabletModel Model(int buttons, int widthInches, int heightInches) {
  TabletModel model;
  model.name = "Test Tablet";
  model.layoutFile = "/drawings/test.svg";
  model.widthInches = widthInches;
  model.heightInches = heightInches;
  for (int i = 0; i < buttons; ++i)
    model.buttons.push_back(ButtonInfo{static_cast<char>('A' + i), 0x100 + i, kButtonLeft});
  return model;
}

void AddBox(LayoutDrawing& d, const std::string& id, double l, double t, double r, double b) {
  Box box;
  box.Add(Point{l, t});
  box.Add(Point{r, b});
  d.controls[id] = box;
}

// A drawing 100 by 50 with its buttons along the left side; C is not drawn,
// and the drawing has a D that libwacom does not count.
TEST(KeyLayout, MarginsScaleAndKeysOfASmallDrawing) {
  const TabletModel model = Model(3, 4, 2);
  LayoutDrawing d;
  d.canvas.Add(Point{0, 0});
  d.canvas.Add(Point{100, 50});
  AddBox(d, "ButtonA", 5, 10, 15, 20);
  AddBox(d, "ButtonB", 5, 25, 15, 35);
  AddBox(d, "ButtonD", 3, 36, 13, 40);
  const KeyLayout layout = ComputeKeyLayout(model, &d);

  // All three controls lie nearest the left side: its band reaches x = 15,
  // the drawing's border is 3 (D's distance to its side), so the margins are
  // 18 on the left and 3 elsewhere, and the working area 79 by 44.  The pen
  // area 4 by 2 inches needs 1000 * max(4/79, 2/44) = 50.633 units per
  // drawing unit; the 44 * 50.633 - 2000 = 227.8 units to spare in height
  // go half above and half below.
  EXPECT_EQ(layout.resolution, 1000);
  EXPECT_NEAR(layout.scale, 4000.0 / 79, 1e-9);
  EXPECT_EQ(layout.width, 5063);   // 100 * 50.633
  EXPECT_EQ(layout.height, 2532);  // 50 * 50.633
  EXPECT_EQ(layout.marginLeft, 911);  // 18 * 50.633
  EXPECT_EQ(layout.marginTop, 266);   // 3 * 50.633 + 113.9, at the top edge (y = height)
  EXPECT_EQ(layout.width - layout.marginLeft - layout.marginRight, 4000);
  EXPECT_EQ(layout.height - layout.marginTop - layout.marginBottom, 2000);

  ASSERT_EQ(layout.keys.size(), 2u);
  const PlacedKey a = layout.keys[0], b = layout.keys[1];
  EXPECT_EQ(a.id, 1);
  EXPECT_EQ(b.id, 2);
  // y runs upwards from the bottom edge: A, drawn from 10 to 20 below the
  // top, lies from 2532 - 20 * 50.633 to 2532 - 10 * 50.633.
  EXPECT_EQ((std::array<int, 4>{a.left, a.top, a.right, a.bottom}), (std::array<int, 4>{253, 1519, 759, 2026}));
  EXPECT_EQ((std::array<int, 4>{b.left, b.top, b.right, b.bottom}), (std::array<int, 4>{253, 760, 759, 1266}));

  EXPECT_EQ(layout.unplaced, std::vector<char>{'C'});
  EXPECT_EQ(layout.extra, std::vector<std::string>{"ButtonD"});
  const std::vector<std::string> problems = {"button C has no shape in test.svg; it is left out",
                                             "test.svg draws ButtonD, beyond libwacom's 3 buttons; it is left out"};
  EXPECT_EQ(layout.problems, problems);
}

TEST(KeyLayout, ControlsOnEverySideAndOutsideTheCanvas) {
  const TabletModel model = Model(4, 6, 4);
  LayoutDrawing d;
  d.canvas.Add(Point{0, 0});
  d.canvas.Add(Point{120, 80});
  AddBox(d, "ButtonA", 2, 30, 10, 50);      // left
  AddBox(d, "ButtonB", 112, 30, 125, 50);   // right, reaching out of the canvas
  AddBox(d, "ButtonC", 50, -4, 70, 6);      // top, out of the canvas too
  AddBox(d, "ButtonD", 50, 72, 70, 78);     // bottom
  AddBox(d, "Strip", 20, 30, 24, 50);       // left, deeper than A
  const KeyLayout layout = ComputeKeyLayout(model, &d);
  ASSERT_EQ(layout.keys.size(), 4u);
  // The frame is the canvas grown to (0,-4)-(125,80): 125 by 84, whose top
  // edge y = -4 is the tablet's y = height.
  EXPECT_NEAR(layout.offsetY, layout.height - 4 * layout.scale, 1e-9);
  EXPECT_EQ(layout.width, static_cast<int>(std::lround(125 * layout.scale)));
  EXPECT_EQ(layout.height, static_cast<int>(std::lround(84 * layout.scale)));
  for (const PlacedKey& key : layout.keys) {
    EXPECT_GE(key.left, 0);
    EXPECT_GT(key.right, key.left);
    EXPECT_LE(key.right, layout.width);
    EXPECT_GE(key.top, 0);
    EXPECT_GT(key.bottom, key.top);
    EXPECT_LE(key.bottom, layout.height);
  }
  // Every key lies in its margin, outside the working area.
  const PlacedKey &a = layout.keys[0], &b = layout.keys[1], &c = layout.keys[2], &dd = layout.keys[3];
  EXPECT_LE(a.right, layout.marginLeft);
  EXPECT_GE(b.left, layout.width - layout.marginRight);
  EXPECT_GE(c.top, layout.height - layout.marginTop);
  EXPECT_LE(dd.bottom, layout.marginBottom);
  EXPECT_EQ(layout.width - layout.marginLeft - layout.marginRight, 6000);
  EXPECT_EQ(layout.height - layout.marginTop - layout.marginBottom, 4000);
  EXPECT_TRUE(layout.problems.empty());
}

TEST(KeyLayout, WithoutPenAreaOrDrawingOrRoom) {
  // A remote: no pen area, the drawing at 1 unit = 1 mm, no margins.
  LayoutDrawing d;
  d.canvas.Add(Point{0, 0});
  d.canvas.Add(Point{254, 127});
  AddBox(d, "ButtonA", 25.4, 25.4, 50.8, 50.8);
  KeyLayout layout = ComputeKeyLayout(Model(1, 0, 0), &d);
  EXPECT_EQ(layout.width, 10000);
  EXPECT_EQ(layout.height, 5000);
  EXPECT_EQ(layout.marginLeft + layout.marginTop + layout.marginRight + layout.marginBottom, 0);
  ASSERT_EQ(layout.keys.size(), 1u);
  EXPECT_EQ(layout.keys[0].left, 1000);
  EXPECT_EQ(layout.keys[0].top, 3000);  // 2 inches below the top edge
  EXPECT_EQ(layout.keys[0].bottom, 4000);

  // Controls that leave no room for a working area: the same.
  AddBox(d, "ButtonB", 0, 0, 254, 127);
  layout = ComputeKeyLayout(Model(2, 6, 4), &d);
  EXPECT_EQ(layout.width, 10000);
  EXPECT_EQ(layout.keys.size(), 2u);

  // No drawing: the pen area alone, every button reported.
  TabletModel model = Model(2, 6, 4);
  layout = ComputeKeyLayout(model, nullptr, "cannot open /drawings/test.svg");
  EXPECT_EQ(layout.width, 6000);
  EXPECT_EQ(layout.height, 4000);
  EXPECT_TRUE(layout.keys.empty());
  EXPECT_EQ(layout.unplaced, (std::vector<char>{'A', 'B'}));
  EXPECT_EQ(layout.problems.front(), "test.svg cannot be read: cannot open /drawings/test.svg");
  model.layoutFile.clear();
  layout = ComputeKeyLayout(model, nullptr);
  EXPECT_EQ(layout.problems.front(), "libwacom has no layout drawing for the 2 buttons");
  // No buttons and no drawing is no problem.
  layout = ComputeKeyLayout(Model(0, 0, 0), nullptr);
  EXPECT_TRUE(layout.problems.empty());
  EXPECT_EQ(layout.width, 1000);
}

TEST(KeyLayout, HugeTabletsLowerTheResolutionToFitSixteenBits) {
  LayoutDrawing d;
  d.canvas.Add(Point{0, 0});
  d.canvas.Add(Point{1000, 500});
  AddBox(d, "ButtonA", 10, 10, 30, 30);
  const KeyLayout layout = ComputeKeyLayout(Model(1, 80, 40), &d);
  EXPECT_LT(layout.resolution, 1000);
  EXPECT_GT(layout.resolution, 500);
  EXPECT_LE(layout.width, 65535);
  EXPECT_LE(layout.height, 65535);
  EXPECT_EQ(layout.width - layout.marginLeft - layout.marginRight, 80 * layout.resolution);

  // A button drawn absurdly far away: no resolution helps; the drawing is
  // fitted whole and reported.
  AddBox(d, "ButtonB", 3e9, 10, 3e9 + 20, 30);
  const KeyLayout absurd = ComputeKeyLayout(Model(2, 6, 4), &d);
  EXPECT_EQ(absurd.resolution, 1);
  EXPECT_LE(absurd.width, 65535);
  ASSERT_EQ(absurd.keys.size(), 2u);
  EXPECT_LT(absurd.keys[1].left, absurd.keys[1].right);
  EXPECT_LE(absurd.keys[1].right, absurd.width);
  EXPECT_EQ(absurd.problems, std::vector<std::string>{
                                 "test.svg is too large for any tablet; its working area is not the pen area"});
}

// The Intuos Pro M worked through by hand from its drawing (see
// WacomTestSupport.h): the canvas is 380 by 250 and every control lies
// nearest the left side.  The ring reaches furthest (52.97) and lies
// nearest its side (13.97), so the margins are 66.94 left and 13.97
// elsewhere, the working area 299.09 by 222.06.  For 9 by 6 inches:
// 1000 * max(9/299.09, 6/222.06) = 30.0914 units per drawing unit.
TEST(KeyLayout, IntuosProMAsWorkedByHand) {
  std::string error;
  const auto db = TabletDatabase::Load(error);
  ASSERT_TRUE(db) << error;
  const auto found = db->Find("PTH-660");
  ASSERT_EQ(found.size(), 1u);
  const KeyLayout layout = LoadKeyLayout(*found[0]);
  EXPECT_NEAR(layout.scale, 9000 / 299.08898306, 1e-6);
  EXPECT_EQ(layout.width, 11435);   // 380 * 30.0914
  EXPECT_EQ(layout.height, 7523);   // 250 * 30.0914
  EXPECT_EQ(layout.marginLeft, 2014);  // 66.94 * 30.0914
  EXPECT_EQ(layout.marginTop, 761);    // 13.97 * 30.0914 + (222.06 * 30.0914 - 6000) / 2
  EXPECT_EQ(layout.marginRight, 421);  // 11435 - 2014 - 9000
  EXPECT_EQ(layout.marginBottom, 762);
  // Each key is its hand-read box times 30.0914, rounded, y counted up
  // from the bottom: 7523 - y * 30.0914.
  const int expected[9][4] = {
      {722, 5958, 1324, 6319},  // A  24,40 .. 44,52
      {722, 5585, 1324, 5946},  // B  24,52.41 .. 44,64.41
      {722, 5211, 1324, 5572},  // C  24,64.82 .. 44,76.82
      {722, 4838, 1324, 5199},  // D  24,77.23 .. 44,89.23
      {714, 2751, 1316, 3112},  // E  23.74,146.58 .. 43.74,158.58
      {714, 2381, 1316, 2742},  // F  23.74,158.88 .. 43.74,170.88
      {714, 2008, 1316, 2369},  // G  23.74,171.29 .. 43.74,183.29
      {714, 1650, 1316, 2011},  // H  23.74,183.17 .. 43.74,195.17
      {721, 3659, 1293, 4231},  // I  the circle 23.97,109.41 .. 42.97,128.41
  };
  ASSERT_EQ(layout.keys.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const PlacedKey& k = layout.keys[static_cast<size_t>(i)];
    EXPECT_EQ(k.id, i + 1);
    EXPECT_EQ((std::array<int, 4>{k.left, k.top, k.right, k.bottom}),
              (std::array<int, 4>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
        << "key " << i + 1;
  }
}

// Four models' keys against their hand-read boxes: each key is its box
// through the layout's own scale and offset.
TEST(KeyLayout, ModelsByHandKeyByKey) {
  std::string error;
  const auto db = TabletDatabase::Load(error);
  ASSERT_TRUE(db) << error;
  for (const wacomtest::HandModel& hand : wacomtest::ModelsByHand()) {
    const auto found = db->Find(hand.id);
    ASSERT_EQ(found.size(), 1u) << hand.id;
    const TabletModel& model = *found[0];
    EXPECT_EQ(model.layoutFile, wacomtest::LibwacomLayout(hand.layout));
    const KeyLayout layout = LoadKeyLayout(model);
    EXPECT_TRUE(layout.problems.empty()) << hand.id;
    ASSERT_EQ(layout.keys.size(), model.buttons.size()) << hand.id;
    EXPECT_EQ(layout.width - layout.marginLeft - layout.marginRight, model.widthInches * layout.resolution);
    EXPECT_EQ(layout.height - layout.marginTop - layout.marginBottom, model.heightInches * layout.resolution);
    for (const wacomtest::HandBox& box : hand.boxes) {
      const std::string id = box.id;
      if (id.compare(0, 6, "Button") != 0) continue;
      const int keyId = id[6] - 'A' + 1;
      const PlacedKey& key = layout.keys[static_cast<size_t>(keyId - 1)];
      EXPECT_EQ(key.id, keyId);
      auto x = [&](double v) { return static_cast<int>(std::lround(v * layout.scale + layout.offsetX)); };
      auto y = [&](double v) { return static_cast<int>(std::lround(layout.offsetY - v * layout.scale)); };
      EXPECT_EQ((std::array<int, 4>{key.left, key.top, key.right, key.bottom}),
                (std::array<int, 4>{x(box.left), y(box.bottom), x(box.right), y(box.top)}))
          << hand.id << " " << id;
    }
  }
}

}  // namespace
}  // namespace corvane::tablet
