/*
 * Ends the user's session, or reboots or powers off the machine, through logind on the system bus
 * using sd-bus. EndSession opens a connection and picks the Manager method with LogindMethodFor.
 * Reboot and PowerOff get a single boolean that allows an interactive prompt. TerminateSession
 * gets the name from SessionToEnd, and if logind reports no such session it tries once more with
 * "auto". Any failure becomes readable text in reason, through BusError.
 */
#include "system/linux/SessionControl.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/Desktop.h"

namespace corvane {

namespace {

constexpr const char kLogind[] = "org.freedesktop.login1";
constexpr const char kLogindPath[] = "/org/freedesktop/login1";
constexpr const char kManager[] = "org.freedesktop.login1.Manager";
constexpr const char kNoSuchSession[] = "org.freedesktop.login1.NoSuchSession";
// Long enough for a person to answer the desktop's password prompt.
constexpr std::uint64_t kCallTimeoutUs = 120ull * 1000 * 1000;

// Flushes any queued outgoing messages before the connection is closed and unreferenced, so the
// unique_ptr in EndSession can release the bus on every return path.
struct BusCloser {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};

// Owns the error filled in by sd_bus_call_method and frees it when it leaves scope. Text prefers
// the bus error's name and message; otherwise it turns the negative sd-bus return into errno text.
struct BusError {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  ~BusError() { sd_bus_error_free(&error); }
  bool Is(const char* name) const { return sd_bus_error_has_name(&error, name) > 0; }
  std::string Text(int result) const {
    if (sd_bus_error_is_set(&error)) return std::string(error.name) + ": " + (error.message ? error.message : "");
    return std::strerror(-result);
  }
};

// Accepts 1 to 64 ASCII letters, digits, '_' or '-'. A null, empty or longer value fails, which
// makes SessionToEnd fall back to "auto".
bool IsSessionName(const char* name) {
  if (!name || !*name || std::strlen(name) > 64) return false;
  for (const char* c = name; *c; ++c) {
    const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
                    *c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

const char* LogindMethodFor(UINT flags) {
  // Reboot is checked first, so flags that set both EWX_REBOOT and EWX_SHUTDOWN still reboot.
  if (flags & EWX_REBOOT) return "Reboot";
  if (flags & (EWX_SHUTDOWN | EWX_POWEROFF)) return "PowerOff";
  return "TerminateSession";
}

std::string SessionToEnd() {
  const char* id = std::getenv("XDG_SESSION_ID");
  return IsSessionName(id) ? std::string(id) : std::string("auto");
}

bool EndSession(UINT flags, std::string& reason) {
  sd_bus* opened = nullptr;
  int result = sd_bus_open_system(&opened);
  if (result < 0) {
    reason = std::string("the system bus cannot be reached: ") + std::strerror(-result);
    return false;
  }
  std::unique_ptr<sd_bus, BusCloser> bus(opened);
  // The long timeout and interactive authorization work together: logind may hold the reply until
  // the user answers the prompt.
  sd_bus_set_method_call_timeout(bus.get(), kCallTimeoutUs);
  sd_bus_set_allow_interactive_authorization(bus.get(), 1);

  const char* method = LogindMethodFor(flags);
  BusError error;
  // Reboot and PowerOff take one boolean argument, and 1 lets logind ask for authorization
  // interactively. TerminateSession takes a session name instead.
  if (std::strcmp(method, "TerminateSession") != 0) {
    result = sd_bus_call_method(bus.get(), kLogind, kLogindPath, kManager, method, &error.error, nullptr, "b", 1);
  } else {
    const std::string session = SessionToEnd();
    result = sd_bus_call_method(bus.get(), kLogind, kLogindPath, kManager, method, &error.error, nullptr, "s",
                                session.c_str());
    // A session name inherited from elsewhere (a stale environment) gives
    // way to logind's own choice.
    if (result < 0 && error.Is(kNoSuchSession) && session != "auto") {
      // The first call left this error set, and it must be cleared before it is passed to another
      // call.
      sd_bus_error_free(&error.error);
      result = sd_bus_call_method(bus.get(), kLogind, kLogindPath, kManager, method, &error.error, nullptr, "s", "auto");
    }
  }
  if (result >= 0) return true;
  reason = std::string("logind refused ") + method + ": " + error.Text(result);
  return false;
}

}  // namespace corvane
