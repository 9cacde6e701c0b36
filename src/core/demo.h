#pragma once
// A stand-in for the logging screen while it is being built: a framed box with one
// editable field. ESC ends the program.
#include "toolkit/toolkit.h"

namespace sslog {

[[noreturn]] void runDemo(Toolkit& tk);

}  // namespace sslog
