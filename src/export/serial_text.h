#pragma once
// The own serial numbers of the QSO lines, right-justified in their four columns or wider
// for a wider one. They go up by one a line, so the text of the last one is carried on
// by one rather than divided out again on every line of a million.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sslog {

class SerialText {
 public:
  static constexpr size_t kColumns = 4;
  static constexpr int32_t kLimit = 100'000'000;  // eight digits, a word's worth

  // n's text (0 < n < kLimit) at `at`, with eight bytes of room there; returns the end of
  // its column. What lies after the end is left for the caller to write over.
  char* put(int32_t n, char* at) {
    set(n);
    return putBytes(std::max(digits_, kColumns), at);
  }

  // The same text without the blanks before it, for a field that gives its length first:
  // set(n), then digits() and putDigits(at).
  void set(int32_t n) {
    if (n == number_ + 1) {
      carry();
    } else {
      restart(n);
    }
    number_ = n;
  }
  size_t digits() const { return digits_; }
  char* putDigits(char* at) const { return putBytes(digits_, at); }

 private:
  // The text is kept in one word and written as one: bytes stored one by one and then
  // read back as a word would wait on each other. Byte i of the text is bits 8i..8i+7,
  // its place in memory on a little-endian machine.
  static_assert(std::endian::native == std::endian::little, "the text's word is little-endian");
  static constexpr size_t kBytes = sizeof(uint64_t);
  static constexpr uint64_t kBlanks = 0x2020202020202020u;

  // The last `width` bytes of the text at `at`, eight bytes stored.
  char* putBytes(size_t width, char* at) const {
    const uint64_t column = text_ >> (8 * (kBytes - width));
    std::memcpy(at, &column, kBytes);
    return at + width;
  }

  static constexpr int shiftOf(size_t i) { return static_cast<int>(8 * i); }
  uint64_t byteAt(size_t i) const { return (text_ >> shiftOf(i)) & 0xFF; }

  // 9s at the end become 0s and the digit before them one more, or the blank before them
  // a 1 when there is no digit left. Below kLimit a byte that is not a 9 is always found.
  void carry() {
    size_t i = kBytes - 1;
    for (; byteAt(i) == '9'; --i) text_ -= uint64_t{'9' - '0'} << shiftOf(i);
    const bool newDigit = byteAt(i) == ' ';
    const uint64_t step = newDigit ? uint64_t{'1' - ' '} : 1;
    text_ += step << shiftOf(i);
    if (newDigit) ++digits_;
  }

  void restart(int32_t n) {
    text_ = kBlanks;
    digits_ = 0;
    auto rest = static_cast<uint32_t>(n);
    do {
      const int shift = shiftOf(kBytes - ++digits_);
      text_ = (text_ & ~(uint64_t{0xFF} << shift)) | uint64_t{'0' + rest % 10} << shift;
      rest /= 10;
    } while (rest > 0);
  }

  uint64_t text_ = kBlanks;
  size_t digits_ = 0;
  int64_t number_ = -2;  // none yet: no number follows it
};

}  // namespace sslog
