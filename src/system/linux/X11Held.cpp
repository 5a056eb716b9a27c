#include "system/linux/X11Held.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace corvane::x11 {

std::vector<int> XTestHeld(xcb_connection_t* c, bool buttons) {
  std::vector<int> codes;
  const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
  if (!input || !input->present) return codes;
  std::unique_ptr<xcb_input_list_input_devices_reply_t, decltype(&std::free)> devices(
      xcb_input_list_input_devices_reply(c, xcb_input_list_input_devices(c), nullptr), &std::free);
  if (!devices) return codes;
  const xcb_input_device_info_t* info = xcb_input_list_input_devices_devices(devices.get());
  xcb_str_iterator_t name = xcb_input_list_input_devices_names_iterator(devices.get());
  const char* wanted = buttons ? "Virtual core XTEST pointer" : "Virtual core XTEST keyboard";
  for (int i = 0; name.rem; ++i, xcb_str_next(&name)) {
    const std::string text(xcb_str_name(name.data), xcb_str_name_length(name.data));
    if (text != wanted) continue;
    std::unique_ptr<xcb_input_query_device_state_reply_t, decltype(&std::free)> state(
        xcb_input_query_device_state_reply(c, xcb_input_query_device_state(c, info[i].device_id), nullptr),
        &std::free);
    if (!state) return codes;
    for (auto it = xcb_input_query_device_state_classes_iterator(state.get()); it.rem;
         xcb_input_input_state_next(&it)) {
      const std::uint8_t* bits = nullptr;
      int count = 0;
      if (!buttons && it.data->class_id == XCB_INPUT_INPUT_CLASS_KEY) {
        const auto* keys = reinterpret_cast<const xcb_input_key_state_t*>(it.data);
        bits = keys->keys;
        count = 256;
      } else if (buttons && it.data->class_id == XCB_INPUT_INPUT_CLASS_BUTTON) {
        const auto* pressed = reinterpret_cast<const xcb_input_button_state_t*>(it.data);
        bits = pressed->buttons;
        count = std::min(256, static_cast<int>(pressed->num_buttons) + 1);
      }
      for (int code = 1; bits && code < count; ++code)
        if (bits[code / 8] & (1u << (code % 8))) codes.push_back(code);
    }
    return codes;
  }
  return codes;
}

int ReleaseXTestHeld(xcb_connection_t* c) {
  const std::vector<int> keys = XTestHeld(c, false);
  const std::vector<int> buttons = XTestHeld(c, true);
  for (int keycode : keys)
    xcb_test_fake_input(c, XCB_KEY_RELEASE, static_cast<std::uint8_t>(keycode), XCB_CURRENT_TIME, XCB_WINDOW_NONE,
                        0, 0, 0);
  for (int button : buttons)
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME,
                        XCB_WINDOW_NONE, 0, 0, 0);
  if (keys.empty() && buttons.empty()) return 0;
  // A round trip: the releases have been carried out when this returns.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return static_cast<int>(keys.size() + buttons.size());
}

}  // namespace corvane::x11
