#pragma once
// The program's fixed-name files in the current directory: each access opens the file and
// closes it at once, so nothing stays open while the operator types.
#include <cstdint>
#include <string>

namespace sslog {

struct FileResult {
  int error = 0;        // errno of the failure, 0 on success
  std::string message;  // the system's text for it ("Permission denied")
  bool ok() const { return error == 0; }
};

// Size in bytes; a missing file is an error (ENOENT) the caller may treat as empty.
FileResult fileSize(const std::string& name, int64_t& size);

// The whole file.
FileResult fileReadAll(const std::string& name, std::string& data);

// Record `index` (0-based) of `size` bytes; `got` says how many bytes the file had for it.
FileResult fileReadRecord(const std::string& name, int64_t index, int size, char* out, int& got);

// Writes record `index` (0-based), creating the file; the data is on disk (fsync) before
// success is reported, so the log survives a power loss.
FileResult fileWriteRecord(const std::string& name, int64_t index, const char* data, int size);

// Replaces the whole file: written beside it, synced, then renamed over it, so a failed
// write leaves the old file as it was.
FileResult fileReplace(const std::string& name, const std::string& data);

}  // namespace sslog
