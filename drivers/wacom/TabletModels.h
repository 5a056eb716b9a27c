// The tablets that libwacom knows: name, model code, the device ids they
// answer to, their buttons in libwacom's order, size and layout drawing.
// The database is copied out of libwacom once and kept as plain values.
//
// Key identifiers: button 'A' is key 1, 'B' key 2, and so on, in libwacom's
// order.  The driver module numbers its function keys this way, and a
// program that reads pad buttons maps them with KeyIdForEvdevCode or
// KeyIdForPadButton so that a pressed button finds the same key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct udev_device;

namespace corvane::tablet {

// libwacom's bus numbering (WacomBusType).
enum class Bus { Unknown = 0, Usb = 1, Serial = 2, Bluetooth = 3, I2c = 4 };

const char* BusName(Bus bus);
// Equal but for the letter case of ASCII letters, as names are compared.
bool EqualNoCase(std::string_view a, std::string_view b);

struct DeviceMatch {
  Bus bus = Bus::Unknown;
  unsigned vendor = 0;
  unsigned product = 0;
  std::string name;  // the device name it requires; empty: any
  std::string text;  // libwacom's match string, "usb:056a:0357"
};

struct ButtonInfo {
  char letter = 'A';
  int evdevCode = 0;   // 0 when libwacom does not know it
  unsigned flags = 0;  // libwacom's WacomButtonFlags
};

// libwacom's button flags that this code reads.
constexpr unsigned kButtonLeft = 1u << 1;
constexpr unsigned kButtonRight = 1u << 2;
constexpr unsigned kButtonTop = 1u << 3;
constexpr unsigned kButtonBottom = 1u << 4;

struct TabletModel {
  std::string name;       // "Wacom Intuos Pro M"
  std::string modelCode;  // "PTH-660"; empty for many makers
  std::vector<DeviceMatch> matches;
  std::vector<ButtonInfo> buttons;  // A, B, ... in order
  int widthInches = 0;              // the pen area, as libwacom rounds it
  int heightInches = 0;
  std::string layoutFile;  // the drawing's full path; empty when there is none
  int rings = 0;
  int strips = 0;
  bool stylus = false;

  // A name that tells models apart: "Wacom Intuos Pro M (PTH-660)", or the
  // name alone without a model code.
  std::string Label() const;
  // The first match string: unique in the database.
  std::string Id() const;
};

// The attached device as the kernel describes it.
struct AttachedDevice {
  std::string node;  // /dev/input/eventN
  std::string name;  // "Wacom Intuos Pro M Pad"
  Bus bus = Bus::Unknown;
  unsigned vendor = 0;
  unsigned product = 0;
  bool pad = false;  // a tablet pad (the buttons), else the pen's device
};

class TabletDatabase {
 public:
  // libwacom's database: the system's, or the one in dataDir (a folder
  // with .tablet files and layouts/).  Null with error set when it cannot
  // be read.
  static std::unique_ptr<TabletDatabase> Load(std::string& error, const char* dataDir = nullptr);

  const std::vector<TabletModel>& Models() const { return m_models; }

  // The models that a user's words name, compared without letter case: a
  // match string ("usb:056a:0357"), vendor and product ids ("056a:0357"), a
  // label ("Wacom Intuos Pro M (PTH-660)"), a name ("Wacom Intuos Pro M") or
  // a model code ("PTH-660"), tried in that order; the first kind that names
  // any model answers.  Several models: the words are ambiguous.
  std::vector<const TabletModel*> Find(std::string_view words) const;

  // The model of an attached device: the model whose match carries the
  // device's bus, ids and name; else the one model that answers to the bus
  // and ids without a name, as long as no model claims those ids for a
  // device of another name (a maker's shared USB id).  Null with the reason
  // in *why otherwise.
  const TabletModel* MatchDevice(const AttachedDevice& device, std::string* why = nullptr) const;

 private:
  std::vector<TabletModel> m_models;
};

// The event device that udev describes (an event node under /dev/input),
// with the name and ids of the input device above it; false for anything
// else.
bool AttachedDeviceFrom(udev_device* device, AttachedDevice& attached);

// The tablets attached now, as udev lists them: pads first, then the pens'
// devices, each in device order.  Empty when udev is not there.
std::vector<AttachedDevice> ListAttachedTablets();

// The key identifier of a button: its position in libwacom's order plus 1.
// 0 when the model has no such button.
int KeyIdForEvdevCode(const TabletModel& model, int evdevCode);
// libinput's pad button number (0-based), which counts only the buttons
// libwacom gives an evdev code, in libwacom's order.
int KeyIdForPadButton(const TabletModel& model, int buttonNumber);

}  // namespace corvane::tablet
