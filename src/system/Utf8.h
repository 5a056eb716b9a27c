// UTF-8 in the library's 8-bit texts: which bytes form valid sequences, and
// where a text can be cut without splitting one.  The texts themselves may
// hold any bytes (a file may be damaged); these say what is valid.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

// A byte that continues a multi-byte sequence (10xxxxxx).
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence that starts at text[at] (1 for an
// ASCII byte), or 0 when the bytes there are not one: a continuation byte,
// C0, C1 and F5 to FF, an overlong form, a surrogate (ED A0 to ED BF), a
// code point above U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// How many bytes of text fit in limit bytes without splitting a character:
// the whole text when it fits, else limit less the continuation bytes of
// the sequence that the limit cuts (at most three).  Text that is not UTF-8
// there is cut at the limit.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t limit);

}  // namespace corvane
