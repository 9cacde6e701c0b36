#pragma once
// `sslog --keys`: shows every key as the logger receives it, so that an operator can check
// a terminal before the contest.
#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace sslog {

// One line describing a key: its count, scan code, character code, shift flags in binary
// and the names of the flags that are set.
std::string describeKey(int count, uint16_t word, uint8_t flags);

// Runs until ESC is pressed twice in a row, then ends the program with code 0.
[[noreturn]] void runKeyDiagnostic(Toolkit& tk);

}  // namespace sslog
