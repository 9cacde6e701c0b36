#include "toolkit/save_restore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace sslog {
namespace {

// Layout of a saved block: signature, tag, the rectangle (0-based, inclusive), the block's
// size, reserved bytes, then the cells row by row.
constexpr size_t kTagAt = 4;
constexpr size_t kTopAt = 6;
constexpr size_t kBottomAt = 8;
constexpr size_t kLeftAt = 10;
constexpr size_t kRightAt = 12;
constexpr size_t kSizeAt = 14;
constexpr size_t kHeaderBytes = 30;
constexpr std::array<uint8_t, 4> kSignature{0xDE, 0xAD, 0xBE, 0xEF};

// Error words and results of the two services.
constexpr int16_t kBadRect = -1;
constexpr int16_t kNoSignature = -1;
constexpr int16_t kOffScreen = -2;
constexpr int16_t kNoMemory = 8;

struct Rect {
  int top, left, bottom, right;  // 1-based, inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The screen the rectangles must lie on: the size the start-up found, never taken larger
// than the video memory itself, so no cell is read or written outside it.
struct Screen {
  int rows, columns;
};

Screen screenOf(const Toolkit& tk, const ToolkitParams& p) {
  const Video& video = tk.machine->video;
  return {std::min<int>(p.ScreenRows, video.rows), std::min<int>(p.ScreenColumns, video.cols)};
}

bool onScreen(const Rect& r, const Screen& s) {
  return r.top >= 1 && r.left >= 1 && r.bottom <= s.rows && r.right <= s.columns;
}

// The rectangle grown by the shadow DrawBox casts, one side at a time and only where the
// grown rectangle still fits, so that putting it back also removes the shadow.
Rect widenForShadow(Rect r, const ToolkitParams& p, const Screen& s) {
  if (p.ShadowAttr == 0 || p.ShadowPosition < 0 || p.ShadowPosition > 3) return r;
  const int width = std::max<int>(p.ShadowWidth, 0);
  const int height = std::max<int>(p.ShadowHeight, 0);
  Rect wider = r;
  if (p.ShadowPosition == 0 || p.ShadowPosition == 2) {
    wider.right += width;
  } else {
    wider.left -= width;
  }
  if (onScreen(wider, s)) r = wider;
  Rect taller = r;
  if (p.ShadowPosition == 0 || p.ShadowPosition == 1) {
    taller.bottom += height;
  } else {
    taller.top -= height;
  }
  if (onScreen(taller, s)) r = taller;
  return r;
}

// Two bytes for the cells, a header, and rounding up to whole 16-byte paragraphs as the
// memory it once came from was handed out.
size_t blockSize(const Rect& r) {
  const size_t bytes =
      2 * static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()) + kHeaderBytes;
  return (bytes + 15) / 16 * 16;
}

void putWord(std::vector<uint8_t>& block, size_t at, int value) {
  block[at] = static_cast<uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int getWord(const std::vector<uint8_t>& block, size_t at) {
  return static_cast<int16_t>(block[at] | (block[at + 1] << 8));
}

// The slot a segment:offset pair names, or -1 when it names no block the table holds.
int heldSlot(const Toolkit& tk, int16_t segment, int16_t offset) {
  const int slot = segment - kSavedBlockBase;
  if (offset != 0 || slot < 0 || slot >= kSavedBlockSlots) return -1;
  return tk.saved.blocks[static_cast<size_t>(slot)].empty() ? -1 : slot;
}

int freeSlot(const Toolkit& tk) {
  const auto& blocks = tk.saved.blocks;
  const auto it =
      std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.empty(); });
  return it == blocks.end() ? -1 : static_cast<int>(it - blocks.begin());
}

void writeHeader(std::vector<uint8_t>& block, const Rect& r, int16_t tag) {
  std::copy(kSignature.begin(), kSignature.end(), block.begin());
  putWord(block, kTagAt, tag);
  putWord(block, kTopAt, r.top - 1);
  putWord(block, kBottomAt, r.bottom - 1);
  putWord(block, kLeftAt, r.left - 1);
  putWord(block, kRightAt, r.right - 1);
  putWord(block, kSizeAt, static_cast<int>(block.size()));
}

// Copies the cells of `r` between the screen and the block, row by row.
void copyCells(Video& video, std::vector<uint8_t>& block, const Rect& r, bool toBlock) {
  size_t at = kHeaderBytes;
  const size_t rowBytes = 2 * static_cast<size_t>(r.width());
  for (int row = r.top; row <= r.bottom; ++row, at += rowBytes) {
    const auto screen = video.mem.begin() + videoOffset(video, row - 1, r.left - 1);
    const auto saved = block.begin() + static_cast<std::ptrdiff_t>(at);
    if (toBlock) {
      std::copy_n(screen, rowBytes, saved);
    } else {
      std::copy_n(saved, rowBytes, screen);
    }
  }
}

// The rectangle a held block says it saved, or nothing when the block is not a whole,
// signed one (damaged blocks are treated as having no signature).
bool savedRect(const std::vector<uint8_t>& block, Rect& r) {
  if (block.size() < kHeaderBytes ||
      !std::equal(kSignature.begin(), kSignature.end(), block.begin())) {
    return false;
  }
  r = Rect{getWord(block, kTopAt) + 1, getWord(block, kLeftAt) + 1, getWord(block, kBottomAt) + 1,
           getWord(block, kRightAt) + 1};
  if (r.top < 1 || r.left < 1 || r.bottom < r.top || r.right < r.left) return false;
  return block.size() >= blockSize(r);
}

}  // namespace

int16_t SaveRect(Toolkit& tk, ToolkitParams& p) {
  tk.ToolkitError = 0;
  const Screen screen = screenOf(tk, p);
  Rect r{p.Row, p.Column, p.BottomRow, p.RightColumn};
  r = widenForShadow(r, p, screen);
  if (r.bottom < r.top || r.right < r.left || !onScreen(r, screen)) {
    tk.ToolkitError = kBadRect;
    return kBadRect;
  }
  // Segment 0 asks for a new block; any other must be one this table already holds (the
  // caller's own memory is out of reach here).
  const int slot = p.SaveSegment == 0 ? freeSlot(tk) : heldSlot(tk, p.SaveSegment, p.SaveOffset);
  if (slot < 0) {
    tk.ToolkitError = p.SaveSegment == 0 ? kNoMemory : kBadRect;
    return -1;
  }
  std::vector<uint8_t>& block = tk.saved.blocks[static_cast<size_t>(slot)];
  block.assign(blockSize(r), 0);
  writeHeader(block, r, p.Param1);
  copyCells(tk.machine->video, block, r, true);
  const int16_t handle = static_cast<int16_t>(kSavedBlockBase + slot);
  p.SaveSegment = handle;
  p.SaveOffset = 0;
  p.ResultSize = static_cast<int32_t>(block.size());
  return handle;
}

int16_t RestoreRect(Toolkit& tk, ToolkitParams& p) {
  tk.ToolkitError = 0;
  const int slot = heldSlot(tk, p.SaveSegment, p.SaveOffset);
  Rect saved{};
  if (slot < 0 || !savedRect(tk.saved.blocks[static_cast<size_t>(slot)], saved)) {
    tk.ToolkitError = kNoSignature;
    return kNoSignature;
  }
  std::vector<uint8_t>& block = tk.saved.blocks[static_cast<size_t>(slot)];
  Rect target = saved;
  if (p.Param2 != 0) {
    target = Rect{p.Param3, p.Param4, p.Param3 + saved.height() - 1, p.Param4 + saved.width() - 1};
  }
  // The block stays held on this failure, so the caller may still put it back elsewhere.
  if (!onScreen(target, screenOf(tk, p))) {
    tk.ToolkitError = kOffScreen;
    return kOffScreen;
  }
  copyCells(tk.machine->video, block, target, false);
  if (p.Param1 == 0) std::vector<uint8_t>().swap(block);
  return 0;
}

}  // namespace sslog
