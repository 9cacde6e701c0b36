#pragma once
// The program's fixed-name files in the current directory: each access opens the file and
// closes it at once, so nothing stays open while the operator types. Only regular files
// are opened: a FIFO, a device or a folder under one of the names is refused, never waited
// on. Each call takes the machine's fault plan (null: none), through which the tests make
// the system's calls fail.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_faults.h"

namespace sslog {

struct FileResult {
  int error = 0;        // errno of the failure, 0 on success
  std::string message;  // the system's text for it ("Permission denied")
  bool ok() const { return error == 0; }
};

// Size in bytes; a missing file is an error (ENOENT) the caller may treat as empty.
FileResult fileSize(const std::string& name, int64_t& size);

// The whole file.
FileResult fileReadAll(FileFaults* faults, const std::string& name, std::string& data);

// Record `index` (0-based) of `size` bytes; `got` says how many bytes the file had for it.
FileResult fileReadRecord(const std::string& name, int64_t index, int size, char* out, int& got);

// Writes record `index` (0-based), creating the file; the data is on disk (fsync) before
// success is reported, so the log survives a power loss. A failure leaves the file as it
// was (see fileWriteWhole).
FileResult fileWriteRecord(FileFaults* faults, const std::string& name, int64_t index,
                           const char* data, int size);

// Creates the file empty when it does not exist; an existing file is left as it is.
FileResult fileCreateIfMissing(FileFaults* faults, const std::string& name);

// A file held open for one access made of many reads or writes (loading the whole log,
// writing it all back); closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  FileFaults* faults = nullptr;  // the plan its writes and sync are counted against
  std::string name;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
};

// Opens an existing file for reading and gives its size; a directory is refused (EISDIR).
FileResult fileOpenRead(FileFaults* faults, const std::string& name, OpenFile& file, int64_t& size);
// Reads up to `size` bytes at `offset`; `got` is short only at the end of the file.
FileResult fileReadAt(OpenFile& file, int64_t offset, char* out, size_t size, size_t& got);

// Opens the file for writing (and reading) in place, creating it; nothing is cut off.
FileResult fileOpenWrite(FileFaults* faults, const std::string& name, OpenFile& file);
// The open file's length now.
FileResult fileLength(OpenFile& file, int64_t& size);
// Which file the open one is (its device and inode) and its length now. Two opens of one
// name give the same device and inode only while no other file has been put in its place.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileResult fileIdentity(OpenFile& file, FileIdentity& identity);
// Cuts the open file to `size` bytes.
FileResult fileCut(OpenFile& file, int64_t size);
FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size);
// Writes as fileWriteAt does, but a failure (a full disk part of the way through) leaves
// the file as it was: the bytes it had there are put back, and what the write added past
// its end is cut off again, so that no piece of a record stays behind.
FileResult fileWriteWhole(OpenFile& file, int64_t offset, const char* data, size_t size);
// Syncs and closes: only a success here means the writes are on disk.
FileResult fileSyncClose(OpenFile& file);

// Creates a file that must not exist yet (EEXIST otherwise), for writing.
FileResult fileCreateNew(FileFaults* faults, const std::string& name, OpenFile& file);

// Removes the file; a missing one is no failure.
FileResult fileRemove(const std::string& name);

// Replaces the whole file: written beside it, synced, then renamed over it, so a failed
// write leaves the old file as it was.
FileResult fileReplace(FileFaults* faults, const std::string& name, const std::string& data);

// Replaces the whole file with what `write` puts into it (from offset 0), written beside it
// and put in its place, so a failure leaves the old file as it was; but not synced: for a
// report made again from the log whenever it is asked for, where waiting for the disk buys
// nothing.
FileResult fileReplaceUnsynced(FileFaults* faults, const std::string& name,
                               const std::function<FileResult(OpenFile&)>& write);

// The advisory lock on the current folder that keeps a second copy of the program out of
// it while this one runs. The kernel lets go of it however the process ends, so a crash
// leaves no stale lock; it changes no file.
struct FolderLock {
  int fd = -1;
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
};

// Takes the lock. When another process holds it: EWOULDBLOCK, and `holder` is that
// process's id where the system shows it (0 where it does not). Other failures (a folder
// that cannot be opened, a file system without locks) carry their errno.
FileResult lockFolder(FolderLock& lock, int& holder);

// The same calls without a fault plan, as the tests set up and read back their files.
inline FileResult fileReadAll(const std::string& name, std::string& data) {
  return fileReadAll(nullptr, name, data);
}
inline FileResult fileWriteRecord(const std::string& name, int64_t index, const char* data,
                                  int size) {
  return fileWriteRecord(nullptr, name, index, data, size);
}
inline FileResult fileCreateIfMissing(const std::string& name) {
  return fileCreateIfMissing(nullptr, name);
}
inline FileResult fileOpenRead(const std::string& name, OpenFile& file, int64_t& size) {
  return fileOpenRead(nullptr, name, file, size);
}
inline FileResult fileOpenWrite(const std::string& name, OpenFile& file) {
  return fileOpenWrite(nullptr, name, file);
}
inline FileResult fileReplace(const std::string& name, const std::string& data) {
  return fileReplace(nullptr, name, data);
}
inline FileResult fileReplaceUnsynced(const std::string& name,
                                      const std::function<FileResult(OpenFile&)>& write) {
  return fileReplaceUnsynced(nullptr, name, write);
}

}  // namespace sslog
