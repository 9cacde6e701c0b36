#pragma once
// Numbers as the logger prints them.
#include <cstdint>
#include <string>

namespace sslog {

// The decimal digits with a minus sign when negative; with `signBlank`, a blank stands
// before a number that is not negative (" 12", "-3").
std::string signedDecimal(int64_t value, bool signBlank);

// The form numbers take on the screen and in the log sheet: a blank or a minus sign, the
// digits, one trailing blank (" 12 ", "-1 ").
std::string numberForm(int64_t value);

// num / den rounded to the nearest whole number, halves to even (den > 0).
int64_t divideRounded(int64_t num, int64_t den);

}  // namespace sslog
