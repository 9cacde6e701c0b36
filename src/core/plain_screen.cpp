/*
 * Error text takes over the whole screen: a modal is opened over its rows, the cells are blanked,
 * the text is printed and a pause runs before the modal closes.
 */
#include "core/plain_screen.h"

#include "toolkit/modal_screen.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int64_t kErrorPauseMs = 2000;
constexpr uint8_t kPlainAttr = 0x07;  // light grey on black

}  // namespace

void clearScreen(Logger& lg) {
  Video& v = lg.tk->machine->video;
  // A cell is two bytes, character then attribute; testing i + 1 keeps both inside the buffer.
  for (size_t i = 0; i + 1 < v.mem.size(); i += 2) {
    v.mem[i] = ' ';
    v.mem[i + 1] = kPlainAttr;
  }
}

void printPlainLine(Logger& lg, int row, const std::string& text) {
  ToolkitParams& p = lg.params;
  // PrintAt works from the shared block, so the caller's values are put back after it.
  const int16_t oldRow = p.Row, oldColumn = p.Column, oldAttr = p.TextAttr;
  p.Row = static_cast<int16_t>(row);
  p.Column = 1;
  p.TextAttr = kPlainAttr;
  PrintAt(*lg.tk, text, p);
  p.Row = oldRow;
  p.Column = oldColumn;
  p.TextAttr = oldAttr;
}

void showErrorScreen(Logger& lg, const std::string& text) {
  // The screen the operator was working on comes back afterwards.
  ModalScreen modal = ModalOpen(*lg.tk, lg.params, 1, static_cast<int16_t>(lg.tk->machine->video.rows));
  clearScreen(lg);
  printPlainLine(lg, 1, text);
  pauseMs(*lg.tk->machine, kErrorPauseMs, true);
  ModalClose(*lg.tk, lg.params, modal);
}

}  // namespace sslog
