#include "core/contest_file.h"

#include <utility>

#include "core/message_line.h"
#include "core/plain_screen.h"
#include "core/store_access.h"
#include "screens/screens.h"
#include "toolkit/modal_screen.h"

namespace sslog {
namespace {

// How long the message of a log changed behind the logger's back holds.
constexpr int64_t kLogChangedHoldMs = 2000;

void showFileError(Logger& lg, const std::string& what, const FileResult& r) {
  showErrorScreen(lg, "Error " + what + " " + lg.contest.dataFile + ": " + r.message);
}

// The operator is told that the file had been changed behind the logger's back, and that
// the store's log is in it again: with the refusal tone, held as long as an error screen
// (a key ends the wait early and stays for the form).
void sayLogChanged(Logger& lg) {
  showMessage(lg, kMsgLogChanged);
  pauseMs(*lg.tk->machine, kLogChangedHoldMs, true);
}

}  // namespace

FileResult showLogWrite(Logger& lg, const LogWrite& written, const std::string& what, bool report) {
  if (!report) return written.file;
  showStoreMiss(lg, written.missing);
  if (!written.file.ok()) showFileError(lg, what, written.file);
  if (written.file.ok() && written.whole) sayLogChanged(lg);
  return written.file;
}

FileResult showRecordWrite(Logger& lg, const LogWrite& written, int32_t n) {
  return showLogWrite(lg, written, "writing record " + std::to_string(n) + " to", true);
}

FileResult loadContestData(Logger& lg) {
  Machine& m = *lg.tk->machine;
  ModalScreen saved = ModalOpen(*lg.tk, lg.params, 1, static_cast<int16_t>(m.video.rows));
  StarFieldScreen(*lg.tk, 0, 0);
  // The picture goes out now: a long load must not look like a blank screen.
  m.backend->present(m);
  ContactLog& log = logOf(lg);
  log.qsoCount = 0;
  if (FileResult r = createContestFile(log); !r.ok()) showFileError(lg, "creating", r);
  const LogLoad load = loadContacts(log);
  showPutFailure(lg, load.put);
  ModalClose(*lg.tk, lg.params, saved);
  return load.read;
}

FileResult writeRecord(Logger& lg, const ContactRecord& buffer, int32_t n) {
  return showRecordWrite(lg, writeContact(logOf(lg), buffer, n), n);
}

FileResult writeAllRecords(Logger& lg, bool report) {
  return showLogWrite(lg, writeAllContacts(logOf(lg)), "writing", report);
}

FileResult writeRescueFile(Logger& lg, const std::string& path) {
  return writeRescueFile(logOf(lg), path);
}

}  // namespace sslog
