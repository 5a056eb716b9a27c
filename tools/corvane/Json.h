// The host's texts for its output: JSON strings (the library's one writer)
// and plain text with what a terminal would act on escaped.
#pragma once

#include <string>

namespace corvane::cli {

// The text as a JSON string, quotes included: valid UTF-8 passes through;
// control characters and bytes that are not UTF-8 are escaped.
std::string JsonString(const std::string& text);

// The text as plain output prints it: control characters (a CR that would
// move the cursor back over what was printed, an escape sequence) and
// invalid bytes escaped as in a JSON string, without the quotes.
std::string Printable(const std::string& text);

// Printable text of at most limit characters: a longer one is cut with
// "... (N characters)" after it.
std::string Shortened(const std::string& text, size_t limit);

}  // namespace corvane::cli
