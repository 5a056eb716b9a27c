/*
 * Reads pad buttons of chosen X input devices and sends wheel steps and key releases back to the X
 * server. Open connects to DISPLAY, requires XI 2.x when devices are named, and calls Select.
 * Select matches the wanted names or ids against the server's slave devices, selects raw button
 * presses on each match and hierarchy changes on all devices, and logs only what changed since its
 * last run. OnReady drains the connection, turns raw presses of watched devices into key presses
 * through KeyOfXButton, and reruns Select after a hierarchy event so devices that come or go are
 * picked up. Scroll and ReleaseHeld use XTEST on the same connection.
 */
#include "XDisplaySource.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "system/AsciiCase.h"
#include "system/linux/X11Desktop.h"
#include "system/linux/X11Held.h"

#if defined(CORVANE_HAVE_TABLET_MODELS)
#include "drivers/wacom/TabletModels.h"
#endif

namespace corvane::cli {

namespace {

// One XI2 mask entry: the header followed by a single 32-bit mask word, which matches the mask_len
// of 1 given in Select. Entries are passed as a contiguous array.
struct EventMask {
  xcb_input_event_mask_t head;
  std::uint32_t bits;
};

}  // namespace

int XDisplaySource::KeyOfXButton(int button, const tablet::TabletModel* model) {
  int pad;
  // For example, X button 2 gives pad 1 and X button 9 gives pad 4; without a model, 9 becomes key
  // 5. Buttons 4 to 7, and 0 or below, give 0.
  if (button >= 1 && button <= 3)
    pad = button - 1;
  else if (button >= 8)
    pad = button - 5;
  else
    return 0;  // the wheel
#if defined(CORVANE_HAVE_TABLET_MODELS)
  if (model) return tablet::KeyIdForPadButton(*model, pad);
#endif
  (void)model;
  return pad + 1;
}

std::unique_ptr<XDisplaySource> XDisplaySource::Open(const std::vector<std::string>& devices,
                                                     const tablet::TabletModel* model, const Log& log, bool verbose,
                                                     std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = NoX11DisplayProblem();
    return nullptr;
  }
  std::unique_ptr<XDisplaySource> source(new XDisplaySource);
  int screen = 0;
  source->m_connection = x11::Connect(name, screen, error);
  if (!source->m_connection) return nullptr;
  xcb_connection_t* c = source->m_connection.get();
  source->m_root = x11::ScreenOf(c, screen)->root;
  source->m_wanted = devices;
  source->m_model = model;
  source->m_log = log;
  source->m_verbose = verbose;
  // With no devices named, no XI2 check is made and no events are selected; only the display
  // connection is kept.
  if (devices.empty()) return source;
  const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
  // Version 2.2 is requested. xcb returns a malloc'd reply, so a unique_ptr frees it with
  // std::free. A missing extension, a null reply or a major version below 2 is rejected.
  std::unique_ptr<xcb_input_xi_query_version_reply_t, decltype(&std::free)> version(
      input && input->present ? xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr)
                              : nullptr,
      &std::free);
  if (!version || version->major_version < 2) {
    error = "the X display has no X Input extension 2: the buttons of X input devices cannot be read";
    return nullptr;
  }
  // This opcode is how OnReady recognises XI2 generic events.
  source->m_opcode = input->major_opcode;
  source->Select();
  return source;
}

void XDisplaySource::Select() {
  xcb_connection_t* c = m_connection.get();
  std::unique_ptr<xcb_input_xi_query_device_reply_t, decltype(&std::free)> reply(
      xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr), &std::free);
  // When the device query fails, the previous watch list and reports stay as they were.
  if (!reply) return;
  std::vector<Watched> found;
  std::vector<std::string> missing;
  for (const std::string& wanted : m_wanted) {
    bool there = false;
    for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem; xcb_input_xi_device_info_next(&it)) {
      const std::string name(xcb_input_xi_device_info_name(it.data), it.data->name_len);
      const bool slave = it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER ||
                         it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD ||
                         it.data->type == XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE;
      // Only slave and floating devices count, so the master pointer and keyboard are skipped. A
      // wanted entry matches by name without letter case or by its decimal id. One entry may match
      // several devices, and a device matched twice is kept once.
      if (!slave || (!AsciiEqualsNoCase(name, wanted) && std::to_string(it.data->deviceid) != wanted)) continue;
      there = true;
      if (std::none_of(found.begin(), found.end(), [&](const Watched& w) { return w.id == it.data->deviceid; }))
        found.push_back({it.data->deviceid, name});
    }
    if (!there) missing.push_back(wanted);
  }
  // Raw button presses of each device; device changes of all of them.
  std::vector<EventMask> masks;
  for (const Watched& device : found) masks.push_back({{device.id, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS});
  masks.push_back({{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY});
  // masks always holds at least the hierarchy entry, so &masks[0] is valid.
  xcb_input_xi_select_events(c, m_root, static_cast<std::uint16_t>(masks.size()), &masks[0].head);
  xcb_flush(c);
  // Comparing with the previous m_watched and m_missing means each arrival, loss or absence is
  // logged once, not on every rescan.
  for (const Watched& device : found)
    if (std::none_of(m_watched.begin(), m_watched.end(), [&](const Watched& w) { return w.id == device.id; }))
      m_log("reading the buttons of X input device \"" + device.name + "\" (id " + std::to_string(device.id) + ")");
  for (const Watched& device : m_watched)
    if (std::none_of(found.begin(), found.end(), [&](const Watched& w) { return w.id == device.id; }))
      m_log("X input device \"" + device.name + "\" is gone; its buttons are read again when it comes back");
  for (const std::string& wanted : missing)
    if (std::find(m_missing.begin(), m_missing.end(), wanted) == m_missing.end())
      m_log("there is no X input device \"" + wanted + "\" now (xinput list shows them); it is read when it appears");
  m_watched = std::move(found);
  m_missing = std::move(missing);
}

std::string XDisplaySource::Name() const {
  if (m_wanted.empty()) return "the X display";
  std::string names;
  for (const std::string& wanted : m_wanted) names += (names.empty() ? "\"" : ", \"") + wanted + "\"";
  return "the buttons of X input device(s) " + names;
}

std::vector<int> XDisplaySource::Fds() const { return {xcb_get_file_descriptor(m_connection.get())}; }

void XDisplaySource::OnReady(int, short, std::vector<InputEvent>& events) {
  xcb_connection_t* c = m_connection.get();
  bool rescan = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    // Masking the top bit of response_type, which marks events sent with SendEvent, lets those
    // events match too.
    if ((event->response_type & 0x7F) == XCB_GE_GENERIC && generic->extension == m_opcode) {
      if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        const auto device = std::find_if(m_watched.begin(), m_watched.end(),
                                         [&](const Watched& w) { return w.id == raw->deviceid; });
        if (device != m_watched.end()) {
          const int button = static_cast<int>(raw->detail);
          const int key = KeyOfXButton(button, m_model);
          if (m_verbose) m_log("X button " + std::to_string(button) + " of \"" + device->name + "\"");
          // Wheel buttons give key 0: they are logged in verbose mode but produce no event.
          if (key > 0) {
            InputEvent press;
            press.kind = InputEvent::Kind::Press;
            press.key = key;
            press.source = "X button " + std::to_string(button) + " of \"" + device->name + "\"";
            events.push_back(std::move(press));
          }
        }
      } else if (generic->event_type == XCB_INPUT_HIERARCHY) {
        rescan = true;
      }
    }
    // xcb_poll_for_event returns malloc'd events that the caller must free.
    std::free(event);
  }
  // The rescan runs once, after the queue is drained, however many hierarchy events arrived.
  if (rescan) Select();
}

bool XDisplaySource::Alive(std::string& why) const {
  // A connection error in xcb is permanent, so once it is set the source stays dead.
  if (!xcb_connection_has_error(m_connection.get())) return true;
  why = "the connection to the X display was lost (the session ended?)";
  return false;
}

void XDisplaySource::Scroll(int steps) {
  xcb_connection_t* c = m_connection.get();
  // X buttons 4 and 5 are wheel up and wheel down. Each step is a press plus a release, so steps
  // -3 sends three button-4 clicks, all flushed together at the end.
  const std::uint8_t button = steps < 0 ? 4 : 5;
  for (int i = 0; i < std::abs(steps); ++i) {
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
  }
  xcb_flush(c);
}

int XDisplaySource::ReleaseHeld() { return x11::ReleaseXTestHeld(m_connection.get()); }

}  // namespace corvane::cli
