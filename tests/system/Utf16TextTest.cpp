// UTF-16 files as 8-bit text and back: exact for everything the library
// writes, and for anything a Windows program writes.
#include "system/Utf16Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvane {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string Units(const std::vector<std::uint32_t>& units, Utf16Order order) {
  std::string out;
  for (std::uint32_t u : units) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    if (order == Utf16Order::kLittleEndian) {
      out += lo;
      out += hi;
    } else {
      out += hi;
      out += lo;
    }
  }
  return out;
}

TEST(Utf16Text, ByteOrderMarks) {
  Utf16Order order = Utf16Order::kBigEndian;
  EXPECT_TRUE(HasUtf16ByteOrderMark(Bytes({0xFF, 0xFE, '[', 0}), order));
  EXPECT_EQ(order, Utf16Order::kLittleEndian);
  EXPECT_TRUE(HasUtf16ByteOrderMark(Bytes({0xFE, 0xFF}), order));
  EXPECT_EQ(order, Utf16Order::kBigEndian);
  EXPECT_FALSE(HasUtf16ByteOrderMark(Bytes({0xEF, 0xBB, 0xBF, '['}), order));
  EXPECT_FALSE(HasUtf16ByteOrderMark("[S]", order));
  EXPECT_FALSE(HasUtf16ByteOrderMark(Bytes({0xFF}), order));
}

TEST(Utf16Text, CodeUnitsAndTheirText) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> units;
    std::string text;
  } cases[] = {
      {"ASCII and a zero", {'k', '=', 0, 'v'}, std::string("k=\0v", 4)},
      {"two and three bytes", {0xE9, 0x5FA9, 0x539F}, "\xC3\xA9\xE5\xBE\xA9\xE5\x8E\x9F"},
      {"a pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {"a lone high surrogate", {0xD800, 'A'}, "\xED\xA0\x80" "A"},
      {"a lone low surrogate below the escapes", {'A', 0xDC00}, "A\xED\xB0\x80"},
      {"escapes stand for bytes that are not UTF-8", {0xDCC3, 'x', 0xDCFF}, "\xC3x\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Utf16Order order : {Utf16Order::kLittleEndian, Utf16Order::kBigEndian}) {
      const std::string file = Units(c.units, order);
      EXPECT_EQ(Utf16ToText(file, order), c.text);
      std::string written;
      TextToUtf16(c.text, order, written);
      EXPECT_EQ(written, file);
    }
  }
}

TEST(Utf16Text, TextThatWouldReadBackOtherwiseIsWrittenAsEscapes) {
  // The three-byte form of an escape reads back as its bytes, so it is
  // written as them; a lone high surrogate before a low one would read back
  // as a pair, so it is written as its bytes too.
  std::string written;
  TextToUtf16("\xED\xB3\x83", Utf16Order::kLittleEndian, written);
  EXPECT_EQ(written, Units({0xDCED, 0xDCB3, 0xDC83}, Utf16Order::kLittleEndian));
  written.clear();
  TextToUtf16("\xED\xA0\x80\xED\xB0\x80", Utf16Order::kLittleEndian, written);
  EXPECT_EQ(written, Units({0xDCED, 0xDCA0, 0xDC80, 0xDC00}, Utf16Order::kLittleEndian));
  written.clear();
  TextToUtf16("\xED\xA0\x80\xC3", Utf16Order::kLittleEndian, written);
  EXPECT_EQ(written, Units({0xDCED, 0xDCA0, 0xDC80, 0xDCC3}, Utf16Order::kLittleEndian));
  // A damaged file's final odd byte is a unit of its own.
  EXPECT_EQ(Utf16ToText(Bytes({'A', 0, 'B'}), Utf16Order::kLittleEndian), "AB");
}

TEST(Utf16Text, EveryTextReadsBackAsItWasWritten) {
  // Bytes that make sequences, broken sequences, surrogates in their
  // three-byte form and escapes, in random strings.
  const int alphabet[] = {0x00, 'a', 0x7F, 0x80, 0x9F, 0xA0, 0xB0, 0xBF, 0xC0, 0xC2, 0xC3, 0xDF,
                          0xE0, 0xE5, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(20261213);
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 13);
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(alphabet[random() % std::size(alphabet)]));
    for (Utf16Order order : {Utf16Order::kLittleEndian, Utf16Order::kBigEndian}) {
      std::string file;
      TextToUtf16(text, order, file);
      ASSERT_EQ(Utf16ToText(file, order), text) << "round " << round;
      std::string again;
      TextToUtf16(Utf16ToText(file, order), order, again);
      ASSERT_EQ(again, file) << "round " << round;
    }
  }
}

TEST(Utf16Text, EveryFileWithoutEscapesIsWrittenBackAsItWasRead) {
  // What a Windows program writes: any code units, lone surrogates
  // included, but not the escapes U+DC80 .. U+DCFF on their own.
  const std::uint32_t alphabet[] = {0x0000, 'k', 0x00E9, 0x07FF, 0x0800, 0x5FA9, 0xD800, 0xDBFF,
                                    0xDC00, 0xDC7F, 0xDD00, 0xDFFF, 0xE000, 0xFEFF, 0xFFFF};
  std::mt19937 random(1213);
  for (int round = 0; round < 50000; ++round) {
    std::vector<std::uint32_t> units;
    const int length = static_cast<int>(random() % 9);
    for (int i = 0; i < length; ++i) units.push_back(alphabet[random() % std::size(alphabet)]);
    const std::string file = Units(units, Utf16Order::kLittleEndian);
    std::string again;
    TextToUtf16(Utf16ToText(file, Utf16Order::kLittleEndian), Utf16Order::kLittleEndian, again);
    ASSERT_EQ(again, file) << "round " << round;
  }
}

}  // namespace
}  // namespace corvane
