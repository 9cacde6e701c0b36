#include "core/start_checks.h"

#include <cerrno>

#include "airtime/air_time.h"
#include "core/log_sheet.h"

namespace sslog {

bool claimFolder(FolderLock& lock, std::string& refusal) {
  int holder = 0;
  const FileResult r = lockFolder(lock, holder);
  // Only a copy that is running keeps this one out; without a lock at all the run goes on
  // as it always did.
  if (r.error != EWOULDBLOCK) return true;
  refusal = "sslog: this folder is in use by another sslog";
  if (holder > 0) refusal += " (process " + std::to_string(holder) + ")";
  refusal += "\n";
  return false;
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
