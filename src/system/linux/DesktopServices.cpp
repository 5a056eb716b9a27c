#include "system/linux/DesktopServices.h"

#include <cstdint>
#include <string>

#include "system/DesktopLog.h"
#include "system/linux/SessionControl.h"
#include "system/linux/ShellLauncher.h"
#include "system/linux/SoundPlayer.h"
#include "system/linux/UserNotice.h"

namespace corvane {

namespace {

// Failures are reported with the desktop's other problems (standard error by
// default, which a desktop session keeps in its journal): the Win32 answers
// carry no reason.
void Complain(const std::string& what, const std::string& reason) { ReportDesktopProblem(what + ": " + reason); }

class LinuxDesktopServices final : public DesktopServices {
 public:
  HINSTANCE ShellExecuteFile(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) override {
    const ShellOutcome outcome = ShellOpen(verb, file, parameters, directory);
    if (outcome.code <= 32) {
      // Windows' shell shows its failures in a message box; a desktop
      // notification tells the user without holding the macro.
      const std::string what = std::string("cannot open \"") + (file ? file : "") + "\"";
      Complain(what, outcome.reason);
      ShowUserNotice("Corvane " + what, outcome.reason);
    }
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(outcome.code));
  }

  BOOL PlaySoundName(LPCSTR sound, HMODULE, DWORD flags) override {
    std::string reason;
    if (m_sound.Play(sound, flags, reason)) return TRUE;
    // With these flags the sound is memory or a number, not a name.
    const bool named = sound && (flags & SND_MEMORY) == 0 && (flags & SND_ALIAS_ID) != SND_ALIAS_ID;
    Complain(named ? std::string("cannot play \"") + sound + "\"" : std::string("cannot play the sound"), reason);
    return FALSE;
  }

  BOOL ExitWindowsEx(UINT flags, DWORD) override {
    std::string reason;
    if (EndSession(flags, reason)) return TRUE;
    Complain("cannot end the session", reason);
    return FALSE;
  }

 private:
  SoundPlayer m_sound;
};

}  // namespace

std::unique_ptr<DesktopServices> CreateDesktopServices() { return std::make_unique<LinuxDesktopServices>(); }

}  // namespace corvane
