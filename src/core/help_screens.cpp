#include "core/help_screens.h"

#include "platform/key_codes.h"
#include "screens/screens.h"
#include "toolkit/modal_screen.h"

namespace sslog {
namespace {

// True when the key that turned the page was ESC.
bool escapeRead(Logger& lg) { return keyChar(readKey(*lg.tk->machine).word) == kCharEscape; }

}  // namespace

void showHelp(Logger& lg) {
  Toolkit& tk = *lg.tk;
  ModalScreen modal = ModalOpen(tk, lg.params, 1, static_cast<int16_t>(tk.machine->video.rows));
  for (;;) {
    FieldHelpScreen(tk, 0, 0);
    if (escapeRead(lg)) break;
    HelpTextScreen(tk, 0, 0);
    if (escapeRead(lg)) break;
  }
  ModalClose(tk, lg.params, modal);
}

}  // namespace sslog
