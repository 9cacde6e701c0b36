#include "toolkit/text_services.h"

#include <array>

namespace sslog {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

constexpr uint16_t kPolynomial = 0x1021;

// Entry i is i << 8 divided by the polynomial: what the register's high byte i adds to the
// rest once it has been shifted out.
constexpr std::array<uint16_t, 256> makeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i << 8;
    for (int bit = 0; bit < 8; ++bit) {
      r = (r & 0x8000) != 0 ? (r << 1) ^ kPolynomial : r << 1;
    }
    table[i] = static_cast<uint16_t>(r & 0xFFFF);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();

// The augmented form: the message byte enters at the bottom of the register, so the CRC
// is only complete after two more zero bytes have pushed the last real one through.
uint16_t crcByte(uint16_t r, uint8_t b) {
  const uint16_t t = kCrcTable[r >> 8];
  return static_cast<uint16_t>(((r << 8) | b) ^ t);
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && isBlank(text[first])) ++first;
  while (end > first && isBlank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

std::string StringCrc(int finalFlag, uint16_t& crc, const std::string& text) {
  uint16_t r = crc;
  for (const char c : text) r = crcByte(r, static_cast<uint8_t>(c));
  if (finalFlag == 0) {
    r = crcByte(crcByte(r, 0), 0);
    r = static_cast<uint16_t>((r << 8) | (r >> 8));
  }
  crc = r;
  return std::string{static_cast<char>(r & 0xFF), static_cast<char>(r >> 8)};
}

}  // namespace sslog
