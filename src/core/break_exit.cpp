#include "core/break_exit.h"

#include <cerrno>
#include <utility>

#include "core/contact_record.h"
#include "core/contest_file.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
#include "core/stamps.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "platform/files.h"
#include "toolkit/background.h"
#include "toolkit/modal_screen.h"

namespace sslog {
namespace {

constexpr int kOrderlyExit = 0;
// The log is whole in a rescue file, but the folder's own files are not up to date.
constexpr int kRescuedExit = 1;
constexpr int64_t kRescueFailedPauseMs = 2000;
// Names tried in one folder before the next folder: ss-rescue-...dat, then -2 .. -9.
constexpr int kRescueNamesPerFolder = 9;

// ss.dat with its folder, as the line left on the terminal names it.
std::string logPath(const Logger& lg) { return pathHere(lg.contest.dataFile); }

// The lines the terminal keeps after the end, on its own screen: where the log is now.
std::string keptNote(const Logger& lg) {
  return "The log is " + logPath(lg) +
         "; to send it in, run in that folder: sslog export cabrillo -o CALL.log";
}

std::string rescuedNote(const Logger& lg, const std::string& rescue) {
  return "The log could not be written to " + logPath(lg) + "; the whole log is in " + rescue +
         ": copy it to ss.dat before the next start.";
}

std::string lostNote(const Logger& lg, const FileResult& log, const FileResult& rescue) {
  std::string note = "The log could not be written to " + logPath(lg) + " (" + log.message + ")";
  if (!rescue.ok()) note += ", nor to a rescue file (" + rescue.message + ")";
  return note + ".";
}

// Everything is on disk: give back what the start took and end, leaving `note` for the
// terminal's own screen.
[[noreturn]] void endProgram(Logger& lg, int code, std::string note) {
  lg.tk->machine->endNote = std::move(note);
  releaseRecordStore(lg);
  ClockOff(*lg.tk);
  RemoveHooks(*lg.tk);
  clearScreen(lg);
  platformExit(*lg.tk->machine, code);
}

// The whole log into a new file in the first folder that takes it; a file of an earlier
// rescue is never overwritten. The path written, or "" with `r` saying why the last try
// failed (no folder to try: `r` is left as it was).
std::string writeRescue(Logger& lg, FileResult& r) {
  Machine& m = *lg.tk->machine;
  const std::string stem = kRescueStem + dateStamp(m) + "-" + timeStamp(m);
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

// The rescue file is written: the air time goes where it always goes, since airtime.dat
// may well take it though ss.dat did not; the program then says where the log is and ends.
[[noreturn]] void endRescued(Logger& lg, const std::string& path) {
  Machine& m = *lg.tk->machine;
  printPlainLine(lg, 5, "The log is written to " + path);
  printPlainLine(lg, 6, "Copy it to ss.dat in the contest folder before the next start.");
  const FileResult air = saveAirTime(lg.contest.airTime, m);
  if (!air.ok()) {
    printPlainLine(lg, 7, "The air time could not be written: " + air.message);
  }
  // All that can be kept is kept: a signal from here on only ends the program, with the
  // line that says where the log is; a second save would count the run's minutes twice.
  const std::string note = rescuedNote(lg, path);
  m.emergencySave = nullptr;
  m.endNote = note;
  printPlainLine(lg, 8, "Press Any Key");
  readKey(m);
  endProgram(lg, kRescuedExit, note);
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
    if (!path.empty()) endRescued(lg, path);
    printPlainLine(lg, 5, "The rescue file could not be written: " + r.message);
    pauseMs(m, kRescueFailedPauseMs, true);
  }
  ModalClose(*lg.tk, lg.params, modal);
}

// The stop did not happen: the last contact gets back the off time it had before it, so
// that the stop that goes through stamps its own time. When ss.dat took the whole log
// (only the air time failed), its copy of the contact goes back as well.
void takeBackOffTime(Logger& lg, const std::string& before, bool logWritten) {
  const int32_t n = lg.contest.qsoCount;
  ContactRecord& buffer = lg.record;
  if (getRecord(lg, buffer, n) != 0) return;
  setField(buffer.offTime, before);
  if (putRecord(lg, buffer, n) == 0 && logWritten) writeRecord(lg, buffer, n);
}

}  // namespace

std::optional<std::string> stampOffTime(Logger& lg, bool report) {
  const int32_t n = lg.contest.qsoCount;
  // With no contact there is no off time to write.
  if (n < 1) return std::nullopt;
  ContactRecord& buffer = lg.record;
  const int got = report ? getRecord(lg, buffer, n) : getContact(lg.contest, n, buffer);
  if (got != 0 || checkValue(fieldText(buffer.offTime)) != 0) return std::nullopt;
  const std::string before = fieldText(buffer.offTime);
  setField(buffer.offTime, timeStamp(*lg.tk->machine));
  const int put = report ? putRecord(lg, buffer, n) : putContact(lg.contest, n, buffer);
  if (put != 0) return std::nullopt;
  return before;
}

void takeBreak(Logger& lg) {
  showMessage(lg, kMsgBreak);
  // One key, straight from the keyboard: no echo, no Enter.
  const uint8_t answer = keyChar(readKey(*lg.tk->machine).word);
  if (answer == 'N' || answer == 'n') return;
  const std::optional<std::string> offBefore = stampOffTime(lg, true);
  const ContestSave saved = saveContest(lg);
  if (saved.ok()) endProgram(lg, kOrderlyExit, keptNote(lg));
  offerRescue(lg);  // written, the program ends there
  if (offBefore) takeBackOffTime(lg, *offBefore, saved.log.ok());
}

std::vector<std::string> rescueFolders(const char* home) {
  std::vector<std::string> folders;
  if (home != nullptr && *home != '\0') folders.emplace_back(home);
  folders.emplace_back("/tmp");
  return folders;
}

void saveQuietly(Logger& lg) {
  Machine& m = *lg.tk->machine;
  stampOffTime(lg, false);
  const FileResult log = writeAllRecords(lg, false);
  // The contacts that only memory holds must not end with the program: the log goes to
  // a rescue file, unasked, as the operator would have been offered at the end.
  FileResult rescue;
  const std::string path = log.ok() ? "" : writeRescue(lg, rescue);
  // airtime.dat may take the run's minutes though ss.dat did not.
  saveAirTime(lg.contest.airTime, m);
  if (log.ok()) {
    m.endNote = keptNote(lg);
  } else {
    m.endNote = path.empty() ? lostNote(lg, log, rescue) : rescuedNote(lg, path);
  }
}

}  // namespace sslog
