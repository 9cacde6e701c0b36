#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sslog {
namespace {

FileResult failure(int error) { return FileResult{error, std::strerror(error)}; }

FileResult writeAll(int fd, const char* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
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

int openFor(const std::string& name, int flags) {
  return ::open(name.c_str(), flags | O_CLOEXEC, 0644);
}

// Puts `temp` in `name`'s place. ext4 starts writing a file out to disk when it is renamed
// over another (so that a crash cannot leave an empty file where an old one was); for a
// file that need not be on disk that costs more than the whole write (a 77 MB sheet: some
// 30 ms against 25). Swapping the two names and
// removing the old file leaves the same result without it. Anything else where the file
// should be (a directory, nothing at all), or a file system that cannot swap, is left to
// rename, which refuses a directory.
int putInPlace(const std::string& temp, const std::string& name) {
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
FileResult replaceBeside(const std::string& name, bool sync,
                         const std::function<FileResult(OpenFile&)>& write) {
  const std::string temp = name + ".new";
  OpenFile file;
  file.fd = openFor(temp, O_WRONLY | O_CREAT | O_TRUNC);
  if (file.fd < 0) return failure(errno);
  FileResult r = write(file);
  if (r.ok()) r = sync ? fileSyncClose(file) : closeFile(file);
  // A synced file is on disk already, so the plain rename costs it nothing more.
  if (r.ok() && (sync ? ::rename(temp.c_str(), name.c_str()) : putInPlace(temp, name)) != 0) {
    r = failure(errno);
  }
  if (!r.ok()) ::unlink(temp.c_str());
  return r;
}

}  // namespace

FileResult fileSize(const std::string& name, int64_t& size) {
  struct stat st {};
  size = 0;
  if (::stat(name.c_str(), &st) != 0) return failure(errno);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR);
  size = static_cast<int64_t>(st.st_size);
  return {};
}

OpenFile::~OpenFile() {
  if (fd >= 0) ::close(fd);
}

FileResult fileReadAll(const std::string& name, std::string& data) {
  data.clear();
  OpenFile file;
  int64_t size = 0;
  if (FileResult r = fileOpenRead(name, file, size); !r.ok()) return r;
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
  if (FileResult r = fileOpenRead(name, file, length); !r.ok()) return r;
  size_t n = 0;
  FileResult r = fileReadAt(file, index * size, out, static_cast<size_t>(size), n);
  got = static_cast<int>(n);
  return r;
}

FileResult fileWriteRecord(const std::string& name, int64_t index, const char* data, int size) {
  OpenFile file;
  FileResult r = fileOpenWrite(name, file);
  if (r.ok()) r = fileWriteAt(file, index * size, data, static_cast<size_t>(size));
  if (r.ok()) r = fileSyncClose(file);
  return r;
}

FileResult fileCreateIfMissing(const std::string& name) {
  OpenFile file;
  file.fd = openFor(name, O_WRONLY | O_CREAT | O_EXCL);
  if (file.fd < 0 && errno == EEXIST) return {};  // whatever is there is for the reader to judge
  if (file.fd < 0) return failure(errno);
  return {};
}

FileResult fileOpenRead(const std::string& name, OpenFile& file, int64_t& size) {
  size = 0;
  file.fd = openFor(name, O_RDONLY);
  if (file.fd < 0) return failure(errno);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return failure(errno);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR);
  size = static_cast<int64_t>(st.st_size);
  return {};
}

FileResult fileReadAt(OpenFile& file, int64_t offset, char* out, size_t size, size_t& got) {
  return readAt(file.fd, out, size, static_cast<off_t>(offset), got);
}

FileResult fileOpenWrite(const std::string& name, OpenFile& file) {
  file.fd = openFor(name, O_WRONLY | O_CREAT);
  if (file.fd < 0) return failure(errno);
  return {};
}

FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size) {
  return writeAll(file.fd, data, size, static_cast<off_t>(offset));
}

FileResult fileSyncClose(OpenFile& file) {
  FileResult r;
  if (::fsync(file.fd) != 0) r = failure(errno);
  // close() reports write errors that fsync missed (some network file systems).
  if (::close(file.fd) != 0 && r.ok()) r = failure(errno);
  file.fd = -1;
  return r;
}

FileResult fileReplace(const std::string& name, const std::string& data) {
  return replaceBeside(name, true, [&data](OpenFile& file) {
    return fileWriteAt(file, 0, data.data(), data.size());
  });
}

FileResult fileReplaceUnsynced(const std::string& name,
                               const std::function<FileResult(OpenFile&)>& write) {
  return replaceBeside(name, false, write);
}

}  // namespace sslog
