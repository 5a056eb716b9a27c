/*
 * Exercises the bridge that binds a tablet driver library once per process, reads the device
 * layout into a function-key table and hands out a registry key for each function key. Each test
 * points the fake driver at a description file written through Describe. The fixture forgets the
 * binding before and after each test so that a failure remembered in one test does not reach the
 * next. Open-device counters read from the fake check that each query closes what it opened. The
 * last tests cover the raw byte layout of the key table and, off Windows, how library names map to
 * shared objects.
 */
#include "system/TabletDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FakeTablet.h"
#include "support/TestSupport.h"
#include "system/DynamicLibrary.h"
#include "system/Registry.h"

namespace corvane {
namespace {

// Points the bridge at a driver file and the fake at its description, with a
// private registry file; the binding is forgotten before and after.
class TabletDriverTest : public ::testing::Test {
 protected:
  // The fake finds its description through this variable; the binding is then forgotten so the
  // test's first call loads the fake afresh.
  void SetUp() override {
    test::SetEnvironment("CORVANE_FAKE_TABLET", m_config.c_str());
    UseDriver(test::FakeTabletDriver());
  }
  void TearDown() override {
    // A reset without a path goes back to the default library name, so a test that swapped the
    // driver leaves nothing behind.
    ResetTabletDriverForTesting();
    test::SetEnvironment("CORVANE_FAKE_TABLET", nullptr);
  }
  // Forgets the binding; the next one loads path.
  static void UseDriver(const std::string& path) { ResetTabletDriverForTesting(path.c_str()); }
  void Describe(const std::string& text) { test::WriteFile(m_config, text); }

  // Reads a counter of the fake (the bridge holds the same loaded library).
  static int FakeCounter(const char* name) {
    // Loading the same file again gives the module the bridge already holds, so the counters are
    // the bridge's; the matching FreeLibrary keeps the load count as it was. A missing library or
    // symbol reads as -1.
    HMODULE module = LoadLibraryA(test::FakeTabletDriver());
    if (!module) return -1;
    auto counter = reinterpret_cast<int (*)()>(GetProcAddress(module, name));
    const int value = counter ? counter() : -1;
    FreeLibrary(module);
    return value;
  }

  // Declared first so the directory exists before the registry file and the description path are
  // built inside it, and is removed only after them.
  test::TempDir m_dir;
  test::ScopedRegistryFile m_registry{m_dir.file("registry.reg")};
  std::string m_config = m_dir.file("tablet.txt");
};

TEST_F(TabletDriverTest, AbsentLibraryIsRememberedForTheProcess) {
  // This copy does not exist yet, so the first binding fails.
  const std::string file = m_dir.file("driver-copy.so");
  UseDriver(file);
  EXPECT_FALSE(BindTabletDriver());
  TabletLayout layout;
  layout.nResolution = 1234;
  // A failed query leaves the caller's layout as it was.
  EXPECT_FALSE(QueryTabletLayout(layout));
  EXPECT_EQ(layout.nResolution, 1234);  // unchanged
  EXPECT_EQ(GetFunctionKeyRegistryKey(1, 1), nullptr);

  std::filesystem::copy_file(test::FakeTabletDriver(), file);  // there now, but not tried again
  // The failure is remembered, so the file now present is never loaded.
  EXPECT_FALSE(BindTabletDriver());
  EXPECT_FALSE(QueryTabletLayout(layout));
}

TEST_F(TabletDriverTest, LibraryWithoutOneFunctionIsAbsent) {
  // The partial fake lacks one export, and one missing function makes the whole library count as
  // absent.
  UseDriver(test::FakeTabletDriverPartial());
  EXPECT_FALSE(BindTabletDriver());
  TabletLayout layout;
  EXPECT_FALSE(QueryTabletLayout(layout));
  EXPECT_EQ(GetFunctionKeyRegistryKey(1, 1), nullptr);
}

TEST_F(TabletDriverTest, NoDeviceAtBindingMakesTheDriverAbsent) {
  Describe("device=0\n");
  // Binding opens a device to check for one; the description has none, so binding fails.
  EXPECT_FALSE(BindTabletDriver());
  // A device is described afterwards, but the failed binding stands for every later call.
  Describe("device=1\nsize=100,100\n");
  TabletLayout layout;
  EXPECT_FALSE(QueryTabletLayout(layout));
  EXPECT_EQ(GetFunctionKeyRegistryKey(1, 1), nullptr);
}

TEST_F(TabletDriverTest, LayoutQueryReadsTheTableAndTheResolution) {
  Describe(
      "resolution=2540\nsize=12000,9000\nmargins=100,200,300,400\n"
      "key=10,20,30,40,7\nkey=50,60,70,80,8\nkey=65535,0,1,2,300\n");
  TabletLayout layout;
  ASSERT_TRUE(QueryTabletLayout(layout));
  EXPECT_EQ(layout.nResolution, 2540);
  const CFunctionKeyTable& keys = layout.keys;
  EXPECT_EQ(keys.Width(), 12000);
  EXPECT_EQ(keys.Height(), 9000);
  EXPECT_EQ(keys.MarginLeft(), 100);
  EXPECT_EQ(keys.MarginTop(), 200);
  EXPECT_EQ(keys.MarginRight(), 300);
  EXPECT_EQ(keys.MarginBottom(), 400);
  ASSERT_EQ(keys.KeyCount(), 3);
  const FunctionKeyEntry second = keys.Key(1);
  EXPECT_EQ(second.left, 50);
  EXPECT_EQ(second.top, 60);
  EXPECT_EQ(second.right, 70);
  EXPECT_EQ(second.bottom, 80);
  EXPECT_EQ(second.id, 8);
  EXPECT_EQ(keys.Key(2).left, 65535);  // unsigned 16-bit fields
  EXPECT_EQ(keys.Key(2).id, 300);
  // The raw bytes are little-endian at the documented offsets.
  EXPECT_EQ(keys.Data()[14], 12000 & 0xFF);
  // Width 12000 is stored low byte first: 0xE0 at offset 14 and 0x2E at 15.
  EXPECT_EQ(keys.Data()[15], 12000 >> 8);
  // Entries start at offset 20, ten bytes each, with the id eight bytes in, so the second key's id
  // (8) sits at 38.
  EXPECT_EQ(keys.Data()[20 + 10 + 8], 8);
  EXPECT_EQ(FakeCounter("FakeTabletOpenDevices"), 0);  // every device closed again
}

TEST_F(TabletDriverTest, LayoutQueryFailsWhenAnInfoRecordFails) {
  Describe("resolution=500\nsize=10,10\n");
  TabletLayout layout;
  // A first good query fills the layout with resolution 500 and width 10.
  ASSERT_TRUE(QueryTabletLayout(layout));
  for (const char* failing : {"info=0\n", "hwinfo=0\n", "device=0\n"}) {
    SCOPED_TRACE(failing);
    Describe(std::string("resolution=900\nsize=20,20\n") + failing);
    // Each failing description is queried into a copy, which must keep 500 and 10 even though the
    // description now says 900 and 20.
    TabletLayout unchanged = layout;
    EXPECT_FALSE(QueryTabletLayout(unchanged));
    EXPECT_EQ(unchanged.nResolution, 500);
    EXPECT_EQ(unchanged.keys.Width(), 10);
  }
  EXPECT_EQ(FakeCounter("FakeTabletOpenDevices"), 0);
}

TEST_F(TabletDriverTest, RegistryKeyPerFunctionKeyComesFromTheLibrarysStore) {
  Describe("registry=Software\\Tablet Test\n");
  EXPECT_EQ(GetFunctionKeyRegistryKey(5, 0), nullptr);  // not there yet, not created

  // A second argument of 1 creates the key, named FKey5, under the description's registry path.
  HKEY created = GetFunctionKeyRegistryKey(5, 1);
  ASSERT_NE(created, nullptr);
  const BYTE value[2] = {3, 0};
  ASSERT_EQ(RegSetValueExA(created, "Count", 0, REG_BINARY, value, 2), ERROR_SUCCESS);
  RegCloseKey(created);

  // The key the driver handed out is the store's key of that function key.
  HKEY direct = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Tablet Test\\FKey5", &direct), ERROR_SUCCESS);
  BYTE read[2] = {};
  DWORD size = sizeof read;
  EXPECT_EQ(RegQueryValueExA(direct, "Count", nullptr, nullptr, read, &size), ERROR_SUCCESS);
  EXPECT_EQ(read[0], 3);
  RegCloseKey(direct);

  // The key exists now, so an argument of 0 opens it and sees the value written through the first
  // handle.
  HKEY reopened = GetFunctionKeyRegistryKey(5, 0);
  ASSERT_NE(reopened, nullptr);
  size = sizeof read;
  read[0] = 0;
  EXPECT_EQ(RegQueryValueExA(reopened, "Count", nullptr, nullptr, read, &size), ERROR_SUCCESS);
  EXPECT_EQ(read[0], 3);
  RegCloseKey(reopened);

  EXPECT_EQ(GetFunctionKeyRegistryKey(6, 0), nullptr);  // another key is another key
  EXPECT_EQ(FakeCounter("FakeTabletOpenDevices"), 0);
}

TEST_F(TabletDriverTest, BoundOnce) {
  Describe("size=1,1\n");
  ASSERT_TRUE(BindTabletDriver());
  EXPECT_EQ(FakeCounter("FakeTabletOpenCount"), 1);  // binding opens and closes a device
  // A second binding returns the remembered result without opening a device.
  EXPECT_TRUE(BindTabletDriver());
  TabletLayout layout;
  EXPECT_TRUE(QueryTabletLayout(layout));
  HKEY key = GetFunctionKeyRegistryKey(1, 1);
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);
  // One device for each call, none for a second binding.
  EXPECT_EQ(FakeCounter("FakeTabletOpenCount"), 3);
  EXPECT_EQ(FakeCounter("FakeTabletOpenDevices"), 0);
}

#if !defined(_WIN32)
TEST_F(TabletDriverTest, TheEnvironmentNamesTheDriverFile) {
  ResetTabletDriverForTesting();  // "WINTAB32.DLL" again
  // The variable overrides the default name, so binding finds the fake even though no path was
  // passed to the reset.
  test::SetEnvironment("CORVANE_TABLET_DRIVER", test::FakeTabletDriver());
  EXPECT_TRUE(BindTabletDriver());
  test::SetEnvironment("CORVANE_TABLET_DRIVER", nullptr);
}
#endif

TEST(FunctionKeyTable, KeyCountIsSignedAndBoundedByTheTable) {
  CFunctionKeyTable table;
  struct Case {
    WORD stored;
    int keyCount;
    int usable;
  } cases[] = {{0, 0, 0}, {3, 3, 3}, {256, 256, 256}, {300, 300, 256}, {0xFFFF, -1, 0}, {0x8000, -32768, 0}};
  for (const Case& c : cases) {
    // Offset 18 holds the key count.
    table.SetField(18, c.stored);
    EXPECT_EQ(table.KeyCount(), c.keyCount) << c.stored;
    EXPECT_EQ(table.UsableKeyCount(), c.usable) << c.stored;
  }
  // The id of the last entry, index 255, is at 20 + 10 * 255 + 8 = 2578.
  table.SetField(20 + 10 * 255 + 8, 42);
  EXPECT_EQ(table.Key(255).id, 42);
  // Indexes outside 0..255 read as an all-zero entry.
  EXPECT_EQ(table.Key(256).id, 0);
  EXPECT_EQ(table.Key(-1).id, 0);
  EXPECT_EQ(table.Field(kFunctionKeyTableSize - 1), 0);  // a field cut by the end reads 0
}

#if !defined(_WIN32)
TEST(LibraryNames, WindowsNamesMapToSharedObjects) {
  test::SetEnvironment("CORVANE_TABLET_DRIVER", nullptr);
  // A bare .dll name is lowercased, its extension replaced and lib put in front; a name with a
  // directory stays as it is, and an empty name stays empty.
  EXPECT_EQ(MapLibraryName("WINTAB32.DLL"), "libwintab32.so");
  EXPECT_EQ(MapLibraryName("Kernel32.dll"), "libkernel32.so");
  EXPECT_EQ(MapLibraryName("./plugins/Foo.DLL"), "./plugins/Foo.DLL");
  EXPECT_EQ(MapLibraryName(""), "");
  test::SetEnvironment("CORVANE_TABLET_DRIVER", "/opt/tablet/driver.so");
  // The variable replaces only the wintab32 name, in any letter case; other names map as before.
  EXPECT_EQ(MapLibraryName("wintab32.dll"), "/opt/tablet/driver.so");
  EXPECT_EQ(MapLibraryName("other.dll"), "libother.so");
  // An empty variable counts as unset.
  test::SetEnvironment("CORVANE_TABLET_DRIVER", "");
  EXPECT_EQ(MapLibraryName("WINTAB32.DLL"), "libwintab32.so");
  test::SetEnvironment("CORVANE_TABLET_DRIVER", nullptr);
  // The shims give null or false for a missing library and for a null module.
  EXPECT_EQ(LoadLibraryA("no-such-library-anywhere.dll"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}
#endif

}  // namespace
}  // namespace corvane
