/*
 * Prompts for a contact number on the message line and returns it once checked, or 0. The colour,
 * the position and the ending key share lg.params, so the caller's colour is saved first and
 * restored before any return.
 */
#include "core/stand_in_pick.h"

#include <string>

#include "core/message_line.h"
#include "platform/key_codes.h"
#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

// Inside the message box.
constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 7;

void printAt(Logger& lg, int row, int column, const std::string& text) {
  lg.params.Row = static_cast<int16_t>(row);
  lg.params.Column = static_cast<int16_t>(column);
  PrintAt(*lg.tk, text, lg.params);
}

}  // namespace

int32_t pickContact(Logger& lg, int32_t count) {
  ToolkitParams& p = lg.params;
  const int16_t attr = p.TextAttr;
  p.TextAttr = colorAttr(14, 0);
  const std::string prompt = "Contact number (1-" + std::to_string(count) + "): ";
  clearMessageLine(lg);
  printAt(lg, kPromptRow, kPromptColumn, prompt);
  p.Row = kPromptRow;
  // For a count of 80 the prompt is 23 characters long, so typing starts at column 30.
  p.Column = static_cast<int16_t>(kPromptColumn + prompt.size());
  p.Length = 7;
  p.Param4 = 1;
  const std::string typed = EditField(*lg.tk, "", p);
  clearMessageLine(lg);
  p.TextAttr = attr;
  // Ending the edit with another key drops whatever was typed.
  if (p.AsciiCode != kCharEnter) return 0;
  const std::string digits = TrimBlanks(typed);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const long n = std::stol(digits);
  // With a count of 80, typing 80 gives 80, while 0 and 81 both give 0.
  return (n >= 1 && n <= count) ? static_cast<int32_t>(n) : 0;
}

}  // namespace sslog
