/*
 * Tests how a tablet model is chosen. The config file's text is parsed for a model line. The
 * setting is read from CORVANE_TABLET_MODEL before the config file. ChooseModel then turns a
 * setting or a list of attached devices into one model, with notes that explain any failure.
 * ScopedEnv puts each variable back when the test ends, so no test sees another's environment.
 */
#include "TabletChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WacomTestSupport.h"
#include "support/TestSupport.h"

namespace corvane::tablet {
namespace {

using wacomtest::ScopedEnv;

// Only a line whose key is exactly "model" counts, so "models", "Model" and a section header give
// nothing. Comments after '#', surrounding spaces and a trailing CR are stripped, and a later
// model line replaces an earlier one.
TEST(TabletSetting, TheConfigFileSaysModelEqualsWords) {
  const struct {
    const char* text;
    const char* model;
  } cases[] = {
      {"model = Wacom Intuos Pro M (PTH-660)\n", "Wacom Intuos Pro M (PTH-660)"},
      {"# my tablet\n\n  model=PTH-660   # at work\r\n", "PTH-660"},
      {"model = one\nmodel = two\n", "two"},  // the last line counts
      {"models = x\nModel = y\n[model]\n", ""},
      {"model =\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModelFromConfigText(c.text), c.model) << c.text;
}

TEST(TabletSetting, TheEnvironmentFirstThenTheFile) {
  corvane::test::TempDir dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  // Clearing the variable makes the file the only source until model.Set below.
  ScopedEnv model("CORVANE_TABLET_MODEL", nullptr);
  const std::string file = (dir.path() / "corvane" / "tablet.conf").string();
  // With an absolute XDG_CONFIG_HOME, the file is corvane/tablet.conf beneath it.
  EXPECT_EQ(ModelSettingFile(), file);

  EXPECT_TRUE(ReadModelSetting().words.empty());  // no file yet
  std::filesystem::create_directories(dir.path() / "corvane");
  corvane::test::WriteFile(file, "model = GS1331\n");
  ModelSetting setting = ReadModelSetting();
  EXPECT_EQ(setting.words, "GS1331");
  EXPECT_EQ(setting.origin, file);
  EXPECT_EQ(setting.source, ChoiceSource::ConfigFile);

  // The spaces around the value are trimmed, and the environment wins over the file, which still
  // says GS1331.
  model.Set(" PTH-660 ");
  setting = ReadModelSetting();
  EXPECT_EQ(setting.words, "PTH-660");
  EXPECT_EQ(setting.origin, "CORVANE_TABLET_MODEL");
  EXPECT_EQ(setting.source, ChoiceSource::Environment);

  // "auto" in the environment defers to the file. "Auto" in the file, in any case, means no
  // setting at all, so the words come back empty.
  model.Set("auto");  // the environment may hand over to the file
  EXPECT_EQ(ReadModelSetting().words, "GS1331");
  corvane::test::WriteFile(file, "model = Auto\n");
  EXPECT_TRUE(ReadModelSetting().words.empty());

  // Without XDG_CONFIG_HOME: under the home folder.
  config.Set(nullptr);
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(ModelSettingFile(), "/home/someone/.config/corvane/tablet.conf");
  // A relative XDG_CONFIG_HOME is treated as unset, so the path falls back to HOME/.config.
  config.Set("relative/is/ignored");
  EXPECT_EQ(ModelSettingFile(), "/home/someone/.config/corvane/tablet.conf");
}

TEST(TabletChoice, TheSettingWinsAndMistakesAreNamed) {
  std::string error;
  const auto db = TabletDatabase::Load(error);
  ASSERT_TRUE(db) << error;
  AttachedDevice kamvas;
  kamvas.node = "/dev/input/event7";
  kamvas.bus = Bus::Usb;
  kamvas.vendor = 0x256c;
  kamvas.product = 0x006d;
  kamvas.name = "HUION Huion Tablet_GS1331 Pad";
  AttachedDevice unknown = kamvas;
  unknown.node = "/dev/input/event5";
  unknown.name = "HUION Huion Tablet_Q620M Pad";

  // A setting by model code picks that model even though a different tablet is attached, and the
  // choice is credited to the environment.
  ModelSetting setting{"PTH-660", "CORVANE_TABLET_MODEL", ChoiceSource::Environment};
  ModelChoice choice = ChooseModel(*db, setting, {kamvas});
  ASSERT_TRUE(choice.model);
  EXPECT_EQ(choice.model->Label(), "Wacom Intuos Pro M (PTH-660)");
  EXPECT_EQ(choice.source, ChoiceSource::Environment);

  // A name that fits two models chooses none rather than the attached Kamvas, and the one note
  // lists every candidate's id.
  setting.words = "Wacom Intuos Pro M";
  choice = ChooseModel(*db, setting, {kamvas});
  EXPECT_FALSE(choice.model);  // not the attached one in its place
  ASSERT_EQ(choice.notes.size(), 1u);
  EXPECT_EQ(choice.notes[0],
            "CORVANE_TABLET_MODEL names \"Wacom Intuos Pro M\", which fits 2 models; name one by its id: usb:056a:0315, "
            "usb:056a:0357");

  setting = ModelSetting{"Wacom Intuos Pro X", "/home/u/.config/corvane/tablet.conf", ChoiceSource::ConfigFile};
  choice = ChooseModel(*db, setting, {});
  EXPECT_FALSE(choice.model);
  ASSERT_EQ(choice.notes.size(), 1u);
  EXPECT_EQ(choice.notes[0],
            "/home/u/.config/corvane/tablet.conf names \"Wacom Intuos Pro X\", which is no tablet model of libwacom's "
            "(corvane tablets lists them)");

  // Without a setting: the first attached device that is known.
  choice = ChooseModel(*db, ModelSetting(), {unknown, kamvas});
  // The unknown device is listed first, so it earns a note. The Kamvas after it is chosen, and its
  // event node is kept as the device.
  ASSERT_TRUE(choice.model);
  EXPECT_EQ(choice.model->Label(), "Huion Kamvas 13 (GS1331)");
  EXPECT_EQ(choice.source, ChoiceSource::Attached);
  EXPECT_EQ(choice.device, "/dev/input/event7");
  ASSERT_EQ(choice.notes.size(), 1u);
  // rfind at position 0 returning 0 checks only that the note starts with this text.
  EXPECT_EQ(choice.notes[0].rfind("/dev/input/event5: usb:256c:006d is shared", 0), 0u) << choice.notes[0];

  // With no setting and no devices, there is no model and nothing to report.
  choice = ChooseModel(*db, ModelSetting(), {});
  EXPECT_FALSE(choice.model);
  EXPECT_TRUE(choice.notes.empty());
}

}  // namespace
}  // namespace corvane::tablet
