#pragma once
// Failures a test asks the file layer for: the nth open, write, sync, rename or lock of a
// file fails with the errno it names, as a full disk, a failing disk, a read-only file
// system, a file-size limit or a denied permission would make it fail. The headless machine
// holds the plan; the real terminal has none, and every call goes to the system.
//
// The plan can also keep a trace of what the file layer asked of the system (every write,
// sync, rename, removal and new file, in order), so that a test can play a power loss at any
// point of it back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sslog {

enum class FileCall { Open, Write, Sync, Rename, Lock };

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

// One change the system was asked for, as the trace keeps it. A write that reached the
// file is traced only for the bytes that got there; a sync only once the system said it
// was done.
struct FileOp {
  enum Kind {
    Create,      // `name` made, empty
    Write,       // `bytes` at `offset` of `name`
    Truncate,    // `name` cut to `offset` bytes
    Sync,        // `name`'s data on disk
    SyncFolder,  // the folder `name`'s entries on disk
    Rename,      // `name` takes the place of `to`
    Remove,      // `name` gone
  };
  Kind kind = Write;
  std::string name;
  std::string to;
  int64_t offset = 0;
  std::string bytes;
};

struct FileFaults {
  std::vector<FileFault> planned;
  bool tracing = false;       // keep `trace` from now on
  std::vector<FileOp> trace;  // what was asked of the system while tracing
  std::string lockList;       // where a lock's holder is looked up; empty: the kernel's
  // Adds a fault to the plan.
  void fail(FileCall call, int nth, int error, std::string file = {}, size_t keep = 0,
            int times = 1);
};

// Counts the call against the plan; the fault that makes it fail, or null. Without a plan
// (null) every call goes through.
const FileFault* fileFaultFor(FileFaults* faults, FileCall call, const std::string& name);

// Adds the change to the plan's trace when it keeps one.
void fileTrace(FileFaults* faults, FileOp op);

}  // namespace sslog
