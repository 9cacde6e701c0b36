#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sslog {
namespace {

FileResult failure(int error) { return FileResult{error, std::strerror(error)}; }

// A descriptor closed on every way out of a function.
struct Fd {
  int fd = -1;
  explicit Fd(int value) : fd(value) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // close() reports write errors that fsync missed (some network file systems).
  int release() {
    const int rc = ::close(fd);
    fd = -1;
    return rc;
  }
};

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

FileResult openForReading(const std::string& name, Fd& fd) {
  fd.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd.fd < 0) return failure(errno);
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return failure(errno);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR);
  return {};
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

FileResult fileReadAll(const std::string& name, std::string& data) {
  data.clear();
  Fd fd(-1);
  if (FileResult r = openForReading(name, fd); !r.ok()) return r;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return failure(errno);
  data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  if (FileResult r = readAt(fd.fd, data.data(), data.size(), 0, got); !r.ok()) return r;
  data.resize(got);
  return {};
}

FileResult fileReadRecord(const std::string& name, int64_t index, int size, char* out, int& got) {
  got = 0;
  Fd fd(-1);
  if (FileResult r = openForReading(name, fd); !r.ok()) return r;
  size_t n = 0;
  FileResult r = readAt(fd.fd, out, static_cast<size_t>(size), static_cast<off_t>(index * size), n);
  got = static_cast<int>(n);
  return r;
}

FileResult fileWriteRecord(const std::string& name, int64_t index, const char* data, int size) {
  Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  if (fd.fd < 0) return failure(errno);
  if (FileResult r =
          writeAll(fd.fd, data, static_cast<size_t>(size), static_cast<off_t>(index * size));
      !r.ok()) {
    return r;
  }
  if (::fsync(fd.fd) != 0) return failure(errno);
  if (fd.release() != 0) return failure(errno);
  return {};
}

FileResult fileCreateIfMissing(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) return {};  // whatever is there is for the reader to judge
  if (fd < 0) return failure(errno);
  if (::close(fd) != 0) return failure(errno);
  return {};
}

OpenFile::~OpenFile() {
  if (fd >= 0) ::close(fd);
}

FileResult fileOpenRead(const std::string& name, OpenFile& file, int64_t& size) {
  size = 0;
  Fd fd(-1);
  if (FileResult r = openForReading(name, fd); !r.ok()) return r;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return failure(errno);
  size = static_cast<int64_t>(st.st_size);
  file.fd = fd.fd;
  fd.fd = -1;
  return {};
}

FileResult fileReadAt(OpenFile& file, int64_t offset, char* out, size_t size, size_t& got) {
  return readAt(file.fd, out, size, static_cast<off_t>(offset), got);
}

FileResult fileOpenWrite(const std::string& name, OpenFile& file) {
  file.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (file.fd < 0) return failure(errno);
  return {};
}

FileResult fileWriteAt(OpenFile& file, int64_t offset, const char* data, size_t size) {
  return writeAll(file.fd, data, size, static_cast<off_t>(offset));
}

FileResult fileSyncClose(OpenFile& file) {
  FileResult r;
  if (::fsync(file.fd) != 0) r = failure(errno);
  if (::close(file.fd) != 0 && r.ok()) r = failure(errno);
  file.fd = -1;
  return r;
}

FileResult fileReplace(const std::string& name, const std::string& data) {
  const std::string temp = name + ".new";
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.fd < 0) return failure(errno);
  FileResult r = writeAll(fd.fd, data.data(), data.size(), 0);
  if (r.ok() && ::fsync(fd.fd) != 0) r = failure(errno);
  if (r.ok() && fd.release() != 0) r = failure(errno);
  if (r.ok() && ::rename(temp.c_str(), name.c_str()) != 0) r = failure(errno);
  if (!r.ok()) ::unlink(temp.c_str());
  return r;
}

}  // namespace sslog
