#pragma once
// A text made a block at a time: the bytes go into a block that is handed on whenever it
// fills, so that a long one (a full log's sheet is some 77 MB, its export some 90 MB) is
// never whole in memory. A block is handed on either as bytes to take before the block is
// filled again (Emit), or whole, for a writer that keeps it while the next one is made
// (Pass): then an empty block comes back and no byte is copied.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace sslog {

class BlockOut {
 public:
  using Emit = std::function<void(const char* data, size_t size)>;
  // Takes a full block with the count of its bytes, and gives back an empty one of
  // kBlockBytes to fill next.
  using Pass = std::function<std::vector<char>(std::vector<char> full, size_t used)>;
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  explicit BlockOut(Emit emit) : block_(kBlockBytes), emit_(std::move(emit)) {}
  explicit BlockOut(Pass pass) : block_(kBlockBytes), pass_(std::move(pass)) {}
  // The next `size` bytes (at most a block), for the caller to fill.
  char* room(size_t size) {
    if (used_ + size > block_.size()) flush();
    char* at = block_.data() + used_;
    used_ += size;
    return at;
  }
  // Gives back what room() took and was not filled.
  void unused(size_t size) { used_ -= size; }
  void text(std::string_view s) {
    if (s.size() > block_.size() && emit_) {
      flush();
      emit_(s.data(), s.size());
      return;
    }
    // A block handed on whole holds at most its own size: a longer text fills several.
    while (s.size() > block_.size()) {
      flush();
      std::memcpy(room(block_.size()), s.data(), block_.size());
      s.remove_prefix(block_.size());
    }
    std::memcpy(room(s.size()), s.data(), s.size());
  }
  void flush() {
    if (used_ == 0) return;
    if (emit_) {
      emit_(block_.data(), used_);
    } else {
      block_ = pass_(std::move(block_), used_);
    }
    used_ = 0;
  }

 private:
  std::vector<char> block_;
  size_t used_ = 0;
  Emit emit_;
  Pass pass_;
};

// The blocks written one after another into `file` from its start. After a failure the
// rest are not written: the first failure is what `wrote` holds.
inline BlockOut::Emit blocksInto(OpenFile& file, FileResult& wrote) {
  return [&file, &wrote, at = int64_t{0}](const char* data, size_t size) mutable {
    if (wrote.ok()) wrote = fileWriteAt(file, at, data, size);
    at += static_cast<int64_t>(size);
  };
}

}  // namespace sslog
