/*
 * Waiting keys sit in a ring that starts at head and runs for count entries. Storing a key or
 * changing modifiers sets the current flags, then calls the subscribers; taking, taking back and
 * putting keys call none, so a handler can do these during an event without setting off another.
 */
#include "platform/keyboard.h"

#include "platform/key_codes.h"

namespace sslog {
namespace {

uint8_t withInsert(const Keyboard& kb, uint8_t flags) {
  flags = static_cast<uint8_t>(flags & ~kFlagInsert);
  return kb.insertToggle ? static_cast<uint8_t>(flags | kFlagInsert) : flags;
}

bool push(Keyboard& kb, uint16_t word, uint8_t flags) {
  if (kb.count == kKeyBufferSize) return false;
  // With head 14 and 3 keys waiting, the new one goes to slot 17 % 16 = 1.
  kb.buffer[static_cast<size_t>((kb.head + kb.count) % kKeyBufferSize)] = {word, flags};
  ++kb.count;
  return true;
}

}  // namespace

bool keyTogglesInsert(uint16_t word) {
  // Ins with no character is the Insert key itself (a keypad 0 with Num Lock types '0').
  return keyScan(word) == kScanIns && (keyChar(word) == 0 || keyChar(word) == 0xE0);
}

SubscriberId keyboardSubscribe(Keyboard& kb, std::function<void(bool keyStored)> fn) {
  return subscribe(kb.subscribers, std::move(fn));
}

void keyboardUnsubscribe(Keyboard& kb, SubscriberId id) { idListRemove(kb.subscribers, id); }

bool keyboardStore(Keyboard& kb, uint16_t word, uint8_t flags) {
  // Flipped before the flags are built, so the Ins key's own entry carries the new state; it flips
  // even if the full buffer then loses the key.
  if (keyTogglesInsert(word)) kb.insertToggle = !kb.insertToggle;
  flags = withInsert(kb, flags);
  kb.flags = flags;  // the keys held now, until a reader takes an older key
  const bool stored = push(kb, word, flags);
  callSubscribers(kb.subscribers, stored);
  return stored;
}

void keyboardModifiers(Keyboard& kb, uint8_t flags) {
  kb.flags = withInsert(kb, flags);
  callSubscribers(kb.subscribers, false);
}

std::optional<uint16_t> keyboardPeek(const Keyboard& kb) {
  if (kb.count == 0) return std::nullopt;
  return kb.buffer[static_cast<size_t>(kb.head)].word;
}

std::optional<BufferedKey> keyboardTake(Keyboard& kb) {
  if (kb.count == 0) return std::nullopt;
  const BufferedKey key = kb.buffer[static_cast<size_t>(kb.head)];
  kb.head = (kb.head + 1) % kKeyBufferSize;
  --kb.count;
  // A key typed with Shift still reads as shifted after Shift was let go.
  kb.flags = key.flags;
  ++kb.takenCount;
  kb.lastTaken = key.word;
  return key;
}

std::optional<uint16_t> keyboardNewest(const Keyboard& kb) {
  if (kb.count == 0) return std::nullopt;
  return kb.buffer[static_cast<size_t>((kb.head + kb.count - 1) % kKeyBufferSize)].word;
}

void keyboardTakeBack(Keyboard& kb) {
  // Head stays, so the next push overwrites the dropped slot; takenCount and lastTaken do not
  // change.
  if (kb.count > 0) --kb.count;
}

bool keyboardPut(Keyboard& kb, uint16_t word) { return push(kb, word, kb.flags); }

}  // namespace sslog
