// Tells the person at the desktop about a failure they would otherwise not
// see (a macro's program that could not be started), as a desktop
// notification: org.freedesktop.Notifications on the session bus, which
// every Linux desktop's notification server (and a notification daemon of
// one's own) serves.  Sent without waiting for an answer; nothing happens
// when there is no session bus.
#pragma once

#include <string>

namespace corvane {

void ShowUserNotice(const std::string& summary, const std::string& body);

// The text with the characters of the notification body's markup ('&',
// '<', '>') written as entities, so that it shows as it is.
std::string EscapeNoticeMarkup(const std::string& text);

}  // namespace corvane
