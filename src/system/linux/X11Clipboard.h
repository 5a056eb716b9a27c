// The owner of the CLIPBOARD selection for the X11 desktop: a thread with a
// connection and a window of its own that answers every program that pastes
// (TARGETS, UTF8_STRING, STRING, TEXT, text/plain;charset=utf-8, TIMESTAMP and
// MULTIPLE; texts too large for one request go through INCR), for as long as
// this object lives or until another program takes the clipboard.  A host
// about to exit hands the text to a clipboard manager (the freedesktop
// CLIPBOARD_MANAGER protocol) or waits until a paste has fetched it.
#pragma once

#include <memory>
#include <string>

#include "system/Win32.h"

namespace corvane::x11 {

class Clipboard {
 public:
  // Connects to the display; null with a sentence in problem on failure.
  static std::unique_ptr<Clipboard> Start(const char* display, std::string& problem);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Takes the CLIPBOARD selection with the text (UTF-8), or with no text at
  // all (an emptied clipboard), and answers once the server has made this
  // process the owner; false (reported) when it could not.
  bool Own(const std::string& text, bool hasText);
  // Waits at most that long until the text this process owns has been
  // fetched by a paste since it was put there, taken by a clipboard manager,
  // or taken over by another owner.  At once when it owns no text.
  void HandOver(DWORD milliseconds);
  // Whether this process owns the clipboard now, and how many times its
  // current text has been fetched.
  bool Owns() const;
  int Fetches() const;

  // The text as the clipboard holds it: line breaks as on Linux (CR LF
  // becomes LF) and every byte that is not part of valid UTF-8 replaced by
  // U+FFFD, so that no program receives text it cannot decode.
  static std::string CleanText(const std::string& text);

  struct State;

 private:
  Clipboard() = default;
  std::unique_ptr<State> m;
};

}  // namespace corvane::x11
