#pragma once
// The logger's spine: the start-up that brings the contest into memory, and the endless
// loop that runs the entry form and acts on the key that ended it.
#include "core/contest_data.h"

namespace sslog {

// What the start-up got done: the logging screen is up, or the program must end with
// `exitCode` (a log that cannot be read, or a section table that would not sort: 1, once
// the operator has been shown why).
struct StartUp {
  bool started = true;
  int exitCode = 0;
};

// The start-up, in its fixed order; it stops at the first step that fails.
StartUp startUp(Logger& lg);

// What one pass of the loop got done: the loop goes on, or the program must end with
// `exitCode` (a list of sections that would not sort: its multipliers cannot be trusted).
struct LoopPass {
  bool goOn = true;
  int exitCode = 0;
};

// One pass: refresh the screen, run the entry form, act on its ending key.
LoopPass mainLoopPass(Logger& lg);

// The whole program on a machine the toolkit is attached to; it ends only through the
// orderly exit, or at a start-up that cannot go on with the code the start gives.
[[noreturn]] void runLogger(Logger& lg);

}  // namespace sslog
