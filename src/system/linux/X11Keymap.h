// The keyboard map of an X server as the desktop backend uses it: which key
// (keycode) a virtual-key code presses, and which key and shift state type a
// character (VkKeyScanA).  Pure functions of a copy of the server's core
// keyboard mapping, so that layouts can be checked without a server.
//
// A virtual-key code is the key that has that meaning in the current layout,
// as on Windows: a letter is the key that types that letter (Ctrl+Z with a
// French layout presses the key that types z), a digit or a punctuation
// key (VK_OEM_*) is the key at its place on a US keyboard, and a named key
// (function keys, the keypad, navigation, modifiers, media keys) is the key
// that gives its keysym.  A virtual-key code that no key of the layout gives
// falls back to the key at its place on a US keyboard (the evdev keycodes
// every current X server uses), so Ctrl+Z still reaches a program with a
// Russian layout, which matches shortcuts by key.
#pragma once

#include <cstdint>
#include <vector>

#include "system/Win32.h"

namespace corvane::x11 {

using Keysym = std::uint32_t;
using Keycode = std::uint8_t;

struct Keymap {
  Keycode minKeycode = 8;
  Keycode maxKeycode = 255;
  int keysymsPerKeycode = 0;
  std::vector<Keysym> keysyms;  // (maxKeycode - minKeycode + 1) * keysymsPerKeycode

  // The keysym in column (0 unshifted, 1 Shift, 4 AltGr, 5 AltGr+Shift of
  // the first group) of keycode, 0 (NoSymbol) when there is none.
  Keysym At(Keycode keycode, int column) const;
};

// The key that plays the virtual-key code; 0 when there is none.  The
// extended flag chooses the right-hand Ctrl and Alt and the keypad's Enter.
Keycode KeycodeForVirtualKey(const Keymap& keymap, BYTE vk, bool extended);

// The virtual-key code of a key in this layout, 0 when it has none.
BYTE VirtualKeyOfKeycode(const Keymap& keymap, Keycode keycode);

// VkKeyScanA on this layout: low byte the virtual-key code of the key that
// types ch, high byte the shift state (1 Shift, 2 Ctrl, 4 Alt; AltGr is
// Ctrl+Alt, 6); -1 when no key types it.  Control characters answer as on
// Windows (Ctrl with a letter...); a byte of 0x80 and above is part of a UTF-8
// sequence and answers -1.
SHORT VkKeyScanOnKeymap(const Keymap& keymap, char ch);

}  // namespace corvane::x11
