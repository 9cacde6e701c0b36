#pragma once
// The BIOS scan codes and character codes the program acts on, named once: the dispatch,
// the entry form, the field editor and the dialogues all compare against these.
#include <cstdint>

namespace sslog {

// Scan codes (the high byte of a key word).
constexpr int16_t kScanEsc = 1;
constexpr int16_t kScanTab = 15;  // Tab, and Shift+Tab with character 0
constexpr int16_t kScanEnter = 28;
constexpr int16_t kScanF1 = 59;
constexpr int16_t kScanF2 = 60;
constexpr int16_t kScanF3 = 61;
constexpr int16_t kScanF4 = 62;
constexpr int16_t kScanF5 = 63;
constexpr int16_t kScanF6 = 64;
constexpr int16_t kScanF7 = 65;
constexpr int16_t kScanF8 = 66;
constexpr int16_t kScanF9 = 67;
constexpr int16_t kScanF10 = 68;
constexpr int16_t kScanHome = 71;
constexpr int16_t kScanUp = 72;
constexpr int16_t kScanPgUp = 73;
constexpr int16_t kScanLeft = 75;
constexpr int16_t kScanRight = 77;
constexpr int16_t kScanEnd = 79;
constexpr int16_t kScanDown = 80;
constexpr int16_t kScanPgDn = 81;
constexpr int16_t kScanIns = 82;
constexpr int16_t kScanDel = 83;
constexpr int16_t kScanCtrlLeft = 115;
constexpr int16_t kScanCtrlRight = 116;
constexpr int16_t kScanCtrlEnd = 117;

// Character codes (the low byte).
constexpr int16_t kCharBackspace = 8;
constexpr int16_t kCharTab = 9;
constexpr int16_t kCharEnter = 13;
constexpr int16_t kCharEscape = 27;

}  // namespace sslog
