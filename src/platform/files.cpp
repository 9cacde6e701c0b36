#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  const std::string temp = name + ".new";
  OpenFile file;
  file.fd = openFor(temp, O_WRONLY | O_CREAT | O_TRUNC);
  if (file.fd < 0) return failure(errno);
  FileResult r = fileWriteAt(file, 0, data.data(), data.size());
  if (r.ok()) r = fileSyncClose(file);
  if (r.ok() && ::rename(temp.c_str(), name.c_str()) != 0) r = failure(errno);
  if (!r.ok()) ::unlink(temp.c_str());
  return r;
}

}  // namespace sslog
