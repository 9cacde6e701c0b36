// Printable ASCII, tested a byte at a time and a word at a time alike, and a text shown
// with its other bytes as \xHH.
#include "export/printable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sslog {
namespace {

// Every byte value in every place of a word of printable bytes: the word test must say
// what the byte test says, whatever the bytes around it (blanks and tildes, the edges).
TEST(Printable, TheWordTestAgreesWithTheByteTestForEveryByteInEveryPlace) {
  for (const char around : {' ', '~', 'A'}) {
    for (size_t at = 0; at < 8; ++at) {
      for (int b = 0; b < 256; ++b) {
        char bytes[8];
        std::memset(bytes, around, sizeof bytes);
        bytes[at] = static_cast<char>(b);
        ASSERT_EQ(isPrintableWord(wordAt(bytes)), b >= 0x20 && b <= 0x7E)
            << "byte " << b << " at " << at << " among '" << around << "'";
        ASSERT_EQ(isPrintableText(std::string(bytes, sizeof bytes)), b >= 0x20 && b <= 0x7E);
      }
    }
  }
}

// N bytes that are no multiple of eight: the last word reaches back, and no byte is left
// out at either end.
TEST(Printable, EveryByteOfAnOddLengthIsTested) {
  char bytes[21];
  for (size_t at = 0; at < sizeof bytes; ++at) {
    std::memset(bytes, 'K', sizeof bytes);
    EXPECT_TRUE(isPrintableBytes<sizeof bytes>(bytes));
    bytes[at] = '\x7f';
    EXPECT_FALSE(isPrintableBytes<sizeof bytes>(bytes)) << at;
  }
}

TEST(Printable, ATextIsShownWithEveryOtherByteAsItsHex) {
  EXPECT_EQ(shownText("K1ABC"), "K1ABC");
  EXPECT_EQ(shownText(std::string("a\0b\tc\x7f\x80\xff~ ", 10)), "a\\x00b\\x09c\\x7F\\x80\\xFF~ ");
}

}  // namespace
}  // namespace sslog
