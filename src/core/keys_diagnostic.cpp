#include "core/keys_diagnostic.h"

#include <cstdio>
#include <deque>

#include "platform/keyboard.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int kFirstListRow = 6;
constexpr int kListRows = 18;
constexpr int16_t kTitleAttr = 0x1F;  // bright white on blue
constexpr int16_t kTextAttr = 0x07;

// Names of the shift-flag bits, bit 0 first.
constexpr const char* kFlagNames[8] = {"RShift", "LShift", "Ctrl", "Alt",
                                       "Scroll", "Num",    "Caps", "Ins"};

void printRow(Toolkit& tk, ToolkitParams& p, int row, const std::string& text, int16_t attr) {
  std::string line = text;
  line.resize(80, ' ');
  p.Row = static_cast<int16_t>(row);
  p.Column = 1;
  p.TextAttr = attr;
  PrintAt(tk, line, p);
}

std::string protocolLine(Machine& m) { return "input protocol: " + m.backend->inputProtocol(); }

void drawHeader(Toolkit& tk, ToolkitParams& p) {
  printRow(tk, p, 1, " sslog key check: each key as the logger receives it", kTitleAttr);
  printRow(tk, p, 2, " Press ESC twice in a row to end.", kTextAttr);
  printRow(tk, p, 3, " " + protocolLine(*tk.machine), kTextAttr);
}

// Flushed line by line: whatever arrived before a hang or a kill is in the file.
void recordLine(std::FILE* record, const std::string& line) {
  if (record == nullptr) return;
  std::fprintf(record, "%s\n", line.c_str());
  std::fflush(record);
}

// Keys read before the terminal answered came in plainer forms: the file says under which
// protocol each key arrived.
void recordProtocolChange(Machine& m, std::FILE* record, std::string& recorded) {
  const std::string now = protocolLine(m);
  if (now == recorded) return;
  recorded = now;
  recordLine(record, now);
}

}  // namespace

std::string describeKey(int count, uint16_t word, uint8_t flags) {
  char text[96];
  char bits[9];
  for (int i = 0; i < 8; ++i) bits[i] = (flags & (0x80 >> i)) ? '1' : '0';
  bits[8] = '\0';
  std::snprintf(text, sizeof text, "#%-4d scan %3d  char %3d  flags %s ", count, keyScan(word),
                keyChar(word), bits);
  std::string line(text);
  for (int i = 0; i < 8; ++i) {
    if (flags & (1 << i)) {
      line += ' ';
      line += kFlagNames[i];
    }
  }
  return line;
}

void runKeyDiagnostic(Toolkit& tk, std::FILE* record) {
  Machine& m = *tk.machine;
  ToolkitParams p;
  std::deque<std::string> lines;
  std::string recordedProtocol;
  int count = 0;
  bool lastWasEsc = false;
  for (;;) {
    drawHeader(tk, p);
    recordProtocolChange(m, record, recordedProtocol);
    for (int i = 0; i < kListRows; ++i) {
      const size_t at = static_cast<size_t>(i);
      printRow(tk, p, kFirstListRow + i, at < lines.size() ? lines[at] : std::string(), kTextAttr);
    }
    // The protocol line follows the terminal's answers, which come while we wait.
    if (!pauseMs(m, 100, true)) continue;
    const BufferedKey key = readKey(m);
    lines.push_back(describeKey(++count, key.word, key.flags));
    recordProtocolChange(m, record, recordedProtocol);
    recordLine(record, lines.back());
    if (lines.size() > static_cast<size_t>(kListRows)) lines.pop_front();
    const bool esc = key.word == keyWord(1, 27);
    if (esc && lastWasEsc) platformExit(m, 0);
    lastWasEsc = esc;
  }
}

}  // namespace sslog
