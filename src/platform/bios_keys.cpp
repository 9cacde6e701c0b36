#include "platform/bios_keys.h"

#include <array>
#include <cstddef>

namespace sslog {
namespace {

constexpr uint16_t word(int scan, int ch) { return static_cast<uint16_t>((scan << 8) | ch); }

// One named key's words: plain, with Shift, with Ctrl, with Alt.
struct NamedRow {
  uint16_t plain, shift, ctrl, alt;
};

// Indexed by BiosKey. The keypad digit rows hold the keys they are without Num Lock.
constexpr std::array<NamedRow, static_cast<size_t>(BiosKey::Count)> kNamed = {{
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Insert
    {0x5300, 0x5300, 0x9300, 0xA300},  // Delete
    {0x5200, 0x5200, 0x9200, 0xA200},  // Kp0 as Insert
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // Kp1 as End
    {0x5000, 0x5000, 0x9100, 0xA000},  // Kp2 as Down
    {0x5100, 0x5100, 0x7600, 0xA100},  // Kp3 as PgDn
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Kp4 as Left
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // Kp5: the keypad centre
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Kp6 as Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Kp7 as Home
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Kp8 as Up
    {0x4900, 0x4900, 0x8400, 0x9900},  // Kp9 as PgUp
    {0x5300, 0x5300, 0x9300, 0xA300},  // KpDecimal as Delete
    {0xE02F, 0xE02F, 0x9500, 0xA400},  // KpDivide: the enhanced keyboard's grey /
    {0x372A, 0x372A, 0x9600, 0x3700},  // KpMultiply
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // KpSubtract
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // KpAdd
    {0xE00D, 0xE00D, 0xE00A, 0xA600},  // KpEnter: the enhanced keyboard's grey Enter
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // KpBegin: Kp5 without Num Lock
}};

// What the keypad digit keys type with Num Lock: scan code and character, Kp0 first.
struct KeypadDigit {
  uint8_t scan;
  char ch;
};
constexpr std::array<KeypadDigit, 11> kKeypadDigits = {{
    {82, '0'},  // Kp0
    {79, '1'},  // Kp1
    {80, '2'},  // Kp2
    {81, '3'},  // Kp3
    {75, '4'},  // Kp4
    {76, '5'},  // Kp5
    {77, '6'},  // Kp6
    {71, '7'},  // Kp7
    {72, '8'},  // Kp8
    {73, '9'},  // Kp9
    {83, '.'},  // KpDecimal
}};

// One key of the US layout: its character, its shifted character, its scan code.
struct UsKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr std::array<UsKey, 48> kUsKeys = {{
    {'1', '!', 2},  {'2', '@', 3},   {'3', '#', 4},  {'4', '$', 5},  // top row
    {'5', '%', 6},  {'6', '^', 7},   {'7', '&', 8},  {'8', '*', 9},  // top row
    {'9', '(', 10}, {'0', ')', 11},  {'-', '_', 12}, {'=', '+', 13}, // top row
    {'q', 'Q', 16}, {'w', 'W', 17},  {'e', 'E', 18}, {'r', 'R', 19}, // upper letter row
    {'t', 'T', 20}, {'y', 'Y', 21},  {'u', 'U', 22}, {'i', 'I', 23}, // upper letter row
    {'o', 'O', 24}, {'p', 'P', 25},  {'[', '{', 26}, {']', '}', 27}, // upper letter row
    {'a', 'A', 30}, {'s', 'S', 31},  {'d', 'D', 32}, {'f', 'F', 33}, // home row
    {'g', 'G', 34}, {'h', 'H', 35},  {'j', 'J', 36}, {'k', 'K', 37}, // home row
    {'l', 'L', 38}, {';', ':', 39},  {'\'', '"', 40}, {'`', '~', 41}, // home row and `
    {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46}, // lower letter row
    {'v', 'V', 47}, {'b', 'B', 48},  {'n', 'N', 49}, {'m', 'M', 50}, // lower letter row
    {',', '<', 51}, {'.', '>', 52},  {'/', '?', 53}, {' ', ' ', 57}, // lower row, space bar
}};

// The BIOS words of Ctrl with the few non-letter keys that have a control character.
struct CtrlWord {
  uint8_t scan;
  uint16_t word;
};
constexpr std::array<CtrlWord, 7> kCtrlWords = {{
    {3, 0x0300},   // Ctrl+2 (Ctrl+@): the NUL character
    {7, 0x071E},   // Ctrl+6 (Ctrl+^)
    {12, 0x0C1F},  // Ctrl+- (Ctrl+_)
    {26, 0x1A1B},  // Ctrl+[
    {27, 0x1B1D},  // Ctrl+]
    {43, 0x2B1C},  // Ctrl+backslash
    {57, 0x3920},  // Ctrl+Space keeps its space
}};

const UsKey* findUsKey(uint32_t ch) {
  for (const UsKey& k : kUsKeys) {
    if (static_cast<uint32_t>(k.plain) == ch || static_cast<uint32_t>(k.shifted) == ch) return &k;
  }
  return nullptr;
}

bool isKeypadDigit(BiosKey key) { return key >= BiosKey::Kp0 && key <= BiosKey::KpDecimal; }

bool isAsciiLetter(uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

uint16_t namedKeyWord(BiosKey key, unsigned mods) {
  if (key >= BiosKey::Count) return 0;
  const bool shift = (mods & kModShift) != 0;
  const bool numLock = (mods & kModNumLock) != 0;
  if (isKeypadDigit(key) && shift != numLock && (mods & (kModCtrl | kModAlt)) == 0) {
    // Shift turns a digit key back into its cursor key and the other way round.
    const KeypadDigit& d =
        kKeypadDigits[static_cast<size_t>(key) - static_cast<size_t>(BiosKey::Kp0)];
    return word(d.scan, d.ch);
  }
  const NamedRow& row = kNamed[static_cast<size_t>(key)];
  if ((mods & kModAlt) != 0) return row.alt;
  if ((mods & kModCtrl) != 0) return row.ctrl;
  if (shift) return row.shift;
  return row.plain;
}

uint8_t asciiScanCode(uint32_t ch) {
  const UsKey* k = findUsKey(ch);
  return k != nullptr ? k->scan : 0;
}

uint32_t asciiShifted(uint32_t ch) {
  const UsKey* k = findUsKey(ch);
  return k != nullptr ? static_cast<uint32_t>(static_cast<unsigned char>(k->shifted)) : ch;
}

uint16_t characterKeyWord(uint8_t ch, uint8_t scan, unsigned mods) {
  if ((mods & kModAlt) != 0 && scan != 0) {
    // The top row's digits, - and = have Alt scans of their own (Alt+1 is 120).
    if (scan >= 2 && scan <= 13) return word(scan + 118, 0);
    // The space bar keeps its space with Alt, as the BIOS gives it.
    if (scan == 57) return word(57, ' ');
    return word(scan, 0);
  }
  if ((mods & kModCtrl) != 0) {
    if (isAsciiLetter(ch)) return word(scan, (ch | 0x20) - 'a' + 1);
    for (const CtrlWord& c : kCtrlWords) {
      if (c.scan == scan && scan != 0) return c.word;
    }
  }
  // Ctrl with a key that has no control character types the key itself: the flags keep Ctrl.
  return word(scan, ch);
}

}  // namespace sslog
