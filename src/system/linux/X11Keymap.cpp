#include "system/linux/X11Keymap.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include "system/UsKeyboardLayout.h"

namespace corvane::x11 {
namespace {

// The key at each virtual-key code's place on a US keyboard (evdev keycode
// plus 8), and for named keys the keysym they give (the extended variant
// second, where it differs).  A virtual-key code listed twice (VK_SHIFT and
// VK_LSHIFT) answers the first in VirtualKeyOfKeycode.
struct KeyEntry {
  BYTE vk;
  Keycode keycode;          // 0: no fixed place
  Keysym keysym;            // 0: a letter, digit or punctuation key (by place)
  Keycode extendedKeycode;  // 0: as without the extended flag
  Keysym extendedKeysym;
};

constexpr KeyEntry kKeys[] = {
    // Digits and letters: their place; letters are first looked up by keysym.
    {'0', 19, 0, 0, 0}, {'1', 10, 0, 0, 0}, {'2', 11, 0, 0, 0}, {'3', 12, 0, 0, 0}, {'4', 13, 0, 0, 0},
    {'5', 14, 0, 0, 0}, {'6', 15, 0, 0, 0}, {'7', 16, 0, 0, 0}, {'8', 17, 0, 0, 0}, {'9', 18, 0, 0, 0},
    {'A', 38, 0, 0, 0}, {'B', 56, 0, 0, 0}, {'C', 54, 0, 0, 0}, {'D', 40, 0, 0, 0}, {'E', 26, 0, 0, 0},
    {'F', 41, 0, 0, 0}, {'G', 42, 0, 0, 0}, {'H', 43, 0, 0, 0}, {'I', 31, 0, 0, 0}, {'J', 44, 0, 0, 0},
    {'K', 45, 0, 0, 0}, {'L', 46, 0, 0, 0}, {'M', 58, 0, 0, 0}, {'N', 57, 0, 0, 0}, {'O', 32, 0, 0, 0},
    {'P', 33, 0, 0, 0}, {'Q', 24, 0, 0, 0}, {'R', 27, 0, 0, 0}, {'S', 39, 0, 0, 0}, {'T', 28, 0, 0, 0},
    {'U', 30, 0, 0, 0}, {'V', 55, 0, 0, 0}, {'W', 25, 0, 0, 0}, {'X', 53, 0, 0, 0}, {'Y', 29, 0, 0, 0},
    {'Z', 52, 0, 0, 0},
    // Punctuation (VK_OEM_*): their place.
    {0xBA, 47, 0, 0, 0}, {0xBB, 21, 0, 0, 0}, {0xBC, 59, 0, 0, 0}, {0xBD, 20, 0, 0, 0}, {0xBE, 60, 0, 0, 0},
    {0xBF, 61, 0, 0, 0}, {0xC0, 49, 0, 0, 0}, {0xDB, 34, 0, 0, 0}, {0xDC, 51, 0, 0, 0}, {0xDD, 35, 0, 0, 0},
    {0xDE, 48, 0, 0, 0}, {0xE2, 94, 0, 0, 0},
    // Named keys.
    {0x08, 22, XK_BackSpace, 0, 0},
    {0x09, 23, XK_Tab, 0, 0},
    {0x0C, 0, XK_Clear, 0, 0},
    {0x0D, 36, XK_Return, 104, XK_KP_Enter},
    {0x10, 50, XK_Shift_L, 62, XK_Shift_R},
    {0x11, 37, XK_Control_L, 105, XK_Control_R},
    {0x12, 64, XK_Alt_L, 108, XK_Alt_R},
    {0x13, 127, XK_Pause, 0, 0},
    {0x14, 66, XK_Caps_Lock, 0, 0},
    {0x1B, 9, XK_Escape, 0, 0},
    {0x20, 65, XK_space, 0, 0},
    {0x21, 112, XK_Prior, 0, 0},
    {0x22, 117, XK_Next, 0, 0},
    {0x23, 115, XK_End, 0, 0},
    {0x24, 110, XK_Home, 0, 0},
    {0x25, 113, XK_Left, 0, 0},
    {0x26, 111, XK_Up, 0, 0},
    {0x27, 114, XK_Right, 0, 0},
    {0x28, 116, XK_Down, 0, 0},
    {0x29, 0, XK_Select, 0, 0},
    {0x2A, 0, XK_Print, 0, 0},
    {0x2B, 0, XK_Execute, 0, 0},
    {0x2C, 107, XK_Print, 0, 0},
    {0x2D, 118, XK_Insert, 0, 0},
    {0x2E, 119, XK_Delete, 0, 0},
    {0x2F, 146, XK_Help, 0, 0},
    {0x5B, 133, XK_Super_L, 0, 0},
    {0x5C, 134, XK_Super_R, 0, 0},
    {0x5D, 135, XK_Menu, 0, 0},
    {0x5F, 150, XF86XK_Sleep, 0, 0},
    {0x60, 90, XK_KP_0, 0, 0}, {0x61, 87, XK_KP_1, 0, 0}, {0x62, 88, XK_KP_2, 0, 0}, {0x63, 89, XK_KP_3, 0, 0},
    {0x64, 83, XK_KP_4, 0, 0}, {0x65, 84, XK_KP_5, 0, 0}, {0x66, 85, XK_KP_6, 0, 0}, {0x67, 79, XK_KP_7, 0, 0},
    {0x68, 80, XK_KP_8, 0, 0}, {0x69, 81, XK_KP_9, 0, 0},
    {0x6A, 63, XK_KP_Multiply, 0, 0},
    {0x6B, 86, XK_KP_Add, 0, 0},
    {0x6C, 0, XK_KP_Separator, 0, 0},
    {0x6D, 82, XK_KP_Subtract, 0, 0},
    {0x6E, 91, XK_KP_Decimal, 0, 0},
    {0x6F, 106, XK_KP_Divide, 0, 0},
    {0x70, 67, XK_F1, 0, 0}, {0x71, 68, XK_F2, 0, 0}, {0x72, 69, XK_F3, 0, 0}, {0x73, 70, XK_F4, 0, 0},
    {0x74, 71, XK_F5, 0, 0}, {0x75, 72, XK_F6, 0, 0}, {0x76, 73, XK_F7, 0, 0}, {0x77, 74, XK_F8, 0, 0},
    {0x78, 75, XK_F9, 0, 0}, {0x79, 76, XK_F10, 0, 0}, {0x7A, 95, XK_F11, 0, 0}, {0x7B, 96, XK_F12, 0, 0},
    {0x7C, 191, XK_F13, 0, 0}, {0x7D, 192, XK_F14, 0, 0}, {0x7E, 193, XK_F15, 0, 0}, {0x7F, 194, XK_F16, 0, 0},
    {0x80, 195, XK_F17, 0, 0}, {0x81, 196, XK_F18, 0, 0}, {0x82, 197, XK_F19, 0, 0}, {0x83, 198, XK_F20, 0, 0},
    {0x84, 199, XK_F21, 0, 0}, {0x85, 200, XK_F22, 0, 0}, {0x86, 201, XK_F23, 0, 0}, {0x87, 202, XK_F24, 0, 0},
    {0x90, 77, XK_Num_Lock, 0, 0},
    {0x91, 78, XK_Scroll_Lock, 0, 0},
    {0xA0, 50, XK_Shift_L, 0, 0},
    {0xA1, 62, XK_Shift_R, 0, 0},
    {0xA2, 37, XK_Control_L, 0, 0},
    {0xA3, 105, XK_Control_R, 0, 0},
    {0xA4, 64, XK_Alt_L, 0, 0},
    {0xA5, 108, XK_Alt_R, 0, 0},
    {0xA6, 166, XF86XK_Back, 0, 0},
    {0xA7, 167, XF86XK_Forward, 0, 0},
    {0xA8, 181, XF86XK_Refresh, 0, 0},
    {0xA9, 136, XF86XK_Stop, 0, 0},
    {0xAA, 225, XF86XK_Search, 0, 0},
    {0xAB, 164, XF86XK_Favorites, 0, 0},
    {0xAC, 180, XF86XK_HomePage, 0, 0},
    {0xAD, 121, XF86XK_AudioMute, 0, 0},
    {0xAE, 122, XF86XK_AudioLowerVolume, 0, 0},
    {0xAF, 123, XF86XK_AudioRaiseVolume, 0, 0},
    {0xB0, 171, XF86XK_AudioNext, 0, 0},
    {0xB1, 173, XF86XK_AudioPrev, 0, 0},
    {0xB2, 174, XF86XK_AudioStop, 0, 0},
    {0xB3, 172, XF86XK_AudioPlay, 0, 0},
    {0xB4, 163, XF86XK_Mail, 0, 0},
    {0xB5, 234, XF86XK_AudioMedia, 0, 0},
    {0xB6, 165, XF86XK_MyComputer, 0, 0},
    {0xB7, 148, XF86XK_Calculator, 0, 0},
};

const KeyEntry* Find(BYTE vk) {
  for (const KeyEntry& entry : kKeys)
    if (entry.vk == vk) return &entry;
  return nullptr;
}

bool IsLetter(BYTE vk) { return vk >= 'A' && vk <= 'Z'; }

// The columns a character is looked for in, with the shift state each means.
struct Column {
  int column;
  SHORT shift;
};
constexpr Column kTypingColumns[] = {{0, 0}, {1, 0x100}, {4, 0x600}, {5, 0x700}};

bool HasKeysym(const Keymap& keymap, Keycode keycode, Keysym keysym, int columns) {
  for (int column = 0; column < columns; ++column)
    if (keymap.At(keycode, column) == keysym) return true;
  return false;
}

// The lowest keycode whose column gives keysym; 0 when none does.
Keycode Search(const Keymap& keymap, Keysym keysym, int column) {
  for (int keycode = keymap.minKeycode; keycode <= keymap.maxKeycode; ++keycode)
    if (keymap.At(static_cast<Keycode>(keycode), column) == keysym) return static_cast<Keycode>(keycode);
  return 0;
}

bool InMap(const Keymap& keymap, Keycode keycode) {
  return keycode != 0 && keycode >= keymap.minKeycode && keycode <= keymap.maxKeycode;
}

// The keys of a US keyboard's main block (letters, digits, punctuation and
// the space bar): a character is looked for there first, so that a layout
// answers as Windows does where a character is also on the extra key of
// a 105-key keyboard or on the keypad.
bool InMainBlock(const KeyEntry& entry) {
  return entry.keycode != 0 && entry.vk != 0xE2 && (entry.keysym == 0 || entry.vk == 0x20);
}

}  // namespace

Keysym Keymap::At(Keycode keycode, int column) const {
  if (keycode < minKeycode || keycode > maxKeycode || column < 0 || column >= keysymsPerKeycode) return 0;
  const std::size_t index = static_cast<std::size_t>(keycode - minKeycode) * keysymsPerKeycode + column;
  return index < keysyms.size() ? keysyms[index] : 0;
}

Keycode KeycodeForVirtualKey(const Keymap& keymap, BYTE vk, bool extended) {
  const KeyEntry* entry = Find(vk);
  if (!entry) return 0;
  Keycode place = extended && entry->extendedKeycode ? entry->extendedKeycode : entry->keycode;
  if (!InMap(keymap, place)) place = 0;
  if (IsLetter(vk)) {
    const Keysym lower = XK_a + (vk - 'A');
    if (place && keymap.At(place, 0) == lower) return place;
    if (Keycode keycode = Search(keymap, lower, 0)) return keycode;
    return place;
  }
  const Keysym keysym = extended && entry->extendedKeysym ? entry->extendedKeysym : entry->keysym;
  if (keysym == 0) return place;  // digits and punctuation: by place
  if (place && HasKeysym(keymap, place, keysym, keymap.keysymsPerKeycode)) return place;
  for (int column = 0; column < keymap.keysymsPerKeycode; ++column)
    if (Keycode keycode = Search(keymap, keysym, column)) return keycode;
  return place;
}

BYTE VirtualKeyOfKeycode(const Keymap& keymap, Keycode keycode) {
  const Keysym first = keymap.At(keycode, 0);
  if (first >= XK_a && first <= XK_z) return static_cast<BYTE>('A' + (first - XK_a));
  for (const KeyEntry& entry : kKeys)
    if (entry.keycode == keycode && !IsLetter(entry.vk)) return entry.vk;
  // A letter's place on a US keyboard, where the layout has no Latin letter
  // there (Cyrillic, Greek...): Windows gives those keys the letters' codes.
  for (const KeyEntry& entry : kKeys)
    if (entry.keycode == keycode) return entry.vk;
  for (const KeyEntry& entry : kKeys)
    if (entry.keysym != 0 && entry.keysym == first) return entry.vk;
  return 0;
}

SHORT VkKeyScanOnKeymap(const Keymap& keymap, char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 0x80) return -1;
  if (c < 0x20 || c == 0x7F) return UsLayoutVkKeyScan(ch);  // Ctrl with a letter, Return...
  // Printable ASCII characters are their own keysyms.
  const Keysym keysym = c;
  for (const Column& column : kTypingColumns) {
    for (const KeyEntry& entry : kKeys) {
      if (!InMainBlock(entry) || keymap.At(entry.keycode, column.column) != keysym) continue;
      if (BYTE vk = VirtualKeyOfKeycode(keymap, entry.keycode)) return static_cast<SHORT>(column.shift | vk);
    }
  }
  for (const Column& column : kTypingColumns) {
    for (int keycode = keymap.minKeycode; keycode <= keymap.maxKeycode; ++keycode) {
      if (keymap.At(static_cast<Keycode>(keycode), column.column) != keysym) continue;
      if (BYTE vk = VirtualKeyOfKeycode(keymap, static_cast<Keycode>(keycode)))
        return static_cast<SHORT>(column.shift | vk);
    }
  }
  return -1;
}

}  // namespace corvane::x11
