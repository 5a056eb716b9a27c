/*
 * Plays macros for real and as dry runs, and turns a dry run's JSON Lines trace into rows. Player
 * hands each copy to ACTPlay, then gives it to a thread of its own that deletes it with
 * ACTDeleteContainer and queues the done callback on the GLib main loop through g_idle_add. The
 * shared State counts the playbacks still running and, once the Player is destroyed, keeps queued
 * callbacks from running. DryRun starts the command through GSubprocess, and OnDryRunDone hands
 * its standard output or its error to done.
 */
#include "Playback.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>

#include "corvane/Corvane.h"

namespace corvane::gui {

namespace {

// Boxes the callback so it can travel through g_idle_add's gpointer.
struct Finished {
  std::function<void()> done;
};

// Runs once on the main loop: G_SOURCE_REMOVE drops the idle source, and the unique_ptr frees the
// Finished whatever done does.
gboolean RunFinished(gpointer data) {
  std::unique_ptr<Finished> finished(static_cast<Finished*>(data));
  if (finished->done) finished->done();
  return G_SOURCE_REMOVE;
}

// A JSON string at text[i] (after its quote), unescaped; i ends after the
// closing quote.
bool ReadString(const std::string& text, std::size_t& i, std::string& out) {
  out.clear();
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character leaves the string unterminated, so the read fails.
    if (i >= text.size()) return false;
    const char e = text[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        if (i + 4 > text.size()) return false;
        const unsigned code = static_cast<unsigned>(std::strtoul(text.substr(i, 4).c_str(), nullptr, 16));
        i += 4;
        gchar utf8[8] = {};
        g_unichar_to_utf8(code, utf8);
        out += utf8;
        break;
      }
      // Any other escaped character, such as \" or \\, is appended as itself.
      default: out += e;
    }
  }
  return false;
}

// Reads one flat object, e.g. {"t": 12, "fn": "move", "x": 3, "s": "a b"} gives time 12, function
// move and arguments x=3, s="a b". String values keep their quotes in the arguments; other values
// are taken as raw text, so a nested object or array fails and ParseTrace keeps that line whole.
bool ParseLine(const std::string& line, TraceLine& out) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skip();
  if (i >= line.size() || line[i++] != '{') return false;
  while (true) {
    skip();
    if (i < line.size() && line[i] == '}') return true;
    std::string key, value;
    if (i >= line.size() || line[i++] != '"' || !ReadString(line, i, key)) return false;
    skip();
    if (i >= line.size() || line[i++] != ':') return false;
    skip();
    if (i < line.size() && line[i] == '"') {
      ++i;
      if (!ReadString(line, i, value)) return false;
      value = "\"" + value + "\"";
    } else {
      // A bare value runs to the next comma or brace; i stays on that delimiter for the check
      // below.
      const std::size_t end = line.find_first_of(",}", i);
      if (end == std::string::npos) return false;
      value = line.substr(i, end - i);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      i = end;
    }
    // atoll turns a non-numeric time into 0.
    if (key == "t")
      out.time = std::atoll(value.c_str());
    else if (key == "fn")
      out.function = value.size() >= 2 && value.front() == '"' ? value.substr(1, value.size() - 2) : value;
    else
      out.arguments += (out.arguments.empty() ? "" : ", ") + key + "=" + value;
    skip();
    if (i < line.size() && line[i] == ',') {
      ++i;
      continue;
    }
    return i < line.size() && line[i] == '}';
  }
}

}  // namespace

Player::~Player() {
  // Joining first means every done callback is already queued before alive turns false, so none of
  // them runs afterwards.
  for (std::thread& thread : m_threads)
    if (thread.joinable()) thread.join();
  m_state->alive = false;  // what the threads left for the main loop is not called
}

void Player::Play(void* copy, std::function<void()> done) {
  // A null copy calls done at once and is never counted in Running.
  if (!copy) {
    if (done) done();
    return;
  }
  ACTPlay(copy, nullptr);
  // The matching decrement happens on the main loop, in the queued callback.
  ++m_state->running;
  // Deleting a macro waits for its playback to end.
  m_threads.emplace_back([state = m_state, copy, done = std::move(done)]() mutable {
    ACTDeleteContainer(copy);
    // Heap-allocated because the idle source outlives this thread; RunFinished frees it.
    auto* finished = new Finished{[state, done = std::move(done)] {
      if (!state->alive) return;
      --state->running;
      if (done) done();
    }};
    g_idle_add(RunFinished, finished);
  });
}

std::vector<TraceLine> ParseTrace(const std::string& text) {
  std::vector<TraceLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Lines of only spaces, tabs or carriage returns are skipped.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    TraceLine parsed;
    // A line that is not a flat object becomes a row with time 0 and the whole line as its
    // function.
    if (!ParseLine(line, parsed)) parsed = TraceLine{0, line, ""};
    lines.push_back(std::move(parsed));
  }
  return lines;
}

namespace {

struct DryRunCall {
  std::function<void(const std::string&, const std::string&)> done;
};

void OnDryRunDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<DryRunCall> call(static_cast<DryRunCall*>(data));
  GSubprocess* process = G_SUBPROCESS(source);
  gchar* out = nullptr;
  gchar* err = nullptr;
  GError* error = nullptr;
  std::string trace, problem;
  if (!g_subprocess_communicate_utf8_finish(process, result, &out, &err, &error)) {
    problem = error ? error->message : "?";
  } else if (!g_subprocess_get_successful(process)) {
    // A nonzero exit reports standard error with trailing newlines removed, or the exit status
    // when standard error is empty.
    problem = err && *err ? err : "exit status " + std::to_string(g_subprocess_get_exit_status(process));
    while (!problem.empty() && problem.back() == '\n') problem.pop_back();
  } else {
    trace = out ? out : "";
  }
  if (error) g_error_free(error);
  g_free(out);
  g_free(err);
  // Releases the reference g_subprocess_new gave DryRun.
  g_object_unref(process);
  call->done(trace, problem);
}

}  // namespace

void DryRun(const std::string& cli, const std::string& file, int key,
            std::function<void(const std::string&, const std::string&)> done) {
  const std::string keyText = std::to_string(key);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE), &error,
      cli.c_str(), "play", file.c_str(), "--key", keyText.c_str(), "--dry-run", nullptr);
  // A failure to start calls done right away, before DryRun returns, with an empty trace;
  // otherwise done comes later from the main loop.
  if (!process) {
    const std::string message = error ? error->message : "?";
    if (error) g_error_free(error);
    done("", message);
    return;
  }
  // From here on the DryRunCall belongs to OnDryRunDone.
  g_subprocess_communicate_utf8_async(process, nullptr, nullptr, OnDryRunDone, new DryRunCall{std::move(done)});
}

}  // namespace corvane::gui
