#pragma once
// `sslog --keys`: shows every key as the logger receives it, so that an operator can check
// a terminal before the contest, and can write the same lines to a file to send with a report.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace sslog {

// One line describing a key: its count, scan code, character code, shift flags in binary
// and the names of the flags that are set.
std::string describeKey(int count, uint16_t word, uint8_t flags);

// Runs until ESC is pressed twice in a row, then ends the program with code 0. With a
// `record` file, every key line goes to it as well, flushed at once, and so does the input
// protocol line whenever the terminal's answers change it; the caller opened the file.
[[noreturn]] void runKeyDiagnostic(Toolkit& tk, std::FILE* record);

}  // namespace sslog
