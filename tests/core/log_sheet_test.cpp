// The log sheet: whole sheets against sheets written out by hand, the contact line's
// columns, the operating time, the file replaced, and its failures.
#include "core/log_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/multipliers.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

// A contact as the entry form and the stamps leave it in the store.
struct Contact {
  const char* band;
  const char* date;
  const char* onTime;
  const char* offTime;
  int32_t myNumber;
  const char* hisNumber;
  const char* prec;
  const char* call;
  const char* check;
  const char* section;
};

ContactRecord contactRecord(const Contact& c) {
  ContactRecord r = blankRecord();
  setField(r.band, c.band);
  setField(r.date, c.date);
  setField(r.onTime, c.onTime);
  setField(r.offTime, c.offTime);
  setMyNumber(r, c.myNumber);
  setField(r.hisNumber, c.hisNumber);
  setField(r.prec, c.prec);
  setField(r.call, c.call);
  setField(r.check, c.check);
  setField(r.section, c.section);
  return r;
}

// Seven sections, one of them twice; the fourth contact has the off time of a break.
const std::vector<Contact> kSevenSections = {
    {"20", "11-04-23", "2104", "", 1, "123", "A", "K1ABC", "72", "VT"},
    {"20", "11-04-23", "2107", "", 2, "5", "B", "W1AW", "36", "CT"},
    {"40", "11-04-23", "2215", "", 3, "1042", "Q", "VE3XYZ/M", "99", "ONE"},
    {"40", "11-04-23", "2230", "2301", 4, "77", "A", "N5KO", "67", "VT"},
    {"80", "11-04-23", "2350", "", 5, "8", "A", "KL7RA", "88", "AK"},
    {"80", "11-05-23", "0005", "", 6, "456", "B", "WB6XYZ", "81", "SCV"},
    {"160", "11-05-23", "0112", "", 7, "12", "Q", "K0EEE", "59", "MN"},
    {"15", "11-05-23", "0240", "", 8, "3", "A", "VY1AA", "70", "NT"},
};

// Twelve sections, SFL twice; the multiplier numbers reach two digits.
const std::vector<Contact> kTwelveSections = {
    {"10", "11-05-23", "1800", "", 1, "1", "A", "K4AAA", "60", "SFL"},
    {"10", "11-05-23", "1801", "", 2, "22", "B", "K4BBB", "61", "NFL"},
    {"10", "11-05-23", "1802", "", 3, "333", "Q", "K4CCC", "62", "GA"},
    {"10", "11-05-23", "1803", "", 4, "4444", "A", "K4DDD", "63", "AL"},
    {"10", "11-05-23", "1804", "", 5, "55555", "B", "K4EEE", "64", "SC"},
    {"10", "11-05-23", "1805", "", 6, "6", "Q", "K4FFF", "65", "NC"},
    {"10", "11-05-23", "1806", "", 7, "7", "A", "K4GGG", "66", "TN"},
    {"10", "11-05-23", "1807", "", 8, "8", "B", "K4HHH", "67", "SFL"},
    {"10", "11-05-23", "1808", "", 9, "9", "Q", "K4III", "68", "KY"},
    {"10", "11-05-23", "1809", "", 10, "10", "A", "K4JJJ", "69", "VA"},
    {"10", "11-05-23", "1810", "", 11, "11", "B", "K4KKK", "70", "WCF"},
    {"10", "11-05-23", "1811", "", 12, "12", "Q", "K4LLL", "71", "PR"},
    {"10", "11-05-23", "1812", "", 13, "13", "A", "K4MMM", "72", "VI"},
};

const std::string kWritingSheet =
    "                    Writing Log Sheet (SWEEPS.TXT)                  ";

std::string fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(fileReadAll(std::string(SSLOG_CORE_FIXTURE_DIR) + "/" + name, text).ok()) << name;
  return text;
}

// The sheet's lines without their CR LF; a last piece without one is kept as it is.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A logger with its store made as at start, and what the tests do with it.
struct SheetRig {
  // The store's size follows from the free memory, as at start.
  explicit SheetRig(int64_t memAvailable = int64_t{1} << 30) {
    rig.b.setMemAvailable(memAvailable);
    createRecordStore(rig.lg);
  }

  // The contacts as records 1..N of the store, numbered as at start-up.
  void storeLog(const std::vector<Contact>& contacts) {
    int32_t n = 0;
    for (const Contact& c : contacts) ASSERT_EQ(putRecord(rig.lg, contactRecord(c), ++n), 0);
    rig.lg.contest.qsoCount = n;
    renumberMultipliers(rig.lg, 0);
  }
  FileResult write(int16_t airMinutes) {
    FileResult r;
    rig.run([&] { r = writeLogSheet(rig.lg, airMinutes); });
    return r;
  }
  std::string messageRow() const { return screenText(rig.m, 22, 7, 68); }

  test::LoggerRig rig;
};

std::string sheet() {
  std::string text;
  EXPECT_TRUE(fileReadAll(kLogSheetFile, text).ok());
  return text;
}

// The files a sheet's write left beside sweeps.txt (the new file it was made in).
int filesBeside() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    n += entry.path().filename().string().rfind(std::string(kLogSheetFile) + ".", 0) == 0;
  }
  return n;
}

TEST(LogSheet, WholeSheetsComeOutByteForByte) {
  struct Case {
    const char* fixture;
    const std::vector<Contact>* contacts;
    int16_t airMinutes;
    int32_t score;
    std::vector<std::string> sorted;
  };
  const std::vector<Contact> none;
  const Case cases[] = {
      {"empty_log.txt", &none, 0, 0, {}},
      // A second line with one zone, then one empty line.
      {"seven_sections.txt",
       &kSevenSections,
       125,
       112,
       {"AK ", "CT ", "MN ", "NT ", "ONE", "SCV", "VT "}},
      // Two full lines, then two empty lines.
      {"twelve_sections.txt",
       &kTwelveSections,
       59,
       312,
       {"AL ", "GA ", "KY ", "NC ", "NFL", "PR ", "SC ", "SFL", "TN ", "VA ", "VI ", "WCF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    SheetRig s;
    s.storeLog(*c.contacts);
    s.rig.lg.contest.score = -1;  // whatever it was, the sheet works it out again
    const FileResult r = s.write(c.airMinutes);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(sheet(), fixture(c.fixture));
    EXPECT_EQ(s.messageRow(), kWritingSheet);
    EXPECT_EQ(s.rig.lg.contest.score, c.score);
    std::vector<std::string> sorted = c.sorted;
    sorted.resize(kSectionCount);
    EXPECT_EQ(s.rig.lg.contest.workedSections.items, sorted);
  }
}

TEST(LogSheet, AContactLineIsTheStoredFieldsInTheirColumns) {
  struct Case {
    const char* record;  // the 49 bytes as the store keeps them
    const char* line;
  };
  const Case cases[] = {
      // Every byte its own letter: each field lands in its columns, the reserved byte (U)
      // nowhere, and the off time (IJKL) runs straight into my number (zABCD).
      {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW",
       "abcd MNOPQRST  EFGH  IJKLzABCD  opqrs   t    efghijklmn  uv     wxy      VW"},
      // Multiplier 5.
      {"80  WB6XYZ    456  B81SCV 6   0005    11-05-23  5",
       "80   11-05-23  0005       6     456     B    WB6XYZ      81     SCV       5"},
      // No new multiplier: two blanks at the end.
      {"40  N5KO      77   A67VT  4   2230230111-04-23   ",
       "40   11-04-23  2230  2301 4     77      A    N5KO        67     VT         "},
  };
  for (const Case& c : cases) {
    SheetRig s;
    const std::string bytes = c.record;
    ASSERT_EQ(bytes.size(), sizeof(ContactRecord)) << c.record;
    ContactRecord r;
    std::memcpy(&r, bytes.data(), sizeof r);
    ASSERT_EQ(putRecord(s.rig.lg, r, 1), 0);
    s.rig.lg.contest.qsoCount = 1;
    ASSERT_TRUE(s.write(0).ok());
    const std::vector<std::string> lines = linesOf(sheet());
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], c.line) << c.record;
  }
}

TEST(LogSheet, TheOperatingTimeIsWholeHoursAndTheMinutesLeft) {
  struct Case {
    int16_t minutes;
    const char* line;
  };
  const Case cases[] = {
      {0, "Operating Time =  0 Hours 0 Minutes"},
      {45, "Operating Time =  0 Hours 45 Minutes"},
      {59, "Operating Time =  0 Hours 59 Minutes"},
      {60, "Operating Time =  1 Hours 0 Minutes"},
      {125, "Operating Time =  2 Hours 5 Minutes"},
      {32767, "Operating Time =  546 Hours 7 Minutes"},
  };
  SheetRig s;
  for (const Case& c : cases) {
    ASSERT_TRUE(s.write(c.minutes).ok());
    const std::string text = sheet();
    // The last line, and the sheet ends with its line end.
    const std::string last = std::string(c.line) + "\r\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << c.minutes;
  }
}

TEST(LogSheet, EachWriteReplacesTheWholeFile) {
  // A longer sheet of some earlier log, then two writes: only the second is left.
  ASSERT_TRUE(fileReplace(kLogSheetFile, std::string(100000, 'x') + "\r\n").ok());
  SheetRig s;
  ASSERT_TRUE(s.write(5).ok());
  ASSERT_TRUE(s.write(0).ok());
  EXPECT_EQ(sheet(), fixture("empty_log.txt"));
  EXPECT_EQ(filesBeside(), 0);
}

// The sheet goes out a block at a time: a failed first block must fail the sheet even when
// the blocks after it are written fine, or sweeps.txt would be put in place with a hole.
TEST(LogSheet, AFailedEarlierBlockFailsTheSheetThoughALaterOneIsWritten) {
  SheetRig s;
  const std::string old = "an earlier sheet\r\n";
  ASSERT_TRUE(fileReplace(kLogSheetFile, old).ok());
  // Some 1.2 MB of contact lines: more than one block.
  constexpr int32_t kContacts = 16000;
  for (int32_t n = 1; n <= kContacts; ++n) {
    const std::string call = "K" + std::to_string(n);
    const Contact c{"20", "11-04-23", "2104", "", n, "1", "A", call.c_str(), "59", "CT"};
    ASSERT_EQ(putRecord(s.rig.lg, contactRecord(c), n), 0);
  }
  s.rig.lg.contest.qsoCount = kContacts;
  s.rig.b.fileFaults.fail(FileCall::Write, 1, EIO, kLogSheetFile);
  const FileResult r = s.write(0);
  EXPECT_EQ(r.error, EIO);
  EXPECT_TRUE(sheet() == old) << "sweeps.txt replaced, " << sheet().size() << " bytes";
  EXPECT_EQ(filesBeside(), 0);
  // The same sheet with the disk well again: more than one block, all of it there.
  s.rig.b.fileFaults.planned.clear();
  ASSERT_TRUE(s.write(0).ok());
  EXPECT_GT(sheet().size(), size_t{1} << 20);
  const std::vector<std::string> lines = linesOf(sheet());
  ASSERT_GT(lines.size(), 3u + kContacts);
  EXPECT_NE(lines[3 + kContacts - 1].find("K16000"), std::string::npos);
  EXPECT_EQ(lines.back(), "Operating Time =  0 Hours 0 Minutes");
}

TEST(LogSheet, AFailedWriteIsShownWithItsReasonAndLeavesTheOldSheet) {
  struct Case {
    const char* what;
    bool oldSheet;   // a sheet of an earlier F10 is there
    bool directory;  // sweeps.txt is a directory, in the way
    int openError;   // the new file beside it cannot be made: its errno
    const char* shown;
  };
  const Case cases[] = {
      {"sweeps.txt is a directory", false, true, 0, "Error writing sweeps.txt: Is a directory"},
      {"the file beside it cannot be made", true, false, EACCES,
       "Error writing sweeps.txt: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetRig s;
    const std::string old = "an earlier sheet\r\n";
    if (c.oldSheet) {
      ASSERT_TRUE(fileReplace(kLogSheetFile, old).ok());
    }
    if (c.directory) {
      ASSERT_EQ(::mkdir(kLogSheetFile, 0755), 0);
    }
    if (c.openError != 0) s.rig.b.fileFaults.fail(FileCall::Open, 1, c.openError, kLogSheetFile);
    std::string shown;
    s.rig.b.call([&](Machine& m) { shown = screenText(m, 1, 1, 45); });
    const int64_t before = s.rig.b.elapsedMs();
    const FileResult r = s.write(0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, c.directory ? EISDIR : c.openError);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), c.shown);
    EXPECT_GE(s.rig.b.elapsedMs() - before, 2000);  // the error screen's pause
    EXPECT_EQ(s.messageRow(), kWritingSheet);       // and the screen is back
    if (c.oldSheet) {
      EXPECT_EQ(sheet(), old);
    }
    EXPECT_EQ(filesBeside(), 0);  // nothing left beside it
    s.rig.b.fileFaults.planned.clear();
    ::rmdir(kLogSheetFile);
    ::unlink(kLogSheetFile);
  }
}

// A log longer than the store holds, as a load into too little memory leaves it: a store
// of capacity 328 gives contacts 1..327, and not 328..330.
TEST(LogSheet, AContactTheStoreCannotGiveGetsALineThatSaysSo) {
  SheetRig s(16384);
  ASSERT_EQ(s.rig.lg.contest.capacity, 328);
  for (int32_t n = 1; n <= 327; ++n) {
    const std::string call = "K" + std::to_string(n);
    const Contact c{"20", "11-04-23", "2104", "", n, "1", "A", call.c_str(), "59", "CT"};
    ASSERT_EQ(putRecord(s.rig.lg, contactRecord(c), n), 0);
  }
  s.rig.lg.contest.qsoCount = 330;
  ASSERT_TRUE(s.write(0).ok());
  const std::vector<std::string> lines = linesOf(sheet());
  ASSERT_GT(lines.size(), 3u + 330u);
  const std::vector<std::string> expected = {
      "20   11-04-23  2104       326   1       A    K326        59     CT         ",
      "20   11-04-23  2104       327   1       A    K327        59     CT         ",
      "QSO 328 cannot be read from the contact store",
      "QSO 329 cannot be read from the contact store",
      "QSO 330 cannot be read from the contact store",
      "",
  };
  // Contacts 326.. are lines 329.. (after the heading, the tildes and an empty line).
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 328, lines.begin() + 334), expected);
}

}  // namespace
}  // namespace sslog
