#include "tools/image_encoder.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/image_format.h"

namespace sslog {
namespace {

// A stretch of equal cells, at most one run long.
struct Chunk {
  uint8_t value;
  int count;
  size_t first;  // index of its first cell
  size_t after;  // index of the cell that follows it
};

// The cells cut into stretches of equal values, none longer than a run may be.
std::vector<Chunk> chunks(const std::vector<uint8_t>& cells) {
  std::vector<Chunk> out;
  size_t i = 0;
  while (i < cells.size()) {
    size_t end = i + 1;
    while (end < cells.size() && cells[end] == cells[i] && end - i < kMaxRunLength) ++end;
    out.push_back({cells[i], static_cast<int>(end - i), i, end});
    i = end;
  }
  return out;
}

std::string hexByte(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", v);
  return buf;
}

void literals(std::vector<uint8_t>& out, const Chunk& c) {
  out.insert(out.end(), static_cast<size_t>(c.count), c.value);
}

// A run takes two bytes, so it only pays from three equal cells on.
EncodeResult highBitData(const std::vector<uint8_t>& cells) {
  EncodeResult r;
  for (const Chunk& c : chunks(cells)) {
    if (c.value >= kHighBitRun) {
      r.message = "value " + hexByte(c.value) + " cannot be stored in a high-bit stream";
      r.cell = static_cast<int>(c.first);
      return r;
    }
    if (c.count <= 2) {
      literals(r.bytes, c);
    } else {
      r.bytes.insert(r.bytes.end(),
                     {static_cast<uint8_t>(c.value | kHighBitRun), static_cast<uint8_t>(c.count)});
    }
  }
  return r;
}

// The escape byte itself can only be a run (E, count, value); other runs pay from four
// equal cells on.
std::vector<uint8_t> byteEscapeData(const std::vector<uint8_t>& cells, uint8_t escape) {
  std::vector<uint8_t> out{escape, 0};
  for (const Chunk& c : chunks(cells)) {
    if (c.value == escape || c.count > 3) {
      out.insert(out.end(), {escape, static_cast<uint8_t>(c.count), c.value});
    } else {
      literals(out, c);
    }
  }
  return out;
}

// A literal low byte of the word must never be followed by the high byte, or the two
// would read as a run: such cells are written as runs. A run of four bytes pays from five
// equal cells on.
std::vector<uint8_t> wordEscapeData(const std::vector<uint8_t>& cells, uint16_t escape) {
  const auto low = static_cast<uint8_t>(escape & 0xFF);
  const auto high = static_cast<uint8_t>(escape >> 8);
  std::vector<uint8_t> out{low, high};
  for (const Chunk& c : chunks(cells)) {
    const bool highFollows = c.after < cells.size() && cells[c.after] == high;
    const bool mustRun = c.value == low && (low == high || highFollows);
    if (mustRun || c.count > 4) {
      out.insert(out.end(), {low, high, static_cast<uint8_t>(c.count), c.value});
    } else {
      literals(out, c);
    }
  }
  return out;
}

// The stream's failure said in terms of the picture: which cell, which source line.
EncodeResult streamFailure(const PictureSource& p, const char* what, const EncodeResult& r,
                           int line) {
  std::string where;
  if (r.cell >= 0) {
    where = " at row " + std::to_string(r.cell / p.width + 1) + " column " +
            std::to_string(r.cell % p.width + 1);
  }
  return {{}, std::string(what) + where + ": " + r.message, r.cell, line};
}

}  // namespace

EncodeResult encodeStream(const std::vector<uint8_t>& cells, StreamFormat format) {
  EncodeResult data;
  switch (format.type) {
    case kStreamRaw:
      data.bytes = cells;
      break;
    case kStreamHighBit:
      data = highBitData(cells);
      break;
    case kStreamEscape:
      data.bytes = format.escape < kWordEscapeFrom
                       ? byteEscapeData(cells, static_cast<uint8_t>(format.escape))
                       : wordEscapeData(cells, format.escape);
      break;
    default:
      data.message = "no stream type " + std::to_string(format.type);
      break;
  }
  if (!data.ok()) {
    data.bytes.clear();  // a stream cut short must not pass for one
    return data;
  }
  if (data.bytes.size() > kMaxStreamBytes) {
    return {{},
            "the stream needs " + std::to_string(data.bytes.size()) + " bytes, more than 65535"};
  }
  const auto length = static_cast<uint16_t>(data.bytes.size());
  EncodeResult r;
  r.bytes = {format.type, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
  r.bytes.insert(r.bytes.end(), data.bytes.begin(), data.bytes.end());
  return r;
}

EncodeResult encodeImage(const PictureSource& p) {
  const size_t cells = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  if (p.characters.size() != cells || p.attributes.size() != cells) {
    return {{}, "the picture needs width x height characters and attributes"};
  }
  const bool headerFits = p.row >= 1 && p.row <= 255 && p.column >= 1 && p.column <= 255 &&
                          p.width >= 1 && p.width <= 255 && p.height >= 1 && p.height <= 255;
  if (!headerFits) return {{}, "place and size must each lie in 1..255"};
  EncodeResult chars = encodeStream(p.characters, p.chars);
  if (!chars.ok()) return streamFailure(p, "characters", chars, p.charsLine);
  EncodeResult attrs = encodeStream(p.attributes, p.attrs);
  if (!attrs.ok()) return streamFailure(p, "attributes", attrs, p.attrsLine);
  EncodeResult r;
  r.bytes = {static_cast<uint8_t>(p.row), static_cast<uint8_t>(p.column),
             static_cast<uint8_t>(p.width), static_cast<uint8_t>(p.height), 0};
  r.bytes.insert(r.bytes.end(), chars.bytes.begin(), chars.bytes.end());
  r.bytes.insert(r.bytes.end(), attrs.bytes.begin(), attrs.bytes.end());
  return r;
}

}  // namespace sslog
