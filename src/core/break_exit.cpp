#include "core/break_exit.h"

#include "core/contest_file.h"
#include "core/entry_form.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
#include "core/stamps.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "toolkit/background.h"
#include "toolkit/record_store.h"

namespace sslog {
namespace {

constexpr int kOrderlyExit = 0;

// Everything is on disk: give back what the start took and end.
[[noreturn]] void endProgram(Logger& lg) {
  releaseRecordStore(lg);
  ClockOff(*lg.tk);
  RemoveHooks(*lg.tk);
  clearScreen(lg);
  platformExit(*lg.tk->machine, kOrderlyExit);
}

}  // namespace

void stampOffTime(Logger& lg, bool report) {
  const int32_t n = lg.contest.qsoCount;
  // With no contact there is no off time to write.
  if (n < 1) return;
  Toolkit& tk = *lg.tk;
  const int16_t store = lg.contest.storeHandle;
  ContactRecord& buffer = lg.record;
  const int got = report ? getRecord(lg, buffer, n) : StoreGet(tk, store, n, &buffer);
  if (got != 0 || checkValue(fieldText(buffer.offTime)) != 0) return;
  setField(buffer.offTime, timeStamp(*tk.machine));
  if (report) {
    putRecord(lg, buffer, n);
  } else {
    StorePut(tk, store, n, &buffer);
  }
}

void takeBreak(Logger& lg) {
  showMessage(lg, kMsgBreak);
  // One key, straight from the keyboard: no echo, no Enter.
  const uint8_t answer = keyChar(readKey(*lg.tk->machine).word);
  if (answer == 'N' || answer == 'n') return;
  stampOffTime(lg, true);
  if (!saveContest(lg).ok()) return;
  endProgram(lg);
}

void saveQuietly(Logger& lg) {
  stampOffTime(lg, false);
  if (writeAllRecords(lg, false).ok()) saveAirTime(lg.contest.airTime, *lg.tk->machine);
}

}  // namespace sslog
