// JSON strings, for the trace of the recording desktop and the command-line
// host's --json output: one writer, so both print the same text the same way.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Appends text as a JSON string (quotes included): valid UTF-8 passes
// through; quotes, backslashes and control characters are escaped; each byte
// that is not part of valid UTF-8 becomes \u00XX with that byte's value, so
// the output is always valid UTF-8 and says which bytes the text held.
void AppendJsonString(std::string& out, std::string_view text);
// The same, as a string of its own.
std::string JsonString(std::string_view text);

}  // namespace corvane
