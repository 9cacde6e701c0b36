// A real full disk, not a planned fault: the contest folder on a small tmpfs of its own,
// filled up. Mounting needs root; elsewhere the test says so and is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;
constexpr size_t kRecord = sizeof(ContactRecord);
// tmpfs gives out whole pages: 83 records fill all but 29 bytes of the first.
constexpr int kSeeded = 83;

std::string seedRecord(int n) {
  auto pad = [](std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
  };
  const std::string number = std::to_string(n);
  return "20  " + pad("K" + number, 10) + "12   A72CT " + pad(" " + number, 5) +
         "2100    11-07-26   ";
}

// Fills the file system until it refuses another byte.
void fillUp() {
  FILE* f = std::fopen("filler", "wb");
  ASSERT_NE(f, nullptr);
  static const char block[512] = {};
  while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
  }
  std::fclose(f);
  // What stdio could not place: a byte at a time.
  FILE* g = std::fopen("filler2", "wb");
  while (g != nullptr && std::fputc('x', g) != EOF && std::fflush(g) == 0) {
  }
  if (g != nullptr) std::fclose(g);
}

class SmallDisk {
 public:
  SmallDisk() {
    if (::geteuid() != 0) {
      reason_ = "mounting a small tmpfs needs root";
      return;
    }
    fs::create_directory("disk");
    if (::mount("tmpfs", "disk", "tmpfs", 0, "size=16k") != 0) {
      reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    home_ = fs::current_path();
    fs::current_path("disk");
  }
  ~SmallDisk() {
    if (!mounted_) return;
    fs::current_path(home_);
    ::umount2("disk", MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  const std::string& reason() const { return reason_; }

 private:
  bool mounted_ = false;
  fs::path home_;
  std::string reason_;
};

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll("ss.dat", data).ok());
  return data;
}

TEST(RealDiskFull, ARecordThatDoesNotFitIsCutOffAndWrittenWithTheNextOnceThereIsRoom) {
  SmallDisk disk;
  if (!disk.reason().empty()) GTEST_SKIP() << disk.reason();
  std::string seeded;
  for (int n = 1; n <= kSeeded; ++n) seeded += seedRecord(n);
  ASSERT_EQ(seeded.size(), kSeeded * kRecord);
  ASSERT_TRUE(fileReplace("ss.dat", seeded).ok());
  fillUp();
  test::LoggerRig rig;
  std::string onFull, logOnFull, onEnd, logOnEnd;
  rig.band("20");
  // Contact 84: 29 of its bytes fit, the rest does not.
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.b.call([&](Machine& m) {
    onFull = screenText(m, 1, 1, 80);
    logOnFull = readLog();
  });
  rig.b.advance(2000);
  // The end cannot write contact 84 either; logging goes on.
  rig.quit();
  rig.b.advance(300);
  rig.b.call([&](Machine& m) {
    onEnd = screenText(m, 1, 1, 80);
    logOnEnd = readLog();
  });
  rig.b.advance(2000);
  rig.b.call([](Machine&) {
    fs::remove("filler");
    fs::remove("filler2");
  });
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(onFull.substr(0, 58), "Error writing record 84 to ss.dat: No space left on device");
  EXPECT_EQ(logOnFull, seeded);  // no piece of contact 84
  EXPECT_EQ(onEnd.substr(0, 45), "Error writing ss.dat: No space left on device");
  EXPECT_EQ(logOnEnd, seeded);
  const std::string log = readLog();
  ASSERT_EQ(log.size(), 85 * kRecord);
  EXPECT_EQ(log.find('\0'), std::string::npos);
  EXPECT_EQ(log.substr(83 * kRecord + 4, 10), "W1AW      ");
  EXPECT_EQ(log.substr(84 * kRecord + 4, 10), "K1ABC     ");
}

}  // namespace
}  // namespace sslog
