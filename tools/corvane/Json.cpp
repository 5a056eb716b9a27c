#include "Json.h"

#include "system/Json.h"
#include "system/Utf8.h"

namespace corvane::cli {

std::string JsonString(const std::string& text) { return corvane::JsonString(text); }

std::string Printable(const std::string& text) {
  // The JSON string's escapes, without its quotes and with quote marks and
  // backslashes as they are.
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '"' && text[i] != '\\') continue;
    const std::string json = corvane::JsonString(std::string_view(text).substr(from, i - from));
    out.append(json, 1, json.size() - 2);
    if (i < text.size()) out += text[i];
    from = i + 1;
  }
  return out;
}

std::string Shortened(const std::string& text, size_t limit) {
  if (text.size() <= limit) return Printable(text);
  size_t cut = limit;
  while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[cut]))) --cut;  // (not inside a character)
  return Printable(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace corvane::cli
