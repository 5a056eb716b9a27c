// UTF-16 files as the library's 8-bit texts.  Windows writes a profile file
// as UTF-16 (little-endian, with a byte-order mark) once it holds a text the
// system's code page cannot; such a file is read here as UTF-8 and written
// back as UTF-16 in the byte order it came in.
//
// The conversion is lossless both ways, also for damaged input:
// - a lone surrogate of the file becomes its three-byte form (as WTF-8
//   writes it), except U+DC80 .. U+DCFF, which stand for the bytes 0x80 ..
//   0xFF that are not part of valid UTF-8 (as Python's "surrogateescape"
//   does), so that any bytes the library writes reach the file and read back
//   as they were;
// - a final odd byte of a damaged file is read as a code unit of its own.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

enum class Utf16Order { kLittleEndian, kBigEndian };

// The byte order of a file that starts with a UTF-16 byte-order mark, which
// is then two bytes long; false for any other file.
bool HasUtf16ByteOrderMark(std::string_view bytes, Utf16Order& order);

// Whether a file without a byte-order mark is UTF-16 all the same (some
// programs write one so), and in which order: its first line, ended by a
// line feed within its first 128 characters, holds only characters from
// U+0001 to U+00FF, so that every other byte of it is a zero, which no text
// in an 8-bit encoding has.  A file whose first line holds other characters,
// or is longer, is not recognised.
bool LooksLikeUtf16WithoutMark(std::string_view bytes, Utf16Order& order);

// The code units of bytes (without the byte-order mark) as 8-bit text.
std::string Utf16ToText(std::string_view bytes, Utf16Order order);

// 8-bit text as code units in the given order (without a byte-order mark),
// appended to out.
void TextToUtf16(std::string_view text, Utf16Order order, std::string& out);

}  // namespace corvane
