#pragma once
// Every test that touches files runs in a fresh temporary directory of its own, removed
// afterwards; the process's working directory is put back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sslog::test {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/sslog-test-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    path_ = dir != nullptr ? dir : "";
    old_ = std::filesystem::current_path();
    if (!path_.empty()) std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    // A test may have made a file or folder unwritable: give it back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

}  // namespace sslog::test
