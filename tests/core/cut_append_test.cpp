// What a power loss in the middle of a new contact's append leaves at the end of ss.dat,
// and what the next start makes of it: the remains are moved to ss.cut beside the log
// (never thrown away), and anything that is not clearly such remains is left in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/contact_log.h"
#include "numbered_contacts.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;
constexpr size_t kRecord = sizeof(ContactRecord);

std::string readFile(const std::string& name) {
  std::string data;
  fileReadAll(name, data);
  return data;
}

std::string bytesOf(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Ten contacts end at byte 490; the eleventh lies across the first sector's end: 22 bytes
// in the first sector, 27 in the second.
const std::string kTen = test::numberedLog(10);
const std::string kEleventh = bytesOf(test::numberedContact(11));
const std::string kNul(kRecord, '\0');

std::string withNulAt(std::string record, size_t at) {
  record[at] = '\0';
  return record;
}

struct Case {
  const char* what;
  std::string log;    // as the power loss left it
  std::string aside;  // what the start is to move to ss.cut; "" for nothing
};

const Case kCases[] = {
    {"the new length landed, neither sector", kTen + kNul, kNul},
    {"the first sector landed", kTen + kEleventh.substr(0, 22) + kNul.substr(0, 27),
     kEleventh.substr(0, 22) + kNul.substr(0, 27)},
    {"the second sector landed", kTen + kNul.substr(0, 22) + kEleventh.substr(22),
     kNul.substr(0, 22) + kEleventh.substr(22)},
    {"the first sector alone, the length not", kTen + kEleventh.substr(0, 22),
     kEleventh.substr(0, 22)},
    {"a record inside one sector, not landed", test::numberedLog(5) + kNul, kNul},
    {"the record whole", kTen + kEleventh, ""},
    {"nothing appended", kTen, ""},
    {"an empty log", "", ""},
    // No lost sector leaves these: the log is read as it is.
    {"a NUL byte amid a record's bytes", kTen + withNulAt(kEleventh, 30), ""},
    {"a NUL byte amid a sector's piece", kTen + withNulAt(kEleventh, 10), ""},
    {"a short last record that ends inside a sector", kTen + kEleventh.substr(0, 20), ""},
};

TEST(CutAppend, TheNextStartMovesTheRemainsOfACutAppendAsideAndNothingElse) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    ASSERT_TRUE(fileReplace(kContestFile, c.log).ok());
    ASSERT_TRUE(finishContestWrite(kContestFile).ok());
    const std::string log = readFile(kContestFile);
    EXPECT_EQ(log, c.log.substr(0, c.log.size() - c.aside.size()));
    EXPECT_EQ(readFile("ss.cut"), c.aside);
    EXPECT_EQ(fs::exists("ss.cut"), !c.aside.empty());
  }
}

// The bytes are added to what ss.cut holds, once: a start that the power cut after the
// copy and before the log was cut back finds them there already.
TEST(CutAppend, TheRemainsAreAddedToTheFileBesideTheLogOnce) {
  test::TempDir dir;
  ASSERT_EQ(contestCutAside(kContestFile), "ss.cut");
  ASSERT_TRUE(fileReplace("ss.cut", "earlier").ok());
  ASSERT_TRUE(fileReplace(kContestFile, kTen + kNul).ok());
  ASSERT_TRUE(finishContestWrite(kContestFile).ok());
  EXPECT_EQ(readFile("ss.cut"), "earlier" + kNul);
  // The same remains again, as a start cut short in the middle leaves them.
  ASSERT_TRUE(fileReplace(kContestFile, kTen + kNul).ok());
  ASSERT_TRUE(finishContestWrite(kContestFile).ok());
  EXPECT_EQ(readFile("ss.cut"), "earlier" + kNul);
  EXPECT_EQ(readFile(kContestFile), kTen);
  // A start with nothing to set aside leaves both alone.
  ASSERT_TRUE(finishContestWrite(kContestFile).ok());
  EXPECT_EQ(readFile(kContestFile), kTen);
  EXPECT_EQ(readFile("ss.cut"), "earlier" + kNul);
}

}  // namespace
}  // namespace sslog
