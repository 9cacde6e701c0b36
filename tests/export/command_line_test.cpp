// The binary runs an export before it would take the terminal, and the man page tells
// every option the export takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "export/station_settings.h"
#include "export_fixture.h"

namespace sslog::test {
namespace {

// The command's standard output, and its exit status.
std::string shell(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int raw = ::pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(CommandLine, TheBinaryExportsWithoutATerminal) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  int status = -1;
  // Standard input and output are no terminal: the logger itself would refuse to start.
  const std::string out =
      shell(std::string(SSLOG_BINARY) + " export cabrillo --mode PH </dev/null 2>err", status);
  EXPECT_EQ(status, 0) << readFile("err");
  EXPECT_EQ(out.substr(0, out.find("\r\n", 20)), "START-OF-LOG: 3.0\r\nCONTEST: ARRL-SS-SSB");
  EXPECT_NE(out.find("\r\nCREATED-BY: sslog " SSLOG_VERSION "\r\n"), std::string::npos);
  // The sample log's contact in ON, a section of 1990 that is gone.
  EXPECT_EQ(readFile("err"),
            "sslog export: note: the sponsor no longer takes the sections DC, MAR, ON, PQ and YU; "
            "1 contact is in them\n");

  shell(std::string(SSLOG_BINARY) + " export adif --section=XX </dev/null 2>err", status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(readFile("err"),
            "sslog export: the section 'XX' is not one of the logger's sections (F7 lists "
            "them)\n");

  const std::string help = shell(std::string(SSLOG_BINARY) + " export --help", status);
  EXPECT_EQ(status, 0);
  for (const StationKey& key : stationKeys()) {
    const std::string option = "--" + std::string(key.name);
    EXPECT_TRUE(help.find(option + " ") != std::string::npos ||
                help.find(option + "\n") != std::string::npos)
        << key.name;
  }
}

// `-o W1XYZ.log` made its file as W1XYZ.log.new, following a link planted there: the file
// it pointed at was written over with the export, or cut to nothing when the export was
// refused.
TEST(OutputFile, ALinkPlantedBesideItIsNotFollowed) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  writeFile("victim.txt", "the operator's own file\n");
  ASSERT_EQ(::symlink("victim.txt", "W1XYZ.log.new"), 0);
  const CommandRun done = runExport({"cabrillo", "-o", "W1XYZ.log"});
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_EQ(readFile("W1XYZ.log").substr(0, 18), "START-OF-LOG: 3.0\r");
  const CommandRun refused = runExport({"cabrillo", "--section=XX", "-o", "W1XYZ.log"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(readFile("victim.txt"), "the operator's own file\n");
  EXPECT_TRUE(std::filesystem::is_symlink("W1XYZ.log.new"));
}

// -o naming a FIFO or a device replaced it with a regular file (as root, -o /dev/null would
// have replaced /dev/null): they get the export as a stream and stay what they are.
TEST(OutputFile, AFifoOrADeviceGetsTheExportAsAStream) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  const std::string expected = runExport({"cabrillo"}).out;
  ASSERT_EQ(::mkfifo("out.fifo", 0644), 0);
  // The reader is there first, so the export's open does not wait; the log fits in the
  // pipe, so its write does not either.
  const int reader = ::open("out.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const CommandRun run = runExport({"cabrillo", "-o", "out.fifo"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::string got;
  char buffer[4096];
  for (ssize_t n = 0; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  ::close(reader);
  EXPECT_EQ(got, expected);
  struct stat st {};
  ASSERT_EQ(::lstat("out.fifo", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A device of its own, as /dev/null is (only root may make one).
  if (::mknod("null.dev", S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "a device cannot be made here (not root): the device case is not run";
  }
  const CommandRun device = runExport({"adif", "-o", "null.dev"});
  EXPECT_EQ(device.code, 0) << device.err;
  ASSERT_EQ(::lstat("null.dev", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(ManPage, TellsEveryOptionOfTheExport) {
  const std::string page = readFile(SSLOG_MAN_PAGE);
  ASSERT_FALSE(page.empty());
  for (const StationKey& key : stationKeys()) {
    std::string option = "\\-\\-" + std::string(key.name);
    for (size_t at = option.find('-', 4); at != std::string::npos; at = option.find('-', at + 2)) {
      option.insert(at, "\\");
    }
    EXPECT_NE(page.find(".BR " + option), std::string::npos) << key.name;
  }
  for (const char* section : {".SH KEYS", ".SH FILES", ".SH EXPORTS", ".SH EXIT STATUS",
                              "\\-\\-keys= FILE", "station.conf"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
}

}  // namespace
}  // namespace sslog::test
