#pragma once
// Printable ASCII, blank to tilde: the only bytes a Cabrillo or an ADIF text may hold. A
// control byte would end or break a line the sponsor's robot reads; a byte above 126 is
// a character of some other code each reader takes differently.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sslog {

inline bool isPrintable(char c) { return c >= ' ' && c <= '~'; }

inline bool isPrintableText(std::string_view text) {
  for (const char c : text) {
    if (!isPrintable(c)) return false;
  }
  return true;
}

// Whether all eight bytes of a word are printable, without a loop: the high bit of each
// byte is set for a byte above 126 (its own high bit, or a 127 plus one), or below 32 (a
// byte that 96 more does not take to 128). No sum carries into the next byte.
inline bool isPrintableWord(uint64_t word) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const uint64_t low = word & ~kHigh;
  return ((word | ~(low + 0x6060606060606060u) | (low + 0x0101010101010101u)) & kHigh) == 0;
}

inline uint64_t wordAt(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// N bytes (8 or more) printable, a word at a time, the last word reaching back over the
// one before it where N is no multiple of eight.
template <size_t N>
bool isPrintableBytes(const char* bytes) {
  static_assert(N >= 8);
  bool printable = true;
  for (size_t at = 0; at + 8 < N; at += 8) printable &= isPrintableWord(wordAt(bytes + at));
  return printable & isPrintableWord(wordAt(bytes + N - 8));
}

// A text as a message shows it: a byte that is not printable as \xHH, so that what the
// operator reads is what the file holds and no control byte reaches his terminal.
inline std::string shownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (isPrintable(c)) {
      shown += c;
    } else {
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return shown;
}

}  // namespace sslog
