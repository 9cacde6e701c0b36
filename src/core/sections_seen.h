#pragma once
// The sections met in the log, by their three bytes with a..z folded: one bit for each of
// the 2^24 keys, so that a whole log is numbered in one pass and a new contact's section
// is told new or not without a second one. The bits lie in blocks of 4,096 keys made only
// when a key in them is first met: a log's sections touch a few blocks, and a pass in four
// stretches holds four of these at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/contact_record.h"

namespace sslog {

class SectionsSeen {
 public:
  SectionsSeen() : blocks_(kBlocks) {}
  static uint32_t keyOf(const ContactRecord& r) {
    uint32_t key = 0;
    for (char c : r.section) {
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      key = key << 8 | static_cast<uint8_t>(upper);
    }
    return key;
  }
  // True when the section had not been met before.
  bool add(uint32_t key) {
    std::unique_ptr<Block>& block = blocks_[key >> kBlockBits];
    if (!block) block = std::make_unique<Block>();
    uint64_t& word = (*block)[(key >> 6) & (kBlockWords - 1)];
    const uint64_t bit = uint64_t{1} << (key & 63);
    const bool fresh = (word & bit) == 0;
    word |= bit;
    return fresh;
  }
  bool add(const ContactRecord& r) { return add(keyOf(r)); }
  bool has(uint32_t key) const {
    const std::unique_ptr<Block>& block = blocks_[key >> kBlockBits];
    return block && ((*block)[(key >> 6) & (kBlockWords - 1)] >> (key & 63) & 1) != 0;
  }
  void remove(uint32_t key) {
    if (std::unique_ptr<Block>& block = blocks_[key >> kBlockBits]; block) {
      (*block)[(key >> 6) & (kBlockWords - 1)] &= ~(uint64_t{1} << (key & 63));
    }
  }

 private:
  static constexpr int kBlockBits = 12;
  static constexpr size_t kBlocks = size_t{1} << (24 - kBlockBits);
  static constexpr size_t kBlockWords = (size_t{1} << kBlockBits) / 64;
  using Block = std::array<uint64_t, kBlockWords>;
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace sslog
