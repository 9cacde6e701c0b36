#pragma once
// The plain screen the logger falls back on: cleared, with a line of text at the top, as
// store and file failures are shown.
#include <string>

#include "core/contest_data.h"

namespace sslog {

// Every cell a blank in light grey on black.
void clearScreen(Logger& lg);

// Clears the screen, shows the text at the top left and waits 2 seconds (a key ends the
// wait and stays for whoever reads next); then the screen, the cursor and the clock are
// as they were.
void showErrorScreen(Logger& lg, const std::string& text);

// Prints a line at the left of the given row in light grey on black; the parameter
// block's position and attribute stay as they were.
void printPlainLine(Logger& lg, int row, const std::string& text);

}  // namespace sslog
