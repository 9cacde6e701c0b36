#pragma once
// The single-line field editor through which all keyboard entry goes.
#include <string>

#include "toolkit/toolkit.h"

namespace sslog {

// Longest field the editor keeps; a longer Length is cut to this (error word -1).
constexpr int kMaxFieldLength = 1022;

// Edits `text` in the field at Row, Column of Length cells until an ending key. Returns the
// field up to its last character that is not a space, FillChar or zero; sets ScanCode,
// AsciiCode, ShiftState and Param4 (the cursor position). The caller prints the field first.
std::string EditField(Toolkit& tk, const std::string& text, ToolkitParams& p);

}  // namespace sslog
