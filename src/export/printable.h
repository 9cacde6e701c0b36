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

// 16 bytes compared at once, in the processor's vector registers.
using ByteVector = signed char __attribute__((vector_size(16)));

// N bytes (16 to 32) printable, as two vectors of 16 that overlap where N is less than 32:
// a byte above 126 is negative as a signed byte, so below a blank, or 127. No loop and no
// branch, for a test made on every contact of a million-line log.
template <size_t N>
bool isPrintableBytes(const char* bytes) {
  static_assert(N >= 16 && N <= 32);
  ByteVector first;
  ByteVector last;
  std::memcpy(&first, bytes, sizeof first);
  std::memcpy(&last, bytes + N - sizeof last, sizeof last);
  const ByteVector bad = (first < ' ') | (first == 127) | (last < ' ') | (last == 127);
  uint64_t halves[2];
  std::memcpy(halves, &bad, sizeof halves);
  return (halves[0] | halves[1]) == 0;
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
