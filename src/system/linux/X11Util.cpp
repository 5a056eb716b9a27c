#include "system/linux/X11Util.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvane::x11 {
namespace {

template <typename Reply>
struct FreeReply {
  void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

const char* ConnectionErrorText(int error) {
  switch (error) {
    case XCB_CONN_ERROR: return "the connection failed or was refused (is the X server running, and may this user use it?)";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "an extension is not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "a request was too long";
    case XCB_CONN_CLOSED_PARSE_ERR: return "the display name could not be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN: return "the display has no such screen";
    default: return "unknown error";
  }
}

}  // namespace

Connection Connect(const char* display, int& screenNumber, std::string& problem) {
  screenNumber = 0;
  Connection connection(xcb_connect(display, &screenNumber));
  if (const int error = xcb_connection_has_error(connection.get())) {
    problem = std::string("cannot open the X display \"") + (display ? display : "") + "\": " + ConnectionErrorText(error);
    return nullptr;
  }
  if (!ScreenOf(connection.get(), screenNumber)) {
    problem = std::string("the X display \"") + (display ? display : "") + "\" has no screen " + std::to_string(screenNumber);
    return nullptr;
  }
  return connection;
}

xcb_screen_t* ScreenOf(xcb_connection_t* connection, int screenNumber) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
    if (i == screenNumber) return it.data;
  return nullptr;
}

std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(names.size());
  for (const char* name : names)
    cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
  std::vector<xcb_atom_t> atoms;
  atoms.reserve(names.size());
  for (xcb_intern_atom_cookie_t cookie : cookies) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    atoms.push_back(reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE));
  }
  return atoms;
}

std::optional<Property> GetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type, bool remove) {
  if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE) return std::nullopt;
  constexpr std::uint32_t kLongestInWords = 4u << 20;  // 16 MiB
  ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, remove, window, property, type, 0, kLongestInWords), nullptr));
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
  Property result;
  result.type = reply->type;
  result.format = reply->format;
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  if (reply->format == 8) {
    result.bytes.assign(data, data + length);
  } else if (reply->format == 32) {
    result.values.resize(static_cast<std::size_t>(length) / 4);
    if (!result.values.empty()) std::memcpy(result.values.data(), data, result.values.size() * 4);
  } else if (reply->format == 16) {
    for (int i = 0; i + 1 < length; i += 2) {
      std::uint16_t value;
      std::memcpy(&value, data + i, 2);
      result.values.push_back(value);
    }
  }
  return result;
}

std::optional<std::uint32_t> GetCardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type) {
  std::optional<Property> value = GetProperty(connection, window, property, type);
  if (!value || value->format != 32 || value->values.empty()) return std::nullopt;
  return value->values.front();
}

void SendRootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                     std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::size_t i = 0;
  for (std::uint32_t value : data)
    if (i < 5) event.data.data32[i++] = value;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

bool WindowExists(xcb_connection_t* connection, xcb_window_t window) {
  if (window == XCB_WINDOW_NONE) return false;
  ReplyPtr<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return reply != nullptr;
}

bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supportingCheck) {
  std::optional<std::uint32_t> check = GetCardinal(connection, root, supportingCheck, XCB_ATOM_WINDOW);
  if (!check || *check == XCB_WINDOW_NONE) return false;
  // A stale property of a window manager that has exited names a window that
  // is gone, or one without the property itself.
  std::optional<std::uint32_t> self = GetCardinal(connection, *check, supportingCheck, XCB_ATOM_WINDOW);
  return self && *self == *check;
}

bool WaitForEvent(xcb_connection_t* connection, std::chrono::steady_clock::time_point deadline) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return false;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
  poll(&descriptor, 1, static_cast<int>(std::clamp<long long>(left, 1, 1000)));
  return true;
}

}  // namespace corvane::x11
