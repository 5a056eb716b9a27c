// A small JSON writer for the host's --json output.
#pragma once

#include <string>

namespace corvane::cli {

// The text as a JSON string, quotes included (UTF-8 passes through; control
// characters and invalid bytes are escaped).
std::string JsonString(const std::string& text);

// The text as plain output prints it: control characters (a CR that would
// move the cursor back over what was printed, an escape sequence) and
// invalid bytes escaped as in a JSON string, without the quotes.
std::string Printable(const std::string& text);

// Printable text of at most limit characters: a longer one is cut with
// "... (N characters)" after it.
std::string Shortened(const std::string& text, size_t limit);

}  // namespace corvane::cli
