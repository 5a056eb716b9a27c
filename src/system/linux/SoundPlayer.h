// PlaySoundA on Linux: sound files (WAV and whatever else libsndfile reads:
// FLAC, Ogg, AIFF...) played through the desktop's sound server over
// PulseAudio's protocol, which PipeWire serves too.  Windows' system sound
// names ("SystemAsterisk"...) play the matching sound of the desktop's sound
// theme.
#pragma once

#include <memory>
#include <string>

#include "system/Desktop.h"

namespace corvane {

// Flags of PlaySoundA that this player refuses: the sound is then not a file
// name.
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_ALIAS_ID = 0x00110000;

// The file that PlaySoundA's name refers to with these flags: a Windows
// system sound name (unless SND_FILENAME) as the file of the freedesktop
// sound theme's matching sound; a file name (unless SND_ALIAS) as the file,
// with backslashes read as separators when that is what exists.  Empty
// when there is none.
std::string FindSoundFile(const char* name, DWORD flags);

class SoundPlayer {
 public:
  SoundPlayer();
  // Stops what plays and closes the connection; never waits on the sound
  // server for long.
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // PlaySoundA: a null sound (or SND_PURGE) stops what plays.  Otherwise
  // the sound stops the one that plays (unless SND_NOSTOP, which then
  // fails) and plays; SND_ASYNC returns at once, SND_LOOP (with SND_ASYNC
  // only) repeats it until another call stops it, and without SND_ASYNC the
  // call returns when the sound has ended or was stopped by another call.
  // False, with nothing played, for a sound that cannot be found or read
  // (also SND_MEMORY, SND_RESOURCE, SND_ALIAS_ID) or a sound server that
  // cannot be reached; reason then says why.  Thread-safe.
  bool Play(const char* sound, DWORD flags, std::string& reason);

 private:
  friend struct SoundPlayback;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace corvane
