#include "export/export_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "airtime/air_time.h"
#include "airtime/clock_file.h"
#include "core/contest_data.h"
#include "core/rules_choice.h"
#include "export/categories.h"
#include "export/export_log.h"
#include "export/export_write.h"
#include "export/field_checks.h"
#include "export/station_settings.h"
#include "platform/files.h"

namespace sslog {
namespace {

constexpr std::string_view kCommand = "export";

struct Request {
  ExportFormat format = ExportFormat::Cabrillo;
  std::string outFile;  // empty: standard output
  bool help = false;
  std::vector<std::pair<const StationKey*, std::string>> options;
};

constexpr char kUsageLine[] =
    "usage: sslog export cabrillo|adif [-o FILE] [--KEY=VALUE | --KEY VALUE]...\n";

std::string usage() {
  std::string text =
      std::string(kUsageLine) +
      "\n"
      "Writes the log of ./ss.dat as the Cabrillo 3.0 log the contest's sponsor takes\n"
      "(cabrillo) or as an ADIF 3.1 file (adif), to standard output or to FILE, which\n"
      "appears only once it is whole. The station's details come from ./station.conf\n"
      "(key = value lines, # comments) and from these options, which replace it:\n";
  std::string line = " ";
  for (const StationKey& key : stationKeys()) {
    const std::string option = " --" + std::string(key.name);
    if (line.size() + option.size() > 78) {
      text += line + "\n";
      line = " ";
    }
    line += option;
  }
  text += line + "\n";
  text +=
      "call, section, check, precedence and mode (CW or PH) are needed; --address may be\n"
      "given once a line. The categories left out follow from the precedence. Exit status\n"
      "0 when written; 2, with the reason (every contact that cannot be written) and\n"
      "nothing written, otherwise.\n";
  return text;
}

// The value of an option: after '=' in the same word, or the next word.
std::string takeValue(std::string_view arg, size_t nameEnd, int argc, char** argv, int& i,
                      std::string& error) {
  if (nameEnd < arg.size()) return std::string(arg.substr(nameEnd + 1));
  if (i + 1 >= argc) {
    error = std::string(arg) + " needs a value";
    return {};
  }
  return argv[++i];
}

std::string parseRequest(int argc, char** argv, Request& r) {
  int i = 2;
  if (argc > 2 && std::strcmp(argv[2], "--help") == 0) {
    r.help = true;
    return {};
  }
  if (argc <= 2) return "which export: cabrillo or adif";
  const std::string_view format = argv[i++];
  if (format == "cabrillo") {
    r.format = ExportFormat::Cabrillo;
  } else if (format == "adif") {
    r.format = ExportFormat::Adif;
  } else {
    return "unknown export '" + std::string(format) + "': cabrillo or adif";
  }
  std::string error;
  for (; i < argc && error.empty(); ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      r.help = true;
    } else if (arg == "-o") {
      if (i + 1 >= argc) return "-o needs a file";
      r.outFile = argv[++i];
      if (r.outFile.empty()) return "-o needs a file";
    } else if (arg.substr(0, 2) == "--") {
      const size_t equals = std::min(arg.find('='), arg.size());
      const std::string_view name = arg.substr(2, equals - 2);
      const StationKey* key = findStationKey(name);
      if (key == nullptr) return "unknown option '" + std::string(arg.substr(0, equals)) + "'";
      std::string value = takeValue(arg, equals, argc, argv, i, error);
      if (error.empty()) r.options.emplace_back(key, std::move(value));
    } else {
      return "unknown argument '" + std::string(arg) + "'";
    }
  }
  return error;
}

// station.conf when there is one, then the options over it.
std::string stationSettings(const Request& r, StationSettings& s) {
  if (std::string error = readStationFile(s); !error.empty()) return error;
  StationSource options;
  for (const auto& [key, value] : r.options) {
    options.where = "--" + std::string(key->name);
    if (std::string error = setStationValue(s, options, *key, value, true); !error.empty()) {
      return error;
    }
  }
  return {};
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether -o names `own`, one of the logger's files in this folder: the same file by the
// system's word (a link, a hard link, any path to it), or, for one not made yet, a file
// of that name in this folder, which the export would make in its place.
bool namesOwnFile(const std::string& out, const char* own) {
  if (sameFile(out, own)) return true;
  const std::filesystem::path path(out);
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  return path.filename() == own && sameFile(folder, ".");
}

// The files the logger keeps in the contest folder: an export written over one of them
// would lose the log, its rules, the station, the air time, the logger's clock or the
// journal of a write a power loss cut, or the remains of an append one cut.
constexpr const char* kOwnFiles[] = {kContestFile, kStationFile, kRulesFile,  kAirTimeFile,
                                     kClockFile,   kJournalFile, kCutAsideFile};

// A rescue file (ss-rescue-DATE-TIME.dat, in the home folder or /tmp) may be the only
// whole copy of a log whose folder could not be written: named so, or reached so through
// a link, it is never written over.
bool namesRescueFile(const std::string& out) {
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(out, ec);
  for (const std::filesystem::path& p : {std::filesystem::path(out), resolved}) {
    const std::string name = p.filename().string();
    if (name.rfind(kRescueStem, 0) == 0 && p.extension() == ".dat") return true;
  }
  return false;
}

std::string outputRefusal(const Request& r) {
  if (r.outFile.empty()) return {};
  for (const char* own : kOwnFiles) {
    if (namesOwnFile(r.outFile, own)) return "-o " + r.outFile + " would write over " + own;
  }
  if (namesRescueFile(r.outFile)) return "-o " + r.outFile + " would write over a rescue file";
  return {};
}

// The rules the log is kept under, held against the ones the settings ask for; the export
// never changes what ss.rules remembers.
std::string exportRules(const Request& r, const StationSettings& s, ContestRules& rules) {
  RulesRequest request;
  request.asked = askedRules(s);
  request.where = kStationFile;
  for (const auto& option : r.options) {
    if (option.first->text == &StationSettings::rules) request.where = "--rules";
  }
  std::optional<ContestRules> remembered;
  if (std::string error = readRememberedRules(remembered); !error.empty()) return error;
  int64_t size = 0;
  const bool hasContacts = fileSize(kContestFile, size).ok() && size > 0;
  const RulesDecision d = decideRules(request, remembered, hasContacts);
  rules = d.rules;
  return d.refusal;
}

// What the sponsor no longer takes in a log kept under the 1990 rules, which keeps it
// as its own: said, and written all the same.
std::string noLongerTakenNote(const ExportLog& log, const StationSettings& s) {
  const bool location = sectionVerdict(log.checks, s.section) == SectionVerdict::NoLongerTaken;
  if (log.noLongerTaken == 0 && !location) return {};
  std::string note =
      std::string("note: the sponsor no longer takes the sections ") + kNoLongerTakenList;
  if (log.noLongerTaken > 0) {
    note += "; " + std::to_string(log.noLongerTaken) +
            (log.noLongerTaken == 1 ? " contact is" : " contacts are") + " in them";
  }
  if (location) {
    note += (log.noLongerTaken > 0 ? ", and LOCATION is " : "; LOCATION is ") + s.section;
  }
  return note;
}

// A journal beside the log is a write in place that the logger has not finished: a power
// loss or a crash cut it, and ss.dat may hold half a record until the next start finishes
// it. The export does not finish it itself, as the logger may be running and writing.
std::string unfinishedWriteRefusal() {
  struct stat st {};
  if (::lstat(kJournalFile, &st) != 0) return {};
  return std::string(kJournalFile) + " holds a write to " + kContestFile +
         " not finished yet: start sslog in this folder once (or let the running one end its "
         "write), then export again";
}

std::string runRequest(const Request& r, std::FILE* out, std::string& note) {
  if (std::string error = outputRefusal(r); !error.empty()) return error;
  if (std::string error = unfinishedWriteRefusal(); !error.empty()) return error;
  StationSettings s;
  if (std::string error = stationSettings(r, s); !error.empty()) return error;
  ContestRules rules{};
  if (std::string error = exportRules(r, s, rules); !error.empty()) return error;
  ExportLog log(rules);
  if (std::string error = checkStation(s, log.rules, log.sections); !error.empty()) return error;
  // Only the Cabrillo header has categories: ADIF is not refused for them.
  if (r.format == ExportFormat::Cabrillo) {
    if (std::string error = settleCategories(s); !error.empty()) return error;
  }
  if (std::string error = loadExportLog(log); !error.empty()) return error;
  std::string error = r.outFile.empty() ? writeExportStream(r.format, log, s, out)
                                        : writeExportFile(r.format, log, s, r.outFile);
  if (error.empty() && r.format == ExportFormat::Cabrillo) note = noLongerTakenNote(log, s);
  return error;
}

// Each line of a message on its own line of standard error, after the command's name.
void say(std::FILE* err, const std::string& message) {
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    std::fprintf(err, "sslog export: %s\n", message.substr(start, end - start).c_str());
    start = end + 1;
  }
}

}  // namespace

bool isExportCommand(int argc, char** argv) { return argc >= 2 && argv[1] == kCommand; }

int runExportCommand(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Request r;
  if (std::string error = parseRequest(argc, argv, r); !error.empty()) {
    std::fprintf(err, "sslog export: %s\n%s", error.c_str(), kUsageLine);
    return kExportRefused;
  }
  if (r.help) {
    std::fputs(usage().c_str(), out);
    return kExportWritten;
  }
  std::string note;
  const std::string error = runRequest(r, out, note);
  say(err, note);
  if (error.empty()) return kExportWritten;
  say(err, error);
  return kExportRefused;
}

}  // namespace sslog
