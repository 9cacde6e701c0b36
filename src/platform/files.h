#pragma once
// The program's fixed-name files in the current directory: each access opens the file and
// closes it at once, so nothing stays open while the operator types (only the locks are
// held). Only regular files are opened: a FIFO, a device or a folder under one of the names
// is refused, never waited on; the one exception is an export's output named for a stream
// (fileWriteStream). Each call takes the machine's fault plan (null: none), through which
// the tests make the system's calls fail and see what was asked of the system.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_faults.h"

namespace sslog {

struct FileResult {
  int error = 0;        // errno of the failure, 0 on success
  std::string message;  // the system's text for it ("Permission denied")
  bool ok() const { return error == 0; }
};

// The full path of `name` in the current folder, to show the operator where a file is;
// the name alone where the folder cannot be told.
std::string pathHere(const std::string& name);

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

// Creates the file empty when it does not exist, its name synced to disk; an existing file
// is left as it is.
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
// A mark of the program's own last write, to tell later whether another program has
// written the open file since: its modification time set to now on the fine clock
// (`stamp`, in ns; 0 where it cannot be set). Any write after it gives the file the
// system's own time, which is another.
FileResult fileStamp(OpenFile& file, int64_t& stamp);
// The open file's modification time in ns.
FileResult fileModified(OpenFile& file, int64_t& modified);
// The same, but 0 while it lies less than 100 ms in the past: a write in the same tick of
// the system's clock for file times might leave it as it is.
FileResult fileSettledModified(OpenFile& file, int64_t& modified);
// Cuts the open file to `size` bytes.
FileResult fileCut(OpenFile& file, int64_t size);
FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size);
// Writes as fileWriteAt does, but a failure (a full disk part of the way through) leaves
// the file as it was: the bytes it had there are put back, and what the write added past
// its end is cut off again, so that no piece of a record stays behind. Putting back is
// itself a write that can fail: `putBack`, when given, says whether the file is as it was
// after a failure (true after a success).
FileResult fileWriteWhole(OpenFile& file, int64_t offset, const char* data, size_t size,
                          bool* putBack = nullptr);
// Syncs, the file kept open: only a success here means the writes are on disk.
FileResult fileSync(OpenFile& file);
// Syncs and closes: only a success here means the writes are on disk.
FileResult fileSyncClose(OpenFile& file);
// Closes without a sync, for a file whose writes were synced already.
FileResult fileClose(OpenFile& file);

// Replaces the whole file: written into a new file beside it under a name nothing had (so
// no link planted there is followed), synced, renamed over it, and the folder synced. A
// failed write leaves the old file as it was; a power loss leaves the old or the new. A
// link under `name` is replaced, never written through.
FileResult fileReplace(FileFaults* faults, const std::string& name, const std::string& data);

// The same with what `write` puts into the new file (from offset 0), for a file made a
// block at a time.
FileResult fileReplaceWith(FileFaults* faults, const std::string& name,
                           const std::function<FileResult(OpenFile&)>& write);

// The same for a file that must not exist yet (EEXIST, and nothing written, when it does):
// `name` appears whole or not at all.
FileResult fileCreateWith(FileFaults* faults, const std::string& name,
                          const std::function<FileResult(OpenFile&)>& write);

// Whether `name` is something written to as a stream, not replaced: a FIFO, a device, a
// socket, or a link to one. A regular file, a folder or nothing at all is not.
bool fileIsStream(const std::string& name);

// Writes the bytes to such a stream, opened without making or cutting anything (a FIFO
// waits for its reader, as a shell's redirection does). Should a regular file have taken its
// place meanwhile, nothing is written to it (EINVAL).
FileResult fileWriteStream(const std::string& name, const std::string& bytes);

// The disk writes a sector of this many bytes whole or not at all: bytes changed inside one
// sector of a file, and inside its length, are old or new after a power loss, never a mix.
constexpr int64_t kDiskSector = 512;
inline bool inOneSector(int64_t offset, size_t size) {
  return size > 0 &&
         offset / kDiskSector == (offset + static_cast<int64_t>(size) - 1) / kDiskSector;
}

// Bytes to go at `offset` of a file.
struct FilePiece {
  int64_t offset = 0;
  const char* data = nullptr;
  size_t size = 0;
};

// Writes the pieces in place in the open file so that a power loss at any moment leaves
// each piece old or new, never a sector of one and a sector of the other: they go first
// into a new journal file at `journal`, which is synced (its name too) before the file is
// touched; then into the file, which is synced; then the journal is removed. A journal
// already there, left by a write that failed, is carried out first. Each piece is written
// as fileWriteWhole writes it. With no pieces, only a journal left over is carried out.
FileResult fileWriteJournaled(OpenFile& file, const std::string& journal,
                              const std::vector<FilePiece>& pieces);

// At a start, before the file is read: a whole journal beside `name` is carried out into
// it (the write in place it stood for may have been cut by a power loss), synced, and
// removed; one that is not whole (its own write was cut, so the file was not touched yet)
// is removed. A failure means the file may hold a piece cut in two: it must not be read.
FileResult fileFinishJournal(FileFaults* faults, const std::string& name,
                             const std::string& journal);

// The advisory lock on the current folder, or on the log file itself, that keeps a second
// copy of the program out of it while this one runs. The kernel lets go of it however the
// process ends, so a crash leaves no stale lock; it changes no file.
struct FolderLock {
  int fd = -1;
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
};

// Takes the folder's lock. When another process holds it: EWOULDBLOCK, and `holder` is that
// process's id where the system shows it (0 where it does not). Other failures (a folder
// that cannot be opened, a file system without locks) carry their errno.
FileResult lockFolder(FileFaults* faults, FolderLock& lock, int& holder);

// The same lock on an existing regular file: one log reached from two folders (through a
// link) is still one log. Anything but a regular file is refused (EINVAL) and not locked.
FileResult lockLogFile(FileFaults* faults, const std::string& name, FolderLock& lock, int& holder);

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
inline FileResult fileReplaceWith(const std::string& name,
                                  const std::function<FileResult(OpenFile&)>& write) {
  return fileReplaceWith(nullptr, name, write);
}
inline FileResult lockFolder(FolderLock& lock, int& holder) {
  return lockFolder(nullptr, lock, holder);
}

}  // namespace sslog
