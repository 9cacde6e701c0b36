#include "toolkit/modal_screen.h"

#include "toolkit/background.h"
#include "toolkit/save_restore.h"

namespace sslog {

ModalScreen ModalOpen(Toolkit& tk, ToolkitParams& p, int16_t top, int16_t bottom) {
  ModalScreen modal;
  const Video& v = tk.machine->video;
  modal.row = p.Row;
  modal.column = p.Column;
  modal.cursorRow = v.cursorRow;
  modal.cursorCol = v.cursorCol;
  modal.cursorStart = v.cursorStart;
  modal.cursorEnd = v.cursorEnd;
  modal.clockWasOn = tk.background.clockOn;
  ClockOff(tk);
  p.Row = top;
  p.BottomRow = bottom;
  p.Column = 1;
  p.RightColumn = static_cast<int16_t>(v.cols);
  p.Param1 = 0;
  p.SaveSegment = 0;
  p.SaveOffset = 0;
  // Exactly the rows asked for: a shadow left set by an earlier box must not widen them.
  const int16_t shadow = p.ShadowAttr;
  p.ShadowAttr = 0;
  modal.handle = SaveRect(tk, p);
  p.ShadowAttr = shadow;
  p.Row = modal.row;
  p.Column = modal.column;
  return modal;
}

void ModalClose(Toolkit& tk, ToolkitParams& p, ModalScreen& modal) {
  if (modal.handle >= 0) {
    p.SaveSegment = modal.handle;
    p.SaveOffset = 0;
    p.Param1 = 0;  // the block is freed
    p.Param2 = 0;  // back where it came from
    RestoreRect(tk, p);
    modal.handle = -1;
  }
  Video& v = tk.machine->video;
  videoSetCursor(v, modal.cursorRow, modal.cursorCol);
  videoSetCursorShape(v, modal.cursorStart, modal.cursorEnd);
  p.Row = modal.row;
  p.Column = modal.column;
  // Where and as it ran before: the next update draws it again.
  if (modal.clockWasOn) ClockResume(tk);
  p.AsciiCode = 0;
}

}  // namespace sslog
