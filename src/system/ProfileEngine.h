// The profile functions as the project's own INI engine answers them (over
// ProfileStore).  They are the profile functions on Linux; on Windows, where
// the platform's own are used, the tests compare the two.
#pragma once

#include <string>
#include <vector>

#include "system/Win32.h"

namespace corvane {

DWORD EngineGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR file);
UINT EngineGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
BOOL EngineWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
DWORD EngineGetProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file);
DWORD EngineGetProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
BOOL EngineWriteProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file);

// Lists of texts as the section functions pass them: each text followed by a
// zero byte, and one more after the last.  Packing answers what the
// functions answer: the bytes written but the last zero byte, or size - 2
// when the list was cut to fit.
DWORD PackProfileList(const std::vector<std::string>& items, LPSTR buffer, DWORD size);
std::vector<std::string> UnpackProfileList(LPCSTR list);

}  // namespace corvane
