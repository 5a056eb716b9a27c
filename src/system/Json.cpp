/*
 * Writes text as a JSON string literal, copying valid UTF-8 sequences and printable ASCII
 * unchanged and escaping quotes, backslashes, control bytes, DEL and every byte that does not
 * start a valid sequence.
 */
#include "system/Json.h"

#include "system/Utf8.h"

namespace corvane {

namespace {

void AppendByteEscape(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A nonzero length copies that whole sequence at once; zero escapes only this lone byte, and
      // the scan resumes at the next one.
      if (const std::size_t length = Utf8SequenceLength(text, i)) {
        out.append(text, i, length);
        i += length;
      } else {
        AppendByteEscape(out, c);
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F)
          AppendByteEscape(out, c);
        else
          out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
}

}  // namespace corvane
