#pragma once
// The BIOS keyboard: a 16-entry buffer of key words and the shift-flag byte.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/subscribers.h"

namespace sslog {

// Shift-flag byte bits: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock,
// 5 Num Lock, 6 Caps Lock, 7 Insert toggle.
constexpr uint8_t kFlagRightShift = 0x01;
constexpr uint8_t kFlagLeftShift = 0x02;
constexpr uint8_t kFlagCtrl = 0x04;
constexpr uint8_t kFlagAlt = 0x08;
constexpr uint8_t kFlagScrollLock = 0x10;
constexpr uint8_t kFlagNumLock = 0x20;
constexpr uint8_t kFlagCapsLock = 0x40;
constexpr uint8_t kFlagInsert = 0x80;

// A key word is scan code << 8 | character code.
constexpr uint8_t keyScan(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint8_t keyChar(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
constexpr uint16_t keyWord(int scan, int ch) { return static_cast<uint16_t>((scan << 8) | ch); }

struct BufferedKey {
  uint16_t word = 0;
  uint8_t flags = 0;  // the shift flags that held when the key was pressed
};

constexpr int kKeyBufferSize = 16;

struct Keyboard {
  std::array<BufferedKey, kKeyBufferSize> buffer{};
  int head = 0;               // next key to read
  int count = 0;              // keys waiting
  uint8_t flags = 0;          // the shift-flag byte as a reader sees it now
  bool insertToggle = false;  // flips on every Ins press
  // The terminal reports key releases and marks its own repeats: a handler may repeat held
  // keys itself, since it learns when they are let go. Without them the terminal's own
  // repeat is all there is.
  bool releasesReported = false;
  // Keys taken so far, and the word of the last one: whether one key came straight after
  // another (the speaker tells a refused key's repeat by it).
  uint32_t takenCount = 0;
  uint16_t lastTaken = 0;
  // Called after every key event has been stored, in the order they subscribed, as handlers
  // chained after the BIOS keyboard interrupt were; the argument says whether the event put a
  // key into the buffer.
  Subscribers<bool> subscribers;
};

// A handler of every key event from now on; the id takes it out again.
SubscriberId keyboardSubscribe(Keyboard& kb, std::function<void(bool keyStored)> fn);
void keyboardUnsubscribe(Keyboard& kb, SubscriberId id);

// A key press from the terminal. Ins flips the Insert toggle. False when the buffer is full
// (the key is lost, as the BIOS loses it). The subscribers run either way.
bool keyboardStore(Keyboard& kb, uint16_t word, uint8_t flags);

// A change of the modifier or lock keys alone, or a key release: new flags, no key.
void keyboardModifiers(Keyboard& kb, uint8_t flags);

// Whether the key word is the Insert key itself, which flips the Insert toggle.
bool keyTogglesInsert(uint16_t word);

// The next key word without taking it.
std::optional<uint16_t> keyboardPeek(const Keyboard& kb);

// Takes the next key; its flags become the current flags.
std::optional<BufferedKey> keyboardTake(Keyboard& kb);

// The newest key waiting: the one a key event has just stored.
std::optional<uint16_t> keyboardNewest(const Keyboard& kb);

// Takes the newest key back out (a handler that repeats keys drops the keyboard's own
// repeat of the same key). Nothing when the buffer is empty.
void keyboardTakeBack(Keyboard& kb);

// Puts a key word into the buffer with the current flags, with no key event and no Insert
// toggle (a handler's own repeat). False when the buffer is full.
bool keyboardPut(Keyboard& kb, uint16_t word);

}  // namespace sslog
