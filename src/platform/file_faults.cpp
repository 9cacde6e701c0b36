#include "platform/file_faults.h"

#include <utility>

namespace sslog {
namespace {

// "sweeps.txt" also names the new file beside it (sweeps.txt.new-...), where the sheet is
// written before it takes the old one's place.
bool names(const std::string& name, const std::string& part) {
  return name.find(part) != std::string::npos;
}

}  // namespace

void FileFaults::fail(FileCall call, int nth, int error, std::string file, size_t keep, int times) {
  FileFault f;
  f.call = call;
  f.nth = nth;
  f.error = error;
  f.file = std::move(file);
  f.keep = keep;
  f.times = times;
  planned.push_back(std::move(f));
}

const FileFault* fileFaultFor(FileFaults* faults, FileCall call, const std::string& name) {
  if (faults == nullptr) return nullptr;
  const FileFault* hit = nullptr;
  for (FileFault& f : faults->planned) {
    if (f.call != call || !names(name, f.file)) continue;
    // Every matching fault counts the call, so that two in one plan count alike.
    ++f.seen;
    if (f.seen >= f.nth && f.seen < f.nth + f.times && hit == nullptr) hit = &f;
  }
  return hit;
}

void fileTrace(FileFaults* faults, FileOp op) {
  if (faults != nullptr && faults->tracing) faults->trace.push_back(std::move(op));
}

}  // namespace sslog
