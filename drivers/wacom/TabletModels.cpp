/*
 * Copies libwacom's tablet database into plain TabletModel values once, then answers two questions
 * from those copies: which models a user's words name (Find) and which model an attached event
 * device is (MatchDevice). udev supplies the attached devices, and their kernel bus numbers are
 * translated into libwacom's numbering so both sides compare alike. Button positions in the copied
 * models give the key identifiers that KeyIdForEvdevCode and KeyIdForPadButton return.
 */
#include "TabletModels.h"

extern "C" {
#include <libudev.h>
#include <libwacom/libwacom.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace corvane::tablet {

namespace {

std::string Text(const char* text) { return text ? text : ""; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// "056a:0357" as two hexadecimal ids.
bool ParseIds(std::string_view text, unsigned& vendor, unsigned& product) {
  // Exactly nine characters are required, with the colon at index 4; any digit outside 0-9, a-f
  // and A-F fails the whole parse.
  if (text.size() != 9 || text[4] != ':') return false;
  auto hex = [](std::string_view digits, unsigned& out) {
    out = 0;
    for (char c : digits) {
      int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (v < 0) return false;
      out = out * 16 + static_cast<unsigned>(v);
    }
    return true;
  };
  return hex(text.substr(0, 4), vendor) && hex(text.substr(5, 4), product);
}

TabletModel CopyModel(const WacomDevice* device) {
  TabletModel model;
  model.name = Text(libwacom_get_name(device));
  model.modelCode = Text(libwacom_get_model_name(device));
  // libwacom's match list ends at a null entry; a null list gives a model with no matches, whose
  // Id then falls back to its name.
  for (const WacomMatch* const* match = libwacom_get_matches(device); match && *match; ++match) {
    DeviceMatch m;
    m.bus = static_cast<Bus>(libwacom_match_get_bustype(*match));
    m.vendor = libwacom_match_get_vendor_id(*match);
    m.product = libwacom_match_get_product_id(*match);
    m.name = Text(libwacom_match_get_name(*match));
    m.text = Text(libwacom_match_get_match_string(*match));
    model.matches.push_back(std::move(m));
  }
  // Buttons are named by the letters A to Z, so the count is held between 0 and 26; a model
  // reporting 30 buttons keeps A to Z only.
  const int buttons = std::clamp(libwacom_get_num_buttons(device), 0, 26);
  for (int i = 0; i < buttons; ++i) {
    const char letter = static_cast<char>('A' + i);
    model.buttons.push_back(ButtonInfo{letter, libwacom_get_button_evdev_code(device, letter),
                                       static_cast<unsigned>(libwacom_get_button_flag(device, letter))});
  }
  model.widthInches = libwacom_get_width(device);
  model.heightInches = libwacom_get_height(device);
  model.layoutFile = Text(libwacom_get_layout_filename(device));
  model.rings = (libwacom_has_ring(device) ? 1 : 0) + (libwacom_has_ring2(device) ? 1 : 0);
  model.strips = libwacom_get_num_strips(device);
  model.stylus = libwacom_has_stylus(device) != 0;
  return model;
}

// The kernel's bus numbers (linux/input.h) as libwacom's.
Bus BusFromKernel(unsigned bus) {
  switch (bus) {
    case 0x03: return Bus::Usb;
    case 0x05: return Bus::Bluetooth;
    case 0x13: return Bus::Serial;
    case 0x18: return Bus::I2c;
    default: return Bus::Unknown;
  }
}

unsigned HexAttribute(udev_device* device, const char* name) {
  const char* text = udev_device_get_sysattr_value(device, name);
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 16)) : 0;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const char* BusName(Bus bus) {
  switch (bus) {
    case Bus::Usb: return "usb";
    case Bus::Serial: return "serial";
    case Bus::Bluetooth: return "bluetooth";
    case Bus::I2c: return "i2c";
    default: return "unknown";
  }
}

std::string TabletModel::Label() const { return modelCode.empty() ? name : name + " (" + modelCode + ")"; }

std::string TabletModel::Id() const { return matches.empty() ? name : matches.front().text; }

std::unique_ptr<TabletDatabase> TabletDatabase::Load(std::string& error, const char* dataDir) {
  WacomDeviceDatabase* db = dataDir ? libwacom_database_new_for_path(dataDir) : libwacom_database_new();
  if (!db) {
    error = std::string("libwacom's database cannot be read") + (dataDir ? std::string(" from ") + dataDir : "");
    return nullptr;
  }
  auto result = std::make_unique<TabletDatabase>();
  WacomDevice** devices = libwacom_list_devices_from_database(db, nullptr);
  // Each device is copied into strings and vectors before the database is destroyed below, so
  // m_models keeps values rather than libwacom's pointers.
  for (WacomDevice** device = devices; device && *device; ++device) result->m_models.push_back(CopyModel(*device));
  std::free(devices);
  libwacom_database_destroy(db);
  if (result->m_models.empty()) {
    error = "libwacom's database lists no tablets";
    return nullptr;
  }
  // A stable order, by name, for listings.
  std::stable_sort(result->m_models.begin(), result->m_models.end(),
                   [](const TabletModel& a, const TabletModel& b) { return a.Label() < b.Label(); });
  return result;
}

std::vector<const TabletModel*> TabletDatabase::Find(std::string_view words) const {
  words = Trimmed(words);
  std::vector<const TabletModel*> found;
  // Blank words name nothing; leading blanks and trailing line ends are trimmed first, so
  // "PTH-660\n" still matches.
  if (words.empty()) return found;
  // collect appends every model the test accepts and reports whether found is non-empty; each
  // later kind is tried only while found is still empty, so kinds never mix in one answer.
  auto collect = [&](auto&& names) {
    for (const TabletModel& model : m_models)
      if (names(model)) found.push_back(&model);
    return !found.empty();
  };
  unsigned vendor = 0, product = 0;
  const bool ids = ParseIds(words, vendor, product);
  if (collect([&](const TabletModel& m) {
        return std::any_of(m.matches.begin(), m.matches.end(),
                           [&](const DeviceMatch& match) { return EqualNoCase(match.text, words); });
      }))
    return found;
  if (ids && collect([&](const TabletModel& m) {
        return std::any_of(m.matches.begin(), m.matches.end(),
                           [&](const DeviceMatch& match) { return match.vendor == vendor && match.product == product; });
      }))
    return found;
  // Labels are compared only for models with a code, since a code-less label is just the name,
  // which the next test handles.
  if (collect([&](const TabletModel& m) { return !m.modelCode.empty() && EqualNoCase(m.Label(), words); }))
    return found;
  if (collect([&](const TabletModel& m) { return EqualNoCase(m.name, words); })) return found;
  // This is the last resort, the bare model code: "PTH-660" fails the four tests above and lands
  // here, and models sharing that code all come back.
  collect([&](const TabletModel& m) { return !m.modelCode.empty() && EqualNoCase(m.modelCode, words); });
  return found;
}

const TabletModel* TabletDatabase::MatchDevice(const AttachedDevice& device, std::string* why) const {
  // named holds models whose match requires this device's exact name, nameless holds those whose
  // match accepts any name, and otherNames holds names that other matches require for the same bus
  // and ids.
  std::set<const TabletModel*> named, nameless;
  std::set<std::string> otherNames;
  for (const TabletModel& model : m_models)
    for (const DeviceMatch& match : model.matches) {
      // Bus, vendor and product must all agree; the name decides only among the matches that pass.
      if (match.bus != device.bus || match.vendor != device.vendor || match.product != device.product) continue;
      if (match.name.empty())
        nameless.insert(&model);
      else if (match.name == device.name)
        named.insert(&model);
      else
        otherNames.insert(match.name);
    }
  char ids[32];
  std::snprintf(ids, sizeof ids, "%s:%04x:%04x", BusName(device.bus), device.vendor, device.product);
  // An exact name match wins even when nameless matches exist for the same ids.
  if (named.size() == 1) return *named.begin();
  if (named.size() > 1) {
    if (why) *why = std::string(ids) + " \"" + device.name + "\" matches " + std::to_string(named.size()) + " models";
    return nullptr;
  }
  // A nameless match is taken only when it is the sole one and no match ties these ids to another
  // name; one model accepting any name plus another requiring "X Pad" leaves a device named "Y"
  // unresolved.
  if (nameless.size() == 1 && otherNames.empty()) return *nameless.begin();
  if (why) {
    if (nameless.empty() && otherNames.empty())
      *why = std::string("no tablet model answers to ") + ids + " \"" + device.name + "\"";
    else
      *why = std::string(ids) + " is shared by several models and none of them is named \"" + device.name + "\"";
  }
  return nullptr;
}

bool AttachedDeviceFrom(udev_device* device, AttachedDevice& attached) {
  const char* node = udev_device_get_devnode(device);
  // The input device above the event node holds the name and the ids.
  udev_device* input = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
  // Only nodes under /dev/input/event (16 characters compared) that have an input parent qualify;
  // on false, attached is left untouched.
  if (!node || std::strncmp(node, "/dev/input/event", 16) != 0 || !input) return false;
  attached.node = node;
  attached.name = Text(udev_device_get_sysattr_value(input, "name"));
  // sysfs gives the ids as hex text; a missing attribute reads as 0, and a bus number other than
  // the four known ones becomes Bus::Unknown.
  attached.bus = BusFromKernel(HexAttribute(input, "id/bustype"));
  attached.vendor = HexAttribute(input, "id/vendor");
  attached.product = HexAttribute(input, "id/product");
  const char* pad = udev_device_get_property_value(device, "ID_INPUT_TABLET_PAD");
  // A device is a pad only when udev sets ID_INPUT_TABLET_PAD to exactly "1".
  attached.pad = pad && std::strcmp(pad, "1") == 0;
  return true;
}

std::vector<AttachedDevice> ListAttachedTablets() {
  std::vector<AttachedDevice> found;
  // Each udev object made here is released before return, in reverse order of creation.
  udev* context = udev_new();
  if (!context) return found;
  udev_enumerate* enumerate = udev_enumerate_new(context);
  if (enumerate) {
    udev_enumerate_add_match_subsystem(enumerate, "input");
    // Either property: the matches of one kind are or-ed.
    udev_enumerate_add_match_property(enumerate, "ID_INPUT_TABLET_PAD", "1");
    udev_enumerate_add_match_property(enumerate, "ID_INPUT_TABLET", "1");
    udev_enumerate_scan_devices(enumerate);
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(enumerate); entry;
         entry = udev_list_entry_get_next(entry)) {
      udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
      if (!device) continue;
      AttachedDevice attached;
      if (AttachedDeviceFrom(device, attached)) found.push_back(std::move(attached));
      udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
  }
  udev_unref(context);
  std::stable_sort(found.begin(), found.end(), [](const AttachedDevice& a, const AttachedDevice& b) {
    // Pads sort first so that ChooseModel, which takes the first matching device, tries a pad
    // before a pen's device.
    if (a.pad != b.pad) return a.pad;
    // event9 before event10
    if (a.node.size() != b.node.size()) return a.node.size() < b.node.size();
    return a.node < b.node;
  });
  return found;
}

int KeyIdForEvdevCode(const TabletModel& model, int evdevCode) {
  // Buttons that libwacom gives no code carry 0, so 0 and below are refused instead of matching
  // the first such button; with duplicate codes the earlier button wins.
  if (evdevCode <= 0) return 0;
  for (size_t i = 0; i < model.buttons.size(); ++i)
    if (model.buttons[i].evdevCode == evdevCode) return static_cast<int>(i) + 1;
  return 0;
}

int KeyIdForPadButton(const TabletModel& model, int buttonNumber) {
  if (buttonNumber < 0) return 0;
  int number = 0;
  for (size_t i = 0; i < model.buttons.size(); ++i) {
    // Buttons without a code are skipped without counting: with A (code set), B (code 0) and C
    // (code set), pad button 1 is C and returns key 3.
    if (model.buttons[i].evdevCode == 0) continue;
    if (number++ == buttonNumber) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace corvane::tablet
