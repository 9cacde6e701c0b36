#pragma once
// The BIOS key words of the PC keyboard: what INT 16h would hand the program for a key
// and its modifiers, on a US keyboard with an enhanced BIOS.
#include <cstdint>

namespace sslog {

// Keys that are not characters, as the terminal names them.
enum class BiosKey : uint8_t {
  Esc, Enter, Tab, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Insert, Delete,
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpDecimal,
  KpDivide, KpMultiply, KpSubtract, KpAdd, KpEnter, KpBegin,
  Count,
};

// Modifier bits as terminals encode them (the modifier parameter minus one).
enum TermMods : unsigned {
  kModShift = 1,
  kModAlt = 2,
  kModCtrl = 4,
  kModSuper = 8,
  kModHyper = 16,
  kModMeta = 32,
  kModCapsLock = 64,
  kModNumLock = 128,
};

// F1 + n for n in 0..11.
constexpr BiosKey functionKey(int n) {
  return static_cast<BiosKey>(static_cast<int>(BiosKey::F1) + n);
}

// The key word of a named key with the modifiers (kMod* bits); 0 when the BIOS has none.
// Alt wins over Ctrl, Ctrl over Shift, as the BIOS decides. Keypad digits type their digit
// when Num Lock and Shift differ and neither Ctrl nor Alt is held.
uint16_t namedKeyWord(BiosKey key, unsigned mods);

// The scan code of the US-layout key that types a printable ASCII character (either case,
// shifted or not); 0 for anything else.
uint8_t asciiScanCode(uint32_t ch);

// The character the US-layout key gives with Shift ('a' -> 'A', '1' -> '!'); other
// characters come back unchanged.
uint32_t asciiShifted(uint32_t ch);

// The key word of a character key: `ch` is the code-page-437 character as typed (Shift
// already applied), `scan` the key's scan code (0 when unknown). Alt gives character 0 with
// the scan (the top row's own Alt scans), Ctrl+letter the control character.
uint16_t characterKeyWord(uint8_t ch, uint8_t scan, unsigned mods);

}  // namespace sslog
