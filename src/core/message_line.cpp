#include "core/message_line.h"

#include <array>
#include <string>

#include "toolkit/text_output.h"

namespace sslog {
namespace {

struct Message {
  int code;
  int toneHz;  // 0: no tone
  int toneTicks;
  const char* text;
};

// Every message is as wide as the box's inside (code 1 one column less), so the next one
// always covers the last. The tones are sounded before the text.
// clang-format off
constexpr std::array<Message, 22> kMessages = {{
    {1, 0, 0,     "     Logging QSO *********** F1 = Validate Entry   ESC = Quit      "},
    {2, 0, 0,     " Editing Previous QSO ** F1 = Validate Changes  ESC = Abort changes "},
    {3, 0, 0,     "         Select Item to Edit and Press Enter  ESC = Abort           "},
    {4, 200, 15,  "   DUP !!!!!   DUP !!!!!!!    DUP !!!!!!!       F5 = View List      "},
    {5, 1000, 5,  "            Take a break from Contest Now ( Y or N ) ?              "},
    {6, 200, 15,  "        ********  INVALID Section   F7 = Valid Sections  *******    "},
    {7, 200, 15,  "     ********  Invalid CHECK # - Valid range is 1 -99 ******        "},
    {9, 0, 0,     "                        Writing Contest Data...                     "},
    {10, 0, 0,    "          Updating Contest Info and Checking For New Mult...        "},
    {11, 0, 0,    "                         One Moment Please...                       "},
    {12, 0, 0,    "                Enter Current Band  (10,15,20,40,80,160)            "},
    {13, 0, 0,    "                    Writing Log Sheet (SWEEPS.TXT)                  "},
    {14, 0, 0,    "                           Press Any Key                            "},
    // Today's rules take a check of 00 and only six precedences.
    {16, 200, 15, "     ********  Invalid CHECK # - Valid range is 00-99 ******        "},
    {17, 200, 15, "     ********  INVALID Precedence - Q A B U M or S  *******         "},
    // A band is one of the contest's six, as the band prompt lists them.
    {18, 200, 15, "     ********  INVALID Band - 10, 15, 20, 40, 80 or 160  ********   "},
    // F1 names the first field of the form that is empty, with the headings' words.
    {19, 200, 15, "     ********  Incomplete QSO - CALL is empty  ********             "},
    {20, 200, 15, "     ********  Incomplete QSO - His# is empty  ********             "},
    {21, 200, 15, "     ********  Incomplete QSO - PREC is empty  ********             "},
    {22, 200, 15, "     ********  Incomplete QSO - Check is empty  ********            "},
    {23, 200, 15, "     ********  Incomplete QSO - Section is empty  ********          "},
    // Another program changed ss.dat: the store's log was written over it whole.
    {24, 200, 15, "  ****  SS.DAT CHANGED outside the logger - log written whole  **** "},
}};
// clang-format on

struct KeyLabel {
  int16_t row;
  int16_t column;
  const char* label;
};

// Beside the key names the main screen shows; F8 has no label.
// clang-format off
constexpr std::array<KeyLabel, 9> kKeyLabels = {{
    {24, 5, "Validate"},     // F1
    {24, 21, "Mults-had"},   // F2
    {24, 36, "Mults-need"},  // F3
    {24, 52, "Previous"},    // F4
    {24, 69, "List"},        // F5
    {25, 5, "Change Band"},  // F6
    {25, 21, "Sections"},    // F7
    {25, 53, "HELP ! "},     // F9
    {25, 69, "WRITE LOG"},   // F10
}};
// clang-format on

constexpr int16_t kMessageRow = 22;
constexpr int16_t kMessageColumn = 7;
constexpr int64_t kDupePauseMs = 1000;

const Message* findMessage(int code) {
  for (const Message& msg : kMessages) {
    if (msg.code == code) return &msg;
  }
  return nullptr;
}

// Prints at row, column in attr, keeping the caller's Row and TextAttr.
void printKeeping(Logger& lg, int16_t row, int16_t column, int16_t attr, const char* text) {
  ToolkitParams& p = lg.params;
  const int16_t oldRow = p.Row;
  const int16_t oldAttr = p.TextAttr;
  p.Row = row;
  p.Column = column;
  p.TextAttr = attr;
  PrintAt(*lg.tk, text, p);
  p.Row = oldRow;
  p.TextAttr = oldAttr;
}

}  // namespace

void showMessage(Logger& lg, int code) {
  const Message* msg = findMessage(code);
  if (msg == nullptr) return;
  Machine& m = *lg.tk->machine;
  if (msg->toneHz != 0) refusalTone(m, msg->toneHz, msg->toneTicks);
  printKeeping(lg, kMessageRow, kMessageColumn, colorAttr(14, 0), msg->text);
  if (code != kMsgDupe) return;
  setField(lg.record.call, "");
  pauseMs(m, kDupePauseMs, true);
}

void showMessageText(Logger& lg, std::string_view text) {
  text = text.substr(0, kMessageTextWidth);
  std::string line((kMessageLineWidth - text.size()) / 2, ' ');
  line += text;
  line.resize(kMessageLineWidth, ' ');
  printKeeping(lg, kMessageRow, kMessageColumn, colorAttr(14, 0), line.c_str());
}

void clearMessageLine(Logger& lg) {
  const std::string blanks(67, ' ');
  printKeeping(lg, kMessageRow, kMessageColumn, colorAttr(12, 0), blanks.c_str());
}

void drawKeyBar(Logger& lg) {
  for (const KeyLabel& key : kKeyLabels) {
    printKeeping(lg, key.row, key.column, colorAttr(15, 4), key.label);
  }
}

}  // namespace sslog
