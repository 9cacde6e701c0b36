#pragma once
// One read of the terminal's bytes into the decoder, and when the decoder's time-out may
// settle what is pending.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/terminal/input_decoder.h"

namespace sslog {

struct InputReader {
  int fd = 0;
  // The terminal still held bytes after the last read (the read was cut short by its size,
  // or the keys had no room): they came with the ones read, and are never split from them
  // by the time-out.
  bool backlog = false;
};

enum class ReadResult : uint8_t {
  Read,    // bytes were read (or none were there)
  Closed,  // the terminal went away: as good as a hang-up
};

// Reads up to `room` bytes (0: none, the keys have no room) that the terminal has ready,
// without waiting, and decodes them at `nowMs` into `out`. The time-out settles what is
// pending only when the terminal holds nothing more: bytes that arrived together are never
// split by it, however long the program takes to read them all.
ReadResult readInputBytes(InputReader& reader, DecoderState& decoder, size_t room, int64_t nowMs,
                          std::vector<InputEvent>& out);

}  // namespace sslog
