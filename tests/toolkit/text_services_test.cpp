/*
 * Checks TrimBlanks on tables of text and StringCrc against known values and a second, slower CRC.
 * StringCrc keeps its state in a register owned by the caller: a non-zero first argument leaves
 * the sum open for another piece, and 0 finishes it and returns the two CRC bytes. The register
 * must therefore start at 0 and be passed on unchanged between pieces. The tests cover single
 * bytes, random text, and one text cut at each possible place.
 */
#include "toolkit/text_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace sslog {
namespace {

using namespace std::string_literals;

struct TrimCase {
  std::string text;
  std::string trimmed;
  friend void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
  }
};

class TrimBlanksCases : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimBlanksCases, DropsOuterSpacesTabsAndZerosOnly) {
  EXPECT_EQ(TrimBlanks(GetParam().text), GetParam().trimmed);
}

// The s suffix is needed wherever a text holds \0: a plain literal converts to std::string only up
// to its first zero byte. Blanks between two words stay, whatever their kind.
INSTANTIATE_TEST_SUITE_P(
    TextServices, TrimBlanksCases,
    ::testing::Values(TrimCase{"", ""}, TrimCase{"   ", ""}, TrimCase{" \t\0 \0\t"s, ""},
                      TrimCase{"W1AW", "W1AW"}, TrimCase{"x", "x"}, TrimCase{" x", "x"},
                      TrimCase{"x ", "x"}, TrimCase{"\0\0K1ABC\0"s, "K1ABC"},
                      TrimCase{"\t 59 CT \t", "59 CT"}, TrimCase{"  A \t\0 B  "s, "A \t\0 B"s},
                      // Other control characters and high bytes are text, not blanks.
                      TrimCase{"\r\nEND\n", "\r\nEND\n"}, TrimCase{"\xFF x \xFF", "\xFF x \xFF"},
                      TrimCase{"\x01 ", "\x01"}));

// XMODEM's CRC the slow way, a bit at a time with the message XORed into the top byte:
// the table-driven augmented register has to agree with it.
uint16_t xmodemBitwise(const std::string& text) {
  uint16_t crc = 0;
  for (const char c : text) {
    crc = static_cast<uint16_t>(crc ^ (static_cast<uint8_t>(c) << 8));
    for (int bit = 0; bit < 8; ++bit) {
      // When the top bit is set it is shifted out and the polynomial 1021h is XORed in. The cast
      // drops what the shift pushes above 16 bits.
      crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
  }
  return crc;
}

std::string highByteFirst(uint16_t value) {
  // Braces make a string of these two characters; parentheses would mean a count and a fill
  // character.
  return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

struct CrcCase {
  std::string text;
  uint16_t xmodem;  // the published CRC-16/XMODEM of the text
  friend void PrintTo(const CrcCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
  }
};

class StringCrcKnownValues : public ::testing::TestWithParam<CrcCase> {};

TEST_P(StringCrcKnownValues, FinishedFromZeroIsXmodemHighByteFirst) {
  const CrcCase& c = GetParam();
  uint16_t crc = 0;
  const std::string result = StringCrc(0, crc, c.text);
  // The register holds the CRC with its bytes swapped; the result, its low byte first,
  // is then the CRC high byte first.
  EXPECT_EQ(crc, static_cast<uint16_t>((c.xmodem << 8) | (c.xmodem >> 8)));
  EXPECT_EQ(result, highByteFirst(c.xmodem));
}

INSTANTIATE_TEST_SUITE_P(
    TextServices, StringCrcKnownValues,
    ::testing::Values(CrcCase{"123456789", 0x31C3}, CrcCase{"A", 0x58E5}, CrcCase{"", 0x0000},
                      CrcCase{"The quick brown fox jumps over the lazy dog", 0xF0C8}));

TEST(StringCrc, CheckStringGivesC331InTheRegisterAnd31C3AsText) {
  uint16_t crc = 0;
  EXPECT_EQ(StringCrc(0, crc, "123456789"), "\x31\xC3"s);
  EXPECT_EQ(crc, 0xC331);
}

TEST(StringCrc, AgreesWithTheBitwiseCrcOnEveryByteAndOnRandomText) {
  for (int b = 0; b < 256; ++b) {
    const std::string text(1, static_cast<char>(b));
    uint16_t crc = 0;
    EXPECT_EQ(StringCrc(0, crc, text), highByteFirst(xmodemBitwise(text))) << "byte " << b;
  }
  // The fixed seed makes the random texts repeat from run to run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 300);
  for (int round = 0; round < 200; ++round) {
    std::string text(static_cast<size_t>(length(rng)), '\0');
    for (char& c : text) c = static_cast<char>(byte(rng));
    uint16_t crc = 0;
    EXPECT_EQ(StringCrc(0, crc, text), highByteFirst(xmodemBitwise(text)));
  }
}

TEST(StringCrc, OpenPiecesChainToTheCrcOfTheWholeText) {
  const std::string text = "K1ABC 59 CT\r\n\x80\xFF";
  const std::string whole = highByteFirst(xmodemBitwise(text));
  // The first and last cuts leave one piece empty, so an empty opening piece and an empty closing
  // piece are both covered.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    // Any non-zero flag, negative ones included, must keep the sum open.
    for (const int openFlag : {1, -1, 2}) {
      uint16_t crc = 0;
      StringCrc(openFlag, crc, text.substr(0, cut));
      EXPECT_EQ(StringCrc(0, crc, text.substr(cut)), whole) << "cut " << cut;
    }
  }
}

TEST(StringCrc, OpenRegisterIsNotSwappedAndEmptyTextLeavesIt) {
  uint16_t crc = 0;
  // An open call also returns the register low byte first, so BEEFh reads EFh BEh. Finishing the
  // same text leaves C331h instead, so an open result is not yet the CRC.
  EXPECT_EQ(StringCrc(1, crc, "123456789"), "\xEF\xBE"s);
  EXPECT_EQ(crc, 0xBEEF);

  crc = 0x1234;
  EXPECT_EQ(StringCrc(1, crc, ""), "\x34\x12"s);
  EXPECT_EQ(crc, 0x1234);
}

}  // namespace
}  // namespace sslog
