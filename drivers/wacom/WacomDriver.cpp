// The tablet driver module for Linux: the driver library that the library's
// bridge loads as "WINTAB32.DLL" (libwintab32.so), describing the user's
// tablet from libwacom's database and layout drawings.
//
// It links nothing of the Corvane library: it shares only the table's layout
// and the registry's vocabulary (headers), and receives the registry store's
// functions from the bridge (CorvaneAttachRegistry), so one copy of the
// store serves the library and the keys the driver hands out.
//
// Records (16-bit little-endian fields):
//   TDGetInfoEx, 40 bytes:  0-27 the model's label, UTF-8, zero-terminated
//                           (cut at a character boundary); 28 vendor id;
//                           30 product id; 32 bus (1 USB, 2 serial,
//                           3 Bluetooth, 4 I2C, 0 unknown); 34 libwacom's
//                           button count; 36 the keys placed in the table;
//                           38 where the model came from (1 the attached
//                           tablet, 2 CORVANE_TABLET_MODEL, 3 tablet.conf).
//   TDGetHwInfoEx, 24 bytes: 0 frame width; 2 frame height; 4 rings;
//                           6 strips; 8 1 with a pen, else 0; 10 and 12 the
//                           working area's width and height; 14 resolution
//                           (units per inch); 16-23 zero.
// SetFunctionKeys changes nothing and answers 0: the layout is libwacom's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "KeyLayout.h"
#include "TabletChoice.h"
#include "TabletModels.h"
#include "system/TabletDriver.h"

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

using namespace corvane;
using namespace corvane::tablet;

namespace {

struct Device {
  const TabletModel* model = nullptr;
  ChoiceSource source = ChoiceSource::None;
  std::shared_ptr<const KeyLayout> layout;
};

struct Driver {
  std::mutex mutex;
  bool databaseTried = false;
  std::unique_ptr<TabletDatabase> database;
  std::map<const TabletModel*, std::shared_ptr<const KeyLayout>> layouts;
  std::set<Device*> devices;
  std::set<std::string> said;  // log lines written already
  TabletRegistryApi registry = {};
  bool registryAttached = false;

  ~Driver() {
    for (Device* device : devices) delete device;
  }

  // One line on standard error, once per process.
  void Say(const std::string& line) {
    if (!said.insert(line).second) return;
    std::fprintf(stderr, "corvane tablet driver: %s\n", line.c_str());
  }

  const TabletDatabase* Database() {
    if (!databaseTried) {
      databaseTried = true;
      std::string error;
      database = TabletDatabase::Load(error);
      if (!database) Say(error);
    }
    return database.get();
  }

  std::shared_ptr<const KeyLayout> Layout(const TabletModel& model) {
    auto& slot = layouts[&model];
    if (!slot) {
      slot = std::make_shared<const KeyLayout>(LoadKeyLayout(model));
      for (const std::string& problem : slot->problems) Say(model.Label() + ": " + problem);
    }
    return slot;
  }

  Device* Find(HTABLETDEVICE handle) {
    Device* device = reinterpret_cast<Device*>(handle);
    return devices.count(device) ? device : nullptr;
  }
};

Driver& TheDriver() {
  static Driver driver;
  return driver;
}

// A field, clamped to the 16 bits it has.
WORD Word(int value) { return static_cast<WORD>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value); }
void Put16(BYTE* p, int value) { PutDriverWord(p, Word(value)); }

// Runs work on the device a handle names, under the driver's lock; 0 for a
// handle the driver did not give out, or one closed since.
template <typename Work>
auto WithDevice(HTABLETDEVICE handle, Work work) -> decltype(work(std::declval<Driver&>(), std::declval<Device&>())) {
  try {
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    Device* device = driver.Find(handle);
    if (!device) return {};
    return work(driver, *device);
  } catch (...) {
    return {};
  }
}

// Copies text into a field of size bytes, zero-terminated, without cutting
// a UTF-8 sequence.
void PutText(BYTE* field, size_t size, const std::string& text) {
  size_t length = text.size() < size - 1 ? text.size() : size - 1;
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), length);
}

// The registry key's name for a model: backslashes would start subkeys.
std::string RegistryName(const TabletModel& model) {
  std::string name = model.Label();
  for (char& c : name)
    if (c == '\\') c = '/';
    else if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return name;
}

}  // namespace

DRIVER_EXPORT HTABLETDEVICE WINAPI OpenTabletDevice(int index) {
  try {
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    if (index != 0) return 0;
    const TabletDatabase* db = driver.Database();
    if (!db) return 0;
    const ModelSetting setting = ReadModelSetting();
    const ModelChoice choice =
        ChooseModel(*db, setting, setting.words.empty() ? ListAttachedTablets() : std::vector<AttachedDevice>());
    for (const std::string& note : choice.notes) driver.Say(note);
    if (!choice.model) return 0;
    auto device = std::make_unique<Device>();
    device->model = choice.model;
    device->source = choice.source;
    device->layout = driver.Layout(*choice.model);
    driver.devices.insert(device.get());
    return reinterpret_cast<HTABLETDEVICE>(device.release());
  } catch (...) {
    return 0;
  }
}

DRIVER_EXPORT void WINAPI CloseTabletDevice(HTABLETDEVICE handle) {
  WithDevice(handle, [](Driver& driver, Device& device) {
    driver.devices.erase(&device);
    delete &device;
    return 0;
  });
}

DRIVER_EXPORT LONG WINAPI GetFunctionKeysEx(HTABLETDEVICE handle, BYTE* table, int kind) {
  if (!table || kind != kFunctionKeyTableKind) return 0;
  return WithDevice(handle, [table](Driver&, Device& device) -> LONG {
    const KeyLayout& layout = *device.layout;
    std::memset(table, 0, kFunctionKeyTableSize);
    // The x = 0, y = 0, x = W and y = H sides; y = 0 is the bottom edge.
    Put16(table + 6, layout.marginLeft);
    Put16(table + 8, layout.marginBottom);
    Put16(table + 10, layout.marginRight);
    Put16(table + 12, layout.marginTop);
    Put16(table + 14, layout.width);
    Put16(table + 16, layout.height);
    const int count = static_cast<int>(std::min(layout.keys.size(), static_cast<size_t>(kMaxFunctionKeys)));
    Put16(table + 18, count);
    for (int i = 0; i < count; ++i) {
      const PlacedKey& key = layout.keys[static_cast<size_t>(i)];
      PutFunctionKey(table, i,
                     FunctionKeyEntry{Word(key.left), Word(key.top), Word(key.right), Word(key.bottom), Word(key.id)});
    }
    return 1;
  });
}

DRIVER_EXPORT LONG WINAPI TDGetInfoEx(HTABLETDEVICE handle, BYTE* record) {
  if (!record) return 0;
  return WithDevice(handle, [record](Driver&, Device& device) -> LONG {
    const TabletModel& model = *device.model;
    std::memset(record, 0, kTabletInfoSize);
    PutText(record, 28, model.Label());
    if (!model.matches.empty()) {
      Put16(record + 28, static_cast<int>(model.matches.front().vendor));
      Put16(record + 30, static_cast<int>(model.matches.front().product));
      Put16(record + 32, static_cast<int>(model.matches.front().bus));
    }
    Put16(record + 34, static_cast<int>(model.buttons.size()));
    Put16(record + 36, static_cast<int>(device.layout->keys.size()));
    Put16(record + 38, static_cast<int>(device.source));
    return 1;
  });
}

DRIVER_EXPORT LONG WINAPI TDGetHwInfoEx(HTABLETDEVICE handle, BYTE* record) {
  if (!record) return 0;
  return WithDevice(handle, [record](Driver&, Device& device) -> LONG {
    const KeyLayout& layout = *device.layout;
    std::memset(record, 0, kTabletHwInfoSize);
    Put16(record, layout.width);
    Put16(record + 2, layout.height);
    Put16(record + 4, device.model->rings);
    Put16(record + 6, device.model->strips);
    Put16(record + 8, device.model->stylus ? 1 : 0);
    Put16(record + 10, layout.width - layout.marginLeft - layout.marginRight);
    Put16(record + 12, layout.height - layout.marginTop - layout.marginBottom);
    Put16(record + kHwInfoResolutionOffset, layout.resolution);
    return 1;
  });
}

DRIVER_EXPORT HKEY WINAPI RegGetFKeys(HTABLETDEVICE handle, int keyId, int create) {
  return WithDevice(handle, [keyId, create](Driver& driver, Device& device) -> HKEY {
    if (!driver.registryAttached) return nullptr;
    const std::string path =
        "Software\\Corvane\\Tablets\\" + RegistryName(*device.model) + "\\FKey" + std::to_string(keyId);
    HKEY key = nullptr;
    const LSTATUS status = create ? driver.registry.pRegCreateKeyA(driver.registry.hkeyCurrentUser, path.c_str(), &key)
                                  : driver.registry.pRegOpenKeyA(driver.registry.hkeyCurrentUser, path.c_str(), &key);
    return status == ERROR_SUCCESS ? key : nullptr;
  });
}

DRIVER_EXPORT LONG WINAPI SetFunctionKeys(HTABLETDEVICE, BYTE*, int) { return 0; }

DRIVER_EXPORT void WINAPI CorvaneAttachRegistry(const TabletRegistryApi* api) {
  if (!api || api->cbSize < sizeof(TabletRegistryApi) || !api->pRegCreateKeyA || !api->pRegOpenKeyA) return;
  Driver& driver = TheDriver();
  std::lock_guard<std::mutex> lock(driver.mutex);
  driver.registry = *api;
  driver.registryAttached = true;
}
