// Corvane.dll as a host built with the Visual C++ compiler binds to it: by
// the decorated names of that compiler, or by ordinal.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The type codes of ACTCreateContainer as a host without the library's
// header spells them (the header's CORVANE_TYPE_MACRO and
// CORVANE_TYPE_TEMPLATE_COLLECTION): the header's types do not go with
// <windows.h>, which a host that binds by name includes.
constexpr unsigned long kTypeMacro = 18;
constexpr unsigned long kTypeTemplateCollection = 4353;

// The export table read from the loaded image: name -> (ordinal, address).
struct Export {
  // The ordinal a host passes to GetProcAddress: the function table index plus the directory's
  // Base.
  WORD ordinal;
  // Address inside the loaded image, directly comparable with what GetProcAddress returns.
  void* address;
};

// Walks the export directory of the mapped image: e_lfanew leads to the NT headers, whose export
// data directory gives the name, name-ordinal and function tables, all as offsets from the module
// base. When namesInTableOrder is not null it receives the names in stored order, which the map's
// own sorting would hide.
std::map<std::string, Export> ReadExports(HMODULE module, std::vector<std::string>* namesInTableOrder) {
  std::map<std::string, Export> exports;
  auto* base = reinterpret_cast<const BYTE*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
  auto* ordinals = reinterpret_cast<const WORD*>(base + directory->AddressOfNameOrdinals);
  auto* functions = reinterpret_cast<const DWORD*>(base + directory->AddressOfFunctions);
  // Only named exports are visited; a function exported by ordinal alone never reaches the map.
  for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
    std::string name = reinterpret_cast<const char*>(base + names[i]);
    // The name-ordinal table holds an index into the function table, not the ordinal: with Base 1,
    // index 0 is ordinal 1.
    const WORD index = ordinals[i];
    exports[name] = Export{static_cast<WORD>(index + directory->Base),
                           const_cast<BYTE*>(base + functions[index])};
    if (namesInTableOrder) namesInTableOrder->push_back(name);
  }
  return exports;
}

class CorvaneDll : public ::testing::Test {
 protected:
  // Loaded once for the whole suite and freed after its last test; s_module stays null when the
  // DLL is not found.
  static void SetUpTestSuite() { s_module = LoadLibraryW(L"Corvane.dll"); }
  static void TearDownTestSuite() {
    if (s_module) FreeLibrary(s_module);
    s_module = nullptr;
  }
  // Each test stops here instead of reading exports from or calling into a null module.
  void SetUp() override { ASSERT_NE(s_module, nullptr) << "Corvane.dll not found beside the test program"; }
  template <typename F>
  F Bind(const char* name) {
    // F must match the function's real signature; GetProcAddress gives null for an absent name,
    // which callers check before calling.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(s_module, name)));
  }
  static HMODULE s_module;
};
HMODULE CorvaneDll::s_module = nullptr;

// Function name and the Visual C++ name for its signature, in ordinal order.
const char* const kExpected[][2] = {
    {"ACTAdd", "?ACTAdd@@YAXPAX0@Z"},
    {"ACTClone", "?ACTClone@@YAPAXPAX@Z"},
    {"ACTControlInsertItem", "?ACTControlInsertItem@@YAXPAXPAVCListCtrl@@H@Z"},
    {"ACTControlItemChanged", "?ACTControlItemChanged@@YAXPAXPAVCListCtrl@@HH@Z"},
    {"ACTControlSetup", "?ACTControlSetup@@YAXPAXPAVCListCtrl@@@Z"},
    {"ACTCreateContainer", "?ACTCreateContainer@@YAPAXK@Z"},
    {"ACTDeleteContainer", "?ACTDeleteContainer@@YAXPAX@Z"},
    {"ACTGetAliasField", "?ACTGetAliasField@@YAHPAXPAVCListCtrl@@@Z"},
    {"ACTGetAliasString", "?ACTGetAliasString@@YA?AVCString@@PAX@Z"},
    {"ACTGetAt", "?ACTGetAt@@YAPAXPAXH@Z"},
    {"ACTGetContainerDPI", "?ACTGetContainerDPI@@YA?AVCSize@@PAX@Z"},
    {"ACTGetContainerRect", "?ACTGetContainerRect@@YA?AVCRect@@PAX@Z"},
    {"ACTGetCount", "?ACTGetCount@@YAHPAX@Z"},
    {"ACTGetCurSel", "?ACTGetCurSel@@YAHPAX@Z"},
    {"ACTGetExtraData", "?ACTGetExtraData@@YAIPAXH@Z"},
    {"ACTGetParentContainer", "?ACTGetParentContainer@@YAPAXPAX@Z"},
    {"ACTGetStyle", "?ACTGetStyle@@YAKPAX@Z"},
    {"ACTGetSubContainer", "?ACTGetSubContainer@@YAPAXPAXH@Z"},
    {"ACTHitTestItem", "?ACTHitTestItem@@YAHPAXVCPoint@@@Z"},
    {"ACTInsertAt", "?ACTInsertAt@@YAXPAXH0@Z"},
    {"ACTOnDraw", "?ACTOnDraw@@YAXPAXPAVCDC@@PAVCRect@@H@Z"},
    {"ACTOnEditItem", "?ACTOnEditItem@@YAHPAXHH@Z"},
    {"ACTOnInsertNew", "?ACTOnInsertNew@@YAHPAXH@Z"},
    {"ACTOnMoveDown", "?ACTOnMoveDown@@YAXPAXH@Z"},
    {"ACTOnMoveUp", "?ACTOnMoveUp@@YAXPAXH@Z"},
    {"ACTOnProperty", "?ACTOnProperty@@YAHPAX@Z"},
    {"ACTPlay", "?ACTPlay@@YAXPAX0@Z"},
    {"ACTReadContainer", "?ACTReadContainer@@YAHPAXPBD@Z"},
    {"ACTRemoveAt", "?ACTRemoveAt@@YAXPAXHH@Z"},
    {"ACTSetAliasString", "?ACTSetAliasString@@YAXPAXVCString@@@Z"},
    {"ACTSetAt", "?ACTSetAt@@YAXPAXH0@Z"},
    {"ACTSetContainerRect", "?ACTSetContainerRect@@YAXPAXPAUtagRECT@@@Z"},
    {"ACTSetCurSel", "?ACTSetCurSel@@YAXPAXH@Z"},
    {"ACTSetExtraData", "?ACTSetExtraData@@YAXPAXHI@Z"},
    {"ACTSetMainWnd", "?ACTSetMainWnd@@YAXPAUHWND__@@@Z"},
    {"ACTSetStyle", "?ACTSetStyle@@YAXPAXK@Z"},
    {"ACTTranslateCoordinate", "?ACTTranslateCoordinate@@YAXPAXPAUtagRECT@@11H@Z"},
    {"ACTWriteContainer", "?ACTWriteContainer@@YAXPAXPBD@Z"},
};

// The function name inside a GCC name such as _Z11ACTGetCountPv.
std::string FunctionOfItaniumName(const std::string& name) {
  // Names without the _Z prefix give an empty string, which the caller treats as unexpected.
  if (name.rfind("_Z", 0) != 0) return {};
  std::size_t digits = 2;
  while (digits < name.size() && isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // For _Z11ACTGetCountPv the digit scan stops at index 4, the length read is 11, and the result
  // is ACTGetCount.
  const std::size_t length = std::stoul(name.substr(2, digits - 2));
  return name.substr(digits, length);
}

TEST_F(CorvaneDll, VisualCppNamesHoldOrdinalsOneToThirtyEightInAlphabeticalOrder) {
  std::vector<std::string> tableOrder;
  const auto exports = ReadExports(s_module, &tableOrder);
  // The ordinal check below uses i + 1, so the table must list exactly 38 entries in ordinal
  // order.
  ASSERT_EQ(std::size(kExpected), 38u);
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const char* decorated = kExpected[i][1];
    auto it = exports.find(decorated);
    ASSERT_NE(it, exports.end()) << decorated << " is not exported";
    EXPECT_EQ(it->second.ordinal, i + 1) << decorated;
    // Decorated names in strictly ascending order mean the ordinals follow the sorted names.
    if (i > 0) EXPECT_LT(std::strcmp(kExpected[i - 1][1], decorated), 0) << "not in alphabetical order";
    // Bound by name and by ordinal, the loader gives the same function.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(s_module, decorated)), it->second.address);
    // MAKEINTRESOURCEA turns the ordinal into a pointer-sized value, which GetProcAddress takes as
    // a lookup by ordinal rather than by name.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(s_module, MAKEINTRESOURCEA(i + 1))), it->second.address);
  }
  // The loader finds names by binary search: the name table must be sorted.
  EXPECT_TRUE(std::is_sorted(tableOrder.begin(), tableOrder.end()));
}

TEST_F(CorvaneDll, EachVisualCppNameIsTheFunctionOfTheSameNameAndNothingElseIsExported) {
  const auto exports = ReadExports(s_module, nullptr);
  std::map<std::string, void*> byFunction;  // from the GCC names
  for (const auto& [name, entry] : exports) {
    // Decorated Visual C++ names begin with '?'; every other export is read as a GCC name.
    if (name[0] == '?') continue;
    const std::string function = FunctionOfItaniumName(name);
    // Any name that is not _Z-encoded or whose function lacks the ACT prefix fails here, so stray
    // exports are caught.
    ASSERT_EQ(function.rfind("ACT", 0), 0u) << "unexpected export " << name;
    EXPECT_TRUE(byFunction.emplace(function, entry.address).second) << function << " exported twice";
  }
  // One GCC name for each of the 38 functions.
  EXPECT_EQ(byFunction.size(), 38u);
  // 38 GCC names plus 38 decorated names cover all 76 named exports, so nothing else is exported
  // by name.
  EXPECT_EQ(exports.size(), 76u);
  for (const auto& [function, decorated] : kExpected) {
    auto it = byFunction.find(function);
    ASSERT_NE(it, byFunction.end()) << function;
    // Both names give one address: each decorated name is an alias of the function built under its
    // GCC name.
    EXPECT_EQ(exports.at(decorated).address, it->second) << decorated << " is not " << function;
  }
}

TEST_F(CorvaneDll, AHostBindingTheVisualCppNamesDrivesAContainer) {
  using Create = void* (*)(unsigned long);
  using Delete = void (*)(void*);
  using GetInt = int (*)(void*);
  using SetInt = void (*)(void*, int);
  using SetExtra = void (*)(void*, int, unsigned int);
  using GetExtra = unsigned int (*)(void*, int);
  using GetStyle = unsigned long (*)(void*);
  using SetStyle = void (*)(void*, unsigned long);
  using Parent = void* (*)(void*);
  using Add = void (*)(void*, void*);
  using GetAt = void* (*)(void*, int);
  // The pointer types follow the signatures the decorated names encode, so arguments and results
  // pass as a Visual C++ host would pass them.
  auto create = Bind<Create>("?ACTCreateContainer@@YAPAXK@Z");
  auto destroy = Bind<Delete>("?ACTDeleteContainer@@YAXPAX@Z");
  auto count = Bind<GetInt>("?ACTGetCount@@YAHPAX@Z");
  auto getCurSel = Bind<GetInt>("?ACTGetCurSel@@YAHPAX@Z");
  auto setCurSel = Bind<SetInt>("?ACTSetCurSel@@YAXPAXH@Z");
  auto setExtra = Bind<SetExtra>("?ACTSetExtraData@@YAXPAXHI@Z");
  auto getExtra = Bind<GetExtra>("?ACTGetExtraData@@YAIPAXH@Z");
  auto getStyle = Bind<GetStyle>("?ACTGetStyle@@YAKPAX@Z");
  auto setStyle = Bind<SetStyle>("?ACTSetStyle@@YAXPAXK@Z");
  auto add = Bind<Add>("?ACTAdd@@YAXPAX0@Z");
  auto getAt = Bind<GetAt>("?ACTGetAt@@YAPAXPAXH@Z");
  auto parent = Bind<Parent>("?ACTGetParentContainer@@YAPAXPAX@Z");
  // Any failed bind stops the test before a null pointer is called.
  ASSERT_TRUE(create && destroy && count && getCurSel && setCurSel && setExtra && getExtra && getStyle && setStyle && add && getAt && parent);

  void* macro = create(kTypeMacro);
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(count(macro), 0);
  // A fresh container holds no items and reports selection 0.
  EXPECT_EQ(getCurSel(macro), 0);
  setCurSel(macro, 41);
  EXPECT_EQ(getCurSel(macro), 41);
  // A value with its top bit set checks that every bit of the style survives the round trip.
  setStyle(macro, 0x80000001ul);
  EXPECT_EQ(getStyle(macro), 0x80000001ul);
  setExtra(macro, 2, 0xFFFFFFFFu);
  EXPECT_EQ(getExtra(macro, 2), 0xFFFFFFFFu);
  // Extra data is kept per index: index 1, never set, still reads 0 after index 2 was written.
  EXPECT_EQ(getExtra(macro, 1), 0u);

  void* root = create(kTypeTemplateCollection);
  void* child = create(kTypeMacro);
  ASSERT_TRUE(root && child);
  add(root, child);
  EXPECT_EQ(count(root), 1);
  EXPECT_EQ(getAt(root, 0), child);
  // Adding links both ways: the child is reachable from the root, and the root from the child.
  EXPECT_EQ(parent(child), root);
  // A top-level container reports no parent.
  EXPECT_EQ(parent(root), nullptr);
  destroy(root);  // deletes the child with it
  destroy(macro);
  // Deleting null is expected to return without effect.
  destroy(nullptr);
}

}  // namespace
