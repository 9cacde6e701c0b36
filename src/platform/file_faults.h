#pragma once
// Failures a test asks the file layer for: the nth open, write, sync or rename of a file
// fails with the errno it names, as a full disk, a failing disk, a read-only file system, a
// file-size limit or a denied permission would make it fail. The headless machine holds
// the plan; the real terminal has none, and every call goes to the system.
#include <cstddef>
#include <string>
#include <vector>

namespace sslog {

enum class FileCall { Open, Write, Sync, Rename };

struct FileFault {
  FileCall call = FileCall::Write;
  int nth = 1;       // the nth such call on a matching file fails, counted from 1
  int times = 1;     // and so do the calls after it, this many in all (a disk that
                     // stays full)
  int error = 0;     // the errno it fails with
  std::string file;  // the file's name holds this; empty: every file
  size_t keep = 0;   // a failed write first writes this many of its bytes, as a disk
                     // that fills up part of the way through does
  int seen = 0;      // matching calls so far
};

struct FileFaults {
  std::vector<FileFault> planned;
  // Adds a fault to the plan.
  void fail(FileCall call, int nth, int error, std::string file = {}, size_t keep = 0,
            int times = 1);
};

// Counts the call against the plan; the fault that makes it fail, or null. Without a plan
// (null) every call goes through.
const FileFault* fileFaultFor(FileFaults* faults, FileCall call, const std::string& name);

}  // namespace sslog
