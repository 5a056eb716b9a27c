// The pad's translation below the libinput boundary: recorded sequences of
// pad events (written in the format the daemon logs them with --verbose)
// go through the same translation as libinput's events.  libinput itself
// cannot see a device on this machine (no /dev/input, no uinput).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PadEvents.h"
#include "XDisplaySource.h"
#include "drivers/wacom/TabletModels.h"

namespace corvane::cli {
namespace {

// What a recording makes the translator do, one word line per action:
// "press 3 (pad button 2)", "scroll -2", or the note without the device.
std::vector<std::string> Translate(const std::string& recording, const tablet::TabletModel* model = nullptr) {
  std::vector<PadEvent> events;
  std::string error;
  EXPECT_TRUE(ParsePadEvents(recording, events, error)) << error;
  PadTranslator translator(model, "Pad");
  std::vector<std::string> out;
  for (const PadEvent& event : events)
    for (const PadAction& action : translator.Feed(event)) switch (action.kind) {
        case PadAction::Kind::Press: out.push_back("press " + std::to_string(action.key) + " (" + action.note + ")"); break;
        case PadAction::Kind::Scroll: out.push_back("scroll " + std::to_string(action.steps)); break;
        case PadAction::Kind::Note: out.push_back(action.note.substr(action.note.find(": ") + 2)); break;
      }
  return out;
}

const tablet::TabletModel* Model(const std::string& words) {
  static std::unique_ptr<tablet::TabletDatabase> db = [] {
    std::string error;
    auto loaded = tablet::TabletDatabase::Load(error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }();
  if (!db) return nullptr;
  const auto found = db->Find(words);
  EXPECT_EQ(found.size(), 1u) << words;
  return found.size() == 1 ? found[0] : nullptr;
}

using Lines = std::vector<std::string>;

TEST(PadEvents, ButtonsPressKeysOnceEachAndReleasesPlayNothing) {
  // Without a known model, libinput's button n is key n + 1.
  EXPECT_EQ(Translate("button 0 pressed\n"
                      "button 0 released\n"
                      "button 2 pressed   # two buttons held together\n"
                      "button 5 pressed\n"
                      "button 5 pressed   # pressed again without its release: still one press\n"
                      "button 2 released\n"
                      "button 5 released\n"
                      "button 2 pressed\n"),
            (Lines{"press 1 (pad button 0)", "press 3 (pad button 2)", "press 6 (pad button 5)",
                   "press 3 (pad button 2)"}));
}

TEST(PadEvents, AModelNumbersButtonsAndKeysAsTheDriver) {
  // The Intuos Pro M's buttons A to I send BTN_0 to BTN_8: button 4 is E
  // (key 5), and a pad key event of BTN_4 (0x104) finds the same key.
  const tablet::TabletModel* intuos = Model("PTH-660");
  ASSERT_TRUE(intuos);
  EXPECT_EQ(Translate("button 4 pressed\nbutton 4 released\nkey 0x104 pressed\nkey 0x104 released\n"
                      "button 9 pressed   # there is no tenth button\n"
                      "key 0x14a pressed  # BTN_TOUCH is no button of the pad\n",
                      intuos),
            (Lines{"press 5 (pad button 4)", "press 5 (pad key code 260)",
                   "pad button 9 is no function key of this tablet's model; ignored",
                   "pad key code 330 is no function key of this tablet's model; ignored"}));
  // Without a model, a key code means nothing.
  EXPECT_EQ(Translate("key 0x104 pressed\n"), Lines{"pad key code 260 is no function key of a known model; ignored"});
}

TEST(PadEvents, AModeToggleSwitchesModesAndPlaysNothing) {
  // The Intuos Pro M's ring has four modes, cycled by button I (number 8),
  // the toggle of group 0.  libinput gives each event the mode in force.
  const tablet::TabletModel* intuos = Model("PTH-660");
  ASSERT_TRUE(intuos);
  EXPECT_EQ(Translate("button 0 pressed group 0 mode 0\n"
                      "button 0 released group 0 mode 0\n"
                      "button 8 pressed group 0 mode 1 toggle\n"
                      "button 8 released group 0 mode 1 toggle\n"
                      "button 8 pressed group 0 mode 2 toggle\n"
                      "button 8 released group 0 mode 2 toggle\n"
                      "button 1 pressed group 0 mode 2\n"
                      "ring 0 90 group 0 mode 2\n"
                      "ring 0 110 group 0 mode 2\n"
                      "ring 0 lifted group 0 mode 2\n",
                      intuos),
            (Lines{"press 1 (pad button 0)", "button 8 switches mode group 0 to mode 1",
                   "button 8 switches mode group 0 to mode 2", "press 2 (pad button 1)", "scroll 1",
                   "ring 0 (mode group 0): scrolled 1 step down"}));
  // A mode that changed without a toggle button of the pad's (another
  // program set it) is told at the next press.
  EXPECT_EQ(Translate("button 0 pressed group 1 mode 0\nbutton 0 released group 1 mode 0\n"
                      "button 0 pressed group 1 mode 3\n"),
            (Lines{"press 1 (pad button 0)", "mode group 1 is in mode 3", "press 1 (pad button 0)"}));
}

TEST(PadEvents, RingsAndStripsScrollByWholeStepsAndLogEachTouch) {
  struct Case {
    const char* what;
    const char* recording;
    Lines expected;
  };
  const Case cases[] = {
      {"clockwise, 15 degrees a step, the rest kept for the next step",
       "ring 0 10\nring 0 20\nring 0 30\nring 0 40\nring 0 lifted\n",
       {"scroll 1", "scroll 1", "ring 0 (mode group 0): scrolled 2 steps down"}},
      {"across the top: 350 to 10 degrees is 20 degrees clockwise", "ring 1 350\nring 1 10\nring 1 lifted\n",
       {"scroll 1", "ring 1 (mode group 0): scrolled 1 step down"}},
      {"counter-clockwise scrolls up", "ring 0 100\nring 0 60\nring 0 lifted\n",
       {"scroll -2", "ring 0 (mode group 0): scrolled 2 steps up"}},
      {"a touch too small for a step", "ring 0 100\nring 0 105\nring 0 lifted\n",
       {"ring 0 (mode group 0): touched, less than a step"}},
      {"a new touch starts afresh: no jump from where the last one lifted",
       "ring 0 10\nring 0 lifted\nring 0 200\nring 0 lifted\n",
       {"ring 0 (mode group 0): touched, less than a step", "ring 0 (mode group 0): touched, less than a step"}},
      {"a strip, a twelfth of its length a step, downwards", "strip 0 0\nstrip 0 0.5\nstrip 0 0.45\nstrip 0 lifted\n",
       {"scroll 6", "strip 0 (mode group 0): scrolled 6 steps down"}},
      {"a lift without a touch says nothing", "strip 1 lifted\n", {}},
      {"a position out of range is left out", "ring 0 10\nring 0 400\nring 0 40\nring 0 lifted\n",
       {"ring 0: a position out of range (400.000000) was ignored", "scroll 2",
        "ring 0 (mode group 0): scrolled 2 steps down"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.recording), c.expected) << c.what;
}

TEST(PadEvents, RecordingsThatCannotBeReadNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"button 1 pressed\nwheel 1 up\n", "line 2: not a pad event: wheel 1 up"},
      {"button one pressed\n", "line 1: a number is missing: button one pressed"},
      {"button 1 held\n", "line 1: pressed or released is missing: button 1 held"},
      {"ring 0 -5\n", "line 1: a position is missing: ring 0 -5"},
      {"button 1 pressed mode\n", "line 1: \"mode\" is not understood: button 1 pressed mode"},
      {"ring 0 10 toggle\n", "line 1: \"toggle\" is not understood: ring 0 10 toggle"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<PadEvent> events;
    std::string error;
    EXPECT_FALSE(ParsePadEvents(text, events, error)) << text;
    EXPECT_EQ(error, message);
  }
  // What the daemon logs reads back as the same event.
  std::vector<PadEvent> events;
  std::string error;
  ASSERT_TRUE(ParsePadEvents("button 8 pressed group 1 mode 2 toggle\nring 0 lifted group 0 mode 3\n", events, error));
  EXPECT_EQ(DescribePadEvent(events[0]), "button 8 pressed group 1 mode 2 toggle");
  EXPECT_EQ(DescribePadEvent(events[1]), "ring 0 lifted group 0 mode 3");
}

TEST(PadEvents, XButtonsOfAPadDeviceAreItsButtonsWithoutTheWheel) {
  // The Xorg drivers give pad button n the X button n + 1, skipping the
  // wheel's 4 to 7.
  const std::pair<int, int> plain[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 4}, {9, 5}, {13, 9}};
  for (const auto& [button, key] : plain) EXPECT_EQ(XDisplaySource::KeyOfXButton(button, nullptr), key) << button;
  const tablet::TabletModel* intuos = Model("PTH-660");
  ASSERT_TRUE(intuos);
  EXPECT_EQ(XDisplaySource::KeyOfXButton(13, intuos), 9);
  EXPECT_EQ(XDisplaySource::KeyOfXButton(14, intuos), 0);  // beyond its nine buttons
}

}  // namespace
}  // namespace corvane::cli
