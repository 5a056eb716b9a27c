/*
 * Turns a pad's events into presses, wheel steps and log notes. It keeps the state that single
 * libinput events do not carry: which buttons and keys are held, each mode group's last mode, and
 * each ring's or strip's touch in progress. Feed must be called once per event, in order. A press
 * plays only on its first down, and scrolling accumulates movement across the events of one touch.
 * ParsePadEvents and DescribePadEvent read and write the one-line text form the daemon logs, so a
 * recorded log can be fed back through the same translation.
 */
#include "PadEvents.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#if defined(CORVANE_HAVE_TABLET_MODELS)
#include "drivers/wacom/TabletModels.h"
#endif

namespace corvane::cli {

namespace {

// This flag is ORed into a key's evdev code, so a key and a button with the same number are
// tracked separately in m_down.
constexpr unsigned kKeyFlag = 0x10000;

// -3 gives "3 steps up" and 1 gives "1 step down".
std::string Steps(int steps) {
  const int count = std::abs(steps);
  return std::to_string(count) + (count == 1 ? " step " : " steps ") + (steps < 0 ? "up" : "down");
}

}  // namespace

PadTranslator::PadTranslator(const tablet::TabletModel* model, std::string deviceName)
    : m_model(model), m_device(std::move(deviceName)) {}

int PadTranslator::KeyOfButton(unsigned number) const {
#if defined(CORVANE_HAVE_TABLET_MODELS)
  // A model's tables decide only when tablet models are compiled in; otherwise a given model is
  // ignored here.
  if (m_model) return tablet::KeyIdForPadButton(*m_model, static_cast<int>(number));
#endif
  // Without a model, button 0 is key 1. Numbers from 0xFFFF up give 0, which Feed treats as no
  // function key.
  return number < 0xFFFF ? static_cast<int>(number) + 1 : 0;
}

int PadTranslator::KeyOfCode(unsigned code) const {
#if defined(CORVANE_HAVE_TABLET_MODELS)
  if (m_model) return tablet::KeyIdForEvdevCode(*m_model, static_cast<int>(code));
#endif
  (void)code;
  // Without model tables, key events never map to a key.
  return 0;
}

void PadTranslator::Move(Touch& touch, double position, double perStep, bool ring, std::vector<PadAction>& out) {
  // The first position of a touch only records where it starts; steps come from later movement.
  if (!touch.down) {
    touch = Touch{};
    touch.down = true;
    touch.last = position;
    return;
  }
  double delta = position - touch.last;
  if (ring) {
    // The shorter way round: 350 to 10 degrees is 20 degrees clockwise.
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
  }
  touch.last = position;
  touch.pending += delta;
  // trunc rounds toward zero, so the remainder keeps its sign. With 15 degrees per step, 20
  // degrees gives 1 step and leaves 5; a move of -12 after that leaves -7 and no step. On a strip,
  // 0.2 to 0.5 is 3.6 twelfths, which gives 3 steps down.
  const int steps = static_cast<int>(std::trunc(touch.pending / perStep));
  if (steps == 0) return;
  touch.pending -= steps * perStep;
  touch.total += steps;
  PadAction scroll;
  scroll.kind = PadAction::Kind::Scroll;
  scroll.steps = steps;
  out.push_back(scroll);
}

std::vector<PadAction> PadTranslator::Feed(const PadEvent& event) {
  std::vector<PadAction> out;
  const auto note = [&](std::string text) {
    PadAction action;
    action.note = m_device + ": " + std::move(text);
    out.push_back(std::move(action));
  };
  // Appended only to the notes about rings and strips.
  const std::string where = " (mode group " + std::to_string(event.group) + ")";

  // libinput reports each control's mode with every event: a change shows
  // first at the toggle button's press.
  const auto known = m_modes.find(event.group);
  // The first event of a group only records its mode. m_modes is updated on every event, but a
  // change is noted only on a fresh non-toggle press, so a change first seen on a release or a
  // ring event is recorded without a note.
  const bool modeChanged = known != m_modes.end() && known->second != event.mode;
  m_modes[event.group] = event.mode;

  switch (event.kind) {
    case PadEvent::Kind::Button:
    case PadEvent::Kind::Key: {
      const bool button = event.kind == PadEvent::Kind::Button;
      // Keys carry kKeyFlag so they cannot collide with button numbers in m_down.
      const unsigned id = button ? event.number : (event.number | kKeyFlag);
      const bool wasDown = m_down.count(id) != 0;
      if (!event.pressed) {
        m_down.erase(id);
        return out;
      }
      m_down.insert(id);
      if (wasDown) return out;  // a repeated press without its release
      // The toggle check comes after the held-state bookkeeping, so the toggle's release still
      // clears it from m_down.
      if (button && event.toggle) {
        note("button " + std::to_string(event.number) + " switches mode group " + std::to_string(event.group) +
             " to mode " + std::to_string(event.mode));
        return out;
      }
      if (modeChanged)
        note("mode group " + std::to_string(event.group) + " is in mode " + std::to_string(event.mode));
      const std::string from = std::string(button ? "pad button " : "pad key code ") + std::to_string(event.number);
      const int key = button ? KeyOfButton(event.number) : KeyOfCode(event.number);
      if (key == 0) {
        note(from + " is no function key of " + (m_model ? "this tablet's model" : "a known model") + "; ignored");
        return out;
      }
      PadAction press;
      press.kind = PadAction::Kind::Press;
      press.key = key;
      press.note = from;
      out.push_back(press);
      return out;
    }
    case PadEvent::Kind::Ring:
    case PadEvent::Kind::Strip: {
      const bool ring = event.kind == PadEvent::Kind::Ring;
      // operator[] creates a fresh Touch for a ring or strip seen for the first time.
      Touch& touch = (ring ? m_rings : m_strips)[event.number];
      const std::string name = std::string(ring ? "ring " : "strip ") + std::to_string(event.number);
      // A negative position is a lift: a total of -2 is logged as "scrolled 2 steps up". The touch
      // is then reset, so the next touch starts from its own first position; a lift without a
      // touch logs nothing.
      if (event.position < 0) {
        if (touch.down && touch.total != 0)
          note(name + where + ": scrolled " + Steps(touch.total));
        else if (touch.down)
          note(name + where + ": touched, less than a step");
        touch = Touch{};
        return out;
      }
      // Exactly 360 or 1 is accepted. A refused position leaves the touch as it was.
      const double limit = ring ? 360.0 : 1.0;
      if (!std::isfinite(event.position) || event.position > limit) {
        note(name + ": a position out of range (" + std::to_string(event.position) + ") was ignored");
        return out;
      }
      Move(touch, event.position, ring ? kRingDegreesPerStep : kStripLengthPerStep, ring, out);
      return out;
    }
  }
  return out;
}

std::string DescribePadEvent(const PadEvent& event) {
  std::ostringstream line;
  switch (event.kind) {
    case PadEvent::Kind::Button:
      line << "button " << event.number << (event.pressed ? " pressed" : " released");
      break;
    case PadEvent::Kind::Key:
      line << "key " << event.number << (event.pressed ? " pressed" : " released");
      break;
    case PadEvent::Kind::Ring:
    case PadEvent::Kind::Strip:
      line << (event.kind == PadEvent::Kind::Ring ? "ring " : "strip ") << event.number << ' ';
      if (event.position < 0)
        line << "lifted";
      else
        line << event.position;
      break;
  }
  line << " group " << event.group << " mode " << event.mode;
  if (event.toggle) line << " toggle";
  return line.str();
}

// Events are appended to what events already holds. On failure, the events of the earlier lines
// remain there.
bool ParsePadEvents(const std::string& text, std::vector<PadEvent>& events, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    // Base 0 accepts decimal, 0x hex and leading-zero octal. It refuses a minus sign, trailing
    // text, an empty word and values above 0xFFFFFF.
    const auto unsignedOf = [](const std::string& word, unsigned& out) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(word.c_str(), &end, 0);
      if (word.empty() || word[0] == '-' || *end || value > 0xFFFFFFu) return false;
      out = static_cast<unsigned>(value);
      return true;
    };
    PadEvent event;
    if (w[0] == "button" || w[0] == "key")
      event.kind = w[0] == "button" ? PadEvent::Kind::Button : PadEvent::Kind::Key;
    else if (w[0] == "ring" || w[0] == "strip")
      event.kind = w[0] == "ring" ? PadEvent::Kind::Ring : PadEvent::Kind::Strip;
    else
      return fail("not a pad event");
    // Every kind needs at least three words: kind, number, and a state or position.
    if (w.size() < 3 || !unsignedOf(w[1], event.number)) return fail("a number is missing");
    if (event.kind == PadEvent::Kind::Button || event.kind == PadEvent::Kind::Key) {
      if (w[2] != "pressed" && w[2] != "released") return fail("pressed or released is missing");
      event.pressed = w[2] == "pressed";
    } else if (w[2] == "lifted") {
      // -1 is exactly the lift that Feed expects.
      event.position = -1;
    } else {
      char* end = nullptr;
      event.position = std::strtod(w[2].c_str(), &end);
      // Negative positions and trailing text are refused. Values out of range or not finite (such
      // as "nan") pass here and are refused later by Feed.
      if (*end || event.position < 0) return fail("a position is missing");
    }
    for (size_t i = 3; i < w.size(); ++i) {
      // toggle is accepted only on buttons; after any other kind it falls through to the
      // not-understood error.
      if (w[i] == "toggle" && event.kind == PadEvent::Kind::Button) {
        event.toggle = true;
      } else if ((w[i] == "group" || w[i] == "mode") && i + 1 < w.size()) {
        if (!unsignedOf(w[i + 1], w[i] == "group" ? event.group : event.mode)) return fail("a bad " + w[i]);
        ++i;
      } else {
        return fail("\"" + w[i] + "\" is not understood");
      }
    }
    events.push_back(event);
  }
  return true;
}

}  // namespace corvane::cli
