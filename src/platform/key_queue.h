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

// What a queued event does when its turn comes.
enum class QueuedKind : uint8_t {
  Press,   // a key into the buffer
  NoKey,   // a release or a key that adds none: new flags only, so a repeat stops in order
  Pasted,  // a pasted character: a press and its release at once
};

struct QueuedKey {
  BufferedKey key;
  QueuedKind kind = QueuedKind::Press;
};

struct KeyQueue {
  std::deque<QueuedKey> keys;
};

// How many more keys the queue takes before the terminal must wait; 0 when full.
size_t keyQueueRoom(const KeyQueue& q);

// Adds a key at the end. Never refused: one read past the room (a decoder flushing what it
// held back) only makes the queue a little longer.
void keyQueuePush(KeyQueue& q, uint16_t word, uint8_t flags,
                  QueuedKind kind = QueuedKind::Press);

// Stores keys from the front into the BIOS buffer while it has room (an event that adds no
// key takes none); how many went in.
int keyQueueDeliver(KeyQueue& q, Keyboard& kb);

}  // namespace sslog
