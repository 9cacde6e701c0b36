/*
 * Checks the picture parser by calling parsePicture directly, and the picture compiler by running
 * its binary through the shell. The error tables break the one valid source kTiny with replaced
 * and compare the reported line and message, so a line added to or removed from kTiny shifts the
 * numbers they expect. The compiler tests keep their sources, outputs and err.txt under fixed
 * names in the working directory and read the results back with fileText.
 */
#include "tools/picture_source.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "toolkit/image_format.h"

namespace sslog {
namespace {

using Bytes = std::vector<uint8_t>;

// A small picture, 4 x 3, that every error case below breaks in one place. Line numbers:
// 1 comment, 3..7 header, 9 text, 10..12 rows, 14 colours, 15..16 colour lines.
const char* const kTiny =
    "# a small picture\n"
    "\n"
    "picture TinyScreen\n"
    "place 2 3\n"
    "size 4 3\n"
    "chars escape 0\n"
    "attrs highbit\n"
    "\n"
    "text\n"
    "01|a═\n"
    "2|↑↓│z\n"
    "03|\n"
    "\n"
    "colours\n"
    "1-2 | 1: 1e, 2-4: 4b\n"
    "3   | 1-4: 07\n";

// Swaps the first occurrence only. A pattern that does not occur fails the test here, and the text
// is returned unchanged so that the remaining cases still run.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The rows of kTiny are numbered 01, 2 and 03 on purpose: the numbers are compared by value, not
// as text.
TEST(ParsePictureTest, ReadsHeaderGlyphsAndColours) {
  const ParseResult r = parsePicture(kTiny);
  ASSERT_TRUE(r.ok()) << r.line << ": " << r.message;
  const PictureSource& p = r.picture;
  EXPECT_EQ(p.name, "TinyScreen");
  EXPECT_EQ(p.row, 2);
  EXPECT_EQ(p.column, 3);
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.chars, (StreamFormat{kStreamEscape, 0}));
  EXPECT_EQ(p.attrs, (StreamFormat{kStreamHighBit, 0}));
  EXPECT_EQ(p.charsLine, 6);
  EXPECT_EQ(p.attrsLine, 7);
  // Code page 437: double horizontal CDh, the arrows 18h and 19h, single vertical B3h;
  // short rows are blank to the end.
  EXPECT_EQ(p.characters, (Bytes{'a', 0xCD, ' ', ' ', 0x18, 0x19, 0xB3, 'z', ' ', ' ', ' ', ' '}));
  // Rows 1 and 2 share one colour line, so each holds one 1Eh and three 4Bh; row 3 is 07h
  // throughout.
  EXPECT_EQ(p.attributes,
            (Bytes{0x1E, 0x4B, 0x4B, 0x4B, 0x1E, 0x4B, 0x4B, 0x4B, 0x07, 0x07, 0x07, 0x07}));
}

TEST(ParsePictureTest, StreamFormatsByName) {
  struct Case {
    const char* line;
    StreamFormat want;
  };
  // 205 fits in one byte, while 0x20CD (8397) needs two; both must arrive as the same stream type
  // with the number unchanged.
  const std::vector<Case> cases = {
      {"chars raw", {kStreamRaw, 0}},
      {"chars highbit", {kStreamHighBit, 0}},
      {"chars escape 205", {kStreamEscape, 205}},
      {"chars escape 0x20CD", {kStreamEscape, 0x20CD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParseResult r = parsePicture(replaced(kTiny, "chars escape 0", c.line));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.picture.chars, c.want);
  }
}

TEST(ParsePictureTest, ErrorsNameTheirLine) {
  struct Case {
    const char* from;
    const char* to;
    int line;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"place 2 3", "where 2 3", 4, "unknown header line"},
      {"size 4 3\n", "", 8, "must come before text"},
      {"attrs highbit", "chars highbit", 7, "given twice"},
      {"picture TinyScreen", "picture tiny", 3, "capital letter"},
      {"size 4 3", "size 0 3", 5, "1..255"},
      {"size 4 3", "size 100 100", 9, "larger than the display's work area"},
      {"chars escape 0", "chars escape 65536", 6, "0..65535"},
      {"chars escape 0", "chars runs", 6, "raw, highbit or escape"},
      {"2|↑↓│z", "3|↑↓│z", 11, "must start with 2|"},
      {"2|↑↓│z", "↑↓│z", 11, "must start with 2|"},
      {"2|↑↓│z", "2|↑↓│zz", 11, "wider than 4 cells"},
      {"2|↑↓│z", "2|€", 11, "U+20AC has no code page 437 character"},
      {"2|↑↓│z", "2|a\tb", 11, "U+0009 has no code page 437 character"},
      {"2|↑↓│z", "2|a\xC3", 11, "broken UTF-8"},
      {"03|\n", "", 12, "must start with 3|"},
      {"03|\n\ncolours\n1-2 | 1: 1e, 2-4: 4b\n3   | 1-4: 07\n", "", 11,
       "the text ends before row 3"},
      {"colours\n", "", 14, "colours must follow the text"},
      {"1-2 | 1: 1e", "1-2 | 1: 1e, 1: 4b", 15, "already has its colour from line 15"},
      {"3   | 1-4: 07", "2-3 | 1-4: 07", 16, "already has its colour from line 15"},
      {"3   | 1-4: 07", "3   | 1-3: 07", 14, "row 3 column 4 has no colour"},
      {"3   | 1-4: 07", "3   | 1-4 07", 16, "must read columns: attribute"},
      {"3   | 1-4: 07", "3   | 1-5: 07", 16, "must read columns: attribute"},
      {"3   | 1-4: 07", "3   | 4-1: 07", 16, "must read columns: attribute"},
      {"3   | 1-4: 07", "3   | 1-4: 7g", 16, "must read columns: attribute"},
      {"3   | 1-4: 07", "3   | 1-4: 107", 16, "must read columns: attribute"},
      {"3   | 1-4: 07", "4   | 1-4: 07", 16, "rows | regions"},
      {"3   | 1-4: 07", "3 1-4: 07", 16, "rows | regions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    const ParseResult r = parsePicture(replaced(kTiny, c.from, c.to));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.line, c.line) << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

TEST(ParsePictureTest, SourceWithoutTextSectionIsRefused) {
  // The absent size, chars and attrs go unmentioned, because the header is checked for
  // completeness only once a text line is found.
  const ParseResult r = parsePicture("picture A\nplace 1 1\n");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.message, "no text section");
}

// The picture compiler as the build runs it, in the test's own directory.
int runTool(const std::string& args) {
  // The shell's redirection empties err.txt at the start of a run, so it holds the messages of the
  // latest run only.
  const std::string command = std::string(SSLOG_MKIMAGE) + " " + args + " 2>err.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code itself. The -1 for a shell that did not
  // exit normally matches none of the codes expected below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileText(const char* name) {
  std::string text;
  fileReadAll(name, text);
  return text;
}

// Both names derive from TinyScreen: the entry keeps it, the accessor lowers its first letter and
// adds Image. In the byte row looked for, five header bytes come first and the final 0x02 is
// already the type byte of the character stream.
TEST(MkImageTest, WritesTheEntryAndAccessorOfThePicture) {
  ASSERT_TRUE(fileReplace("tiny.pic", kTiny).ok());
  ASSERT_EQ(runTool("tiny.pic tiny.cpp"), 0) << fileText("err.txt");
  const std::string out = fileText("tiny.cpp");
  EXPECT_NE(out.find("const ScreenImage& tinyScreenImage()"), std::string::npos) << out;
  EXPECT_NE(out.find("void TinyScreen(Toolkit& tk, int16_t row, int16_t column)"),
            std::string::npos);
  EXPECT_NE(out.find("ShowScreenImage(tk, kImage, row, column)"), std::string::npos);
  // The stored bytes begin with the header: place 2, 3, size 4 x 3, no colour table.
  EXPECT_NE(out.find("0x02, 0x03, 0x04, 0x03, 0x00, 0x02,"), std::string::npos) << out;
  EXPECT_EQ(fileText("err.txt"), "");
}

TEST(MkImageTest, BrokenSourceStopsWithFileAndLine) {
  struct Case {
    std::string source;
    const char* says;
  };
  const std::vector<Case> cases = {
      {replaced(kTiny, "2|↑↓│z", "2|€"), "bad.pic:11: U+20AC has no code page 437 character\n"},
      {replaced(kTiny, "chars escape 0", "chars highbit"),
       "bad.pic:6: characters at row 1 column 2: value CDh cannot be stored in a high-bit "
       "stream\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    ASSERT_TRUE(fileReplace("bad.pic", c.source).ok());
    EXPECT_EQ(runTool("bad.pic bad.cpp"), 1);
    EXPECT_EQ(fileText("err.txt"), c.says);
    // The tool writes its output only after parsing and encoding have succeeded, so the file must
    // not exist at all. A bad.cpp already in the directory before the test would fail this check.
    int64_t size = 0;
    EXPECT_FALSE(fileSize("bad.cpp", size).ok());  // nothing written
  }
  // An input that cannot be read has no line to name, so the message goes straight from the file
  // name to the reason.
  EXPECT_EQ(runTool("missing.pic out.cpp"), 1);
  EXPECT_NE(fileText("err.txt").find("missing.pic: "), std::string::npos);
}

}  // namespace
}  // namespace sslog
