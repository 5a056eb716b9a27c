/*
 * Converts between the bytes of a UTF-16 file and 8-bit text so that a round trip gives back the
 * same bytes, even for damaged input. Utf16ToText joins surrogate pairs into four-byte UTF-8 and
 * turns U+DC80 to U+DCFF back into the single byte each escapes. It writes any other lone
 * surrogate in its three-byte form. TextToUtf16 decodes the text with DecodeSequence, escapes each
 * byte that starts no accepted sequence as U+DC00 plus that byte, then walks its units from the
 * end to escape a three-byte high surrogate that a low unit follows. The two byte-order detectors
 * only look at the start of the buffer.
 */
#include "system/Utf16Text.h"

#include <cstdint>
#include <vector>

namespace corvane {

namespace {

// Only bytes 0x80 to 0xFF are ever escaped, since an ASCII byte always decodes, so U+DC00 plus the
// byte lands in this range: the byte 0xC3 becomes U+DCC3.
constexpr std::uint32_t kEscapeFirst = 0xDC80, kEscapeLast = 0xDCFF;

bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
// Includes the escape range, so an escape right after a high surrogate reads as the low half of a
// pair.
bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Picks the shortest form by range; a surrogate value takes the three-byte branch, so U+D800
// becomes ED A0 80. For U+00E9, 0xC0|3 gives C3 and 0x80|0x29 gives A9.
void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The unit must fit in 16 bits; U+00E9 is written E9 00 little-endian and 00 E9 big-endian.
void AppendUnit(std::uint32_t unit, Utf16Order order, std::string& out) {
  const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
  if (order == Utf16Order::kLittleEndian) {
    out.push_back(low);
    out.push_back(high);
  } else {
    out.push_back(high);
    out.push_back(low);
  }
}

// A unit of the text and, for a surrogate written in its three-byte form,
// where those bytes are.
struct Unit {
  // The code unit to write; for an escape, 0xDC00 plus the byte.
  std::uint32_t value;
  // Byte offset in the text of the sequence the unit came from (of the byte itself for an escape),
  // used to re-escape a surrogate's three bytes.
  std::size_t from = 0;
  // Set only for a surrogate decoded from its three-byte form, the one kind of unit the backward
  // pass may replace.
  bool wtf8 = false;
};

// Decodes the sequence at text[at]: its code point and length, or 0 when
// it is not a sequence that Utf16ToText writes (then its first byte is
// escaped).  Surrogates in their three-byte form are decoded.
std::size_t DecodeSequence(std::string_view text, std::size_t at, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  // The caller keeps at below text.size(), so at least one byte is left.
  const std::size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // Leads C0 and C1 are left out, so two-byte overlong forms are escaped byte by byte.
  if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && IsContinuation(byte(1))) {
    code = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && IsContinuation(byte(1)) && IsContinuation(byte(2))) {
    code = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    // An overlong three-byte form such as E0 80 80 (code 0) gives 0; ED A0 to ED BF are accepted,
    // so surrogates decode here.
    return code >= 0x800 ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && IsContinuation(byte(1)) && IsContinuation(byte(2)) &&
      IsContinuation(byte(3))) {
    code = ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    // F0 80 80 80 is overlong and F4 90 80 80 lies above U+10FFFF; both give 0.
    return code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
  }
  // A continuation byte or other invalid lead, a tail too short for its lead, or a missing
  // continuation byte.
  return 0;
}

}  // namespace

bool HasUtf16ByteOrderMark(std::string_view bytes, Utf16Order& order) {
  // order is left untouched whenever false is returned.
  if (bytes.size() < 2) return false;
  const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
  if (first == 0xFF && second == 0xFE) {
    order = Utf16Order::kLittleEndian;
    return true;
  }
  if (first == 0xFE && second == 0xFF) {
    order = Utf16Order::kBigEndian;
    return true;
  }
  return false;
}

bool LooksLikeUtf16WithoutMark(std::string_view bytes, Utf16Order& order) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  for (const Utf16Order candidate : {Utf16Order::kLittleEndian, Utf16Order::kBigEndian}) {
    const std::size_t lowAt = candidate == Utf16Order::kLittleEndian ? 0 : 1;
    // Each order reads at most 128 units and stops at the first unit with a non-zero high byte or
    // a zero low byte; the bytes 61 00 0A 00 (a, line feed) succeed as little-endian at units = 1.
    for (std::size_t i = 0, units = 0; i + 1 < bytes.size() && units < 128; i += 2, ++units) {
      const unsigned char low = byte(i + lowAt), high = byte(i + 1 - lowAt);
      if (high != 0 || low == 0) break;
      if (low == '\n') {
        // A line feed as the very first unit does not count, so an empty first line is not
        // recognised in this order.
        if (units < 1) break;
        order = candidate;
        return true;
      }
    }
  }
  return false;
}

std::string Utf16ToText(std::string_view bytes, Utf16Order order) {
  // Rounds up, so a final odd byte is a unit of its own with zero for the missing byte: five bytes
  // give three units.
  const std::size_t count = (bytes.size() + 1) / 2;
  auto unitAt = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = 2 * i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * i + 1]) : 0u;
    return order == Utf16Order::kLittleEndian ? (a | (b << 8)) : ((a << 8) | b);
  };
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t unit = unitAt(i);
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; a high unit without a low one
    // after it falls through to the other branches.
    if (IsHigh(unit) && i + 1 < count && IsLow(unitAt(i + 1))) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00), text);
      ++i;
    } else if (unit >= kEscapeFirst && unit <= kEscapeLast) {
      // Tested after pairing, so an escape right after a high surrogate is taken as its pair;
      // U+DCC3 gives back the byte 0xC3.
      text.push_back(static_cast<char>(unit - 0xDC00));  // a byte that was not UTF-8
    } else {
      AppendUtf8(unit, text);  // lone surrogates too, in their three-byte form
    }
  }
  return text;
}

void TextToUtf16(std::string_view text, Utf16Order order, std::string& out) {
  std::vector<Unit> units;
  units.reserve(text.size());
  auto escape = [&](std::size_t at, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
      units.push_back({0xDC00u + static_cast<unsigned char>(text[at + i]), at + i, false});
  };
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code = 0;
    const std::size_t length = DecodeSequence(text, at, code);
    if (length == 0) {
      // Only the first byte is escaped and decoding restarts after it, so each continuation byte
      // of a damaged sequence is escaped on later turns.
      escape(at, 1);
      at += 1;
    } else if (code >= 0x10000) {
      // For U+1F600, 0xF600 >> 10 = 0x3D gives D83D and 0xF600 & 0x3FF = 0x200 gives DE00; both
      // units share the sequence's offset.
      units.push_back({0xD800 + ((code - 0x10000) >> 10), at, false});
      units.push_back({0xDC00 + ((code - 0x10000) & 0x3FF), at, false});
      at += length;
    } else if (code >= kEscapeFirst && code <= kEscapeLast) {
      escape(at, length);  // reads back as bytes, so it is written as them
      at += length;
    } else {
      // Surrogates outside the escape range reach here from ED A0 80 to ED BF BF and are marked
      // for the backward pass.
      units.push_back({code, at, IsHigh(code) || IsLow(code)});
      at += length;
    }
  }
  // A lone high surrogate in front of a low one would read back as a pair:
  // it is written as the escapes of its three bytes instead (from the end,
  // since those escapes are low surrogates themselves).
  std::vector<Unit> fixed;
  fixed.reserve(units.size());
  // Walking backwards makes fixed.back() the unit that follows in the text, already fixed: for ED
  // A0 80 ED B0 80 the lone D800 sees DC00 after it and becomes DCED DCA0 DC80, which read back as
  // those three bytes.
  for (std::size_t i = units.size(); i-- > 0;) {
    const Unit& unit = units[i];
    // High surrogates from a split supplementary code point are not marked, since their own low
    // unit always follows.
    if (unit.wtf8 && IsHigh(unit.value) && !fixed.empty() && IsLow(fixed.back().value)) {
      // k runs 2, 1, 0 so that the final reversal puts the three bytes back in text order.
      for (std::size_t k = 3; k-- > 0;)
        fixed.push_back({0xDC00u + static_cast<unsigned char>(text[unit.from + k]), unit.from + k, false});
    } else {
      fixed.push_back(unit);
    }
  }
  out.reserve(out.size() + 2 * fixed.size());
  // Reverses fixed back into text order, after whatever out already holds.
  for (std::size_t i = fixed.size(); i-- > 0;) AppendUnit(fixed[i].value, order, out);
}

}  // namespace corvane
