#pragma once
// The numbered messages of row 22 and the labels of the function-key bar.
#include "core/contest_data.h"

namespace sslog {

// Message `code` on row 22 from column 7 in yellow on black, after its tone if it has one.
// Code 4 (a dupe) also blanks the record buffer's call and pauses a second, which a key
// ends. Codes without a message show nothing. Row and TextAttr are kept; Column is left 7.
void showMessage(Logger& lg, int code);

// 67 blanks over the message in the colour of the box's inside; column 74 is not written.
void clearMessageLine(Logger& lg);

// The labels of F1..F10 beside the key names of rows 24 and 25.
void drawKeyBar(Logger& lg);

}  // namespace sslog
