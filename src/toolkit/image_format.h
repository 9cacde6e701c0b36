#pragma once
// The stored form of a screen picture, shared by the display and the build-time encoder:
//   row, column, width, height, colour-table flag (one byte each),
//   the 20-byte colour table when the flag is nonzero,
//   the character stream, then the attribute stream.
// A stream is a type byte, a 16-bit little-endian length and that many data bytes.
#include <cstddef>
#include <cstdint>

namespace sslog {

constexpr size_t kImageHeaderBytes = 5;
constexpr size_t kStreamHeaderBytes = 3;

enum ImageStreamType : uint8_t {
  kStreamRaw = 0,      // one byte a cell
  kStreamHighBit = 1,  // byte < 80h: one cell; byte >= 80h: value (byte & 7Fh), then a count
  kStreamEscape = 2,   // an escape word first; escape, count, value is a run; else one cell
};

// In a high-bit stream a byte with this bit set starts a run.
constexpr uint8_t kHighBitRun = 0x80;

// An escape word below this is one byte (runs of 3 bytes), from it on two (runs of 4).
constexpr uint16_t kWordEscapeFrom = 256;

// A run repeats its value at most this often: its count is one byte.
constexpr int kMaxRunLength = 255;

// A stream's length is a 16-bit word.
constexpr size_t kMaxStreamBytes = 0xFFFF;

}  // namespace sslog
