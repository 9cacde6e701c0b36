#include "export/export_log.h"

#include <algorithm>

#include "core/contest_file.h"
#include "core/multipliers.h"
#include "core/section_table.h"
#include "core/store_sizing.h"
#include "platform/files.h"
#include "toolkit/system_probe.h"

namespace sslog {
namespace {

// Free memory that sizes the store at its largest, whatever this computer has free: the
// export must read every contact the logger could have logged.
constexpr int64_t kStoreMemory = int64_t{1} << 30;

std::string cannotRead(const std::string& why) {
  return std::string("cannot read ") + kContestFile + ": " + why;
}

}  // namespace

ExportLog::ExportLog(ContestRules rules) {
  headlessMachine(m, backend);
  backend.setMemAvailable(kStoreMemory);
  ToolkitAttach(tk, m);
  lg.tk = &tk;
  lg.rules = rules;
  runHeadless(m, [this](Machine&) {
    SystemProbe(tk, lg.params);
    buildSectionTable(lg);
  });
  checks = fieldChecks(lg);
}

std::string refusedContacts(std::string lines) {
  const auto count = std::count(lines.begin(), lines.end(), '\n');
  if (count == 0) return lines;
  return lines + std::to_string(count) + (count == 1 ? " contact cannot" : " contacts cannot") +
         " be written: correct " + (count == 1 ? "it" : "them") + " with F5 and export again";
}

std::string loadExportLog(ExportLog& log) {
  int64_t size = 0;
  // Looked at first: the load would create a missing file.
  if (FileResult r = fileSize(log.lg.dataFile, size); !r.ok()) return cannotRead(r.message);
  const int32_t count = recordCountForLength(size);
  std::string error;
  bool returned = false;
  const ProgramExit end = runHeadless(log.m, [&](Machine&) {
    createRecordStore(log.lg);
    ContestData& c = log.lg.contest;
    if (c.storeHandle <= 0) {
      error = "no memory for the contacts";
      return;
    }
    if (count > c.capacity - 1) {
      error = std::string(kContestFile) + " holds " + std::to_string(count) +
              " contacts; the logger keeps at most " + std::to_string(c.capacity - 1);
      return;
    }
    if (FileResult r = loadContestData(log.lg); !r.ok()) {
      error = cannotRead(r.message);
      return;
    }
    renumberMultipliers(log.lg, 0);
    c.score = contestScore(c);
    returned = true;
  });
  if (error.empty() && !returned) {
    error = "the log could not be loaded (stopped with code " + std::to_string(end.code) + ")";
  }
  return error;
}

}  // namespace sslog
