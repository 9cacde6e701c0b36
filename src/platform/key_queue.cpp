/*
 * Key events wait here in arrival order and go to the BIOS buffer from the front, until a key
 * finds it full.
 */
#include "platform/key_queue.h"

namespace sslog {

size_t keyQueueRoom(const KeyQueue& q) {
  // The queue may have grown past kKeyQueueSize, where the unsigned subtraction would wrap.
  return q.keys.size() >= kKeyQueueSize ? 0 : kKeyQueueSize - q.keys.size();
}

void keyQueuePush(KeyQueue& q, uint16_t word, uint8_t flags, QueuedKind kind) {
  q.keys.push_back({{word, flags}, kind});
}

int keyQueueDeliver(KeyQueue& q, Keyboard& kb) {
  int delivered = 0;
  while (!q.keys.empty()) {
    const QueuedKey queued = q.keys.front();
    // A NoKey event passes even a full buffer, but not a key blocked ahead of it.
    if (queued.kind != QueuedKind::NoKey && kb.count == kKeyBufferSize) break;
    q.keys.pop_front();
    if (queued.kind == QueuedKind::NoKey) {
      keyboardModifiers(kb, queued.key.flags);
      continue;
    }
    keyboardStore(kb, queued.key.word, queued.key.flags);
    if (queued.kind == QueuedKind::Pasted) keyboardModifiers(kb, queued.key.flags);
    ++delivered;
  }
  return delivered;
}

}  // namespace sslog
