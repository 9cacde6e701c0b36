#include "core/main_loop.h"

#include <algorithm>
#include <memory>

#include "airtime/air_time.h"
#include "airtime/clock_file.h"
#include "airtime/utc_dialogue.h"
#include "core/break_exit.h"
#include "core/contest_file.h"
#include "core/entry_form.h"
#include "core/help_screens.h"
#include "core/key_actions.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
#include "core/section_screens.h"
#include "core/section_table.h"
#include "core/stamps.h"
#include "core/status_line.h"
#include "core/store_sizing.h"
#include "picklist/pick_start.h"
#include "platform/key_codes.h"
#include "screens/screens.h"
#include "toolkit/background.h"
#include "toolkit/text_output.h"
#include "toolkit/toolkit_init.h"

namespace sslog {
namespace {

constexpr int kLoadFailedExit = 1;
// A section table that would not sort: the multipliers could not be trusted.
constexpr int kSortFailedExit = 1;

// The log loaded into the store; one that cannot be read is shown, and the start must
// not go on: starting on an empty log would overwrite the operator's contacts.
bool loadLog(Logger& lg) {
  const FileResult r = loadContestData(lg);
  if (r.ok()) return true;
  showErrorScreen(
      lg, "Error reading " + lg.contest.dataFile + ": " + r.message + ". The log is not started.");
  return false;
}

// The clock the UTC dialogue gave this contest in an earlier run. Without one the
// computer's clock stamps, as it did before the logger kept its own; a file that is there
// but cannot be used is said, and never stops the start.
void takeStoredClock(Logger& lg) {
  Machine& m = *lg.tk->machine;
  const StoredClock stored = readClockFile(m.fileFaults, m.backend->systemUtcMs());
  if (stored.state == StoredClock::State::Read) m.clock.offsetMs = stored.offsetMs;
  if (stored.state != StoredClock::State::Refused) return;
  // The reason on the first row, what it means on the next: the screen's text runs on
  // from row to row, so the first is filled out to the screen's width.
  std::string text = stored.why + ".";
  text.resize(std::max(text.size(), static_cast<size_t>(m.video.cols)), ' ');
  showErrorScreen(lg, text +
                          "The computer's clock stamps the contacts; sslog --set-clock sets the "
                          "logger's.");
}

// The remains of a contact whose F1 a power loss cut, moved aside before the log was read:
// that contact was never logged, and the operator must know to log it again.
void sayCutAside(Logger& lg) {
  if (lg.cutAside <= 0) return;
  Machine& m = *lg.tk->machine;
  // The first row is filled out to the screen's width: the second starts on a row of its own.
  std::string text = lg.contest.dataFile + " ended in " + std::to_string(lg.cutAside) +
                     " bytes of a contact a power loss cut before it was logged.";
  text.resize(std::max(text.size(), static_cast<size_t>(m.video.cols)), ' ');
  showErrorScreen(lg, text + "They are kept in " + contestCutAside(lg.contest.dataFile) +
                          ": log that contact again.");
}

// Contacts put into the call index in one turn of the pump: under a millisecond's work on
// this kind of machine, the most a key that comes meanwhile waits; a log of 999,998 is
// indexed in a few dozen turns.
constexpr int32_t kIndexSlice = 30000;

// The call index is made a slice at a time in the turns of the pump in which no key
// waits, once the logging screen is up: neither the start nor a key waits for it, and the
// first Enter on a call of a long log seldom has to go through the log.
void makeCallIndexWhileWaiting(Logger& lg) {
  Machine& m = *lg.tk->machine;
  auto id = std::make_shared<SubscriberId>(0);
  auto begun = std::make_shared<bool>(false);
  lg.contest.callsInSlices = true;
  *id = timerEvery(m, 1, [&lg, &m, id, begun] {
    if (m.keyboard.count > 0 || m.backend->inputWaiting()) return;  // keys first
    const bool more = extendCallIndex(lg.contest, kIndexSlice, !*begun);
    *begun = true;
    if (more) return;
    // Whole, or given up: a search from now on makes it whole where it is not.
    lg.contest.callsInSlices = false;
    timerCancel(m, *id);
  });
}

// F1..F10 as the entry form reports them, one key a line; what a key's sort of the
// sections gave back, for the loop to end on.
// clang-format off
SortResult dispatch(Logger& lg) {
  switch (lg.params.ScanCode) {
    case kScanF1: logContact(lg); break;              // Validate
    case kScanF2: return showMultsWorked(lg);         // Mults-had
    case kScanF3: return showMultsNeeded(lg);         // Mults-need
    case kScanF4: editLastContact(lg); break;         // Previous
    case kScanF5: editPickedContact(lg); break;       // List
    case kScanF6: changeBand(lg); break;              // Change Band
    case kScanF7: showSectionScreen(lg); break;       // Sections
    case kScanF8:                                     // (no label) and
    case kScanF9: showHelp(lg); break;                // HELP !
    case kScanF10: return writeSheetAndSay(lg);       // WRITE LOG
    default: break;                                   // any other key: nothing
  }
  return {};
}
// clang-format on

}  // namespace

StartUp startUp(Logger& lg) {
  ToolkitParams& p = lg.params;
  Toolkit& tk = *lg.tk;
  ToolkitInit(tk, p, PickLayerStart(tk, lg.pick, p));
  p.Row = 15;
  p.Column = 67;
  p.ClockAttr = colorAttr(14, 4);
  p.Param1 = 4;
  InstallHooks(tk, p);
  lg.contest.qsoCount = 0;
  lg.contest.score = 0;
  clearScreen(lg);
  if (!buildSectionTable(lg).ok()) return {false, kSortFailedExit};
  createRecordStore(lg);
  if (!loadLog(lg)) return {false, kLoadFailedExit};
  sayCutAside(lg);
  // From here on an end the operator did not ask for keeps the log as the orderly end does.
  tk.machine->emergencySave = [&lg] { saveQuietly(lg); };
  takeStoredClock(lg);
  if (lg.contest.qsoCount == 0 || lg.askClock) setUtcClock(tk, p);
  renumberMultipliers(lg, 0);
  loadAirTime(lg.contest.airTime);
  MainScreen(tk, 0, 0);
  startStatusClock(lg);
  lg.contest.sessionMarker = lg.contest.qsoCount;
  makeCallIndexWhileWaiting(lg);
  return {};
}

LoopPass mainLoopPass(Logger& lg) {
  ContestData& c = lg.contest;
  drawStatusLine(lg);
  drawRecentPanel(lg);
  if (c.qsoCount > c.sessionMarker) {
    c.airTime.sessionStart = timeOfDay(*lg.tk->machine);
    c.sessionMarker = kSessionNoted;
  }
  drawAirTimeLine(*lg.tk, lg.params, c.airTime, c.qsoCount);
  runEntryForm(lg, c.qsoCount, EntryMode::New);
  if (lg.params.AsciiCode == kCharEscape) takeBreak(lg);
  if (putsEntryAside(lg.params, EntryMode::New, kLeaveForm)) keepEntry(lg);
  if (!dispatch(lg).ok()) return {false, kSortFailedExit};
  return {};
}

void runLogger(Logger& lg) {
  const StartUp started = startUp(lg);
  if (!started.started) platformExit(*lg.tk->machine, started.exitCode);
  for (;;) {
    const LoopPass pass = mainLoopPass(lg);
    if (!pass.goOn) platformExit(*lg.tk->machine, pass.exitCode);
  }
}

}  // namespace sslog
