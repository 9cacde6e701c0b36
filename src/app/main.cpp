// sslog: the Sweepstakes logger.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/break_exit.h"
#include "core/contest_data.h"
#include "core/contest_file.h"
#include "core/keys_diagnostic.h"
#include "core/main_loop.h"
#include "core/rules_choice.h"
#include "core/start_checks.h"
#include "core/start_options.h"
#include "export/export_command.h"
#include "export/station_settings.h"
#include "platform/terminal/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

constexpr char kUsage[] =
    "usage: sslog [--help | --version | --keys[=FILE]]\n"
    "       sslog [--rules=1990|current] [--switch-rules] [--set-clock]\n";

constexpr char kHelp[] =
    "sslog - a full-screen logger for the November Sweepstakes contest\n"
    "\n"
    "usage: sslog [--help | --version | --keys[=FILE]]\n"
    "       sslog [--rules=1990|current] [--switch-rules] [--set-clock]\n"
    "       sslog export cabrillo|adif [options]\n"
    "\n"
    "Run it in the directory that holds the contest's files (ss.dat, airtime.dat,\n"
    "sweeps.txt); it needs a terminal of at least 80 x 25.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "  --keys       show each key as the logger receives it (ESC twice ends), to check\n"
    "               a terminal before the contest\n"
    "  --keys=FILE  the same, and each key's line written to FILE as well, flushed as\n"
    "               it comes, to send with a report\n"
    "  --rules=1990     the original rules, the default: 77 sections, checks 1 to 99\n"
    "  --rules=current  today's rules: 85 sections, checks 00 to 99, precedences\n"
    "                   Q A B U M S; station.conf may say the same (rules = current)\n"
    "  --switch-rules   go on with a log under the rules asked for, not the ones it has\n"
    "                   been kept under so far (which ss.rules remembers)\n"
    "  --set-clock      ask for the UTC date and time at this start too, as a new\n"
    "                   contest does; the logger keeps its clock in ss.clock\n"
    "  export       the log for the contest's sponsor (Cabrillo) or as ADIF, with the\n"
    "               station's details from station.conf: sslog export --help\n"
    "\n"
    "Everything else (the keys, the files, the exit codes): man sslog\n";

// The rules of this run: asked for by --rules or station.conf, held against the ones the
// log is kept under, and remembered when they are new for it. False with the line to
// show when the run must not go on.
bool settleRules(const sslog::StartOptions& o, bool logHasContacts, sslog::ContestRules& rules,
                 std::string& refusal) {
  sslog::StationSettings station;
  std::string error = sslog::readStationFile(station);
  sslog::RulesRequest request;
  request.asked = o.rules ? o.rules : sslog::askedRules(station);
  request.where = o.rules ? "--rules" : sslog::kStationFile;
  request.switching = o.switchRules;
  std::optional<sslog::ContestRules> remembered;
  if (error.empty()) error = sslog::readRememberedRules(remembered);
  sslog::RulesDecision d;
  if (error.empty()) d = sslog::decideRules(request, remembered, logHasContacts);
  if (error.empty() && !d.refusal.empty()) {
    error = d.refusal;
    if (request.asked && !o.switchRules) {
      error += "\nsslog: to keep it under the " + std::string(sslog::rulesName(*request.asked)) +
               " rules from now on, start sslog once with --switch-rules as well";
    }
  }
  if (error.empty() && d.remember) error = sslog::rememberRules(d.rules);
  if (!error.empty()) {
    refusal = "sslog: " + error + "\n";
    return false;
  }
  rules = d.rules;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // An export needs no terminal: it runs and ends before the screen would be taken.
  if (sslog::isExportCommand(argc, argv))
    return sslog::runExportCommand(argc, argv, stdout, stderr);
  sslog::StartOptions options;
  if (const std::string error = sslog::parseStartOptions(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "sslog: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.mode == sslog::StartMode::Help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (options.mode == sslog::StartMode::Version) {
    std::printf("sslog %s\n", SSLOG_VERSION);
    return 0;
  }
  const bool logging = options.mode == sslog::StartMode::Log;
  const std::string& keysFile = options.keysFile;
  // Held for the whole run: a second copy in this folder, or on this log from another
  // folder, would log over this one's records.
  sslog::FolderLock folderLock, logLock;
  sslog::Logger logger;
  if (logging) {
    std::string refusal;
    if (!sslog::claimFolder(folderLock, logLock, refusal)) {
      std::fputs(refusal.c_str(), stderr);
      return 1;
    }
    // A write in place that a power loss cut short is finished before the log is read.
    if (const sslog::FileResult r =
            sslog::finishContestWrite(sslog::kContestFile, nullptr, &logger.cutAside);
        !r.ok()) {
      std::fprintf(stderr, "sslog: cannot finish the last write to %s (%s): %s\n",
                   sslog::kContestFile, sslog::contestJournal(sslog::kContestFile).c_str(),
                   r.message.c_str());
      return 1;
    }
    // Before the screen is taken: never start on an empty log that would then overwrite
    // the operator's contacts. The one read of the log: the store takes its memory over.
    const sslog::FileResult r =
        sslog::preloadContestFile(sslog::kContestFile, logger.contest.preload);
    if (!r.ok()) {
      std::fprintf(stderr, "sslog: cannot read %s: %s\n", sslog::kContestFile, r.message.c_str());
      return 1;
    }
    if (!sslog::checkProgramFiles(refusal) ||
        !settleRules(options, logger.contest.preload.records > 0, logger.rules, refusal)) {
      std::fputs(refusal.c_str(), stderr);
      return 1;
    }
  }
  // Opened before the screen is taken, so that a path that cannot be written is said plainly.
  std::FILE* keysRecord = nullptr;
  if (!keysFile.empty()) {
    keysRecord = std::fopen(keysFile.c_str(), "w");
    if (keysRecord == nullptr) {
      std::fprintf(stderr, "sslog: cannot write %s: %s\n", keysFile.c_str(), std::strerror(errno));
      return 1;
    }
  }
  sslog::Machine machine;
  sslog::TerminalBackend terminal;
  machine.backend = &terminal;
  std::string error;
  if (!terminal.open(machine, error)) {
    std::fprintf(stderr, "sslog: %s\n", error.c_str());
    return 2;
  }
  sslog::Toolkit toolkit;
  sslog::ToolkitAttach(toolkit, machine);
  if (!logging) sslog::runKeyDiagnostic(toolkit, keysRecord);
  logger.tk = &toolkit;
  logger.askClock = options.setClock;
  logger.rescueFolders = sslog::rescueFolders(std::getenv("HOME"));
  sslog::runLogger(logger);
}
