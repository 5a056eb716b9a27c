// The profile functions on Linux: the project's own INI engine.
#include "system/Profile.h"

#include "system/ProfileEngine.h"

namespace corvane {

// Each call hands its arguments to the INI engine unchanged and returns its result as is, so
// truncation, defaults and missing files behave as the engine makes them.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR file) {
  return EngineGetProfileString(section, key, defaultText, buffer, size, file);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  return EngineGetProfileInt(section, key, defaultValue, file);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return EngineWriteProfileString(section, key, value, file);
}

// The layout of the names in buffer and the count returned are the engine's.
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
  return EngineGetProfileSectionNames(buffer, size, file);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  return EngineGetProfileSection(section, buffer, size, file);
}

// lines is passed through without being checked or split here.
BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR lines, LPCSTR file) {
  return EngineWriteProfileSection(section, lines, file);
}

}  // namespace corvane
