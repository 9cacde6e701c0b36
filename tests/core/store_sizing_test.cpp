// The store's size from the free memory, the low-memory bell, and the lines shown when
// the store cannot be created or released.
#include "core/store_sizing.h"

#include <gtest/gtest.h>

#include "core/store_access.h"
#include "logger_fixture.h"

namespace sslog {
namespace {

TEST(StoreSizing, CapacityIsFreeBytesOver50WithTheBellAtOrBelow620000) {
  struct Case {
    int64_t pages;
    int32_t capacity;
    int bells;
  };
  const Case cases[] = {
      {1, 328, 1},           // 16384 bytes
      {37, 12124, 1},        // 606208
      {38, 12452, 0},        // 622592
      {2048, 671089, 0},     // 32 MB
      {4096, 999999, 0},     // 1342177 before the cap
      {1 << 20, 999999, 0},  // far more than the memory figure can say
  };
  for (const Case& c : cases) {
    test::LoggerRig rig;
    rig.b.setMemAvailable(c.pages * 16384);
    createRecordStore(rig.lg);
    EXPECT_EQ(rig.lg.contest.capacity, c.capacity) << c.pages << " pages";
    EXPECT_EQ(rig.b.bells, c.bells) << c.pages << " pages";
    ASSERT_GT(rig.lg.contest.storeHandle, 0);
    // The last element is capacity - 1, and the template is the blank record.
    ContactRecord r = blankRecord();
    setField(r.call, "W1AW");
    EXPECT_EQ(putRecord(rig.lg, r, c.capacity - 1), 0);
    EXPECT_EQ(std::string(rig.lg.record.call, 10), std::string(10, ' '));
  }
  EXPECT_EQ(capacityForFreeBytes(67108864), 999999);
  EXPECT_EQ(capacityForFreeBytes(-16384), -328);
}

TEST(StoreSizing, PutAndGetAtCapacityReportMinusTwoOnAClearedScreen) {
  test::LoggerRig rig;
  rig.b.setMemAvailable(38 * 16384);
  createRecordStore(rig.lg);
  std::string afterPut, afterGet;
  rig.b.call([&](Machine& m) { afterPut = screenText(m, 1, 1, 12); });
  rig.b.advance(2000);
  rig.b.call([&](Machine& m) { afterGet = screenText(m, 1, 1, 25); });
  rig.b.key(keyWord(28, 13));  // a key ends the pause of the second error early
  int put = 0, get = 0;
  const int64_t before = rig.b.elapsedMs();
  rig.run([&] {
    put = putRecord(rig.lg, rig.lg.record, 12452);
    const int64_t afterFirst = rig.b.elapsedMs();
    EXPECT_GE(afterFirst - before, 2000);
    ContactRecord r = blankRecord();
    setField(r.call, "KEEP");
    get = getRecord(rig.lg, r, 12452);
    EXPECT_EQ(std::string(r.call, 4), "KEEP");  // the buffer as it was
    EXPECT_LT(rig.b.elapsedMs() - afterFirst, 100);
  });
  EXPECT_EQ(put, -2);
  EXPECT_EQ(get, -2);
  EXPECT_EQ(afterPut, "Error -2    ");
  EXPECT_EQ(afterGet, "Error getting record -2  ");
  // The key that ended the pause is still there for whoever reads next.
  EXPECT_EQ(rig.m.keyboard.count, 1);
}

TEST(StoreSizing, WithoutAMemoryFigureTheStoreFailsAndEveryAccessReportsMinusOne) {
  test::LoggerRig rig;
  rig.b.setMemAvailable(-1);
  createRecordStore(rig.lg);
  EXPECT_EQ(rig.lg.contest.capacity, -328);
  EXPECT_EQ(rig.lg.contest.storeHandle, -1);
  EXPECT_EQ(rig.b.bells, 1);
  EXPECT_EQ(screenText(rig.m, 1, 1, 30), std::string(30, ' '));
  EXPECT_EQ(screenText(rig.m, 2, 1, 30), "error -1 declaring array      ");
  int put = 0;
  rig.run([&] { put = putRecord(rig.lg, rig.lg.record, 1); });
  EXPECT_EQ(put, -1);
  EXPECT_EQ(releaseRecordStore(rig.lg), -1);
  EXPECT_EQ(screenText(rig.m, 2, 1, 36), "Error -1 while releasing array.     ");
}

TEST(StoreSizing, ReleaseFreesTheStore) {
  test::LoggerRig rig;
  createRecordStore(rig.lg);
  ASSERT_GT(rig.lg.contest.storeHandle, 0);
  EXPECT_EQ(releaseRecordStore(rig.lg), 0);
  EXPECT_EQ(screenText(rig.m, 2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(releaseRecordStore(rig.lg), -1);  // the handle is gone
}

}  // namespace
}  // namespace sslog
