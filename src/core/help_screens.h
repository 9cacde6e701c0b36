#pragma once
// F8 and F9: the field explanations and the help text, in turn until ESC.
#include "core/contest_data.h"

namespace sslog {

// Shows the field-explanation picture, then the help text, then again, a key turning the
// page; ESC on either puts the logging screen back as it was and sets AsciiCode to 0.
void showHelp(Logger& lg);

}  // namespace sslog
