#pragma once
// Code page 437: the glyph of every character byte, and the way back from Unicode.
#include <cstdint>

namespace sslog {

// The Unicode code point shown for a character byte. 0x00 and 0xFF show as a blank,
// and the control range shows the PC's pictures (0x18 up arrow ...), never a control.
char32_t cp437ToUnicode(uint8_t ch);

// The character byte for a Unicode code point, or -1 when code page 437 has none.
int cp437FromUnicode(char32_t cp);

// Appends the UTF-8 form of a code point; returns the number of bytes written (1..4).
int appendUtf8(char32_t cp, char* out);

}  // namespace sslog
