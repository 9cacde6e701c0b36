#pragma once
// The logger's spine: the start-up that brings the contest into memory, and the endless
// loop that runs the entry form and acts on the key that ended it.
#include "core/contest_data.h"

namespace sslog {

// The start-up, in its fixed order. A log that cannot be read ends the program with
// exit code 1.
void startUp(Logger& lg);

// One pass: refresh the screen, run the entry form, act on its ending key.
void mainLoopPass(Logger& lg);

// The whole program on a machine the toolkit is attached to; it ends only through the
// orderly exit.
[[noreturn]] void runLogger(Logger& lg);

}  // namespace sslog
