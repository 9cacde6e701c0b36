/*
 * Checks the encoder that turns picture sources into stored screen images by running its output
 * through the toolkit's own decoder. Sources are parsed from the .pic files, encoded in the
 * formats under test, decoded again and compared cell by cell; the images built into the program
 * are also compared byte for byte with a fresh encoding of their sources. Further tests give exact
 * bytes for single streams, push awkward data through a round trip, and check that what cannot be
 * stored is refused with the right cell and line.
 */
#include "tools/image_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "screens/screens.h"
#include "toolkit/image_format.h"
#include "toolkit/screen_image.h"
#include "tools/picture_source.h"

namespace sslog {
namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
  const char* file;
  const ScreenImage& (*stored)();
  uint8_t charType;  // the character stream each picture is stored with
};

// A new picture needs its source file, its stored image and the stream type its characters are
// built with; the loops below then cover it.
const std::vector<Picture>& pictures() {
  static const std::vector<Picture> all = {
      {"main_screen.pic", mainScreenImage, kStreamEscape},
      {"section_list_screen.pic", sectionListScreenImage, kStreamEscape},
      {"star_field_screen.pic", starFieldScreenImage, kStreamHighBit},
      {"field_help_screen.pic", fieldHelpScreenImage, kStreamEscape},
      {"help_text_screen.pic", helpTextScreenImage, kStreamHighBit},
  };
  return all;
}

PictureSource parsed(const char* file) {
  std::string text;
  const std::string path = std::string(SSLOG_SCREENS_DIR) + "/" + file;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure the
  // caller goes on with whatever was parsed, so it makes its own checks.
  EXPECT_TRUE(fileReadAll(path, text).ok()) << path;
  const ParseResult r = parsePicture(text);
  EXPECT_TRUE(r.ok()) << file << ":" << r.line << ": " << r.message;
  return r.picture;
}

// What the toolkit's decoder makes of a stored picture: its characters and attributes.
struct Cells {
  Bytes chars, attrs;
};

Cells decode(const Bytes& image, size_t cells) {
  ScreenImageState st;
  // The decoder keeps the cells in the state, from which they are read one at a time below; its
  // result gives the count.
  const DecodedImage d = DecodeScreenImage(st, {image.data(), image.size()});
  EXPECT_EQ(d.cells, static_cast<int>(cells));
  Cells out;
  for (size_t i = 0; i < cells; ++i) {
    out.chars.push_back(DecodedChar(st, i));
    out.attrs.push_back(DecodedAttr(st, i));
  }
  return out;
}

// One stream decoded alone, as the characters of a one-row picture with raw attributes.
Bytes decodeStream(const Bytes& stream, size_t cells) {
  // The five bytes in front of the first stream. The third and fourth are 80 and 25 in the stored
  // pictures and 255 here, yet decode still expects the count to be that of the streams.
  Bytes image{1, 1, 255, 255, 0};
  image.insert(image.end(), stream.begin(), stream.end());
  // The attribute stream needs as many cells as the character stream; a raw one keeps coding
  // faults in the stream under test apart from the attributes.
  const EncodeResult attrs = encodeStream(Bytes(cells, 7), {kStreamRaw, 0});
  image.insert(image.end(), attrs.bytes.begin(), attrs.bytes.end());
  return decode(image, cells).chars;
}

bool allBelow80h(const Bytes& values) {
  for (const uint8_t v : values) {
    if (v >= 0x80) return false;
  }
  return true;
}

// Every way a stream can be coded; the escapes chosen to meet the pictures' common bytes:
// blank, the double line, the light-cyan-on-red attribute.
const std::vector<StreamFormat> kFormats = {
    {kStreamRaw, 0},         {kStreamHighBit, 0},     {kStreamEscape, 0},
    {kStreamEscape, 0x20},   {kStreamEscape, 0xCD},   {kStreamEscape, 0x4B},
    {kStreamEscape, 0x20CD}, {kStreamEscape, 0xCD20}, {kStreamEscape, 0x2020},
};

TEST(PictureRoundTripTest, EveryPictureSurvivesEveryStreamType) {
  for (const Picture& pic : pictures()) {
    SCOPED_TRACE(pic.file);
    PictureSource p = parsed(pic.file);
    ASSERT_EQ(p.characters.size(), 80u * 25u);
    for (const StreamFormat& f : kFormats) {
      SCOPED_TRACE(testing::Message() << "type " << int{f.type} << " escape " << f.escape);
      // Both streams get the same format, so the attributes are put through every coding as well
      // as the characters.
      p.chars = f;
      p.attrs = f;
      const EncodeResult r = encodeImage(p);
      // The high-bit type marks a run with the top bit, so a single cell of 80h or more, in either
      // stream, makes the picture impossible to store. The other types take any byte.
      const bool storable =
          f.type != kStreamHighBit || (allBelow80h(p.characters) && allBelow80h(p.attributes));
      ASSERT_EQ(r.ok(), storable) << r.message;
      if (!storable) continue;
      const Cells cells = decode(r.bytes, p.characters.size());
      EXPECT_EQ(cells.chars, p.characters);
      EXPECT_EQ(cells.attrs, p.attributes);
    }
  }
}

TEST(StoredPictureTest, BuiltPicturesAreTheirSourcesInTheirStreamTypes) {
  for (const Picture& pic : pictures()) {
    SCOPED_TRACE(pic.file);
    const ScreenImage& stored = pic.stored();
    const Bytes bytes(stored.bytes, stored.bytes + stored.size);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{1, 1, 80, 25, 0}));
    EXPECT_EQ(bytes[5], pic.charType);
    if (pic.charType == kStreamEscape) {
      EXPECT_EQ(bytes[8], 0);  // escape word 0000h: byte escape 0
      EXPECT_EQ(bytes[9], 0);
    }
    // A stream is a type byte, a 16-bit length with its low byte first, and the data, so the
    // attributes start after the five leading bytes, the first stream's header and its length.
    const size_t attrsAt = 5 + kStreamHeaderBytes + (bytes[6] | (bytes[7] << 8));
    // Guards the reads of the second header below against a wrong first length.
    ASSERT_LT(attrsAt + kStreamHeaderBytes, bytes.size());
    EXPECT_EQ(bytes[attrsAt], kStreamHighBit);
    const size_t attrsLength = bytes[attrsAt + 1] | (bytes[attrsAt + 2] << 8);
    // The second stream must end exactly where the image ends, with no bytes left over.
    EXPECT_EQ(attrsAt + kStreamHeaderBytes + attrsLength, bytes.size());
    // The build compiled the source as it stands.
    const EncodeResult fromSource = encodeImage(parsed(pic.file));
    ASSERT_TRUE(fromSource.ok()) << fromSource.message;
    EXPECT_EQ(bytes, fromSource.bytes);
  }
}

TEST(EncodeStreamTest, RunsAndLiteralsAsEachTypeAllows) {
  struct Case {
    const char* name;
    Bytes cells;
    StreamFormat format;
    Bytes want;  // the whole stream
  };
  // The count in a run is one byte, so 300 equal cells must split into 255 and 45.
  const Bytes b300(300, 'b');
  // A run is used only where it is shorter than the cells: it takes 2 bytes with the high bit, 3
  // with a byte escape and 4 with a word escape, so it starts at 3, 4 and 5 equal cells. A cell
  // that would read as the escape is coded as a run even when alone. In escape streams the length
  // also counts the two escape bytes: 0, 0, 'a', 0, 1, 0, 'b' makes 7.
  const std::vector<Case> cases = {
      {"raw", {0x00, 0xCD, 0xCD}, {kStreamRaw, 0}, {0, 3, 0, 0x00, 0xCD, 0xCD}},
      {"high bit: two equal cells stay literals",
       {'a', 'a', 'c'},
       {kStreamHighBit, 0},
       {1, 3, 0, 'a', 'a', 'c'}},
      {"high bit: three make a run",
       {'a', 'a', 'a', 'c'},
       {kStreamHighBit, 0},
       {1, 3, 0, 0x80 | 'a', 3, 'c'}},
      {"high bit: a run ends at 255", b300, {kStreamHighBit, 0}, {1, 4, 0, 0xE2, 255, 0xE2, 45}},
      {"byte escape: the escape byte alone is a run",
       {'a', 0, 'b'},
       {kStreamEscape, 0},
       {2, 7, 0, 0, 0, 'a', 0, 1, 0, 'b'}},
      {"byte escape: three equal cells stay literals",
       {'c', 'c', 'c'},
       {kStreamEscape, 0},
       {2, 5, 0, 0, 0, 'c', 'c', 'c'}},
      {"byte escape: four make a run",
       {'c', 'c', 'c', 'c'},
       {kStreamEscape, 0xCD},
       {2, 5, 0, 0xCD, 0, 0xCD, 4, 'c'}},
      {"byte escape: a run ends at 255",
       b300,
       {kStreamEscape, 0},
       {2, 8, 0, 0, 0, 0, 255, 'b', 0, 45, 'b'}},
      {"word escape: low byte then high byte is a run",
       {0xCD, 0x20, 'x'},
       {kStreamEscape, 0x20CD},
       {2, 8, 0, 0xCD, 0x20, 0xCD, 0x20, 1, 0xCD, 0x20, 'x'}},
      {"word escape: low byte before another stays literal",
       {0xCD, 'y', 0x20},
       {kStreamEscape, 0x20CD},
       {2, 5, 0, 0xCD, 0x20, 0xCD, 'y', 0x20}},
      {"word escape: equal bytes make every such cell a run",
       {'q', 0x41},
       {kStreamEscape, 0x4141},
       {2, 7, 0, 0x41, 0x41, 'q', 0x41, 0x41, 1, 0x41}},
      {"word escape: five equal cells make a run",
       Bytes(5, 'z'),
       {kStreamEscape, 0x0102},
       {2, 6, 0, 0x02, 0x01, 0x02, 0x01, 5, 'z'}},
      {"escape FFh is the largest byte escape",
       {'a', 0xFF, 0x00, 'b'},
       {kStreamEscape, 0xFF},
       {2, 8, 0, 0xFF, 0x00, 'a', 0xFF, 1, 0xFF, 0x00, 'b'}},
      {"escape 0100h is the smallest word escape",
       {'a', 0x00, 'b', 0x00, 0x01},
       {kStreamEscape, 0x0100},
       {2, 10, 0, 0x00, 0x01, 'a', 0x00, 'b', 0x00, 0x01, 1, 0x00, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodeResult r = encodeStream(c.cells, c.format);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.bytes, c.want);
    // Decoding as well shows that the bytes listed by hand are what the decoder understands, and
    // not only what the encoder happens to write.
    EXPECT_EQ(decodeStream(r.bytes, c.cells.size()), c.cells);
  }
}

// Cells drawn mostly from the escapes' own bytes, so that every awkward neighbour (low
// byte before high, escape at the end, long runs of either) turns up somewhere.
Bytes awkwardCells() {
  const Bytes alphabet = {0x00, 0xCD, 0x20, 0x41, 0x7F, 0x80, 0xFF};
  Bytes cells;
  // A fixed seed and 32-bit wrap-around arithmetic give the same cells on every run and platform.
  // The value is taken from the upper bits, as the low bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  while (cells.size() < 4000) {
    seed = seed * 1103515245u + 12345u;
    const uint8_t value = alphabet[(seed >> 16) % alphabet.size()];
    // A draw that passes the test gives a run of 0 to 299 cells, long enough to cross the 255
    // limit; a run of 0 adds nothing. Other draws add one cell.
    const size_t run = (seed >> 8) % 7 == 0 ? (seed >> 4) % 300 : 1;
    cells.insert(cells.end(), run, value);
  }
  // The last run may go past 4000, so the surplus is cut off.
  cells.resize(4000);
  return cells;
}

TEST(EncodeStreamTest, AwkwardCellsRoundTripThroughTheDecoder) {
  const Bytes cells = awkwardCells();
  // The high-bit type is absent because the cells hold values of 80h and above. The escapes are
  // built from bytes that occur in the cells, with 20CDh and CD20h trying the same pair in both
  // orders.
  for (const StreamFormat& f : std::vector<StreamFormat>{{kStreamRaw, 0},
                                                         {kStreamEscape, 0},
                                                         {kStreamEscape, 0xCD},
                                                         {kStreamEscape, 0x20CD},
                                                         {kStreamEscape, 0xCD20},
                                                         {kStreamEscape, 0x4141},
                                                         {kStreamEscape, 0xFF00}}) {
    SCOPED_TRACE(testing::Message() << "type " << int{f.type} << " escape " << f.escape);
    const EncodeResult r = encodeStream(cells, f);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(decodeStream(r.bytes, cells.size()), cells);
  }
}

TEST(EncodeStreamTest, WhatCannotBeStoredIsRefused) {
  struct Case {
    const char* name;
    Bytes cells;
    StreamFormat format;
    int cell;  // the cell named, -1 for none
  };
  // A refusal returns no bytes and the index, from 0, of the first cell that does not fit. The run
  // of FFh is refused at its first cell, 0. The last two cases fail as a whole, so they name no
  // cell: there is no type 3, and 70000 is more than the 65535 a 16-bit length can hold.
  const std::vector<Case> cases = {
      {"high bit: a value of 80h", {'a', 'b', 0x80}, {kStreamHighBit, 0}, 2},
      {"high bit: a run of FFh", {0xFF, 0xFF, 0xFF, 0xFF}, {kStreamHighBit, 0}, 0},
      {"no such type", {'a'}, {3, 0}, -1},
      {"longer than a 16-bit length", Bytes(70000, 'a'), {kStreamRaw, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodeResult r = encodeStream(c.cells, c.format);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(r.cell, c.cell);
  }
}

TEST(EncodeImageTest, FailureNamesTheCellAndTheFormatsLine) {
  PictureSource p;
  p.width = 3;
  p.height = 2;
  // The offending C9h is cell 4. With a width of 3 that is row 4 / 3 + 1 = 2 and column 4 % 3 + 1
  // = 2, the place the message must give.
  p.characters = {'a', 'b', 'c', 'd', 0xC9, 'f'};
  p.attributes = Bytes(6, 0x1E);
  p.chars = {kStreamHighBit, 0};
  p.attrs = {kStreamHighBit, 0};
  // The source line on which the character format stands; the error must point there, since the
  // format and not the cell is what has to change.
  p.charsLine = 4;
  const EncodeResult r = encodeImage(p);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.line, 4);
  EXPECT_NE(r.message.find("characters at row 2 column 2"), std::string::npos) << r.message;
  // Only the character format changes. The attributes are all 1Eh, below 80h, so their high-bit
  // stream was storable all along.
  p.chars = {kStreamEscape, 0};
  const EncodeResult fixed = encodeImage(p);
  ASSERT_TRUE(fixed.ok()) << fixed.message;
  EXPECT_EQ(decode(fixed.bytes, 6).chars, p.characters);
}

}  // namespace
}  // namespace sslog
