// The driver module as the library loads it: through the bridge, which
// dlopens the built libwintab32.so and asks it for the layout, the records
// and the registry keys.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "KeyLayout.h"
#include "TabletModels.h"
#include "WacomTestSupport.h"
#include "support/TestSupport.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "system/TabletDriver.h"
#include "system/DynamicLibrary.h"
#include "system/Registry.h"

namespace corvane {
namespace {

using tablet::wacomtest::ScopedEnv;

class WacomDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTabletDriverForTesting(CORVANE_WACOM_DRIVER); }
  void TearDown() override { ResetTabletDriverForTesting(); }

  static const tablet::TabletDatabase& Database() {
    static std::unique_ptr<tablet::TabletDatabase> db = [] {
      std::string error;
      auto loaded = tablet::TabletDatabase::Load(error);
      if (!loaded) ADD_FAILURE() << error;
      return loaded;
    }();
    return *db;
  }

  test::TempDir m_dir;
  test::ScopedRegistryFile m_registry{m_dir.file("registry.reg")};
  // No user's settings: a configuration folder of the test's own.
  ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path().c_str()};
  ScopedEnv m_model{"CORVANE_TABLET_MODEL", nullptr};
  ScopedEnv m_driver{"CORVANE_TABLET_DRIVER", nullptr};
};

// Every tablet of the installed database that has buttons and a layout
// drawing, one after another through one binding (each query opens the
// device again, and the module reads the setting then).
TEST_F(WacomDriverTest, EveryTabletWithButtonsAndALayoutGivesItsKeys) {
  int models = 0, complete = 0;
  std::ostringstream differences;
  for (const tablet::TabletModel& model : Database().Models()) {
    if (model.buttons.empty() || model.layoutFile.empty()) continue;
    ++models;
    m_model.Set(model.Id().c_str());
    TabletLayout layout;
    ASSERT_TRUE(QueryTabletLayout(layout)) << model.Label();
    const CFunctionKeyTable& table = layout.keys;
    const int width = table.Width(), height = table.Height();
    EXPECT_GT(layout.nResolution, 0) << model.Label();
    EXPECT_GT(width, table.MarginLeft() + table.MarginRight()) << model.Label();
    EXPECT_GT(height, table.MarginTop() + table.MarginBottom()) << model.Label();

    const tablet::KeyLayout expected = tablet::LoadKeyLayout(model);
    const int count = table.KeyCount();
    EXPECT_EQ(count + static_cast<int>(expected.unplaced.size()), static_cast<int>(model.buttons.size()))
        << model.Label();
    int lastId = 0;
    for (int i = 0; i < count; ++i) {
      const FunctionKeyEntry key = table.Key(i);
      EXPECT_LT(key.left, key.right) << model.Label() << " key " << i;
      EXPECT_LT(key.top, key.bottom) << model.Label() << " key " << i;
      EXPECT_LE(key.right, width) << model.Label() << " key " << i;
      EXPECT_LE(key.bottom, height) << model.Label() << " key " << i;
      EXPECT_GT(key.id, lastId) << model.Label() << " key " << i;  // libwacom's order
      EXPECT_LE(key.id, static_cast<int>(model.buttons.size())) << model.Label();
      lastId = key.id;
    }
    if (count == static_cast<int>(model.buttons.size()) && expected.problems.empty()) {
      ++complete;
    } else {
      differences << "  " << model.Label() << " [" << model.Id() << "]: " << count << " of "
                  << model.buttons.size() << " buttons placed\n";
      for (const std::string& problem : expected.problems) differences << "    " << problem << "\n";
    }
  }
  EXPECT_GT(models, 0);
  // The list kept in the test's output (and in docs/tablet-driver.md).
  std::cout << models << " tablets with buttons and a layout; " << complete
            << " with every button placed and nothing to report\n"
            << differences.str();
}

TEST_F(WacomDriverTest, ASurfaceReadFromTheDriverIsTheTabletsLayout) {
  m_model.Set("Wacom Intuos Pro M (PTH-660)");
  CSurface surface;
  ASSERT_EQ(surface.ReadContainer("", ""), 1);
  EXPECT_EQ(surface.m_rcSurface, CRect(0, 0, 11435, 7523));
  // y = 0 is the bottom edge: the working area starts 762 above it.
  EXPECT_EQ(surface.m_rcInner, CRect(2014, 762, 11435 - 421, 7523 - 761));
  EXPECT_EQ(surface.m_nResolution, 1000);
  ASSERT_EQ(surface.GetCount(), 9);
  CHotCell* first = surface.GetCell(0, FALSE);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_nFKeyID, 1);
  EXPECT_EQ(first->m_rcActive, CRect(722, 5958, 1324, 6319));
  // A, the drawing's top button, lies above H, its bottom one: y runs up.
  EXPECT_GT(first->m_rcActive.top, surface.GetCell(7, FALSE)->m_rcActive.bottom);
  CHotCell* ring = surface.GetCell(8, FALSE);
  EXPECT_EQ(ring->m_nFKeyID, 9);
  EXPECT_EQ(ring->m_rcActive, CRect(721, 3659, 1293, 4231));

  // The actions of each key live under the model's own registry key.
  surface.GetCell(2, FALSE)->m_strAlias = "Undo";
  surface.WriteContainer("", "");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Corvane\\Tablets\\Wacom Intuos Pro M (PTH-660)\\FKey3", &key),
            ERROR_SUCCESS);
  char alias[32] = {};
  DWORD size = sizeof alias;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(alias), &size), ERROR_SUCCESS);
  EXPECT_STREQ(alias, "Undo");
  RegCloseKey(key);

  CSurface again;
  ASSERT_EQ(again.ReadContainer("", ""), 1);
  EXPECT_EQ(again.GetCell(2, FALSE)->m_strAlias, "Undo");
  EXPECT_EQ(again.GetCell(3, FALSE)->m_strAlias, "");

  // Another model keeps its own actions.
  m_model.Set("GS1331");
  CSurface kamvas;
  ASSERT_EQ(kamvas.ReadContainer("", ""), 1);
  EXPECT_EQ(kamvas.GetCount(), 8);
  EXPECT_EQ(kamvas.GetCell(2, FALSE)->m_strAlias, "");
}

TEST_F(WacomDriverTest, TheModelNamedInTheConfigFile) {
  std::filesystem::create_directories(m_dir.path() / "corvane");
  test::WriteFile(m_dir.file("corvane/tablet.conf"), "# my tablet at home\nmodel = Huion Kamvas 13\n");
  TabletLayout layout;
  ASSERT_TRUE(QueryTabletLayout(layout));
  EXPECT_EQ(layout.keys.KeyCount(), 8);
  EXPECT_EQ(layout.keys.Key(7).id, 8);
}

TEST_F(WacomDriverTest, NoTabletWithoutASettingOnAMachineWithoutOne) {
  if (!tablet::ListAttachedTablets().empty()) GTEST_SKIP() << "a tablet is attached to this machine";
  EXPECT_FALSE(BindTabletDriver());
  TabletLayout layout;
  EXPECT_FALSE(QueryTabletLayout(layout));
  EXPECT_EQ(GetFunctionKeyRegistryKey(1, 1), nullptr);
}

TEST_F(WacomDriverTest, ASettingThatNamesNoModelIsSaidAndNoTablet) {
  for (const char* words : {"Wacom Intuos Pro M", "Wacom Intuos Pro X"}) {
    ResetTabletDriverForTesting(CORVANE_WACOM_DRIVER);
    m_model.Set(words);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BindTabletDriver()) << words;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("corvane tablet driver: CORVANE_TABLET_MODEL names \"") + words + "\""),
              std::string::npos)
        << said;
  }
}

// The exports as any host sees them, records included.
TEST_F(WacomDriverTest, RecordsAndRefusals) {
  HMODULE module = LoadLibraryA(CORVANE_WACOM_DRIVER);
  ASSERT_TRUE(module);
  auto open = reinterpret_cast<OpenTabletDeviceProc>(GetProcAddress(module, "OpenTabletDevice"));
  auto close = reinterpret_cast<CloseTabletDeviceProc>(GetProcAddress(module, "CloseTabletDevice"));
  auto keys = reinterpret_cast<GetFunctionKeysExProc>(GetProcAddress(module, "GetFunctionKeysEx"));
  auto info = reinterpret_cast<TDGetInfoExProc>(GetProcAddress(module, "TDGetInfoEx"));
  auto hwInfo = reinterpret_cast<TDGetHwInfoExProc>(GetProcAddress(module, "TDGetHwInfoEx"));
  auto regKey = reinterpret_cast<RegGetFKeysProc>(GetProcAddress(module, "RegGetFKeys"));
  auto set = reinterpret_cast<LONG(WINAPI*)(HTABLETDEVICE, BYTE*, int)>(GetProcAddress(module, "SetFunctionKeys"));
  ASSERT_TRUE(open && close && keys && info && hwInfo && regKey && set);

  m_model.Set("usb:056a:0357");
  EXPECT_EQ(open(1), 0u);  // one tablet: device 0
  const HTABLETDEVICE device = open(0);
  ASSERT_NE(device, 0u);
  auto field = [](const BYTE* record, int offset) { return record[offset] | (record[offset + 1] << 8); };
  BYTE record[64];
  std::memset(record, 0xEE, sizeof record);
  ASSERT_EQ(info(device, record), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(record), "Wacom Intuos Pro M (PTH-660");  // 27 bytes and a zero
  EXPECT_EQ(field(record, 28), 0x056a);
  EXPECT_EQ(field(record, 30), 0x0357);
  EXPECT_EQ(field(record, 32), 1);   // USB
  EXPECT_EQ(field(record, 34), 9);   // libwacom's buttons
  EXPECT_EQ(field(record, 36), 9);   // keys placed
  EXPECT_EQ(field(record, 38), 2);   // named by CORVANE_TABLET_MODEL
  EXPECT_EQ(record[kTabletInfoSize], 0xEE);  // nothing written past the record
  std::memset(record, 0xEE, sizeof record);
  ASSERT_EQ(hwInfo(device, record), 1);
  EXPECT_EQ(field(record, 0), 11435);
  EXPECT_EQ(field(record, 2), 7523);
  EXPECT_EQ(field(record, 4), 1);  // a ring
  EXPECT_EQ(field(record, 8), 1);  // a pen
  EXPECT_EQ(field(record, 10), 9000);
  EXPECT_EQ(field(record, 12), 6000);
  EXPECT_EQ(field(record, kHwInfoResolutionOffset), 1000);
  EXPECT_EQ(record[kTabletHwInfoSize], 0xEE);

  CFunctionKeyTable table;
  EXPECT_EQ(keys(device, table.Data(), 14), 0);  // only the table kind 15
  EXPECT_EQ(keys(device, nullptr, kFunctionKeyTableKind), 0);
  EXPECT_EQ(set(device, table.Data(), kFunctionKeyTableKind), 0);  // the layout is libwacom's
  // A handle the module did not give out is refused everywhere.
  const HTABLETDEVICE forged = device + 8;
  EXPECT_EQ(keys(forged, table.Data(), kFunctionKeyTableKind), 0);
  EXPECT_EQ(info(forged, record), 0);
  EXPECT_EQ(hwInfo(forged, record), 0);
  EXPECT_EQ(regKey(forged, 1, 1), nullptr);
  close(forged);
  close(device);
  EXPECT_EQ(info(device, record), 0);  // closed
  close(device);                       // twice is harmless
  FreeLibrary(module);
}

// Installed, the module is found in the library's private folder without
// any setting: here, beside the test program as beside an installed program.
TEST_F(WacomDriverTest, FoundInThePrivateFolderLast) {
  const std::vector<std::string> fallbacks = TabletDriverFallbacks();
  ASSERT_GE(fallbacks.size(), 3u);
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(std::filesystem::path(fallbacks[0]).lexically_normal(), own / "corvane" / "libwintab32.so");
  EXPECT_EQ(std::filesystem::path(fallbacks.back()).filename(), "libwintab32.so");

  const std::filesystem::path folder = std::filesystem::path(fallbacks[0]).parent_path();
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(CORVANE_WACOM_DRIVER, fallbacks[0], std::filesystem::copy_options::overwrite_existing);
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{folder};

  m_model.Set("PTH-660");
  ResetTabletDriverForTesting();  // "WINTAB32.DLL" as the library asks for it
  TabletLayout layout;
  ASSERT_TRUE(QueryTabletLayout(layout));
  EXPECT_EQ(layout.keys.KeyCount(), 9);
}

}  // namespace
}  // namespace corvane
