// Printable ASCII, tested a byte at a time and many at once alike, and a text shown
// with its other bytes as \xHH.
#include "export/printable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sslog {
namespace {

// Every byte value in every place of 16 and of 21 bytes otherwise printable: the test of
// them at once must say what the test of each byte says, whatever the bytes around it
// (blanks and tildes, the edges).
template <size_t N>
void everyByteInEveryPlace() {
  for (const char around : {' ', '~', 'A'}) {
    for (size_t at = 0; at < N; ++at) {
      for (int b = 0; b < 256; ++b) {
        char bytes[N];
        std::memset(bytes, around, sizeof bytes);
        bytes[at] = static_cast<char>(b);
        ASSERT_EQ(isPrintableBytes<N>(bytes), b >= 0x20 && b <= 0x7E)
            << "byte " << b << " at " << at << " of " << N << " among '" << around << "'";
        ASSERT_EQ(isPrintableText(std::string(bytes, sizeof bytes)), b >= 0x20 && b <= 0x7E);
      }
    }
  }
}

TEST(Printable, TheTestOfManyBytesAgreesWithTheTestOfEachForEveryByteInEveryPlace) {
  everyByteInEveryPlace<16>();
  everyByteInEveryPlace<21>();
  everyByteInEveryPlace<32>();
}

TEST(Printable, ATextIsShownWithEveryOtherByteAsItsHex) {
  EXPECT_EQ(shownText("K1ABC"), "K1ABC");
  EXPECT_EQ(shownText(std::string("a\0b\tc\x7f\x80\xff~ ", 10)), "a\\x00b\\x09c\\x7F\\x80\\xFF~ ");
}

}  // namespace
}  // namespace sslog
