#pragma once
// The terminal input decoder: bytes in, BIOS-level events out. Pure: no I/O, no clock of its
// own; the caller feeds the time so that a lone ESC can be settled by a time-out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace sslog {

enum class InputKind : uint8_t {
  Key,       // a key that gives a BIOS key word (press or repeat; release when `release`)
  Modifier,  // a modifier or lock key alone (kitty): only the shift flags change
  Mouse,     // a mouse report in text cells
  Reply,     // a terminal reply, consumed
};

enum class ReplyKind : uint8_t {
  None,
  KittyFlags,  // CSI ? flags u: the terminal speaks the kitty keyboard protocol
  DeviceAttributes,  // CSI ? ... c: the DA1 answer that ends the start-up queries
  SyncOutput,  // CSI ? 2026 ; n $ y: synchronized output mode report (n = 1 or 2: supported)
  ModifyOtherKeys,  // CSI > 4 ; n m: xterm's modifyOtherKeys level, answering CSI ? 4 m
  CursorStyle,      // DCS 1 $ r n SP q ST: the cursor style (DECSCUSR n) answering DECRQSS
  Other,
};

struct InputEvent {
  InputKind kind = InputKind::Key;
  uint16_t keyWord = 0;    // scan code << 8 | character code (Key only)
  uint8_t shiftFlags = 0;  // bits 0..3 always; bits 4..6 only when `locksKnown`
  bool locksKnown = false; // the terminal told the Caps and Num Lock states (kitty)
  bool release = false;    // a key release (kitty with event types)
  bool repeat = false;     // the terminal's own key repeat (kitty with event types)
  bool pasted = false;     // typed by a bracketed paste: no key is held down for it
  int mouseRow = 0;        // 1-based text cell (Mouse)
  int mouseCol = 0;
  uint8_t mouseButtons = 0;  // bit 0 left, 1 right, 2 middle: the buttons held after this report
  ReplyKind reply = ReplyKind::None;
  int replyValue = 0;      // kitty flags, the sync-output mode, modifyOtherKeys level, cursor style
  bool operator==(const InputEvent&) const = default;
};

struct DecoderState {
  std::string pending;        // bytes of a sequence not yet complete
  int64_t pendingSinceMs = 0; // when the first pending byte came
  int64_t lastByteMs = 0;     // when the last byte came: a silence ends a string or a paste
  bool inPaste = false;       // between ESC [ 200 ~ and ESC [ 201 ~
  size_t pasteBytes = 0;      // bytes of the paste so far
  std::string pasteUtf8;      // partial UTF-8 sequence inside text
  // Modifier keys held, as kitty's LEFT_SHIFT / RIGHT_SHIFT ... events tell them.
  bool leftShift = false, rightShift = false, leftCtrl = false, rightCtrl = false;
  bool leftAlt = false, rightAlt = false;
  bool sawModifierEvents = false;  // once kitty reported a modifier key alone
  // Caps and Num Lock (kModCapsLock | kModNumLock) as the last key told them, or as a lock
  // key's own press turned them since: the press's bits may still be those from before it.
  unsigned lockMods = 0;
  uint8_t mouseButtons = 0;
  int kittyFlags = 0;     // the terminal's CSI ? flags u answer: non-zero, keys come the kitty way
  bool overlong = false;  // `pending` holds only the head of a sequence too long to keep
  size_t skippedBytes = 0;  // bytes of that sequence skipped so far
  bool linuxConsole = false;  // set by the caller: the Linux console's own key forms apply
};

// `pending` stays shorter than this. A sequence longer than this is skipped to its end,
// unread, whether it came in one read or in many.
constexpr size_t kMaxPendingBytes = 256;

// A sequence still not ended after this many bytes is given up: what follows is read afresh.
constexpr size_t kMaxSkippedBytes = 65536;

// Time after which a lone ESC (or an unfinished sequence) is taken as typed. A string
// (OSC, DCS, APC, PM, SOS) counts it from its last byte, as it may come in many reads.
constexpr int64_t kEscTimeoutMs = 50;

// A paste whose end marker does not come ends after this silence, or after this many
// bytes: the keys after it are keys again.
constexpr int64_t kPasteSilenceMs = 200;
constexpr size_t kMaxPasteBytes = 16384;

// Decodes the bytes; complete events go to `out`. An incomplete tail stays pending.
// `continued`: the bytes were already waiting in the terminal when the ones before them were
// read, so they came with them: nothing pending is settled by the time-out before them,
// however late they are read.
void decodeBytes(DecoderState& state, std::string_view bytes, int64_t nowMs,
                 std::vector<InputEvent>& out, bool continued = false);

// Settles what is pending when its time-out has passed (a lone ESC is the ESC key), and
// ends a paste that fell silent without its end marker.
void decodeTimeout(DecoderState& state, int64_t nowMs, std::vector<InputEvent>& out);

// When decodeTimeout should next be called, or -1 when nothing is pending and no paste is
// under way.
int64_t decoderDeadline(const DecoderState& state);

}  // namespace sslog
