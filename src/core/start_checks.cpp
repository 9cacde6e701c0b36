#include "core/start_checks.h"

#include <cerrno>

#include "airtime/air_time.h"
#include "core/contest_data.h"
#include "core/log_sheet.h"

namespace sslog {
namespace {

// The refusal when another copy holds what `what` names; its process where it is known.
std::string inUse(const std::string& what, int holder) {
  std::string refusal = "sslog: " + what + " is in use by another sslog";
  if (holder > 0) refusal += " (process " + std::to_string(holder) + ")";
  return refusal + "\n";
}

}  // namespace

bool claimFolder(FolderLock& folder, FolderLock& log, std::string& refusal, FileFaults* faults) {
  int holder = 0;
  // Only a copy that is running keeps this one out; without a lock at all the run goes on
  // as it always did.
  if (lockFolder(faults, folder, holder).error == EWOULDBLOCK) {
    refusal = inUse("this folder", holder);
    return false;
  }
  // The same log reached from another folder, through a link to it or to its folder. A log
  // not made yet has no other way in; one that is no regular file is refused when read.
  if (lockLogFile(faults, kContestFile, log, holder).error == EWOULDBLOCK) {
    refusal = inUse(kContestFile, holder);
    return false;
  }
  return true;
}

bool checkProgramFiles(std::string& refusal) {
  for (const char* name : {kAirTimeFile, kLogSheetFile}) {
    int64_t size = 0;
    const FileResult r = fileSize(name, size);
    if (r.ok() || r.error == ENOENT) continue;
    refusal = std::string("sslog: cannot use ") + name + ": " + r.message + "\n";
    return false;
  }
  return true;
}

}  // namespace sslog
