/*
 * Sends a desktop notification as a one-way Notify call on the user's session bus: the message is
 * built, marked as expecting no reply, sent and flushed, and then the bus connection is closed. A
 * failure to open the bus or to build the message drops the notice without any report.
 */
#include "system/linux/UserNotice.h"

#include <systemd/sd-bus.h>

namespace corvane {

// Only the three characters that start markup or entities are replaced; quotes, apostrophes and
// every other byte pass through as they are.
std::string EscapeNoticeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

void ShowUserNotice(const std::string& summary, const std::string& body) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return;
  sd_bus_message* message = nullptr;
  if (sd_bus_message_new_method_call(bus, &message, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify") >= 0 &&
      // app name, id to replace, icon, summary, body, actions, hints, timeout (-1: the server's)
      sd_bus_message_append(message, "susssasa{sv}i", "Corvane", 0u, "dialog-error", summary.c_str(),
                            EscapeNoticeMarkup(body).c_str(), 0, 0, -1) >= 0 &&
      sd_bus_message_set_expect_reply(message, 0) >= 0) {
    sd_bus_send(bus, message, nullptr);
    sd_bus_flush(bus);
  }
  // sd-bus unref calls accept null, which covers the paths where building the message failed
  // before a message existed.
  sd_bus_message_unref(message);
  sd_bus_flush_close_unref(bus);
}

}  // namespace corvane
