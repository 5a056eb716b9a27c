// corvane dialog: pictures of the library's pages, end to end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RunCorvane.h"
#include "support/TestSupport.h"

namespace corvane {
namespace {

using test::Outcome;

// Runs corvane dialog; standard error is collected with the output.
Outcome Dialog(const std::string& arguments) { return test::Corvane("dialog " + arguments, true); }

// Width and height from a PNG's header; 0 by 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto at = [&](std::size_t i) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[i + k]);
    return value;
  };
  return {at(16), at(20)};
}

TEST(DialogCli, DrawsAPageAsThePictureOfItsSheet) {
  test::TempDir temp;
  // The seven-page sheet is as large as its largest page, the Hot Key page's
  // 216 by 95 dialog units in "MS Sans Serif" 8 (6 by 13 pixels a 4 by 8
  // units): 324 by 154 pixels, with 4 pixels of page frame on each side,
  // 7 of margin around it, the title bar (3 + 19), the tab row (20) and
  // the buttons (23) with their margin below.
  const unsigned width = 7 + 4 + 324 + 4 + 7, height = 3 + 19 + 7 + 20 + 4 + 154 + 4 + 7 + 23 + 7;
  for (const char* page : {"127", "Menu", "CEditSoundPage", "system", "hot-key"}) {
    for (const char* language : {"1033", "2052", "1042", "1031"}) {
      const std::string file = (temp.path() / (std::string(page) + language + ".png")).string();
      const Outcome run = Dialog("--page '" + std::string(page) + "' --lang " + language + " -o " + file);
      ASSERT_EQ(run.status, 0) << page << " " << language << ": " << run.out;
      EXPECT_EQ(PngSize(test::ReadFile(file)), std::make_pair(width, height)) << page << " " << language;
    }
  }
  // The load page is in the five-page sheet, as large as its largest page.
  const std::string load = (temp.path() / "load.png").string();
  ASSERT_EQ(Dialog("--page 'Load Template' -o " + load).status, 0);
  EXPECT_EQ(PngSize(test::ReadFile(load)), std::make_pair(width, height));
}

TEST(DialogCli, DrawsAnActionOfATemplate) {
  test::TempDir temp;
  const std::string file = (temp.path() / "menu.png").string();
  const std::string sample = std::string(CORVANE_SOURCE_DIR) + "/examples/templates/writer.tmp";
  const Outcome run = Dialog("--template " + sample + " --key 5 --pos 1 -o " + file);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(PngSize(test::ReadFile(file)).first, 0u);
  const Outcome missing = Dialog("--template " + sample + " --key 5 --pos 9 -o " + file);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("has 3 actions"), std::string::npos) << missing.out;
}

TEST(DialogCli, RefusesAnUnknownPageOrAMissingOutputClearly) {
  test::TempDir temp;
  const std::string file = (temp.path() / "x.png").string();
  const Outcome unknown = Dialog("--page Hotkeys -o " + file);
  EXPECT_EQ(unknown.status, 2);
  // The error names the page and lists the choices.
  EXPECT_NE(unknown.out.find("no page \"Hotkeys\""), std::string::npos) << unknown.out;
  for (const char* choice : {"127  Hot Key (CEditKeyPage", "141  Load Template (CEditPageLoad", "147  System"})
    EXPECT_NE(unknown.out.find(choice), std::string::npos) << choice << "\n" << unknown.out;
  EXPECT_FALSE(std::filesystem::exists(file));

  const Outcome noOutput = Dialog("--page Menu");
  EXPECT_EQ(noOutput.status, 2);
  EXPECT_NE(noOutput.out.find("-o FILE.png"), std::string::npos) << noOutput.out;

  const Outcome unwritable = Dialog("--page Menu -o " + (temp.path() / "none" / "x.png").string());
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.out.find("cannot write"), std::string::npos) << unwritable.out;

  const Outcome help = Dialog("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("145  Text (CEditTextPage"), std::string::npos) << help.out;
}

// The cell and surface sheets hold pages in two fonts: "MS Sans Serif" 8
// (6 by 13 pixels a 4 by 8 units) and the Chinese template font at 10
// points (8 by 16).  A sheet is as large as its largest page, plus 22
// pixels across and 94 down for its frame, caption, tabs and buttons.
std::pair<unsigned, unsigned> SheetSize(unsigned pageWidth, unsigned pageHeight) {
  return {pageWidth + 22, pageHeight + 94};
}

TEST(DialogCli, DrawsTheCellAndSurfacePagesOfASurface) {
  test::TempDir temp;
  const std::string sample = std::string(CORVANE_SOURCE_DIR) + "/examples/surface/sample.tmt";
  const std::string before = test::ReadFile(sample);
  // Cell sheet: Property 206 by 115 units in the 10-point font (412 by
  // 230); Icon 205 by 162 in "MS Sans Serif" 8 in English (308 by 263), in
  // the 10-point font in Chinese (410 by 324).  Surface sheet: Layout 221
  // by 215 in the 10-point font (442 by 430) is the largest in both.
  const struct {
    const char* arguments;
    const char* language;
    std::pair<unsigned, unsigned> size;
  } cases[] = {
      {"--cell 2 --page Property", "1033", SheetSize(412, 263)},
      {"--cell 2 --page CPageCellSelectIcon", "1033", SheetSize(412, 263)},
      {"--cell 2 --page 144", "1028", SheetSize(412, 324)},
      {"--cell 12 --page icon", "1028", SheetSize(412, 324)},
      {"--page Layout", "1033", SheetSize(442, 430)},
      {"--page 'Background Bitmap'", "1033", SheetSize(442, 430)},
      {"--page CPageSelectBmp", "1028", SheetSize(442, 430)},
      {"", "1028", SheetSize(442, 430)},  // the surface's first page
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = (temp.path() / ("page" + std::to_string(++n) + ".png")).string();
    const Outcome run =
        Dialog("--surface " + sample + " " + c.arguments + " --lang " + c.language + " -o " + file);
    ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.out;
    EXPECT_EQ(PngSize(test::ReadFile(file)), c.size) << c.arguments << " " << c.language;
  }
  // Without --surface the pages show the bundled sample; --cell alone
  // opens the cell's first page.
  const std::string bundled = (temp.path() / "bundled.png").string();
  ASSERT_EQ(Dialog("--cell 1 --lang 1033 -o " + bundled).status, 0);
  EXPECT_EQ(PngSize(test::ReadFile(bundled)), SheetSize(412, 263));
  // The sheets work on a copy and are cancelled: the file stays as it was.
  EXPECT_EQ(test::ReadFile(sample), before);

  const Outcome list = Dialog("--list");
  EXPECT_EQ(list.status, 0);
  for (const char* row : {"144  Property (CPageCellProperty, cell sheet)", "136  Icon (CPageCellSelectIcon, cell sheet)",
                          "143  Layout (CPageLayout, surface sheet)",
                          "140  Background Bitmap (CPageSelectBmp, surface sheet)"})
    EXPECT_NE(list.out.find(row), std::string::npos) << row << "\n" << list.out;
}

TEST(DialogCli, RefusesBadCellsAndPagesThatDoNotShowASurface) {
  test::TempDir temp;
  const std::string file = (temp.path() / "x.png").string();
  const std::string sample = std::string(CORVANE_SOURCE_DIR) + "/examples/surface/sample.tmt";
  const std::string templateFile = std::string(CORVANE_SOURCE_DIR) + "/examples/templates/writer.tmp";
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"--surface " + sample + " --cell 13 --page Icon", 2, "has 12 cells; --cell wants 1 to 12"},
      {"--surface " + sample + " --cell 0 --page Icon", 2, "--cell"},
      {"--surface " + sample + " --cell two", 2, "--cell"},
      {"--surface " + sample + " --page Menu", 2, "shows an action"},
      {"--cell 1 --page Layout", 2, "--cell goes with the cell pages"},
      {"--template " + templateFile + " --key 5 --pos 1 --surface " + sample, 2, "do not go with --template"},
      {"--template " + templateFile + " --key 5 --pos 1 --page Layout", 2, "--template goes with the action pages"},
      {"--surface " + (temp.path() / "none.tmt").string() + " --page Layout", 1, "no surface file"},
      {"--surface " + sample + " --page Layouts", 2, "no page \"Layouts\""},
  };
  for (const auto& c : cases) {
    const Outcome run = Dialog(c.arguments + " -o " + file);
    EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << ": " << run.out;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.arguments;
  }
}

}  // namespace
}  // namespace corvane
