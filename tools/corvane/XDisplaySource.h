// The tablet daemon's own connection to the X display: the X input source
// (the buttons of chosen X input devices through XI2), the wheel steps of
// rings and strips, and the release of keys a dead player left down.
//
// An Xorg session shows a tablet's pad as an X input device whose buttons
// are pad buttons; its drivers (xf86-input-wacom, xf86-input-libinput) give
// pad button n the X button n + 1, skipping 4 to 7, which are the wheel: X
// buttons 1-3 are pad buttons 0-2, and X button b from 8 on is pad button
// b - 5.  The key is then the pad button's, as the tablet driver numbers it
// (the setting's model; without one, pad button n is key n + 1).  Raw
// events (XI_RawButtonPress) are read, so the buttons count whichever
// window is in front and whatever grabs the pointer.
//
// A device is named by its name (as "xinput list" shows it, without letter
// case) or its id; one that is not there yet is taken when it appears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ListenInput.h"
#include "system/linux/X11Util.h"

namespace corvane::tablet {
struct TabletModel;
}

namespace corvane::cli {

class XDisplaySource final : public InputSource {
 public:
  // Connects to DISPLAY and watches the named devices (none: the display
  // only).  Null with error set when there is no display.
  static std::unique_ptr<XDisplaySource> Open(const std::vector<std::string>& devices,
                                              const tablet::TabletModel* model, const Log& log, bool verbose,
                                              std::string& error);

  std::string Name() const override;
  std::vector<int> Fds() const override;
  void OnReady(int fd, short revents, std::vector<InputEvent>& events) override;
  bool Alive(std::string& why) const override;

  // Wheel steps where the pointer is (positive: down).
  void Scroll(int steps);
  // Releases what the XTEST devices hold down; answers how many.
  int ReleaseHeld();

  // The key of X button number button; 0 for the wheel's buttons (4-7).
  static int KeyOfXButton(int button, const tablet::TabletModel* model);

 private:
  XDisplaySource() = default;
  void Select();

  x11::Connection m_connection;
  xcb_window_t m_root = XCB_WINDOW_NONE;
  std::uint8_t m_opcode = 0;
  std::vector<std::string> m_wanted;
  struct Watched {
    std::uint16_t id;
    std::string name;
  };
  std::vector<Watched> m_watched;
  std::vector<std::string> m_missing;  // wanted and not there (reported once)
  const tablet::TabletModel* m_model = nullptr;
  Log m_log;
  bool m_verbose = false;
};

}  // namespace corvane::cli
