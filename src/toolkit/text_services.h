#pragma once
// Small string services: trimming blanks, and a CRC-16 over strings.
#include <cstdint>
#include <string>

namespace sslog {

// The text without its leading and trailing spaces, tabs and zero bytes; inner ones stay.
std::string TrimBlanks(const std::string& text);

// Runs the text through the CRC-16 register `crc` (polynomial 1021h, high bit first).
// With finalFlag 0 the register is finished: two zero bytes follow the text and its two
// bytes are swapped, so that the result, the register's low byte then its high byte, is
// the CRC high byte first as it travels after a block (from 0: XMODEM's CRC). Any other
// flag leaves the register open for the next piece of the same message.
std::string StringCrc(int finalFlag, uint16_t& crc, const std::string& text);

}  // namespace sslog
