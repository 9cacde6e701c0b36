#pragma once
// Keys that came in faster than the program takes them (a paste, type-ahead while the
// window is too small): kept in order until the BIOS buffer has room, none ever lost. A
// queue that holds kKeyQueueSize keys asks its reader to stop reading the terminal until
// the program has taken some; the terminal's own flow control holds the rest meanwhile.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/keyboard.h"

namespace sslog {

constexpr size_t kKeyQueueSize = 4096;

struct KeyQueue {
  std::deque<BufferedKey> keys;
};

// How many more keys the queue takes before the terminal must wait; 0 when full.
size_t keyQueueRoom(const KeyQueue& q);

// Adds a key at the end. Never refused: one read past the room (a decoder flushing what it
// held back) only makes the queue a little longer.
void keyQueuePush(KeyQueue& q, uint16_t word, uint8_t flags);

// Stores keys from the front into the BIOS buffer while it has room; how many went in.
int keyQueueDeliver(KeyQueue& q, Keyboard& kb);

}  // namespace sslog
