#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

FileResult writeAll(OpenFile& file, const char* data, size_t size, off_t offset) {
  int planned = 0;
  if (const FileFault* f = fileFaultFor(file.faults, FileCall::Write, file.name)) {
    // Part of it reaches the file first, as it does on a disk that fills up.
    const size_t keep = std::min(f->keep, size);
    planned = f->error;
    if (keep > 0 && ::pwrite(file.fd, data, keep, offset) < 0) return failure(errno);
  }
  if (planned != 0) return failure(planned);
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(file.fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno);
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
  file.fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  struct stat st {};
  if (file.fd < 0) {
    const int error = errno;
    // A FIFO nobody reads refuses a writer without waiting: say what it is.
    if (error == ENXIO && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      return notRegular();
    }
    return failure(error);
  }
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  return checkKind(st);
}

int renameFile(FileFaults* faults, const std::string& from, const std::string& to) {
  if (int error = 0; faulted(faults, FileCall::Rename, to, error)) {
    errno = error;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// Puts `temp` in `name`'s place. ext4 starts writing a file out to disk when it is renamed
// over another (so that a crash cannot leave an empty file where an old one was); for a
// file that need not be on disk that costs more than the whole write (a 77 MB sheet: some
// 30 ms against 25). Swapping the two names and
// removing the old file leaves the same result without it. Anything else where the file
// should be (a directory, nothing at all), or a file system that cannot swap, is left to
// rename, which refuses a directory.
int putInPlace(FileFaults* faults, const std::string& temp, const std::string& name) {
  if (int error = 0; faulted(faults, FileCall::Rename, name, error)) {
    errno = error;
    return -1;
  }
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp.c_str());  // the old file, under the new one's name now
    return 0;
  }
  return ::rename(temp.c_str(), name.c_str());
}

// Closes without a sync; close() is where a full disk shows on some file systems.
FileResult closeFile(OpenFile& file) {
  const int closed = ::close(file.fd);
  file.fd = -1;
  return closed == 0 ? FileResult{} : failure(errno);
}

// The new contents go into name.new, which then takes the file's place: a reader sees the
// old file or the new one, never half of one, and a failure leaves the old one.
FileResult replaceBeside(FileFaults* faults, const std::string& name, bool sync,
                         const std::function<FileResult(OpenFile&)>& write) {
  const std::string temp = name + ".new";
  OpenFile file;
  FileResult r = openFor(faults, temp, O_WRONLY | O_CREAT | O_TRUNC, file);
  if (!r.ok()) return r;
  r = write(file);
  if (r.ok()) r = sync ? fileSyncClose(file) : closeFile(file);
  // A synced file is on disk already, so the plain rename costs it nothing more.
  if (r.ok() && (sync ? renameFile(faults, temp, name) : putInPlace(faults, temp, name)) != 0) {
    r = failure(errno);
  }
  if (!r.ok()) ::unlink(temp.c_str());
  return r;
}

// The process holding a lock on the file with this device and inode, from the kernel's list
// of locks; 0 when it is not there. A line reads "1: FLOCK  ADVISORY  WRITE 4242 08:01:131 0
// EOF", device numbers in hex; waiters' lines ("1: -> FLOCK ...") are not holders.
int lockHolder(dev_t device, ino_t inode) {
  std::FILE* list = std::fopen("/proc/locks", "re");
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

}  // namespace

FolderLock::~FolderLock() {
  if (fd >= 0) ::close(fd);
}

FileResult lockFolder(FolderLock& lock, int& holder) {
  holder = 0;
  lock.fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd < 0) return failure(errno);
  if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) return {};
  const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
  struct stat st {};
  if (error == EWOULDBLOCK && ::fstat(lock.fd, &st) == 0) holder = lockHolder(st.st_dev, st.st_ino);
  ::close(lock.fd);
  lock.fd = -1;
  return failure(error);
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
  data.clear();
  OpenFile file;
  int64_t size = 0;
  if (FileResult r = fileOpenRead(faults, name, file, size); !r.ok()) return r;
  data.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (FileResult r = fileReadAt(file, 0, data.data(), data.size(), got); !r.ok()) return r;
  data.resize(got);
  return {};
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

FileResult fileCreateNew(FileFaults* faults, const std::string& name, OpenFile& file) {
  return openFor(faults, name, O_WRONLY | O_CREAT | O_EXCL, file);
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

FileResult fileCut(OpenFile& file, int64_t size) {
  if (::ftruncate(file.fd, static_cast<off_t>(size)) != 0) return failure(errno);
  return {};
}

FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size) {
  return writeAll(file, data, size, static_cast<off_t>(offset));
}

FileResult fileWriteWhole(OpenFile& file, int64_t offset, const char* data, size_t size) {
  int64_t before = 0;
  if (FileResult r = fileLength(file, before); !r.ok()) return r;
  // What the file has where the new bytes go, to put back if they do not all get there.
  const int64_t end = offset + static_cast<int64_t>(size);
  std::vector<char> old(static_cast<size_t>(std::max<int64_t>(std::min(end, before) - offset, 0)));
  size_t got = 0;
  if (FileResult r = fileReadAt(file, offset, old.data(), old.size(), got); !r.ok()) return r;
  const FileResult r = fileWriteAt(file, offset, data, size);
  if (r.ok()) return r;
  // Best effort: the failure is what gets reported either way.
  if (end > before && ::ftruncate(file.fd, static_cast<off_t>(before)) != 0) return r;
  if (got > 0) {
    [[maybe_unused]] const ssize_t n =
        ::pwrite(file.fd, old.data(), got, static_cast<off_t>(offset));
  }
  return r;
}

FileResult fileSyncClose(OpenFile& file) {
  FileResult r;
  if (int error = 0; faulted(file.faults, FileCall::Sync, file.name, error)) {
    r = failure(error);
  } else if (::fsync(file.fd) != 0) {
    r = failure(errno);
  }
  // close() reports write errors that fsync missed (some network file systems).
  if (::close(file.fd) != 0 && r.ok()) r = failure(errno);
  file.fd = -1;
  return r;
}

FileResult fileRemove(const std::string& name) {
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) return failure(errno);
  return {};
}

FileResult fileReplace(FileFaults* faults, const std::string& name, const std::string& data) {
  return replaceBeside(faults, name, true, [&data](OpenFile& file) {
    return fileWriteAt(file, 0, data.data(), data.size());
  });
}

FileResult fileReplaceUnsynced(FileFaults* faults, const std::string& name,
                               const std::function<FileResult(OpenFile&)>& write) {
  return replaceBeside(faults, name, false, write);
}

}  // namespace sslog
