// The tablet's pad through libinput: the buttons, keys, rings and strips of
// every tablet pad on the seat (XDG_SEAT, else seat0), plugged in now or
// later.  Only tablet pads are opened: libinput is given no keyboard, mouse
// or pen.  Each pad's model comes from the user's setting (as the tablet
// driver reads it), else from its device (TabletDatabase::MatchDevice), and
// its events go through PadTranslator.
//
// Reading input devices takes the permission to open /dev/input/event*,
// which a desktop's compositor has through logind and a user's program only
// as a member of the devices' group ("input" on Debian): without it the
// source says so once per device, naming the group to join.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ListenInput.h"
#include "PadEvents.h"

struct libinput;
struct libinput_device;
struct udev;

namespace corvane::tablet {
class TabletDatabase;
struct ModelSetting;
struct TabletModel;
}  // namespace corvane::tablet

namespace corvane::cli {

class PadSource final : public InputSource {
 public:
  // db may be null (libwacom's database could not be read): buttons are
  // then numbered from 1.  verbose logs every pad event.  Null with error
  // set when libinput cannot start on the seat.
  static std::unique_ptr<PadSource> Open(const tablet::TabletDatabase* db, const tablet::TabletModel* setting,
                                         const Log& log, bool verbose, std::string& error);
  ~PadSource() override;

  std::string Name() const override;
  std::vector<int> Fds() const override;
  void OnReady(int fd, short revents, std::vector<InputEvent>& events) override;

  // libinput's open_restricted: opens tablet pads only.
  int OpenDevice(const char* path, int flags);

 private:
  struct Pad {
    std::string name;
    std::unique_ptr<PadTranslator> translator;
  };
  PadSource() = default;
  void Handle(std::vector<InputEvent>& events);

  const tablet::TabletDatabase* m_db = nullptr;
  const tablet::TabletModel* m_setting = nullptr;
  Log m_log;
  bool m_verbose = false;
  std::string m_seat;
  udev* m_udev = nullptr;
  libinput* m_libinput = nullptr;
  std::map<libinput_device*, Pad> m_pads;
  std::set<std::string> m_refused;  // device nodes already reported
};

}  // namespace corvane::cli
