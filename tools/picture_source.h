#pragma once
// A screen picture in its readable source form (src/screens/*.pic): a few header lines,
// the text row by row in UTF-8, and the colours as regions of each row. See
// src/screens/README.md for the format.
#include <cstdint>
#include <string>
#include <vector>

namespace sslog {

// How one stream of the stored picture is coded.
struct StreamFormat {
  uint8_t type = 0;     // kStreamRaw, kStreamHighBit or kStreamEscape
  uint16_t escape = 0;  // kStreamEscape only: a byte escape below 256, a word escape from it
  bool operator==(const StreamFormat&) const = default;
};

struct PictureSource {
  std::string name;  // the entry that shows it, e.g. "MainScreen"
  int row = 1;       // stored place, 1-based
  int column = 1;
  int width = 0;
  int height = 0;
  StreamFormat chars;
  StreamFormat attrs;
  int charsLine = 0;  // the source lines that chose the formats, for the encoder's errors
  int attrsLine = 0;
  // width x height cells, row by row: code page 437 characters and attribute bytes.
  std::vector<uint8_t> characters;
  std::vector<uint8_t> attributes;
};

struct ParseResult {
  PictureSource picture;
  int line = 0;         // the source line the error is on (1-based)
  std::string message;  // empty when the source was read whole
  bool ok() const { return message.empty(); }
};

ParseResult parsePicture(const std::string& text);

}  // namespace sslog
