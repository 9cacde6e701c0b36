/*
 * Looks once at the keyboard and the mouse through PollKeyMouse, takes a key it reports out of the
 * buffer and turns it into a string. The event fields and the key are cleared first, so a look
 * that finds nothing leaves them empty.
 */
#include "picklist/key_mouse.h"

#include "picklist/mouse_layer.h"
#include "platform/key_codes.h"

namespace sslog {
namespace {

constexpr int kGreyKeyMark = 224;
constexpr char kCtrlBreakScan = 0x46;  // what the poll reports for key word 0
// Alt with 1..9, 0 gives scan codes 120..129; the digit keys themselves are 2..11.
constexpr int16_t kScanAlt1 = 120;
constexpr int16_t kScanAlt0 = 129;
constexpr int16_t kAltDigitOffset = 118;

std::string keyString(uint16_t word) {
  if (word == 0) return std::string{'\0', static_cast<char>(kCtrlBreakScan)};
  const uint8_t ch = keyChar(word);
  if (ch == 0 || ch == kGreyKeyMark) return std::string{'\0', static_cast<char>(keyScan(word))};
  return std::string(1, static_cast<char>(ch));
}

}  // namespace

void GetKeyOrMouse(PickLayer& pl, ToolkitParams& p, std::string& key, int16_t /*value*/) {
  p.LeftButton = 0;
  p.RightButton = 0;
  p.ShiftState = 0;
  p.ScanCode = 0;
  p.AsciiCode = 0;
  key.clear();
  PollKeyMouse(pl, p);
  // PollKeyMouse leaves the key in the buffer. With a button down the two codes are the pointer's
  // column and row, hence the button test.
  if (p.LeftButton == 0 && p.RightButton == 0 && (p.ScanCode > 0 || p.AsciiCode > 0)) {
    if (const auto taken = keyboardTake(pl.tk->machine->keyboard)) key = keyString(taken->word);
  }
  p.ShiftState = static_cast<int16_t>(p.ShiftState & 0x0F);
  if (p.ScanCode == kGreyKeyMark && p.AsciiCode == kCharEnter) p.ScanCode = kScanEnter;
  if (p.AsciiCode == 0 && p.ScanCode >= kScanAlt1 && p.ScanCode <= kScanAlt0) {
    // Alt with 3 arrives as 122 and leaves as 4; the string is rebuilt to match.
    p.ScanCode = static_cast<int16_t>(p.ScanCode - kAltDigitOffset);
    key = std::string{'\0', static_cast<char>(p.ScanCode)};
  }
}

}  // namespace sslog
