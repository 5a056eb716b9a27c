/*
 * Turns one key with optional Ctrl, Alt and Shift into a hot-key action that it stores, describes
 * and plays back. The profile keeps four separate keys. The registry packs them into one 16-bit
 * word: the key code sits in the low byte, with a bit each for Shift, Alt and Ctrl above it.
 * GetRegistryWord builds that word and SetFromRegistryWord takes it apart. Execute builds a key
 * list for PlayKeys in which every press has its release.
 */
#include "actions/ActionHotKey.h"

#include <cstdio>
#include <new>

#include "actions/ActionRegKey.h"
#include "actions/KeyTable.h"
#include "container/CorvaneApp.h"
#include "container/ProfileValue.h"
#include "system/Desktop.h"
#include "system/Profile.h"
#include "system/Resources.h"

namespace corvane {

namespace {
// Modifier bits of the registry word, above the key code's low byte; Ctrl+Shift+A (0x41) packs to
// 0x41 | 0x0800 | 0x0200 = 0x0A41.
constexpr WORD kShiftBit = 0x0200;
constexpr WORD kAltBit = 0x0400;
constexpr WORD kCtrlBit = 0x0800;
constexpr UINT kHotKeyTypeName = 47;
}  // namespace

CActionHotKey::CActionHotKey() : CAction(ACTION_HOTKEY) {
  BuildKeyTable();
  // A new action starts on the key table's first key with no modifiers, so the table must be built
  // before that lookup.
  m_cKey = GetKeyCodeAt(0);
}

CActionHotKey::CActionHotKey(const CActionHotKey& source)
    : CAction(source),
      m_bCtrl(source.m_bCtrl),
      m_bAlt(source.m_bAlt),
      m_bShift(source.m_bShift),
      m_cKey(source.m_cKey) {
  m_wKind = ACTION_HOTKEY;
}

CActionHotKey::~CActionHotKey() = default;

CContainer* CActionHotKey::Clone() { return new (std::nothrow) CActionHotKey(*this); }

int CActionHotKey::ReadContainer(const CString& file, const CString& section) {
  CAction::ReadContainer(file, section);
  m_bCtrl = static_cast<int>(GetPrivateProfileIntA(section, "Ctrl", 0, file));
  m_bAlt = static_cast<int>(GetPrivateProfileIntA(section, "Alt", 0, file));
  m_bShift = static_cast<int>(GetPrivateProfileIntA(section, "Shift", 0, file));
  // Only the low byte is kept, which undoes the sign WriteContainer gives codes above 127: 0xBA is
  // written as -70, and -70 & 0xFF reads back as 0xBA. A missing key reads as 65.
  m_cKey = static_cast<BYTE>(GetPrivateProfileIntA(section, "char", 65, file) & 0xFF);
  return 1;
}

void CActionHotKey::WriteContainer(const CString& file, const CString& section) {
  CAction::WriteContainer(file, section);
  WriteIntKey(file, section, "Ctrl", m_bCtrl);
  WriteIntKey(file, section, "Alt", m_bAlt);
  WriteIntKey(file, section, "Shift", m_bShift);
  WriteIntKey(file, section, "char", static_cast<signed char>(m_cKey));
}

WORD CActionHotKey::GetRegistryWord() const {
  WORD word = m_cKey;
  if (m_bCtrl) word |= kCtrlBit;
  if (m_bAlt) word |= kAltBit;
  if (m_bShift) word |= kShiftBit;
  return word;
}

void CActionHotKey::SetFromRegistryWord(WORD word) {
  m_cKey = static_cast<BYTE>(word & 0xFF);
  m_bCtrl = (word & kCtrlBit) ? 1 : 0;
  m_bAlt = (word & kAltBit) ? 1 : 0;
  m_bShift = (word & kShiftBit) ? 1 : 0;
}

int CActionHotKey::WriteRegistry(HKEY parent, int index) {
  CActionRegKey key(parent, index, TRUE);
  const WORD word = GetRegistryWord();
  // Stored low byte first, so 0x0A41 becomes the bytes 0x41, 0x0A, which ReadRegistry puts back
  // together the same way.
  const BYTE bytes[2] = {static_cast<BYTE>(word & 0xFF), static_cast<BYTE>(word >> 8)};
  key.SetValue("Action", REG_BINARY, bytes, sizeof bytes);
  const int result = CAction::WriteRegistry(parent, index);
  key.Close();
  return result;
}

int CActionHotKey::ReadRegistry(HKEY parent, int index) {
  // Reading never creates the subkey: a missing one reads as the defaults.
  CActionRegKey key(parent, index, FALSE);
  const int result = CAction::ReadRegistry(parent, index);
  BYTE bytes[2] = {0, 0};
  WORD word = 0;
  // A value that is missing or not exactly two bytes leaves the word 0, which means no modifiers
  // and key code 0.
  if (key.QueryValue("Action", REG_BINARY, bytes, sizeof bytes) == sizeof bytes)
    word = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
  SetFromRegistryWord(word);
  key.Close();
  return result;
}

int CActionHotKey::Execute(HWND) {
  HWND foreground = GetForegroundWindow();

  // At most three modifiers and the key, their four releases and the closing 0 make nine words.
  // Releases follow in the same order as the presses, e.g. Ctrl, A, Ctrl up, A up.
  WORD keys[9];
  int count = 0;
  if (m_bCtrl) keys[count++] = VK_CONTROL;
  if (m_bAlt) keys[count++] = VK_MENU;
  if (m_bShift) keys[count++] = VK_SHIFT;
  keys[count++] = m_cKey;
  const int presses = count;
  for (int i = 0; i < presses; ++i) keys[count++] = static_cast<WORD>(keys[i] | KEYWORD_RELEASE);
  keys[count] = 0;

  SetForegroundWindow(foreground);

  // Alt+F4 must never close the host itself.
  if (keys[0] == VK_MENU && keys[1] == VK_F4) {
    // Reached only for Alt+F4 without Ctrl, since Ctrl would take the first slot. After a
    // half-second pause the keys are not played when the host's main window is the active one,
    // though 1 is still answered.
    Sleep(500);
    HWND host = GetHostMainWindow();
    if (host && GetActiveWindow() == host) return 1;
  }

  PlayKeys(keys);
  Sleep(300);
  return 1;
}

int CActionHotKey::GetDescription(HKEY, CString& out, int) {
  out = GetTypeName();
  out += " -- ";
  if (m_bCtrl) out += "Ctrl + ";
  if (m_bAlt) out += "Alt + ";
  if (m_bShift) out += "Shift + ";
  const int position = FindKeyCode(m_cKey);
  // A key code missing from the key table answers 0, although out already holds the type name and
  // the modifier texts.
  if (position < 0) return 0;
  CString name;
  GetKeyNameAt(name, position);
  out += name;
  return out.GetLength();
}

CString CActionHotKey::GetTypeName() { return LoadResString(kHotKeyTypeName); }

}  // namespace corvane
