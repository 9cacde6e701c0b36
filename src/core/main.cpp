// sslog: the Sweepstakes logger.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/break_exit.h"
#include "core/contest_data.h"
#include "core/contest_file.h"
#include "core/keys_diagnostic.h"
#include "core/main_loop.h"
#include "core/start_checks.h"
#include "export/export_command.h"
#include "platform/terminal/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

constexpr char kUsage[] = "usage: sslog [--help | --version | --keys[=FILE]]\n";

constexpr char kHelp[] =
    "sslog - a full-screen logger for the November Sweepstakes contest\n"
    "\n"
    "usage: sslog [--help | --version | --keys[=FILE]]\n"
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
    "  export       the log for the contest's sponsor (Cabrillo) or as ADIF, with the\n"
    "               station's details from station.conf: sslog export --help\n";

enum class Mode { Log, Keys };

constexpr char kKeysOption[] = "--keys";
constexpr size_t kKeysOptionLength = sizeof kKeysOption - 1;

// "--keys" or "--keys=FILE"; `file` is left empty for the first.
bool isKeysOption(const char* arg, std::string& file) {
  if (std::strncmp(arg, kKeysOption, kKeysOptionLength) != 0) return false;
  const char* rest = arg + kKeysOptionLength;
  if (*rest == '\0') return true;
  if (*rest != '=' || rest[1] == '\0') return false;
  file = rest + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // An export needs no terminal: it runs and ends before the screen would be taken.
  if (sslog::isExportCommand(argc, argv)) return sslog::runExportCommand(argc, argv, stdout, stderr);
  Mode mode = Mode::Log;
  std::string keysFile;
  if (argc > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2) {
    if (std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("sslog %s\n", SSLOG_VERSION);
      return 0;
    }
    if (!isKeysOption(argv[1], keysFile)) {
      std::fprintf(stderr, "sslog: unknown argument '%s'\n%s", argv[1], kUsage);
      return 2;
    }
    mode = Mode::Keys;
  }
  // Held for the whole run: a second copy in this folder would log over this one's records.
  sslog::FolderLock folderLock;
  sslog::Logger logger;
  if (mode == Mode::Log) {
    std::string refusal;
    if (!sslog::claimFolder(folderLock, refusal)) {
      std::fputs(refusal.c_str(), stderr);
      return 1;
    }
    // Before the screen is taken: never start on an empty log that would then overwrite
    // the operator's contacts. The one read of the log: the store takes its memory over.
    const sslog::FileResult r = sslog::preloadContestFile(sslog::kContestFile, logger.preload);
    if (!r.ok()) {
      std::fprintf(stderr, "sslog: cannot read %s: %s\n", sslog::kContestFile, r.message.c_str());
      return 1;
    }
    if (!sslog::checkProgramFiles(refusal)) {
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
  if (mode == Mode::Keys) sslog::runKeyDiagnostic(toolkit, keysRecord);
  logger.tk = &toolkit;
  logger.rescueFolders = sslog::rescueFolders(std::getenv("HOME"));
  sslog::runLogger(logger);
}
