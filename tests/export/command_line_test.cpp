// The binary runs an export before it would take the terminal, and the man page tells
// every option the export takes.
#include <gtest/gtest.h>

#include <cstdio>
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
