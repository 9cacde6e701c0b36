#include "toolkit/screen_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/image_format.h"

namespace sslog {
namespace {

static_assert(!ScreenImageState::kThroughBios && !ScreenImageState::kMonochromeMap &&
                  !ScreenImageState::kDropShadow && ScreenImageState::kSeeThroughAttr < 0 &&
                  !ScreenImageState::kWaitForRetrace,
              "the display writes video memory directly, attributes as stored");

// The cells one stream fills: every second byte of the work area, the characters at the
// even bytes and the attributes at the odd. A stream that would run past the last cell
// stops there.
struct CellLane {
  uint8_t* buffer;
  size_t lane;  // 0 characters, 1 attributes
  size_t next = 0;

  bool put(uint8_t value) {
    if (next >= kMaxImageCells) return false;
    buffer[kFirstCellByte + 2 * next + lane] = value;
    ++next;
    return true;
  }
  // The count is cut to the room left once, and the cells written through a local
  // pointer: a byte store could otherwise alias `next` and be reloaded every cell.
  bool run(uint8_t value, uint8_t count) {
    const size_t n = std::min<size_t>(count, kMaxImageCells - next);
    uint8_t* cell = buffer + kFirstCellByte + 2 * next + lane;
    for (size_t i = 0; i < n; ++i) cell[2 * i] = value;
    next += n;
    return n == count;
  }
};

// The data bytes of one stream, never read past their end.
struct StreamData {
  const uint8_t* bytes;
  size_t size;
};

void decodeRaw(const StreamData& d, CellLane& out) {
  for (size_t i = 0; i < d.size; ++i) {
    if (!out.put(d.bytes[i])) return;
  }
}

void decodeHighBit(const StreamData& d, CellLane& out) {
  size_t i = 0;
  while (i < d.size) {
    const uint8_t b = d.bytes[i++];
    if ((b & kHighBitRun) == 0) {
      if (!out.put(b)) return;
      continue;
    }
    if (i >= d.size) return;  // a run cut off before its count
    if (!out.run(static_cast<uint8_t>(b & ~kHighBitRun), d.bytes[i++])) return;
  }
}

// The escape word is the first two data bytes. A byte escape E starts a run of three
// bytes (E, count, value); a word escape, low byte first, a run of four.
void decodeEscape(const StreamData& d, CellLane& out) {
  if (d.size < 2) return;
  const uint16_t escape = static_cast<uint16_t>(d.bytes[0] | (d.bytes[1] << 8));
  const bool wordEscape = escape >= kWordEscapeFrom;
  const uint8_t low = static_cast<uint8_t>(escape & 0xFF);
  const uint8_t high = static_cast<uint8_t>(escape >> 8);
  const size_t runBytes = wordEscape ? 4 : 3;
  size_t i = 2;
  while (i < d.size) {
    const bool startsRun = wordEscape
                               ? d.bytes[i] == low && i + 1 < d.size && d.bytes[i + 1] == high
                               : d.bytes[i] == low;
    if (!startsRun) {
      if (!out.put(d.bytes[i++])) return;
      continue;
    }
    if (i + runBytes > d.size) return;  // a run cut off before its value
    const uint8_t count = d.bytes[i + runBytes - 2];
    const uint8_t value = d.bytes[i + runBytes - 1];
    i += runBytes;
    if (!out.run(value, count)) return;
  }
}

// Decodes the stream at `at` into `out` and returns where the next stream begins. A
// length beyond the picture's end is cut to what is there; an unknown type is skipped.
size_t decodeStream(const ScreenImage& image, size_t at, CellLane& out) {
  if (at + kStreamHeaderBytes > image.size) return image.size;
  const uint8_t type = image.bytes[at];
  const size_t length = image.bytes[at + 1] | (image.bytes[at + 2] << 8);
  const size_t start = at + kStreamHeaderBytes;
  const StreamData d{image.bytes + start, std::min(length, image.size - start)};
  switch (type) {
    case kStreamRaw:
      decodeRaw(d, out);
      break;
    case kStreamHighBit:
      decodeHighBit(d, out);
      break;
    case kStreamEscape:
      decodeEscape(d, out);
      break;
    default:
      break;
  }
  return start + d.size;
}

void applyColourTable(ScreenImageState& st, int cells) {
  for (size_t i = 0; i < static_cast<size_t>(cells); ++i) {
    uint8_t& attr = st.cellBuffer[kFirstCellByte + 2 * i + 1];
    if (attr >= 1 && attr <= kColourTableEntries) attr = st.colourTable[attr - 1];
  }
}

// The video setup, found once and kept: columns and rows as the start-up probe reads them.
void rememberVideo(ScreenImageState& st, const Video& video) {
  if (st.videoKnown) return;
  st.videoKnown = true;
  st.columns = static_cast<int16_t>(video.cols);
  st.rows = static_cast<int16_t>(video.rows);
}

// Copies `count` decoded cells from cell `from` to byte `dest` of video memory; whatever
// would land outside video memory is left out.
void copyCells(const ScreenImageState& st, size_t from, int dest, size_t count,
               std::vector<uint8_t>& mem) {
  const int64_t memBytes = static_cast<int64_t>(mem.size());
  int64_t begin = dest;
  int64_t end = dest + 2 * static_cast<int64_t>(count);
  int64_t source = static_cast<int64_t>(kFirstCellByte + 2 * from);
  if (begin < 0) {
    source -= begin;
    begin = 0;
  }
  end = std::min(end, memBytes);
  if (end <= begin) return;
  std::memcpy(mem.data() + begin, st.cellBuffer.data() + source, static_cast<size_t>(end - begin));
}

// Row by row, each image row one screen line below the last: a row wider than the space
// to the right edge runs on into the next line, as text memory is laid out.
void copyToVideo(const ScreenImageState& st, Video& video, int top, int left,
                 const ImageHeader& h) {
  const int first = ((top - 1) * st.columns + (left - 1)) * 2;
  const size_t width = static_cast<size_t>(std::max<int>(h.width, 0));
  for (int r = 0; r < h.height; ++r) {
    const size_t from = static_cast<size_t>(r) * width;
    if (from >= kMaxImageCells) return;
    const size_t count = std::min(width, kMaxImageCells - from);
    copyCells(st, from, first + r * st.columns * 2, count, video.mem);
  }
}

}  // namespace

DecodedImage DecodeScreenImage(ScreenImageState& st, const ScreenImage& image) {
  DecodedImage d;
  if (image.bytes == nullptr || image.size < kImageHeaderBytes) return d;
  const uint8_t* b = image.bytes;
  d.header = {b[0], b[1], b[2], b[3], b[4] != 0};
  size_t at = kImageHeaderBytes;
  if (d.header.colourTable) {
    if (image.size < at + kColourTableEntries) return d;
    std::copy(b + at, b + at + kColourTableEntries, st.colourTable.begin());
    at += kColourTableEntries;
  }
  d.complete = true;
  CellLane chars{st.cellBuffer.data(), 0};
  CellLane attrs{st.cellBuffer.data(), 1};
  at = decodeStream(image, at, chars);
  decodeStream(image, at, attrs);
  d.cells = static_cast<int>((chars.next + attrs.next) / 2);
  if (d.header.colourTable) applyColourTable(st, d.cells);
  return d;
}

void ShowScreenImage(Toolkit& tk, const ScreenImage& image, int16_t row, int16_t column) {
  ScreenImageState& st = tk.imageState;
  Video& video = tk.machine->video;
  rememberVideo(st, video);
  const DecodedImage d = DecodeScreenImage(st, image);
  if (!d.complete) return;
  const int top = row != 0 ? row : d.header.row;
  const int left = column != 0 ? column : d.header.column;
  st.lastRect = {static_cast<int16_t>(top), static_cast<int16_t>(left),
                 static_cast<int16_t>(top + d.header.height - 1),
                 static_cast<int16_t>(left + d.header.width - 1)};
  copyToVideo(st, video, top, left, d.header);
}

}  // namespace sslog
