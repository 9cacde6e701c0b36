#include "export/export_log.h"

#include <algorithm>

#include "platform/files.h"

namespace sslog {
namespace {

std::string cannotRead(const std::string& why) {
  return std::string("cannot read ") + kContestFile + ": " + why;
}

}  // namespace

ExportLog::ExportLog(ContestRules r)
    : rules(r), sections(sectionTableFor(r)), checks(fieldChecks(r)) {
  contacts.readOnly = true;
  contacts.workedSections =
      StringArray{std::vector<std::string>(static_cast<size_t>(sections.count)), 1, 1};
}

std::string refusedContacts(std::string lines) {
  const auto count = std::count(lines.begin(), lines.end(), '\n');
  if (count == 0) return lines;
  return lines + std::to_string(count) + (count == 1 ? " contact cannot" : " contacts cannot") +
         " be written: correct " + (count == 1 ? "it" : "them") + " with F5 and export again";
}

std::string loadExportLog(ExportLog& log) {
  ContactLog& c = log.contacts;
  int64_t size = 0;
  // Looked at first: a missing file is an error, and nothing creates it.
  if (FileResult r = fileSize(c.dataFile, size); !r.ok()) return cannotRead(r.message);
  const int32_t count = recordCountForLength(size);
  // The store at its largest, whatever this computer has free: the export must read
  // every contact the logger could have logged.
  if (createContactStore(c, kMaxCapacity) <= 0) return "no memory for the contacts";
  if (count > c.capacity - 1) {
    return std::string(kContestFile) + " holds " + std::to_string(count) +
           " contacts; the logger keeps at most " + std::to_string(c.capacity - 1);
  }
  if (const LogLoad load = loadContacts(c); !load.read.ok()) return cannotRead(load.read.message);
  renumberContacts(c);
  c.score = contestScore(c);
  return {};
}

}  // namespace sslog
