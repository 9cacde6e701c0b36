#pragma once
// Cells into the stored picture format that ShowScreenImage decodes: the header and the
// two run-length coded streams.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_source.h"

namespace sslog {

struct EncodeResult {
  std::vector<uint8_t> bytes;
  std::string message;  // why the cells cannot be stored so; empty on success
  int cell = -1;        // the cell that could not be stored (0-based), if one
  int line = 0;         // encodeImage: the source line of the stream's format, if known
  bool ok() const { return message.empty(); }
};

// One stream: type byte, 16-bit length, data. Runs are at most 255 cells; a high-bit
// stream refuses values of 80h and above (its runs keep seven bits of the value).
EncodeResult encodeStream(const std::vector<uint8_t>& cells, StreamFormat format);

// The whole picture: header (no colour table), character stream, attribute stream.
EncodeResult encodeImage(const PictureSource& picture);

}  // namespace sslog
