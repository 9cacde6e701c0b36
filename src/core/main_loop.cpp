#include "core/main_loop.h"

#include "core/contest_file.h"
#include "core/entry_form.h"
#include "core/key_actions.h"
#include "core/multipliers.h"
#include "core/pending.h"
#include "core/plain_screen.h"
#include "core/section_screens.h"
#include "core/section_table.h"
#include "core/stamps.h"
#include "core/store_sizing.h"
#include "screens/screens.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int kLoadFailedExit = 1;

void loadOrStop(Logger& lg) {
  const FileResult r = loadContestData(lg);
  if (r.ok()) return;
  // Starting on an empty log would overwrite the operator's contacts.
  showErrorScreen(lg,
                  "Error reading " + lg.dataFile + ": " + r.message + ". The log is not started.");
  platformExit(*lg.tk->machine, kLoadFailedExit);
}

// F1..F10 as the entry form reports them, one key a line.
// clang-format off
void dispatch(Logger& lg) {
  switch (lg.params.ScanCode) {
    case 59: logContact(lg); break;                     // F1 Validate
    case 60: showMultsWorked(lg); break;                // F2 Mults-had
    case 61: showMultsNeeded(lg); break;                // F3 Mults-need
    case 62: editLastContact(lg); break;                // F4 Previous
    case 63: editPickedContact(lg); break;              // F5 List
    case 64: changeBand(lg); break;                     // F6 Change Band
    case 65: showSectionScreen(lg); break;              // F7 Sections
    case 66:                                            // F8 (no label) and
    case 67: showHelp(lg); break;                       // F9 HELP !
    case 68: writeLogSheet(lg, airMinutes(lg)); break;  // F10 WRITE LOG
    default: break;                                     // any other key: nothing
  }
}
// clang-format on

}  // namespace

void startUp(Logger& lg) {
  ToolkitParams& p = lg.params;
  ToolkitInit(lg);
  p.Row = 15;
  p.Column = 67;
  p.ClockAttr = colorAttr(14, 4);
  p.Param1 = 4;
  InstallHooks(lg);
  lg.contest.qsoCount = 0;
  lg.contest.score = 0;
  clearScreen(lg);
  buildSectionTable(lg);
  createRecordStore(lg);
  loadOrStop(lg);
  // From here on an end the operator did not ask for keeps the log as the orderly end does.
  lg.tk->machine->emergencySave = [&lg] { writeAllRecords(lg, false); };
  if (lg.contest.qsoCount == 0) setUtcClock(lg);
  renumberMultipliers(lg, 0);
  loadAirTime(lg);
  MainScreen(*lg.tk, 0, 0);
  startStatusClock(lg);
  lg.contest.sessionMarker = lg.contest.qsoCount;
}

void mainLoopPass(Logger& lg) {
  ContestData& c = lg.contest;
  drawStatusLine(lg);
  drawRecentPanel(lg);
  if (c.qsoCount > c.sessionMarker) {
    c.sessionStart = timeOfDay(*lg.tk->machine);
    c.sessionMarker = kSessionNoted;
  }
  drawAirTimeLine(lg);
  runEntryForm(lg, c.qsoCount, EntryMode::New);
  if (lg.params.AsciiCode == 27) takeBreak(lg);
  dispatch(lg);
}

void runLogger(Logger& lg) {
  startUp(lg);
  for (;;) mainLoopPass(lg);
}

}  // namespace sslog
