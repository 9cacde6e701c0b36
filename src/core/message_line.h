#pragma once
// The numbered messages of row 22 and the labels of the function-key bar.
#include <cstddef>
#include <string_view>

#include "core/contest_data.h"
#include "core/message_codes.h"

namespace sslog {

// Message `code` on row 22 from column 7 in yellow on black, after its tone if it has one.
// Code 4 (a dupe) also blanks the record buffer's call and pauses a second, which a key
// ends. Codes without a message show nothing. Row and TextAttr are kept; Column is left 7.
void showMessage(Logger& lg, int code);

// The box's inside from column 7, which a message covers whole.
constexpr size_t kMessageLineWidth = 68;
// The widest text showMessageText shows: the box's inside but a blank at each end.
constexpr size_t kMessageTextWidth = kMessageLineWidth - 2;

// A message made while the program runs (where a file went), centred over the whole
// message in the messages' colour, without a tone; a longer text is cut to the width.
void showMessageText(Logger& lg, std::string_view text);

// 67 blanks over the message in the colour of the box's inside; column 74 is not written.
void clearMessageLine(Logger& lg);

// The labels of F1..F10 beside the key names of rows 24 and 25.
void drawKeyBar(Logger& lg);

}  // namespace sslog
