// A tablet pad's events as libinput reports them (buttons, keys, rings,
// strips, each with its mode group and mode), and their translation into
// what the tablet daemon does: a key identifier pressed, wheel steps, or a
// line for the log.  The libinput source converts libinput's events into
// PadEvent and feeds them here; tests feed recorded sequences through the
// same translation.
//
// Key identifiers are the tablet driver module's: libinput's button number
// counts the buttons that libwacom gives an evdev code, in libwacom's order,
// and KeyIdForPadButton turns it into the key (1 for button A).  Without a
// known model, button n is key n + 1.  A pad key event (some tablets send
// their buttons as keys) is found by its evdev code.
//
// A button that is its group's mode toggle switches the group's mode (which
// libinput does itself): it is logged and plays nothing.  Rings and strips
// scroll: a ring 15 degrees a wheel step (clockwise down), a strip a twelfth
// of its length (towards its bottom down); each touch is logged once, when
// the finger lifts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvane::tablet {
struct TabletModel;
}

namespace corvane::cli {

struct PadEvent {
  enum class Kind { Button, Key, Ring, Strip };
  Kind kind = Kind::Button;
  unsigned number = 0;      // button number, ring or strip index; for Key the evdev code
  bool pressed = false;     // Button and Key
  double position = 0;      // Ring: degrees (0 to 360, clockwise from the top); Strip: 0 (top) to 1; -1 lifted
  unsigned group = 0;       // the mode group of the button, ring or strip
  unsigned mode = 0;        // the group's mode at the event
  bool toggle = false;      // Button: the group's mode toggle
};

struct PadAction {
  enum class Kind { Press, Scroll, Note };
  Kind kind = Kind::Note;
  int key = 0;          // Press: the key identifier
  int steps = 0;        // Scroll: wheel steps, positive down
  std::string note;     // Note: a line for the log; Press: where it came from ("button 3")
};

class PadTranslator {
 public:
  // model may be null (not known): buttons are then numbered from 1.
  PadTranslator(const tablet::TabletModel* model, std::string deviceName);

  std::vector<PadAction> Feed(const PadEvent& event);

  // Degrees of ring and length of strip for one wheel step.
  static constexpr double kRingDegreesPerStep = 15.0;
  static constexpr double kStripLengthPerStep = 1.0 / 12.0;

 private:
  struct Touch {
    bool down = false;
    double last = 0;
    double pending = 0;  // movement not yet a whole step
    int total = 0;       // steps of this touch
  };
  int KeyOfButton(unsigned number) const;
  int KeyOfCode(unsigned code) const;
  void Move(Touch& touch, double position, double perStep, bool ring, std::vector<PadAction>& out);

  const tablet::TabletModel* m_model;
  std::string m_device;
  std::map<unsigned, unsigned> m_modes;  // group -> mode last seen
  std::set<unsigned> m_down;             // buttons pressed (number), keys (code | 0x10000)
  std::map<unsigned, Touch> m_rings, m_strips;
};

// Reads a recorded sequence of pad events, one a line ('#' starts a
// comment), as the daemon logs them with --verbose:
//   button N pressed|released [group G] [mode M] [toggle]
//   key CODE pressed|released [group G] [mode M]
//   ring N DEGREES|lifted [group G] [mode M]
//   strip N POSITION|lifted [group G] [mode M]
// False with a message naming the line on the first line it cannot read.
bool ParsePadEvents(const std::string& text, std::vector<PadEvent>& events, std::string& error);
// One event as such a line.
std::string DescribePadEvent(const PadEvent& event);

}  // namespace corvane::cli
