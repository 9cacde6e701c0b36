#pragma once
// The program's fixed-name files in the current directory: each access opens the file and
// closes it at once, so nothing stays open while the operator types.
#include <cstdint>
#include <functional>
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

// Creates the file empty when it does not exist; an existing file is left as it is.
FileResult fileCreateIfMissing(const std::string& name);

// A file held open for one access made of many reads or writes (loading the whole log,
// writing it all back); closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
};

// Opens an existing file for reading and gives its size; a directory is refused (EISDIR).
FileResult fileOpenRead(const std::string& name, OpenFile& file, int64_t& size);
// Reads up to `size` bytes at `offset`; `got` is short only at the end of the file.
FileResult fileReadAt(OpenFile& file, int64_t offset, char* out, size_t size, size_t& got);

// Opens the file for writing in place, creating it; nothing is cut off.
FileResult fileOpenWrite(const std::string& name, OpenFile& file);
FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size);
// Syncs and closes: only a success here means the writes are on disk.
FileResult fileSyncClose(OpenFile& file);

// Replaces the whole file: written beside it, synced, then renamed over it, so a failed
// write leaves the old file as it was.
FileResult fileReplace(const std::string& name, const std::string& data);

// Replaces the whole file with what `write` puts into it (from offset 0), written beside it
// and put in its place, so a failure leaves the old file as it was; but not synced: for a
// report made again from the log whenever it is asked for, where waiting for the disk buys
// nothing.
FileResult fileReplaceUnsynced(const std::string& name,
                               const std::function<FileResult(OpenFile&)>& write);

}  // namespace sslog
