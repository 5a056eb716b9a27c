/*
 * Tests the tablet database built from libwacom's data files. It checks that each model's fields
 * are copied, that words can name models, and that an attached device is matched by bus, ids and
 * name. It also checks how pad buttons map to key ids, how attached tablets are listed, and how a
 * database is loaded from a folder of one's own. The fixture loads the installed database once for
 * the whole suite and frees it at the end. Every test reads that shared instance, and none of them
 * changes it.
 */
#include "TabletModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TabletChoice.h"
#include "support/TestSupport.h"

namespace corvane::tablet {
namespace {

class TabletModelsTest : public ::testing::Test {
 protected:
  // release() hands the database to the raw static pointer, which TearDownTestSuite deletes.
  // Loading once spares each test a rescan of the data folder.
  static void SetUpTestSuite() {
    std::string error;
    s_db = TabletDatabase::Load(error).release();
    ASSERT_TRUE(s_db) << error;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  // Returns a model only when the words pick out exactly one, so both no match and several matches
  // give nullptr.
  static const TabletModel* One(const std::string& words) {
    const auto found = s_db->Find(words);
    return found.size() == 1 ? found[0] : nullptr;
  }
  static TabletDatabase* s_db;
};

TabletDatabase* TabletModelsTest::s_db = nullptr;

// The PTH-660 is reached by its USB id, and every field read from libwacom is checked on that one
// model.
TEST_F(TabletModelsTest, TheDatabaseIsCopiedWhole) {
  const TabletModel* pro = One("usb:056a:0357");
  ASSERT_TRUE(pro);
  EXPECT_EQ(pro->name, "Wacom Intuos Pro M");
  EXPECT_EQ(pro->modelCode, "PTH-660");
  EXPECT_EQ(pro->Label(), "Wacom Intuos Pro M (PTH-660)");
  EXPECT_EQ(pro->Id(), "usb:056a:0357");
  EXPECT_EQ(pro->widthInches, 9);
  EXPECT_EQ(pro->heightInches, 6);
  EXPECT_EQ(pro->rings, 1);
  EXPECT_TRUE(pro->stylus);
  EXPECT_EQ(pro->layoutFile, "/usr/share/libwacom/layouts/intuos-pro-2-m.svg");
  ASSERT_EQ(pro->buttons.size(), 9u);
  EXPECT_EQ(pro->buttons[0].letter, 'A');
  EXPECT_EQ(pro->buttons[0].evdevCode, 0x100);  // BTN_0
  EXPECT_TRUE(pro->buttons[0].flags & kButtonLeft);
  // The model carries two match strings: the USB one and, second, the Bluetooth one with product
  // 0x0360.
  ASSERT_EQ(pro->matches.size(), 2u);
  EXPECT_EQ(pro->matches[1].bus, Bus::Bluetooth);
  EXPECT_EQ(pro->matches[1].product, 0x0360u);
}

// Find accepts a match string in any case, with or without the bus, as well as a label, a name or
// a model code, trimmed and ignoring case. It returns every model that fits, and blank words match
// nothing.
TEST_F(TabletModelsTest, WordsNameModelsByIdLabelNameOrCode) {
  const struct {
    const char* words;
    size_t count;
    const char* label;  // of the one found
  } cases[] = {
      {"usb:056a:0357", 1, "Wacom Intuos Pro M (PTH-660)"},
      {"BLUETOOTH:056A:0360", 1, "Wacom Intuos Pro M (PTH-660)"},  // any match string, any case
      {"056a:0357", 1, "Wacom Intuos Pro M (PTH-660)"},
      {"Wacom Intuos Pro M (PTH-651)", 1, "Wacom Intuos Pro M (PTH-651)"},
      {"  wacom intuos pro m (pth-660) ", 1, "Wacom Intuos Pro M (PTH-660)"},
      {"PTH-660", 1, "Wacom Intuos Pro M (PTH-660)"},
      {"Huion Kamvas 13", 1, "Huion Kamvas 13 (GS1331)"},
      {"Wacom Intuos Pro M", 2, nullptr},  // two generations share the name
      {"256c:006d", 6, nullptr},           // six makers' tablets share the ids
      {"Wacom Intuos Pro", 0, nullptr},
      {"", 0, nullptr},
      {"   ", 0, nullptr},
  };
  for (const auto& c : cases) {
    const auto found = s_db->Find(c.words);
    EXPECT_EQ(found.size(), c.count) << c.words;
    // The label is compared only when exactly one model was found. The count check above covers
    // the other cases.
    if (c.label && found.size() == 1) {
      EXPECT_EQ(found[0]->Label(), c.label) << c.words;
    }
  }
}

// MatchDevice returns the model for a device or, failing that, writes the reason into why. Each
// row gives the expected label or, when there is none, the exact reason text.
TEST_F(TabletModelsTest, AnAttachedDeviceIsMatchedByIdsAndName) {
  const struct {
    Bus bus;
    unsigned vendor, product;
    const char* name;
    const char* label;  // nullptr: no model
    const char* why;
  } cases[] = {
      // Wacom's ids are the model's own, whatever the device is called.
      {Bus::Usb, 0x056a, 0x0357, "Wacom Intuos Pro M Pad", "Wacom Intuos Pro M (PTH-660)", ""},
      {Bus::Bluetooth, 0x056a, 0x0360, "Intuos Pro M Pad", "Wacom Intuos Pro M (PTH-660)", ""},
      // A maker's shared USB id: only the name tells the six apart.
      {Bus::Usb, 0x256c, 0x006d, "HUION Huion Tablet_GS1331 Pad", "Huion Kamvas 13 (GS1331)", ""},
      {Bus::Usb, 0x256c, 0x006d, "HUION Huion Tablet_H640P Pad", "Huion H640P", ""},
      {Bus::Usb, 0x256c, 0x006d, "GAOMON Gaomon Tablet Pad", "GAOMON S620", ""},
      // A name none of them has: not the one model without a name (H950P).
      {Bus::Usb, 0x256c, 0x006d, "HUION Huion Tablet_Q620M Pad", nullptr,
       "usb:256c:006d is shared by several models and none of them is named \"HUION Huion Tablet_Q620M Pad\""},
      {Bus::I2c, 0x056a, 0x0357, "Wacom Intuos Pro M Pad", nullptr,
       "no tablet model answers to i2c:056a:0357 \"Wacom Intuos Pro M Pad\""},
      {Bus::Usb, 0x1234, 0x5678, "Mystery Pad", nullptr, "no tablet model answers to usb:1234:5678 \"Mystery Pad\""},
  };
  for (const auto& c : cases) {
    AttachedDevice device;
    device.bus = c.bus;
    device.vendor = c.vendor;
    device.product = c.product;
    device.name = c.name;
    std::string why;
    const TabletModel* model = s_db->MatchDevice(device, &why);
    if (c.label) {
      ASSERT_TRUE(model) << c.name << ": " << why;
      EXPECT_EQ(model->Label(), c.label);
    } else {
      // The bus is part of the match, so the i2c row finds nothing even though its ids are Wacom's
      // own.
      EXPECT_FALSE(model) << c.name << " matched " << model->Label();
      EXPECT_EQ(why, c.why);
    }
  }
}

// Both functions return a 1-based key id that follows libwacom's button letters, and 0 when there
// is no such button. KeyIdForEvdevCode looks a button up by its evdev code, while
// KeyIdForPadButton takes libinput's 0-based pad button number.
TEST_F(TabletModelsTest, PadButtonsFindTheirKeysAsTheDriverNumbersThem) {
  const TabletModel* pro = One("PTH-660");
  ASSERT_TRUE(pro);
  EXPECT_EQ(KeyIdForEvdevCode(*pro, 0x100), 1);  // BTN_0 is A
  EXPECT_EQ(KeyIdForEvdevCode(*pro, 0x108), 9);
  EXPECT_EQ(KeyIdForEvdevCode(*pro, 0x110), 0);  // BTN_LEFT: not a pad button here
  EXPECT_EQ(KeyIdForEvdevCode(*pro, 0), 0);
  EXPECT_EQ(KeyIdForPadButton(*pro, 0), 1);
  EXPECT_EQ(KeyIdForPadButton(*pro, 8), 9);
  // There are nine buttons, so pad number 9 is past the end and gives 0; so does -1.
  EXPECT_EQ(KeyIdForPadButton(*pro, 9), 0);
  EXPECT_EQ(KeyIdForPadButton(*pro, -1), 0);

  // The Bamboo Touch's buttons send codes out of order (BTN_LEFT's family).
  const TabletModel* bamboo = One("CTT-460");
  ASSERT_TRUE(bamboo);
  // The key id follows the letter, not the code's order: 0x111 is A, so it is key 1, and 0x110 is
  // D, so it is key 4.
  EXPECT_EQ(KeyIdForEvdevCode(*bamboo, 0x111), 1);  // BTN_RIGHT is A
  EXPECT_EQ(KeyIdForEvdevCode(*bamboo, 0x110), 4);  // BTN_LEFT is D

  // libinput numbers only the buttons with a code: after one without, its
  // numbers run one behind the letters.
  TabletModel model;
  // B has code 0, so libinput skips it. Pad number 0 is A (key 1), number 1 is C (key 3), and
  // number 2 does not exist (0).
  model.buttons = {{'A', 0x100, 0}, {'B', 0, 0}, {'C', 0x102, 0}};
  EXPECT_EQ(KeyIdForPadButton(model, 0), 1);
  EXPECT_EQ(KeyIdForPadButton(model, 1), 3);
  EXPECT_EQ(KeyIdForPadButton(model, 2), 0);
  // A lookup by code is unaffected by the gap: 0x102 is still C, key 3.
  EXPECT_EQ(KeyIdForEvdevCode(model, 0x102), 3);
}

TEST_F(TabletModelsTest, AttachedTabletsAreEventNodes) {
  // This machine has no input devices at all; where there are some, each
  // is listed by its event node, pads first.
  const std::vector<AttachedDevice> attached = ListAttachedTablets();
  // padsDone turns true at the first device that is not a pad. A pad seen after that fails, which
  // enforces pads first.
  bool padsDone = false;
  for (const AttachedDevice& device : attached) {
    EXPECT_EQ(device.node.rfind("/dev/input/event", 0), 0u) << device.node;
    EXPECT_FALSE(device.pad && padsDone) << device.node;
    padsDone = !device.pad;
  }
  // The skip comes after the loop, which checks nothing when the list is empty.
  if (attached.empty()) GTEST_SKIP() << "no tablet is attached to this machine";
}

// The folder holds one hand-written .tablet file, so the loaded database must contain exactly that
// one model.
TEST_F(TabletModelsTest, ADatabaseOfOnesOwnFromAFolder) {
  test::TempDir dir;
  test::WriteFile(dir.file("mine.tablet"),
                  "[Device]\nName=My Tablet\nModelName=MT-1\nDeviceMatch=usb:1234:5678\nWidth=5\nHeight=3\n"
                  "Layout=mine.svg\n[Features]\nStylus=true\nButtons=2\n[Buttons]\nLeft=A;B\n"
                  "EvdevCodes=0x100;0x101\n");
  std::filesystem::create_directory(dir.path() / "layouts");
  // The folder is given a copy of the installed libwacom.stylus beside the tablet file.
  std::filesystem::copy_file("/usr/share/libwacom/libwacom.stylus", dir.path() / "libwacom.stylus");
  std::string error;
  const auto db = TabletDatabase::Load(error, dir.path().c_str());
  ASSERT_TRUE(db) << error;
  ASSERT_EQ(db->Models().size(), 1u);
  const TabletModel& model = db->Models()[0];
  EXPECT_EQ(model.Label(), "My Tablet (MT-1)");
  EXPECT_EQ(model.buttons.size(), 2u);
  // Layout is a bare file name, and it is resolved into the layouts subfolder of the loaded
  // folder.
  EXPECT_EQ(model.layoutFile, (dir.path() / "layouts" / "mine.svg").string());

  // The empty layouts folder has no tablet files, so loading from it fails and fills error.
  const auto none = TabletDatabase::Load(error, (dir.path() / "layouts").c_str());
  EXPECT_FALSE(none);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace corvane::tablet
