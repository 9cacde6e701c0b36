#include "core/break_exit.h"

#include <cerrno>

#include "core/contest_file.h"
#include "core/entry_form.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
#include "core/stamps.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "toolkit/background.h"
#include "toolkit/modal_screen.h"
#include "toolkit/record_store.h"

namespace sslog {
namespace {

constexpr int kOrderlyExit = 0;
// The log is whole in a rescue file, but the folder's own files are not up to date.
constexpr int kRescuedExit = 1;
constexpr int64_t kRescueFailedPauseMs = 2000;
// Names tried in one folder before the next folder: ss-rescue-...dat, then -2 .. -9.
constexpr int kRescueNamesPerFolder = 9;

// Everything is on disk: give back what the start took and end.
[[noreturn]] void endProgram(Logger& lg, int code) {
  releaseRecordStore(lg);
  ClockOff(*lg.tk);
  RemoveHooks(*lg.tk);
  clearScreen(lg);
  platformExit(*lg.tk->machine, code);
}

// The whole log into a new file in the first folder that takes it; a file of an earlier
// rescue is never overwritten. The path written, or "" with `r` saying why the last try
// failed.
std::string writeRescue(Logger& lg, FileResult& r) {
  Machine& m = *lg.tk->machine;
  const std::string stem = "ss-rescue-" + dateStamp(m) + "-" + timeStamp(m);
  for (const std::string& folder : lg.rescueFolders) {
    for (int i = 1; i <= kRescueNamesPerFolder; ++i) {
      const std::string path =
          folder + "/" + stem + (i == 1 ? "" : "-" + std::to_string(i)) + ".dat";
      r = writeRescueFile(lg, path);
      if (r.ok()) return path;
      if (r.error != EEXIST) break;  // this folder will not take it: the next one
    }
  }
  return "";
}

// The end could not save the log in the folder: rather than keep the operator in a
// program he cannot leave, offer the whole log in a file elsewhere, and end once it is
// there. N, or a rescue that fails everywhere, goes back to logging with nothing lost.
void offerRescue(Logger& lg) {
  if (lg.rescueFolders.empty()) return;
  Machine& m = *lg.tk->machine;
  ModalScreen modal = ModalOpen(*lg.tk, lg.params, 1, static_cast<int16_t>(m.video.rows));
  clearScreen(lg);
  printPlainLine(lg, 1, "The contest could not be saved here. Every contact is still in memory.");
  printPlainLine(lg, 3,
                 "Write the log to a rescue file in " + lg.rescueFolders.front() + " ( Y or N ) ?");
  const uint8_t answer = keyChar(readKey(m).word);
  if (answer != 'N' && answer != 'n') {
    FileResult r;
    const std::string path = writeRescue(lg, r);
    if (!path.empty()) {
      printPlainLine(lg, 5, "The log is written to " + path);
      printPlainLine(lg, 6, "Copy it to ss.dat in the contest folder before the next start.");
      printPlainLine(lg, 8, "Press Any Key");
      readKey(m);
      endProgram(lg, kRescuedExit);
    }
    printPlainLine(lg, 5, "The rescue file could not be written: " + r.message);
    pauseMs(m, kRescueFailedPauseMs, true);
  }
  ModalClose(*lg.tk, lg.params, modal);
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
  if (saveContest(lg).ok()) endProgram(lg, kOrderlyExit);
  offerRescue(lg);
}

std::vector<std::string> rescueFolders(const char* home) {
  std::vector<std::string> folders;
  if (home != nullptr && *home != '\0') folders.emplace_back(home);
  folders.emplace_back("/tmp");
  return folders;
}

void saveQuietly(Logger& lg) {
  stampOffTime(lg, false);
  if (writeAllRecords(lg, false).ok()) saveAirTime(lg.contest.airTime, *lg.tk->machine);
}

}  // namespace sslog
