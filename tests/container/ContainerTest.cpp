/*
 * Tests CContainer's child list: indexed access where -1 stands for the current selection;
 * replacing, inserting and removing children, none of which deletes the child taken out; moving
 * children up and down; extra data; copying; and the font, hit-test and coordinate behaviour taken
 * from a parent or a frame. MulDiv is tested as well. Leaf counts its destructions through a
 * shared counter, so a test can tell removal from deletion. Framed supplies a font and a
 * rectangle. Children added with Add are deleted by the container, and a test deletes any child it
 * takes out itself.
 */
#include "container/Container.h"

#include <gtest/gtest.h>

#include "corvane/Corvane.h"
#include "system/gdi/Font.h"

namespace corvane {
namespace {

// A leaf that counts its destruction and can be cloned.
struct Leaf : CContainer {
  // A null deaths pointer means no counting. The tag identifies a leaf when a test checks the
  // order of children.
  explicit Leaf(int* deaths = nullptr, int tag = 0) : deaths(deaths), tag(tag) {}
  Leaf(const Leaf& other) : CContainer(other), deaths(other.deaths), tag(other.tag) {}
  ~Leaf() override {
    if (deaths) ++*deaths;
  }
  // Clone copies through Leaf's copy constructor, so a copied container keeps the leaf type and
  // its tag.
  CContainer* Clone() override { return new Leaf(*this); }
  int* deaths;
  int tag;
};

// A container with a font and a rectangle, as hot cells and surfaces have.
struct Framed : CContainer {
  LOGFONT font{};
  CRect rect;
  LOGFONT* GetLogFont() override { return &font; }
  CRect GetContainerRect() override { return rect; }
  int HitTestItem(CPoint p) override { return rect.PtInRect(p) ? 1 : 0; }
};

struct ThreeChildren : ::testing::Test {
  CContainer root;
  // The leaves are created as members, and SetUp hands them to root, which then deletes them when
  // the fixture is destroyed.
  Leaf* a = new Leaf(nullptr, 1);
  Leaf* b = new Leaf(nullptr, 2);
  Leaf* c = new Leaf(nullptr, 3);
  void SetUp() override {
    root.Add(a);
    root.Add(b);
    root.Add(c);
  }
};

TEST_F(ThreeChildren, MinusOneMeansCurrentSelection) {
  EXPECT_EQ(root.m_nCurSel, 0);
  EXPECT_EQ(root.GetAt(-1), a);
  root.m_nCurSel = 2;
  EXPECT_EQ(root.GetAt(-1), c);
  root.m_nCurSel = -1;
  EXPECT_EQ(root.GetAt(-1), nullptr);
  // An index past the end, or below -1, yields null rather than failing.
  EXPECT_EQ(root.GetAt(3), nullptr);
  EXPECT_EQ(root.GetAt(-2), nullptr);
}

TEST_F(ThreeChildren, SetAtReplacesWithoutDeletingOrDetaching) {
  int deaths = 0;
  b->deaths = &deaths;
  Leaf* replacement = new Leaf;
  root.SetAt(1, replacement);
  EXPECT_EQ(root.GetAt(1), replacement);
  EXPECT_EQ(replacement->m_pParent, &root);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(b->m_pParent, &root);  // the old child keeps its parent pointer
  // The replaced child was neither deleted nor detached, so the test deletes it itself, and only
  // then does the count reach 1.
  delete b;
  EXPECT_EQ(deaths, 1);
}

TEST_F(ThreeChildren, SetAtAndInsertAtAppendWithoutPosition) {
  root.m_nCurSel = -1;
  Leaf* d = new Leaf;
  // With no current selection, -1 gives no position, so SetAt appends. InsertAt likewise appends
  // for an index beyond the end: 99 with four children lands at index 4.
  root.SetAt(-1, d);
  EXPECT_EQ(root.GetCount(), 4);
  EXPECT_EQ(root.GetAt(3), d);
  Leaf* e = new Leaf;
  root.InsertAt(99, e);
  EXPECT_EQ(root.GetAt(4), e);
  Leaf* f = new Leaf;
  root.InsertAt(1, f);
  EXPECT_EQ(root.GetAt(1), f);
  EXPECT_EQ(root.GetAt(2), b);
  // Inserting and appending leave the selection as it was.
  EXPECT_EQ(root.m_nCurSel, -1);
}

TEST_F(ThreeChildren, RemoveAtTakesOutWithoutDeleting) {
  int deaths = 0;
  b->deaths = &deaths;
  root.RemoveAt(1, 1);
  ASSERT_EQ(root.GetCount(), 2);
  EXPECT_EQ(root.GetAt(0), a);
  EXPECT_EQ(root.GetAt(1), c);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(b->m_pParent, &root);
  delete b;
}

TEST_F(ThreeChildren, RemoveAtBeyondTheEndTakesOnlyWhatExists) {
  // The count is cut to the children after the index: from 1, a request for 1000 removes two and
  // leaves a. An index of 5 removes nothing, and a count of 0x7FFFFFFF from 0 removes just the one
  // child left.
  root.RemoveAt(1, 1000);
  EXPECT_EQ(root.GetCount(), 1);
  root.RemoveAt(5, 1);
  root.RemoveAt(0, 0x7FFFFFFF);
  EXPECT_EQ(root.GetCount(), 0);
  // Removed children are not deleted, so all three are deleted here.
  delete a;
  delete b;
  delete c;
}

TEST(Container, MoveUpAndDown) {
  struct Case {
    int children, index, curSelBefore;
    bool up;
    std::vector<int> order;
    int curSelAfter;
  };
  // Each case builds children tagged 1 to n, moves the child at index (or the selected child for
  // -1), and checks the order and the selection, which follows the moved child. For example,
  // moving index 2 up in 1,2,3,4 gives 1,3,2,4 and selection 1, whatever the selection was before.
  // Out-of-range moves change nothing.
  const Case cases[] = {
      {4, 2, 0, true, {1, 3, 2, 4}, 1},     // swaps 1 and 2
      {4, 0, 0, true, {1, 2, 3, 4}, 0},     // the first cannot move up
      {4, 3, 3, false, {1, 2, 3, 4}, 3},    // the last cannot move down
      {4, 1, 0, false, {1, 3, 2, 4}, 2},
      {4, -1, 2, true, {1, 3, 2, 4}, 1},    // -1 is the current selection
      {4, -1, -1, true, {1, 2, 3, 4}, -1},  // no position
      {4, 7, 5, false, {1, 2, 3, 4}, 5},
  };
  for (const Case& c : cases) {
    CContainer root;
    for (int i = 1; i <= c.children; ++i) root.Add(new Leaf(nullptr, i));
    root.m_nCurSel = c.curSelBefore;
    if (c.up)
      root.OnMoveUp(c.index);
    else
      root.OnMoveDown(c.index);
    std::vector<int> order;
    for (int i = 0; i < root.GetCount(); ++i) order.push_back(static_cast<Leaf*>(root.GetAt(i))->tag);
    EXPECT_EQ(order, c.order) << "index " << c.index << (c.up ? " up" : " down");
    EXPECT_EQ(root.m_nCurSel, c.curSelAfter) << "index " << c.index;
  }
}

TEST(Container, ExtraDataIsKeptApartFromChildren) {
  CContainer root;
  // Extra data is stored by key, apart from the children. Unset keys, -1 included, read as 0, and
  // adding or removing children leaves the stored values alone.
  EXPECT_EQ(root.GetExtraData(5), 0u);
  root.SetExtraData(5, 7);
  EXPECT_EQ(root.GetExtraData(5), 7u);
  EXPECT_EQ(root.GetExtraData(4), 0u);
  EXPECT_EQ(root.GetExtraData(-1), 0u);
  EXPECT_EQ(root.GetCount(), 0);
  Leaf* taken = new Leaf;
  root.Add(taken);
  root.RemoveAt(0, 1000);
  delete taken;  // a child taken out belongs to the caller
  EXPECT_EQ(root.GetExtraData(5), 7u);
}

TEST(Container, DeleteAllAndDestructorDeleteChildren) {
  int deaths = 0;
  {
    CContainer root;
    root.Add(new Leaf(&deaths));
    root.Add(new Leaf(&deaths));
    root.DeleteAll();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(root.GetCount(), 0);
    root.Add(new Leaf(&deaths));
  }
  // DeleteAll deleted two children, and the destructor deleted the one added afterwards, giving
  // three in all.
  EXPECT_EQ(deaths, 3);
}

TEST(Container, CopyClonesChildrenExtraDataAndAlias) {
  CContainer source;
  source.Add(new Leaf(nullptr, 1));
  source.Add(new Leaf(nullptr, 2));
  source.SetExtraData(1, 9);
  source.m_strAlias = "Save";
  source.m_dwStyle = 4;
  source.m_nCurSel = 1;
  // The copy constructor clones each child, so the copies are new objects in the same order,
  // parented to the copy.
  CContainer copy(source);
  ASSERT_EQ(copy.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(copy.GetAt(i), source.GetAt(i));
    EXPECT_EQ(copy.GetAt(i)->m_pParent, &copy);
    EXPECT_EQ(static_cast<Leaf*>(copy.GetAt(i))->tag, i + 1);
  }
  EXPECT_EQ(copy.GetExtraData(1), 9u);
  EXPECT_EQ(copy.m_strAlias, "Save");
  EXPECT_EQ(copy.m_dwStyle, 4u);
  EXPECT_EQ(copy.m_nCurSel, 1);
  CContainer plain;
  EXPECT_EQ(plain.Clone(), nullptr);
}

TEST(Container, FontAndColourComeFromTheParent) {
  Framed parent;
  parent.font.lfHeight = 20;
  auto* child = new CContainer;
  parent.Add(child);
  // A child without a font of its own answers its parent's LOGFONT pointer. An orphan has no font,
  // colour 0 and no scaled font.
  EXPECT_EQ(child->GetLogFont(), &parent.font);
  CContainer orphan;
  EXPECT_EQ(orphan.GetLogFont(), nullptr);
  EXPECT_EQ(orphan.GetTextColor(), 0u);
  EXPECT_EQ(orphan.CreateScaledFont(3, 2), nullptr);

  // CreateScaledFont(3, 2) multiplies the height by 3/2 and flips its sign: 20 gives -30, and -20
  // gives 30.
  for (auto [height, expected] : {std::pair{20, -30}, std::pair{-20, 30}}) {
    parent.font.lfHeight = height;
    CFont* font = child->CreateScaledFont(3, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Description().lfHeight, expected);
    // The caller deletes the font it was given.
    delete font;
  }
}

TEST(Container, HitTestFindsTheFirstChildUnderThePoint) {
  CContainer root;
  // An empty container hits nothing and answers -1.
  EXPECT_EQ(root.HitTestItem(CPoint(1, 1)), -1);
  auto* left = new Framed;
  left->rect = CRect(0, 0, 10, 10);
  auto* overlapping = new Framed;
  overlapping->rect = CRect(5, 5, 20, 20);
  root.Add(left);
  root.Add(overlapping);
  // Children are tested in order, so a point inside both children answers 0.
  EXPECT_EQ(root.HitTestItem(CPoint(7, 7)), 0);
  EXPECT_EQ(root.HitTestItem(CPoint(15, 15)), 1);
  EXPECT_EQ(root.HitTestItem(CPoint(10, 3)), -1);  // right edge excluded
}

TEST(Container, TranslateCoordinateScalesAndFlips) {
  Framed framed;
  framed.rect = CRect(0, 0, 1000, 1000);
  RECT frame{100, 100, 200, 300};
  RECT rect{500, 500, 1000, 1000};
  RECT out{};
  // Mode 0 maps rect from the 1000x1000 container space into frame. x 500..1000 becomes 150..200
  // in the 100-wide frame. y is flipped into the 200-tall frame: 1000 maps to the top (100) and
  // 500 maps to 200.
  framed.TranslateCoordinate(&out, &frame, &rect, 0);
  EXPECT_EQ(CRect(out), CRect(150, 100, 200, 200));
  RECT back{};
  // Mode 1 applies the reverse mapping and gives back the original rectangle.
  framed.TranslateCoordinate(&back, &frame, &out, 1);
  EXPECT_EQ(CRect(back), CRect(500, 500, 1000, 1000));
  EXPECT_EQ(framed.GetContainerDPI(), CSize(96, 96));
}

TEST(MulDiv, MatchesWin32) {
  struct Case {
    int a, b, c, expected;
  };
  // The expected results round half away from zero (5*1/2 gives 3, -5 gives -3, 2/4 gives 1,
  // -21/-2 gives 11). They answer -1 for a zero divisor and for a result outside int
  // (INT_MAX*2/1), yet accept a product beyond int when the quotient fits (INT_MAX*2/2).
  const Case cases[] = {
      {10, 3, 2, 15},  {5, 1, 2, 3},   {-5, 1, 2, -3},           {7, 1, 0, -1},
      {3, 1, 4, 1},    {2, 1, 4, 1},   {0x7FFFFFFF, 2, 1, -1},   {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
      {-7, 3, -2, 11}, {20, 3, 2, 30}, {-2147483647 - 1, 1, 1, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
}  // namespace corvane
