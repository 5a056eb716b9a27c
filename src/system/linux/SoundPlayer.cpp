#include "system/linux/SoundPlayer.h"

#include <pulse/pulseaudio.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>

#include "system/linux/ShellLauncher.h"

namespace corvane {

namespace {

// Windows' system sound names and the freedesktop sound theme's names for
// the same events.
constexpr std::pair<std::string_view, std::string_view> kSystemSounds[] = {
    {"SystemAsterisk", "dialog-information"},
    {"SystemExclamation", "dialog-warning"},
    {"SystemHand", "dialog-error"},
    {"SystemQuestion", "dialog-question"},
    {"SystemDefault", "bell"},
    {".Default", "bell"},
    {"SystemNotification", "message"},
    {"Notification.Default", "message"},
    {"MailBeep", "message-new-email"},
    {"SystemStart", "desktop-login"},
    {"WindowsLogon", "desktop-login"},
    {"SystemExit", "desktop-logout"},
    {"WindowsLogoff", "desktop-logout"},
    {"DeviceConnect", "device-added"},
    {"DeviceDisconnect", "device-removed"},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The theme's sound files, as the XDG sound theme specification places them:
// $XDG_DATA_HOME, then $XDG_DATA_DIRS, under sounds/freedesktop/stereo.
std::string FindThemeSound(std::string_view name) {
  std::vector<std::string> roots;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome == '/') roots.emplace_back(dataHome);
  else if (home && *home) roots.push_back(std::string(home) + "/.local/share");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  const std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start && dirs[start] == '/') roots.push_back(dirs.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& root : roots) {
    for (const char* extension : {".oga", ".ogg", ".wav"}) {
      const std::string candidate = root + "/sounds/freedesktop/stereo/" + std::string(name) + extension;
      if (IsRegularFile(candidate)) return candidate;
    }
  }
  return {};
}

constexpr pa_usec_t kConnectTimeoutUs = 5 * PA_USEC_PER_SEC;
// A synchronous sound that has not ended this long after its length (a
// sound server that stopped playing) is given up.
constexpr pa_usec_t kEndGraceUs = 10 * PA_USEC_PER_SEC;
constexpr pa_usec_t kStreamLatencyUs = 100 * PA_USEC_PER_MSEC;

}  // namespace

std::string FindSoundFile(const char* name, DWORD flags) {
  if (!name || !*name) return {};
  if ((flags & SND_FILENAME) == 0) {
    for (const auto& [alias, themeName] : kSystemSounds) {
      if (EqualNoCase(name, alias)) return FindThemeSound(themeName);
    }
  }
  if (flags & SND_ALIAS) return {};
  std::string path = name;
  if (IsRegularFile(path)) return path;
  if (path.find('\\') != std::string::npos && !IsWindowsRootedPath(path)) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (IsRegularFile(path)) return path;
  }
  return {};
}

// One sound on its way through the sound server.  Every member is guarded
// by the main loop's lock.
struct SoundPlayback {
  enum State { kConnecting, kPlaying, kDraining, kEnded, kStopped, kFailed };

  SoundPlayer::Impl* owner = nullptr;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  bool loop = false;
  bool readThisPass = false;  // a looping sound with no frames must not spin
  pa_stream* stream = nullptr;
  pa_operation* drain = nullptr;
  State state = kConnecting;
  std::string error;

  ~SoundPlayback() {
    if (file) sf_close(file);
  }
  bool Finished() const { return state >= kEnded; }
};

struct SoundPlayer::Impl {
  std::mutex calls;  // one request at a time
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  std::shared_ptr<SoundPlayback> current;

  void Shutdown() {
    if (!loop) return;
    pa_threaded_mainloop_lock(loop);
    if (current) Finish(*current, SoundPlayback::kStopped, {});
    current.reset();
    DropContext();
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    loop = nullptr;
  }

  // ---- Called with the main loop locked.

  // Waits (releasing the lock meanwhile) until done answers true or timeout
  // has passed; answers done().
  bool WaitUntil(const std::function<bool()>& done, pa_usec_t timeout) {
    struct Alarm {
      pa_threaded_mainloop* loop;
      bool expired = false;
    } alarm{loop};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), timeout);
    pa_time_event* timer = api->time_new(
        api, &when,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
          auto& rung = *static_cast<Alarm*>(data);
          rung.expired = true;
          pa_threaded_mainloop_signal(rung.loop, 0);
        },
        &alarm);
    while (!done() && !alarm.expired) pa_threaded_mainloop_wait(loop);
    if (timer) api->time_free(timer);
    return done();
  }

  void DropContext() {
    if (!context) return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
  }

  // Ends a playback for good: the stream leaves the server at once and the
  // file is closed; waiters are woken.
  void Finish(SoundPlayback& playback, SoundPlayback::State state, std::string error) {
    if (playback.Finished()) return;
    if (playback.drain) {
      pa_operation_cancel(playback.drain);
      pa_operation_unref(playback.drain);
      playback.drain = nullptr;
    }
    if (playback.stream) {
      pa_stream_set_state_callback(playback.stream, nullptr, nullptr);
      pa_stream_set_write_callback(playback.stream, nullptr, nullptr);
      pa_stream_disconnect(playback.stream);
      pa_stream_unref(playback.stream);
      playback.stream = nullptr;
    }
    if (playback.file) {
      sf_close(playback.file);
      playback.file = nullptr;
    }
    playback.state = state;
    playback.error = std::move(error);
    pa_threaded_mainloop_signal(loop, 0);
  }

  bool EnsureContext(std::string& reason) {
    if (context) {
      const pa_context_state_t state = pa_context_get_state(context);
      if (state == PA_CONTEXT_READY) return true;
      if (!PA_CONTEXT_IS_GOOD(state)) DropContext();
    }
    if (!context) {
      pa_proplist* properties = pa_proplist_new();
      pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Corvane");
      pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "corvane");
      context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Corvane", properties);
      pa_proplist_free(properties);
      if (!context) {
        reason = "no sound server connection could be made";
        return false;
      }
      pa_context_set_state_callback(
          context, [](pa_context* c, void* data) { static_cast<Impl*>(data)->OnContextState(c); }, this);
      // A macro never starts a sound server of its own.
      if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        reason = std::string("the sound server cannot be reached: ") + pa_strerror(pa_context_errno(context));
        DropContext();
        return false;
      }
    }
    const bool ready = WaitUntil(
        [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) || pa_context_get_state(context) == PA_CONTEXT_READY; },
        kConnectTimeoutUs);
    if (ready && pa_context_get_state(context) == PA_CONTEXT_READY) return true;
    const int error = pa_context_errno(context);
    reason = std::string("the sound server cannot be reached: ") + (error ? pa_strerror(error) : "no answer");
    DropContext();
    return false;
  }

  void OnContextState(pa_context* c) {
    const pa_context_state_t state = pa_context_get_state(c);
    if (!PA_CONTEXT_IS_GOOD(state) && current)
      Finish(*current, SoundPlayback::kFailed, "the sound server connection was lost");
    pa_threaded_mainloop_signal(loop, 0);
  }

  static void OnStreamState(pa_stream* stream, void* data) {
    auto& playback = *static_cast<SoundPlayback*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY && playback.state == SoundPlayback::kConnecting) {
      playback.state = SoundPlayback::kPlaying;
      pa_threaded_mainloop_signal(playback.owner->loop, 0);
    } else if (!PA_STREAM_IS_GOOD(state)) {
      playback.owner->Finish(playback, SoundPlayback::kFailed,
                             pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
    }
  }

  // Fills what the server asks for from the file; at its end, drains.
  static void OnStreamWrite(pa_stream* stream, size_t requested, void* data) {
    auto& playback = *static_cast<SoundPlayback*>(data);
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(playback.info.channels);
    while (requested >= frameBytes && playback.state == SoundPlayback::kPlaying) {
      void* buffer = nullptr;
      size_t bytes = requested;
      if (pa_stream_begin_write(stream, &buffer, &bytes) < 0 || bytes < frameBytes) {
        playback.owner->Finish(playback, SoundPlayback::kFailed, "the sound server refused the sound's data");
        return;
      }
      const sf_count_t wanted = static_cast<sf_count_t>(bytes / frameBytes);
      sf_count_t frames = sf_readf_float(playback.file, static_cast<float*>(buffer), wanted);
      if (frames <= 0 && playback.loop && playback.readThisPass) {
        sf_seek(playback.file, 0, SEEK_SET);
        playback.readThisPass = false;
        frames = sf_readf_float(playback.file, static_cast<float*>(buffer), wanted);
      }
      if (frames <= 0) {
        pa_stream_cancel_write(stream);
        playback.owner->StartDrain(playback);
        return;
      }
      playback.readThisPass = true;
      const size_t written = static_cast<size_t>(frames) * frameBytes;
      if (pa_stream_write(stream, buffer, written, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        playback.owner->Finish(playback, SoundPlayback::kFailed, "the sound server refused the sound's data");
        return;
      }
      requested -= std::min(requested, written);
    }
  }

  void StartDrain(SoundPlayback& playback) {
    pa_stream_set_write_callback(playback.stream, nullptr, nullptr);
    playback.state = SoundPlayback::kDraining;
    playback.drain = pa_stream_drain(
        playback.stream,
        [](pa_stream*, int success, void* data) {
          auto& ended = *static_cast<SoundPlayback*>(data);
          pa_operation_unref(ended.drain);
          ended.drain = nullptr;
          ended.owner->Finish(ended, success ? SoundPlayback::kEnded : SoundPlayback::kFailed,
                              success ? std::string() : "the sound server did not play the sound to its end");
        },
        &playback);
    if (!playback.drain) Finish(playback, SoundPlayback::kFailed, "the sound server refused to play the sound to its end");
  }

  bool StartStream(SoundPlayback& playback, const std::string& path, std::string& reason) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(playback.info.samplerate),
                        static_cast<uint8_t>(playback.info.channels)};
    pa_channel_map map;
    pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_WAVEEX);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    pa_proplist_sets(properties, PA_PROP_MEDIA_FILENAME, path.c_str());
    const std::size_t slash = path.find_last_of('/');
    const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    playback.stream = pa_stream_new_with_proplist(context, title.c_str(), &spec, &map, properties);
    pa_proplist_free(properties);
    if (!playback.stream) {
      reason = std::string("the sound server refused the sound: ") + pa_strerror(pa_context_errno(context));
      return false;
    }
    pa_stream_set_state_callback(playback.stream, OnStreamState, &playback);
    pa_stream_set_write_callback(playback.stream, OnStreamWrite, &playback);
    // A short buffer: a sound that is stopped stops at once.
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kStreamLatencyUs, &spec));
    buffer.prebuf = static_cast<uint32_t>(-1);
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(playback.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) <
        0) {
      reason = std::string("the sound server refused the sound: ") + pa_strerror(pa_context_errno(context));
      Finish(playback, SoundPlayback::kFailed, reason);
      return false;
    }
    WaitUntil([&playback] { return playback.state != SoundPlayback::kConnecting; }, kConnectTimeoutUs);
    if (playback.state == SoundPlayback::kConnecting) Finish(playback, SoundPlayback::kFailed, "the sound server did not answer");
    if (playback.state == SoundPlayback::kFailed) {
      reason = "the sound server refused the sound: " + playback.error;
      return false;
    }
    return true;
  }

  void StopCurrent() {
    if (current) Finish(*current, SoundPlayback::kStopped, {});
    current.reset();
  }
};

SoundPlayer::SoundPlayer() : m_impl(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() {
  std::lock_guard calls(m_impl->calls);
  m_impl->Shutdown();
}

bool SoundPlayer::Play(const char* sound, DWORD flags, std::string& reason) {
  Impl& impl = *m_impl;
  std::unique_lock calls(impl.calls);
  // These name no file: the text is memory, a resource or a number.
  if ((flags & SND_MEMORY) || (flags & SND_ALIAS_ID) == SND_ALIAS_ID) {
    reason = "sounds in memory, resources and numbered system sounds are not supported";
    return false;
  }
  const bool stopOnly = !sound || (flags & SND_PURGE);
  if (stopOnly) {
    if (impl.loop) {
      pa_threaded_mainloop_lock(impl.loop);
      impl.StopCurrent();
      pa_threaded_mainloop_unlock(impl.loop);
    }
    return true;
  }
  if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) {
    reason = "a looping sound must be asynchronous";
    return false;
  }
  const std::string path = FindSoundFile(sound, flags);
  if (path.empty()) {
    reason = std::string("no sound file or system sound \"") + sound + "\" was found";
    return false;
  }
  auto playback = std::make_shared<SoundPlayback>();
  playback->owner = &impl;
  playback->loop = (flags & SND_LOOP) != 0;
  playback->file = sf_open(path.c_str(), SFM_READ, &playback->info);
  if (!playback->file) {
    reason = "\"" + path + "\" cannot be read as a sound: " + sf_strerror(nullptr);
    return false;
  }
  if (playback->info.channels < 1 || playback->info.channels > static_cast<int>(PA_CHANNELS_MAX) || playback->info.samplerate < 1 ||
      static_cast<uint32_t>(playback->info.samplerate) > PA_RATE_MAX) {
    reason = "\"" + path + "\" has a channel count or sample rate that cannot be played";
    return false;
  }

  if (!impl.loop) {
    impl.loop = pa_threaded_mainloop_new();
    // Named before it starts: named afterwards, libpulse renames the calling
    // thread (the host's) instead, and frees the old name while the new
    // thread may still be reading it.
    if (impl.loop) pa_threaded_mainloop_set_name(impl.loop, "corvane-sound");
    if (!impl.loop || pa_threaded_mainloop_start(impl.loop) < 0) {
      if (impl.loop) pa_threaded_mainloop_free(impl.loop);
      impl.loop = nullptr;
      reason = "the sound thread cannot be started";
      return false;
    }
  }
  pa_threaded_mainloop_lock(impl.loop);
  const bool busy = impl.current && !impl.current->Finished();
  bool started = false;
  if ((flags & SND_NOSTOP) && busy) {
    reason = "another sound is playing";
  } else if (impl.EnsureContext(reason)) {
    impl.StopCurrent();
    started = impl.StartStream(*playback, path, reason);
    if (started) impl.current = playback;
  }
  if (!started || (flags & SND_ASYNC)) {
    pa_threaded_mainloop_unlock(impl.loop);
    return started;
  }
  // Another call may stop this sound while it plays.
  calls.unlock();
  const double seconds = static_cast<double>(playback->info.frames) / playback->info.samplerate;
  const pa_usec_t length = seconds < 86400.0 ? static_cast<pa_usec_t>(seconds * PA_USEC_PER_SEC) : 86400 * PA_USEC_PER_SEC;
  if (!impl.WaitUntil([&playback] { return playback->Finished(); }, length + kEndGraceUs))
    impl.Finish(*playback, SoundPlayback::kFailed, "the sound server did not play the sound to its end in time");
  const bool ended = playback->state != SoundPlayback::kFailed;
  if (!ended) reason = playback->error;
  pa_threaded_mainloop_unlock(impl.loop);
  return ended;
}

}  // namespace corvane

#if defined(__SANITIZE_THREAD__)
// libpulse makes the mutex of each of its once-only initialisations
// (pa_once, such as the one behind its threads' thread-local "current
// thread") on first use and hands it to other threads through its own atomic
// operations, which ThreadSanitizer cannot see in the uninstrumented library.
// The first time the sound thread starts, that thread and the caller may both
// reach the same initialisation, and the one that locks the mutex the other
// made is reported as a race with its allocation.  A program of a dozen
// lines that makes, starts, locks and frees a threaded main loop as its
// documentation says shows the same report, with pa_once_begin under
// pa_mutex_lock in the full stack; ThreadSanitizer's own stacks stop at
// pa_mutex_lock, because libpulse keeps no frame pointers.  The suppression
// hides only reports whose access is inside pa_mutex_lock, on one of
// libpulse's own mutexes; every access to this file's state is checked as
// before.  (Visible, as the library's objects are hidden: ThreadSanitizer
// looks the function up by name.)
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() { return "race:pa_mutex_lock\n"; }
#endif
