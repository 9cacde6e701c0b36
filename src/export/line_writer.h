#pragma once
// Filling a line of an export field by field, at a pointer into room the caller took.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sslog {

class LineWriter {
 public:
  explicit LineWriter(char* start) : at(start) {}
  char* at;

  void text(std::string_view s) {
    std::memcpy(at, s.data(), s.size());
    at += s.size();
  }
  void blanks(size_t n) {
    std::memset(at, ' ', n);
    at += n;
  }
  // Left-justified in `width`; a longer text keeps all of it.
  void left(std::string_view s, size_t width) {
    text(s);
    if (s.size() < width) blanks(width - s.size());
  }
  // Right-justified in `width`; a longer text keeps all of it.
  void right(std::string_view s, size_t width) {
    if (s.size() < width) blanks(width - s.size());
    text(s);
  }
  // The decimal digits of a number that is not negative.
  void number(int64_t n) { text(digits(n, digitBuffer)); }
  void numberRight(int64_t n, size_t width) { right(digits(n, digitBuffer), width); }

 private:
  static std::string_view digits(int64_t n, char (&buffer)[20]) {
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0 && p > buffer);
    return {p, static_cast<size_t>(end - p)};
  }
  char digitBuffer[20] = {};
};

}  // namespace sslog
