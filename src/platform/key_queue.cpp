#include "platform/key_queue.h"

namespace sslog {

size_t keyQueueRoom(const KeyQueue& q) {
  return q.keys.size() >= kKeyQueueSize ? 0 : kKeyQueueSize - q.keys.size();
}

void keyQueuePush(KeyQueue& q, uint16_t word, uint8_t flags) { q.keys.push_back({word, flags}); }

int keyQueueDeliver(KeyQueue& q, Keyboard& kb) {
  int delivered = 0;
  while (!q.keys.empty() && kb.count < kKeyBufferSize) {
    const BufferedKey key = q.keys.front();
    q.keys.pop_front();
    keyboardStore(kb, key.word, key.flags);
    ++delivered;
  }
  return delivered;
}

}  // namespace sslog
