/*
 * Reads tablet pads from libinput on the seat named by XDG_SEAT (seat0 when it is unset or empty)
 * and passes their events through one PadTranslator per pad. libinput opens devices through
 * OpenDevice, which refuses anything that udev does not mark as a tablet pad, and logs a pad it
 * cannot open once per path. Handle drains libinput's queue: an added pad gets an entry with its
 * model, a removed pad is dropped, pad events become InputEvents, and notes go to the log. Open
 * runs Handle once, so pads already attached are announced before the daemon starts polling.
 */
#include "PadSource.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <libinput.h>
#include <libudev.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "drivers/wacom/TabletModels.h"

namespace corvane::cli {

namespace {

int OpenRestricted(const char* path, int flags, void* user) {
  // user is the PadSource passed to libinput_udev_create_context. The destructor unrefs the
  // context before the source goes away. A negative errno reports failure, as libinput's interface
  // expects.
  return static_cast<PadSource*>(user)->OpenDevice(path, flags);
}

// Closes the descriptors that OpenRestricted opened.
void CloseRestricted(int fd, void*) { close(fd); }

const libinput_interface kInterface = {OpenRestricted, CloseRestricted};

// libinput's own messages: its errors only (a device it cannot use).
void LibinputLog(libinput*, libinput_log_priority, const char* format, va_list args) {
  // Longer messages are cut at 511 characters. Trailing newlines are stripped because the fprintf
  // below adds its own.
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::fprintf(stderr, "corvane listen: libinput: %s\n", line.c_str());
}

// Returns the group name, the numeric gid when the group has no entry, or an empty string when
// stat fails; it feeds the permission hint.
std::string GroupOf(const char* path) {
  struct stat info {};
  if (stat(path, &info) != 0) return "";
  if (const group* entry = getgrgid(info.st_gid)) return entry->gr_name;
  return std::to_string(info.st_gid);
}

PadEvent FromLibinput(libinput_event_type type, libinput_event_tablet_pad* pad) {
  PadEvent event;
  // Group and mode are read for every pad event; an event without a mode group keeps group 0.
  if (libinput_tablet_pad_mode_group* group = libinput_event_tablet_pad_get_mode_group(pad))
    event.group = libinput_tablet_pad_mode_group_get_index(group);
  event.mode = libinput_event_tablet_pad_get_mode(pad);
  switch (type) {
    case LIBINPUT_EVENT_TABLET_PAD_BUTTON:
      event.kind = PadEvent::Kind::Button;
      event.number = libinput_event_tablet_pad_get_button_number(pad);
      event.pressed = libinput_event_tablet_pad_get_button_state(pad) == LIBINPUT_BUTTON_STATE_PRESSED;
      if (libinput_tablet_pad_mode_group* group = libinput_event_tablet_pad_get_mode_group(pad))
        event.toggle = libinput_tablet_pad_mode_group_button_is_toggle(group, event.number) != 0;
      break;
    case LIBINPUT_EVENT_TABLET_PAD_KEY:
      event.kind = PadEvent::Kind::Key;
      event.number = libinput_event_tablet_pad_get_key(pad);
      event.pressed = libinput_event_tablet_pad_get_key_state(pad) == LIBINPUT_KEY_STATE_PRESSED;
      break;
    case LIBINPUT_EVENT_TABLET_PAD_RING:
      event.kind = PadEvent::Kind::Ring;
      event.number = libinput_event_tablet_pad_get_ring_number(pad);
      event.position = libinput_event_tablet_pad_get_ring_position(pad);
      break;
    // Handle calls this only with the four pad event types, so anything that is not a button, key
    // or ring is a strip.
    default:
      event.kind = PadEvent::Kind::Strip;
      event.number = libinput_event_tablet_pad_get_strip_number(pad);
      event.position = libinput_event_tablet_pad_get_strip_position(pad);
      break;
  }
  return event;
}

}  // namespace

std::unique_ptr<PadSource> PadSource::Open(const tablet::TabletDatabase* db, const tablet::TabletModel* setting,
                                           const Log& log, bool verbose, std::string& error) {
  // On any failure the function returns null with error set, and the destructor of the partly
  // built source releases what was created.
  std::unique_ptr<PadSource> source(new PadSource);
  source->m_db = db;
  source->m_setting = setting;
  source->m_log = log;
  source->m_verbose = verbose;
  const char* seat = std::getenv("XDG_SEAT");
  source->m_seat = seat && *seat ? seat : "seat0";
  source->m_udev = udev_new();
  if (!source->m_udev) {
    error = "cannot reach udev";
    return nullptr;
  }
  source->m_libinput = libinput_udev_create_context(&kInterface, source.get(), source->m_udev);
  if (!source->m_libinput) {
    error = "libinput cannot start";
    return nullptr;
  }
  libinput_log_set_handler(source->m_libinput, LibinputLog);
  libinput_log_set_priority(source->m_libinput, LIBINPUT_LOG_PRIORITY_ERROR);
  // Assigning the seat enumerates its devices, which calls OpenRestricted for each one.
  if (libinput_udev_assign_seat(source->m_libinput, source->m_seat.c_str()) != 0) {
    error = "libinput cannot read the input devices of " + source->m_seat + " (is udev running?)";
    return nullptr;
  }
  // The devices there now.
  std::vector<InputEvent> none;
  // Events queued during this first pass are discarded; only the device additions matter here.
  source->Handle(none);
  // A pad refused for lack of permission has already been logged, so this message appears only
  // when no pad was seen at all.
  if (source->m_pads.empty() && source->m_refused.empty())
    log("no tablet pad is attached to " + source->m_seat + " now; one plugged in later is used when it appears");
  return source;
}

PadSource::~PadSource() {
  if (m_libinput) libinput_unref(m_libinput);
  if (m_udev) udev_unref(m_udev);
}

std::string PadSource::Name() const { return "tablet pads on " + m_seat + " through libinput"; }

// One libinput descriptor covers every device on the seat.
std::vector<int> PadSource::Fds() const { return {libinput_get_fd(m_libinput)}; }

int PadSource::OpenDevice(const char* path, int flags) {
  // Only tablet pads: no keyboard, mouse or pen is opened.
  struct stat info {};
  // The device number from stat lets udev look up the node and read its ID_INPUT_TABLET_PAD
  // property.
  if (stat(path, &info) != 0) return -errno;
  udev_device* device = udev_device_new_from_devnum(m_udev, 'c', info.st_rdev);
  const char* pad = device ? udev_device_get_property_value(device, "ID_INPUT_TABLET_PAD") : nullptr;
  const bool isPad = pad && std::strcmp(pad, "1") == 0;
  std::string name;
  if (isPad) {
    tablet::AttachedDevice attached;
    // The name is used only in the log messages below.
    if (tablet::AttachedDeviceFrom(device, attached)) name = attached.name;
  }
  if (device) udev_device_unref(device);
  // -ENODEV makes libinput skip keyboards, mice and pens.
  if (!isPad) return -ENODEV;
  const int fd = open(path, flags | O_CLOEXEC);
  if (fd >= 0) return fd;
  const int error = errno;
  // m_refused is keyed by path, so a device that libinput tries again is logged only once.
  // Permission errors get the group hint.
  if ((error == EACCES || error == EPERM) && m_refused.insert(path).second) {
    const std::string group = GroupOf(path);
    m_log("cannot read the tablet pad \"" + name + "\" (" + path + "): " + std::strerror(error) + ". Its device " +
          "belongs to the group \"" + group + "\": join it (sudo usermod -aG " + group + " $USER), then log out " +
          "and in again; until then its buttons reach Corvane only through --x-device or corvane press");
  } else if (m_refused.insert(path).second) {
    m_log("cannot open the tablet pad \"" + name + "\" (" + path + "): " + std::strerror(error));
  }
  return -error;
}

// The descriptor and revents are ignored: one libinput descriptor serves all pads.
void PadSource::OnReady(int, short, std::vector<InputEvent>& events) { Handle(events); }

void PadSource::Handle(std::vector<InputEvent>& events) {
  // dispatch reads the descriptor; the loop then drains every queued event.
  libinput_dispatch(m_libinput);
  while (libinput_event* event = libinput_get_event(m_libinput)) {
    const libinput_event_type type = libinput_event_get_type(event);
    libinput_device* device = libinput_event_get_device(event);
    if (type == LIBINPUT_EVENT_DEVICE_ADDED) {
      if (libinput_device_has_capability(device, LIBINPUT_DEVICE_CAP_TABLET_PAD)) {
        Pad pad;
        pad.name = libinput_device_get_name(device);
        // A model given in the setting takes precedence; otherwise the database is matched against
        // the device's udev properties.
        const tablet::TabletModel* model = m_setting;
        std::string how = "the setting's model";
        if (!model && m_db) {
          tablet::AttachedDevice attached;
          std::string why;
          if (udev_device* node = libinput_device_get_udev_device(device)) {
            if (tablet::AttachedDeviceFrom(node, attached)) model = m_db->MatchDevice(attached, &why);
            udev_device_unref(node);
          }
          how = model ? "its model" : "no known model (" + why + "): button n is key n+1";
        }
        m_log("tablet pad \"" + pad.name + "\": " + std::to_string(libinput_device_tablet_pad_get_num_buttons(device)) +
              " buttons, " + std::to_string(libinput_device_tablet_pad_get_num_rings(device)) + " rings, " +
              std::to_string(libinput_device_tablet_pad_get_num_strips(device)) + " strips; " + how +
              (model ? " " + model->Label() : std::string()));
        pad.translator = std::make_unique<PadTranslator>(model, pad.name);
        // Pads are keyed by libinput's device pointer. Each pad keeps its own translator, so held
        // buttons and touches stay per device.
        m_pads[device] = std::move(pad);
      }
    } else if (type == LIBINPUT_EVENT_DEVICE_REMOVED) {
      if (const auto it = m_pads.find(device); it != m_pads.end()) {
        m_log("tablet pad \"" + it->second.name + "\" was removed");
        // Erasing the entry drops the translator together with its held-button and touch state.
        m_pads.erase(it);
      }
    } else if (type == LIBINPUT_EVENT_TABLET_PAD_BUTTON || type == LIBINPUT_EVENT_TABLET_PAD_KEY ||
               type == LIBINPUT_EVENT_TABLET_PAD_RING || type == LIBINPUT_EVENT_TABLET_PAD_STRIP) {
      const auto it = m_pads.find(device);
      // Events from devices not in m_pads are skipped.
      if (it != m_pads.end()) {
        const PadEvent pad = FromLibinput(type, libinput_event_get_tablet_pad_event(event));
        if (m_verbose) m_log(it->second.name + ": " + DescribePadEvent(pad));
        for (PadAction& action : it->second.translator->Feed(pad)) {
          if (action.kind == PadAction::Kind::Note) {
            m_log(action.note);
            continue;
          }
          InputEvent input;
          input.kind = action.kind == PadAction::Kind::Press ? InputEvent::Kind::Press : InputEvent::Kind::Scroll;
          input.key = action.key;
          input.steps = action.steps;
          // A press from button 2 gets a source such as "pad button 2 of" followed by the pad's
          // quoted name.
          input.source = action.note + " of \"" + it->second.name + "\"";
          events.push_back(std::move(input));
        }
      }
    }
    // Every event is destroyed after use, including those that were ignored.
    libinput_event_destroy(event);
  }
}

}  // namespace corvane::cli
