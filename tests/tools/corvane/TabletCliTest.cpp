// The host with the real tablet driver module: the list of models, and a
// tablet's surface shown, drawn and hit through --tablet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunCorvane.h"
#include "support/PngReader.h"
#include "support/TestSupport.h"

namespace corvane {
namespace {

using test::Corvane;
using test::Outcome;

// No setting of the user's, a registry of the test's own, and the driver
// module built here.
class TabletCli : public ::testing::Test {
 protected:
  // Points the config folder at the test's own directory, so tablet.conf is looked up at
  // m_dir/corvane/tablet.conf, and uses a registry file of the test's own and the driver module
  // named by the build. CORVANE_TABLET_MODEL is cleared so that no model is chosen unless a test
  // names one.
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
    setenv("CORVANE_REGISTRY", m_dir.file("registry.reg").c_str(), 1);
    setenv("CORVANE_TABLET_DRIVER", CORVANE_WACOM_DRIVER, 1);
    unsetenv("CORVANE_TABLET_MODEL");
  }
  // Unsets all four variables, including the CORVANE_TABLET_MODEL a test may set, so the next test
  // starts with none; values from before the test are not restored.
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("CORVANE_REGISTRY");
    unsetenv("CORVANE_TABLET_DRIVER");
    unsetenv("CORVANE_TABLET_MODEL");
  }
  // The error_code overload makes a failed check count as "not there" instead of throwing. The
  // "describes no tablet" messages are checked only when this is true.
  static bool NothingAttached() {
    std::error_code error;
    return !std::filesystem::exists("/dev/input", error);
  }
  test::TempDir m_dir;
};

// In the list, a chosen model's line starts with "*" and every other line with a space; nothing is
// chosen here, so the PTH-660 line starts "\n  ".
TEST_F(TabletCli, TheListOfModelsAndTheOneTheDriverDescribes) {
  Outcome run = Corvane("tablets");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\n  usb:056a:0357 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" Wacom Intuos Pro M (PTH-660) "), std::string::npos);
  if (NothingAttached()) {
    EXPECT_NE(run.out.find("the tablet driver describes no tablet: none is named in CORVANE_TABLET_MODEL or " +
                           m_dir.file("corvane/tablet.conf")),
              std::string::npos)
        << run.out;
  }

  // Naming the model in the environment marks its line with "*", and the summary tells where the
  // choice came from.
  setenv("CORVANE_TABLET_MODEL", "PTH-660", 1);
  run = Corvane("tablets");
  EXPECT_NE(run.out.find("\n* usb:056a:0357 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the tablet driver describes Wacom Intuos Pro M (PTH-660) [usb:056a:0357] (named by "
                         "CORVANE_TABLET_MODEL)\n"),
            std::string::npos)
      << run.out;

  // A name that fits more than one model lists each of them; these are the same two ids the
  // ambiguity case below reports.
  run = Corvane("tablets \"Wacom Intuos Pro M\"");
  EXPECT_NE(run.out.find("\n2 models\n"), std::string::npos) << run.out;

  // One model: its keys, as the driver gives them.
  run = Corvane("tablets usb:056a:0357");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("  resolution 1000 units per inch, frame (0,0,11435,7523), working area "
                         "(2014,762,11014,6762), y upwards\n"
                         "  key 1  button A  evdev 256  (722,5958,1324,6319)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  key 9  button I  evdev 264  (721,3659,1293,4231)\n"), std::string::npos);

  // rfind with position 0 is a prefix test, so the JSON must begin with this object. chosen_by
  // still names the environment variable set above.
  run = Corvane("tablets PTH-660 --json");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("{\"kind\":\"tablets\",\"chosen\":\"usb:056a:0357\",\"chosen_by\":\"CORVANE_TABLET_MODEL\"", 0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("{\"id\":1,\"button\":\"A\",\"evdev\":256,\"rect\":[722,5958,1324,6319]}"), std::string::npos);
}

TEST_F(TabletCli, ATabletsSurfaceShownDrawnAndHit) {
  Outcome run = Corvane("show --tablet PTH-660");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.rfind("surface tablet Wacom Intuos Pro M (PTH-660): 9 cells\n"
                          "  resolution 1000 units per inch\n"
                          "  frame (0,0,11435,7523)  working area (2014,762,11014,6762)\n",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("  cell 0 id 1 \"\"  align 3 (wide, label -y)  key (722,5958,1324,6319)"), std::string::npos);

  // Key A selected: its shape (the key less a quarter of its width and a
  // third of its height on each side) is around tablet (1023, 6138), which
  // a 1024 by 674 image shows at (91, 674 - 550): y runs up on the tablet.
  const std::string out = m_dir.file("pro-m.png");
  run = Corvane("render --tablet PTH-660 -o " + out);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "wrote " + out + " (1024x674, 9 cells)\n");
  // Pixel (600, 124) maps back to about tablet (6700, 6138), which lies inside the working area
  // (2014..11014, 762..6762).
  test::PngPixels png;
  ASSERT_TRUE(test::ReadPng(out, png));
  EXPECT_EQ(png.at(91, 124), 0x006400u);  // A, selected
  EXPECT_EQ(png.at(91, 510), 0xC8C8C8u);  // H, at the bottom of the column
  EXPECT_EQ(png.at(600, 124), 0xFFFFFFu);  // the working area

  // Tablet point (1000, 6100) lies inside key A's rectangle (722..1324, 5958..6319), so the hit is
  // cell 0.
  run = Corvane("hit --tablet PTH-660 1000 6100");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "cell 0 id 1 \"\"\n");
  // With --screen, the point is in image pixels and maps back to the same key A as the rendered
  // pixel checked above.
  run = Corvane("hit --tablet PTH-660 91 124 --screen 1024 674");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("cell 0 id 1 \"\"\n"), std::string::npos) << run.out;
}

// A settings file naming the model is what --tablet auto picks up; it is removed afterwards so the
// cases below run without one.
TEST_F(TabletCli, TheSettingsTabletAndMistakes) {
  std::filesystem::create_directories(m_dir.path() / "corvane");
  test::WriteFile(m_dir.file("corvane/tablet.conf"), "model = Huion Kamvas 13\n");
  const std::string out = m_dir.file("kamvas.png");
  Outcome run = Corvane("render --tablet auto -o " + out);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "wrote " + out + " (1024x674, 8 cells)\n");
  run = Corvane("show --tablet auto");
  EXPECT_EQ(run.out.rfind("surface tablet Huion Kamvas 13 (GS1331): 8 cells\n", 0), 0u) << run.out;
  std::filesystem::remove(m_dir.file("corvane/tablet.conf"));

  struct Case {
    std::string arguments;
    int status;
    std::string out;
  };
  // Status 1 is for a name that fits no model or several models, and status 2 is for arguments the
  // command does not take.
  const Case cases[] = {
      {"render --tablet \"Wacom Intuos Pro M\" -o x.png", 1,
       "corvane: \"Wacom Intuos Pro M\" fits 2 tablet models; name one by its id: usb:056a:0315, usb:056a:0357\n"},
      {"show --tablet \"Wacom Intuos Pro X\"", 1,
       "corvane: no tablet model is named \"Wacom Intuos Pro X\" (corvane tablets lists them)\n"},
      {"render x.tmt --tablet PTH-660 -o x.png", 2,
       "corvane: render takes one surface file or --tablet MODEL (see corvane render --help)\n"},
      {"hit --tablet PTH-660 5", 2,
       "corvane: hit --tablet MODEL takes X Y (see corvane hit --help)\n"},
      {"tablets \"no such tablet\"", 1, "corvane: no tablet model is named \"no such tablet\"\n"},
  };
  for (const Case& c : cases) {
    run = Corvane(c.arguments, true);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  // With no device attached and no settings file or variable left, auto has nothing to fall back
  // on and fails with status 1.
  if (NothingAttached()) {
    run = Corvane("render --tablet auto -o x.png", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "corvane: the tablet driver describes no tablet: name yours in CORVANE_TABLET_MODEL or "
              "~/.config/corvane/tablet.conf (corvane tablets lists them)\n");
  }
}

}  // namespace
}  // namespace corvane
