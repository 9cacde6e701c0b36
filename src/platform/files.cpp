#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace sslog {
namespace {

FileResult failure(int error) { return FileResult{error, std::strerror(error)}; }

// A FIFO, a device or a socket under one of the program's names. A folder keeps the
// system's own EISDIR.
FileResult notRegular() { return FileResult{EINVAL, "not a regular file"}; }

FileResult checkKind(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return failure(EISDIR);
  if (!S_ISREG(st.st_mode)) return notRegular();
  return {};
}

// The planned failure of a call, if the plan has one for it.
bool faulted(FileFaults* faults, FileCall call, const std::string& name, int& error) {
  const FileFault* f = fileFaultFor(faults, call, name);
  if (f == nullptr) return false;
  error = f->error;
  return true;
}

void traceWrite(OpenFile& file, off_t offset, const char* data, size_t size) {
  if (file.faults == nullptr || !file.faults->tracing) return;
  fileTrace(file.faults, {FileOp::Write, file.name, {}, offset, std::string(data, size)});
}

FileResult writeAll(OpenFile& file, const char* data, size_t size, off_t offset) {
  int planned = 0;
  if (const FileFault* f = fileFaultFor(file.faults, FileCall::Write, file.name)) {
    // Part of it reaches the file first, as it does on a disk that fills up.
    const size_t keep = std::min(f->keep, size);
    planned = f->error;
    if (keep > 0 && ::pwrite(file.fd, data, keep, offset) < 0) return failure(errno);
    if (keep > 0) traceWrite(file, offset, data, keep);
  }
  if (planned != 0) return failure(planned);
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(file.fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno);
    traceWrite(file, offset + static_cast<off_t>(done), data + done, static_cast<size_t>(n));
    done += static_cast<size_t>(n);
  }
  return {};
}

FileResult readAt(int fd, char* out, size_t size, off_t offset, size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return {};
}

// Opens without waiting (a FIFO with nobody at its other end would hold the open for
// ever) and keeps the file only when it is a regular one.
FileResult openFor(FileFaults* faults, const std::string& name, int flags, OpenFile& file) {
  file.faults = faults;
  file.name = name;
  if (int error = 0; faulted(faults, FileCall::Open, name, error)) return failure(error);
  struct stat st {};
  // The trace needs to know whether the open makes the file.
  const bool tracing = faults != nullptr && faults->tracing && (flags & O_CREAT) != 0;
  const bool existed = tracing && ::lstat(name.c_str(), &st) == 0;
  file.fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (file.fd < 0) {
    const int error = errno;
    // A FIFO nobody reads refuses a writer without waiting: say what it is.
    if (error == ENXIO && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      return notRegular();
    }
    return failure(error);
  }
  if (tracing && !existed) fileTrace(faults, {FileOp::Create, name, {}, 0, {}});
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  return checkKind(st);
}

// The folder that holds `name`.
std::string folderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The folder's entries on disk: a file made, renamed or removed in it is only known to
// outlast a power loss once this is done.
FileResult syncFolderOf(FileFaults* faults, const std::string& name) {
  const std::string folder = folderOf(name);
  if (int error = 0; faulted(faults, FileCall::Sync, folder, error)) return failure(error);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure(errno);
  FileResult r;
  // Some file systems cannot sync a folder at all; their entries are then as safe as
  // they can be made.
  if (::fsync(fd) != 0 && errno != EINVAL) r = failure(errno);
  ::close(fd);
  if (r.ok()) fileTrace(faults, {FileOp::SyncFolder, folder, {}, 0, {}});
  return r;
}

// A file's data on disk, the file kept open. The data's sync takes the length with it (what
// a reader needs to find the bytes), and leaves out the times, which nothing here reads.
FileResult syncFile(OpenFile& file) {
  if (int error = 0; faulted(file.faults, FileCall::Sync, file.name, error)) return failure(error);
  if (::fdatasync(file.fd) != 0) return failure(errno);
  fileTrace(file.faults, {FileOp::Sync, file.name, {}, 0, {}});
  return {};
}

int renameFile(FileFaults* faults, const std::string& from, const std::string& to) {
  if (int error = 0; faulted(faults, FileCall::Rename, to, error)) {
    errno = error;
    return -1;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return -1;
  fileTrace(faults, {FileOp::Rename, from, to, 0, {}});
  return 0;
}

// Gives `from` the name `to` only when nothing has it yet (EEXIST otherwise). A file
// system that cannot do it in one call is given a second link and the first removed.
int renameNew(FileFaults* faults, const std::string& from, const std::string& to) {
  if (int error = 0; faulted(faults, FileCall::Rename, to, error)) {
    errno = error;
    return -1;
  }
  int done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {
    done = ::link(from.c_str(), to.c_str());
    if (done == 0) ::unlink(from.c_str());
  }
  if (done == 0) fileTrace(faults, {FileOp::Rename, from, to, 0, {}});
  return done;
}

void removeFile(FileFaults* faults, const std::string& name) {
  if (::unlink(name.c_str()) == 0) fileTrace(faults, {FileOp::Remove, name, {}, 0, {}});
}

// Closes without a sync; close() is where a full disk shows on some file systems.
FileResult closeFile(OpenFile& file) {
  if (file.fd < 0) return {};
  const int closed = ::close(file.fd);
  file.fd = -1;
  return closed == 0 ? FileResult{} : failure(errno);
}

// A name beside `name` that nothing has, the file made under it for writing: never a link
// or a file that was there before (O_EXCL does not follow a link, it refuses it), so a
// link planted beside the file cannot turn the write onto another file.
FileResult createBeside(FileFaults* faults, const std::string& name, OpenFile& file,
                        std::string& temp) {
  FileResult r;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint32_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
      random = static_cast<uint32_t>(::getpid()) * 2654435761u + static_cast<uint32_t>(attempt);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, ".new-%08x", random);
    temp = name + tail;
    r = openFor(faults, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, file);
    if (r.error != EEXIST) return r;
  }
  return r;
}

enum class Replace { Always, OnlyNew };

// The new contents go into a new file beside `name`, synced, which then takes the name; the
// folder is synced after. A reader sees the old file or the new one, never half of one, a
// failure leaves the old one, and a power loss at any moment leaves the old or the new.
// Only the name is replaced: a link under it is replaced by the file, never followed.
FileResult replaceBeside(FileFaults* faults, const std::string& name, Replace mode,
                         const std::function<FileResult(OpenFile&)>& write) {
  struct stat st {};
  if (mode == Replace::OnlyNew && ::lstat(name.c_str(), &st) == 0) return failure(EEXIST);
  std::string temp;
  OpenFile file;
  FileResult r = createBeside(faults, name, file, temp);
  if (!r.ok()) return r;
  r = write(file);
  if (r.ok()) r = fileSyncClose(file);
  if (r.ok() && (mode == Replace::Always ? renameFile(faults, temp, name)
                                         : renameNew(faults, temp, name)) != 0) {
    r = failure(errno);
  }
  if (!r.ok()) {
    removeFile(faults, temp);
    return r;
  }
  return syncFolderOf(faults, name);
}

// The journal of a write in place: "SSLOGJNL", the number of pieces, then each piece (its
// offset, its size, its bytes), then a checksum of all before it. One that is not whole
// (cut short by a power loss, a sector of it lost) fails the checksum or its sizes.
constexpr std::string_view kJournalMagic = "SSLOGJNL";
struct PieceHead {
  int64_t offset;
  uint64_t size;
};

uint64_t checksum(const char* data, size_t size) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<uint8_t>(data[i])) * 1099511628211ull;
  return h;
}

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string journalBytes(const std::vector<FilePiece>& pieces) {
  std::string out(kJournalMagic);
  put(out, static_cast<uint64_t>(pieces.size()));
  for (const FilePiece& p : pieces) {
    put(out, PieceHead{p.offset, p.size});
    out.append(p.data, p.size);
  }
  put(out, checksum(out.data(), out.size()));
  return out;
}

// The pieces of a whole journal, pointing into `data`; false for one that is not whole.
bool readJournal(const std::string& data, std::vector<FilePiece>& pieces) {
  pieces.clear();
  uint64_t count = 0, sum = 0;
  const size_t head = kJournalMagic.size() + sizeof count;
  if (data.size() < head + sizeof sum || data.compare(0, kJournalMagic.size(), kJournalMagic) != 0)
    return false;
  std::memcpy(&sum, data.data() + data.size() - sizeof sum, sizeof sum);
  if (sum != checksum(data.data(), data.size() - sizeof sum)) return false;
  std::memcpy(&count, data.data() + kJournalMagic.size(), sizeof count);
  size_t at = head;
  const size_t end = data.size() - sizeof sum;
  for (uint64_t i = 0; i < count; ++i) {
    PieceHead p{};
    if (end - at < sizeof p) return false;
    std::memcpy(&p, data.data() + at, sizeof p);
    at += sizeof p;
    if (p.offset < 0 || p.size > end - at) return false;
    pieces.push_back({p.offset, data.data() + at, static_cast<size_t>(p.size)});
    at += static_cast<size_t>(p.size);
  }
  return at == end;
}

// The journal made whole on disk, its name too, before anything is written in place. One
// that cannot be is removed: the write in place has not begun.
FileResult writeJournal(FileFaults* faults, const std::string& journal,
                        const std::vector<FilePiece>& pieces) {
  const std::string bytes = journalBytes(pieces);
  OpenFile file;
  FileResult r = openFor(faults, journal, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, file);
  if (!r.ok()) return r;
  r = fileWriteAt(file, 0, bytes.data(), bytes.size());
  if (r.ok()) r = fileSyncClose(file);
  if (r.ok()) r = syncFolderOf(faults, journal);
  if (!r.ok()) removeFile(faults, journal);
  return r;
}

// The whole of the file `name`, opened with `flags`: as much as could be read, and the
// first failure.
FileResult readWhole(FileFaults* faults, const std::string& name, int flags, std::string& data) {
  data.clear();
  OpenFile in;
  int64_t size = 0;
  FileResult r = openFor(faults, name, flags, in);
  if (r.ok()) r = fileLength(in, size);
  if (r.ok()) data.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (r.ok()) r = fileReadAt(in, 0, data.data(), data.size(), got);
  data.resize(got);
  return r;
}

// A journal left at `journal` by a write in place that did not finish, carried out on the
// open file and removed; anything else under its name (a journal that is not whole, which
// no write in place followed) is removed alone.
FileResult finishJournal(OpenFile& file, const std::string& journal) {
  std::string data;
  FileResult r = readWhole(file.faults, journal, O_RDONLY | O_NOFOLLOW, data);
  if (r.error == ENOENT) return {};
  // A link or something else that is not a file under the journal's name is no journal of
  // ours (and is not followed); a journal that cannot be read must not be taken for none.
  if (!r.ok() && r.error != ELOOP && r.message != notRegular().message) return r;
  std::vector<FilePiece> pieces;
  if (r.ok() && readJournal(data, pieces)) {
    for (const FilePiece& p : pieces) {
      if (r.ok()) r = fileWriteWhole(file, p.offset, p.data, p.size);
    }
    if (r.ok()) r = syncFile(file);
    if (!r.ok()) return r;  // kept, to be carried out the next time
  }
  removeFile(file.faults, journal);
  return {};
}

// The process holding a lock on the file with this device and inode, from the kernel's list
// of locks (or the test's stand-in for it); 0 when it is not there. A line reads "1: FLOCK
// ADVISORY  WRITE 4242 08:01:131 0 EOF", device numbers in hex; waiters' lines ("1: ->
// FLOCK ...") are not holders.
int lockHolder(const std::string& listFile, dev_t device, ino_t inode) {
  std::FILE* list = std::fopen(listFile.c_str(), "re");
  if (list == nullptr) return 0;
  char line[256];
  int holder = 0;
  while (holder == 0 && std::fgets(line, sizeof line, list) != nullptr) {
    char kind[16] = {};
    int pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long ino = 0;
    if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%lu", kind, &pid, &major, &minor, &ino) != 5)
      continue;
    if (std::strcmp(kind, "FLOCK") == 0 && ino == inode && major == ::major(device) &&
        minor == ::minor(device)) {
      holder = pid;
    }
  }
  std::fclose(list);
  return holder;
}

// Takes the lock on the open descriptor; keeps it in `lock`, or closes it and says who holds
// it.
FileResult takeLock(FileFaults* faults, const std::string& name, int fd, FolderLock& lock,
                    int& holder) {
  int error = 0;
  if (!faulted(faults, FileCall::Lock, name, error)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd = fd;
      return {};
    }
    error = errno == EAGAIN ? EWOULDBLOCK : errno;
  }
  struct stat st {};
  if (error == EWOULDBLOCK && ::fstat(fd, &st) == 0) {
    const bool stand_in = faults != nullptr && !faults->lockList.empty();
    holder = lockHolder(stand_in ? faults->lockList : "/proc/locks", st.st_dev, st.st_ino);
  }
  ::close(fd);
  return failure(error);
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd >= 0) ::close(fd);
}

FileResult lockFolder(FileFaults* faults, FolderLock& lock, int& holder) {
  holder = 0;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure(errno);
  return takeLock(faults, ".", fd, lock, holder);
}

FileResult lockLogFile(FileFaults* faults, const std::string& name, FolderLock& lock, int& holder) {
  holder = 0;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failure(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return notRegular();
  }
  return takeLock(faults, name, fd, lock, holder);
}

std::string pathHere(const std::string& name) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? name : (folder / name).string();
}

FileResult fileSize(const std::string& name, int64_t& size) {
  struct stat st {};
  size = 0;
  if (::stat(name.c_str(), &st) != 0) return failure(errno);
  if (FileResult r = checkKind(st); !r.ok()) return r;
  size = static_cast<int64_t>(st.st_size);
  return {};
}

OpenFile::~OpenFile() {
  if (fd >= 0) ::close(fd);
}

FileResult fileReadAll(FileFaults* faults, const std::string& name, std::string& data) {
  return readWhole(faults, name, O_RDONLY, data);
}

FileResult fileReadRecord(const std::string& name, int64_t index, int size, char* out, int& got) {
  got = 0;
  OpenFile file;
  int64_t length = 0;
  if (FileResult r = fileOpenRead(nullptr, name, file, length); !r.ok()) return r;
  size_t n = 0;
  FileResult r = fileReadAt(file, index * size, out, static_cast<size_t>(size), n);
  got = static_cast<int>(n);
  return r;
}

FileResult fileWriteRecord(FileFaults* faults, const std::string& name, int64_t index,
                           const char* data, int size) {
  OpenFile file;
  FileResult r = fileOpenWrite(faults, name, file);
  if (r.ok()) r = fileWriteWhole(file, index * size, data, static_cast<size_t>(size));
  if (r.ok()) r = fileSyncClose(file);
  return r;
}

FileResult fileCreateIfMissing(FileFaults* faults, const std::string& name) {
  OpenFile file;
  FileResult r = openFor(faults, name, O_WRONLY | O_CREAT | O_EXCL, file);
  if (r.error == EEXIST) return {};  // whatever is there is for the reader to judge
  // A record synced into the file later is only safe once the file's name is.
  if (r.ok()) r = syncFolderOf(faults, name);
  return r;
}

FileResult fileOpenRead(FileFaults* faults, const std::string& name, OpenFile& file,
                        int64_t& size) {
  size = 0;
  if (FileResult r = openFor(faults, name, O_RDONLY, file); !r.ok()) return r;
  return fileLength(file, size);
}

FileResult fileReadAt(OpenFile& file, int64_t offset, char* out, size_t size, size_t& got) {
  return readAt(file.fd, out, size, static_cast<off_t>(offset), got);
}

FileResult fileOpenWrite(FileFaults* faults, const std::string& name, OpenFile& file) {
  // Read as well: a write that fails puts back what the file had.
  return openFor(faults, name, O_RDWR | O_CREAT, file);
}

FileResult fileLength(OpenFile& file, int64_t& size) {
  struct stat st {};
  size = 0;
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  size = static_cast<int64_t>(st.st_size);
  return {};
}

FileResult fileIdentity(OpenFile& file, FileIdentity& identity) {
  struct stat st {};
  identity = {};
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
              static_cast<int64_t>(st.st_size)};
  return {};
}

int64_t nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

FileResult fileStamp(OpenFile& file, int64_t& stamp) {
  stamp = 0;
  struct timespec times[2] = {{0, UTIME_OMIT}, {}};
  if (::clock_gettime(CLOCK_REALTIME, &times[1]) != 0) return failure(errno);
  if (::futimens(file.fd, times) != 0) return failure(errno);
  return fileModified(file, stamp);
}

FileResult fileModified(OpenFile& file, int64_t& modified) {
  struct stat st {};
  modified = 0;
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  modified = nanoseconds(st.st_mtim);
  return {};
}

FileResult fileSettledModified(OpenFile& file, int64_t& modified) {
  FileResult r = fileModified(file, modified);
  struct timespec now {};
  if (r.ok() && ::clock_gettime(CLOCK_REALTIME, &now) != 0) r = failure(errno);
  // The system's clock for file times moves a tick at a time (10 ms at the most).
  if (!r.ok() || nanoseconds(now) - modified < 100000000) modified = 0;
  return r;
}

FileResult fileCut(OpenFile& file, int64_t size) {
  if (::ftruncate(file.fd, static_cast<off_t>(size)) != 0) return failure(errno);
  fileTrace(file.faults, {FileOp::Truncate, file.name, {}, size, {}});
  return {};
}

FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size) {
  return writeAll(file, data, size, static_cast<off_t>(offset));
}

FileResult fileWriteWhole(OpenFile& file, int64_t offset, const char* data, size_t size,
                          bool* putBack) {
  bool held = false;
  if (putBack == nullptr) putBack = &held;
  *putBack = true;
  int64_t before = 0;
  if (FileResult r = fileLength(file, before); !r.ok()) return r;
  // What the file has where the new bytes go, to put back if they do not all get there.
  const int64_t end = offset + static_cast<int64_t>(size);
  std::vector<char> old(static_cast<size_t>(std::max<int64_t>(std::min(end, before) - offset, 0)));
  size_t got = 0;
  if (FileResult r = fileReadAt(file, offset, old.data(), old.size(), got); !r.ok()) return r;
  const FileResult r = fileWriteAt(file, offset, data, size);
  if (r.ok()) return r;
  // The failure is what gets reported either way; whether the file is as it was, is told.
  *putBack = false;
  if (end > before && ::ftruncate(file.fd, static_cast<off_t>(before)) != 0) return r;
  if (end > before) fileTrace(file.faults, {FileOp::Truncate, file.name, {}, before, {}});
  if (got > 0 &&
      ::pwrite(file.fd, old.data(), got, static_cast<off_t>(offset)) != static_cast<ssize_t>(got)) {
    return r;
  }
  if (got > 0) traceWrite(file, static_cast<off_t>(offset), old.data(), got);
  *putBack = true;
  return r;
}

FileResult fileSync(OpenFile& file) { return syncFile(file); }

FileResult fileSyncClose(OpenFile& file) {
  FileResult r = syncFile(file);
  // close() reports write errors that fsync missed (some network file systems).
  if (const FileResult closed = closeFile(file); r.ok()) r = closed;
  return r;
}

FileResult fileClose(OpenFile& file) { return closeFile(file); }

void fileStartWriteBack(OpenFile& file, int64_t offset, size_t size) {
  ::sync_file_range(file.fd, offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

FileResult fileReplace(FileFaults* faults, const std::string& name, const std::string& data) {
  return replaceBeside(faults, name, Replace::Always, [&data](OpenFile& file) {
    return fileWriteAt(file, 0, data.data(), data.size());
  });
}

FileResult fileReplaceWith(FileFaults* faults, const std::string& name,
                           const std::function<FileResult(OpenFile&)>& write) {
  return replaceBeside(faults, name, Replace::Always, write);
}

FileResult fileCreateWith(FileFaults* faults, const std::string& name,
                          const std::function<FileResult(OpenFile&)>& write) {
  return replaceBeside(faults, name, Replace::OnlyNew, write);
}

bool fileIsStream(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

FileResult fileWriteStream(const std::string& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failure(errno);
  struct stat st {};
  FileResult r;
  if (::fstat(fd, &st) != 0) r = failure(errno);
  if (r.ok() && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) r = {EINVAL, "not a stream"};
  for (size_t done = 0; r.ok() && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) r = failure(errno);
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && r.ok()) r = failure(errno);
  return r;
}

FileResult fileWriteJournaled(OpenFile& file, const std::string& journal,
                              const std::vector<FilePiece>& pieces) {
  FileResult r = finishJournal(file, journal);
  if (!r.ok() || pieces.empty()) return r;
  if (r = writeJournal(file.faults, journal, pieces); !r.ok()) return r;
  bool putBack = true;
  for (const FilePiece& p : pieces) {
    if (r.ok()) r = fileWriteWhole(file, p.offset, p.data, p.size, &putBack);
  }
  // A piece that failed was put back, the ones before it stand: once that is on disk each
  // piece is old or new and the journal has done its work. Otherwise (not synced, or a
  // piece that could not be put back and may stand half old, half new) it stays, for the
  // next write or the next start to carry out.
  const FileResult synced = syncFile(file);
  if (synced.ok() && putBack) removeFile(file.faults, journal);
  return r.ok() ? synced : r;
}

FileResult fileFinishJournal(FileFaults* faults, const std::string& name,
                             const std::string& journal) {
  struct stat st {};
  if (::lstat(journal.c_str(), &st) != 0) return {};
  OpenFile file;
  FileResult r = openFor(faults, name, O_RDWR, file);
  if (r.error == ENOENT) {  // no file for it to finish
    removeFile(faults, journal);
    return {};
  }
  if (r.ok()) r = finishJournal(file, journal);
  if (const FileResult closed = closeFile(file); r.ok()) r = closed;
  return r;
}

}  // namespace sslog
