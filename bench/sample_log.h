#pragma once
// A full contest log for the store benchmarks: contacts with distinct calls, the sections
// going round, serial numbers, times and the multiplier marks of a real log, written as
// ss.dat; and a scratch directory for it that goes away with everything in it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_rig.h"
#include "core/contact_record.h"
#include "core/contest_file.h"
#include "core/multipliers.h"
#include "core/store_sizing.h"
#include "platform/files.h"

namespace sslog::bench {

// The most contacts a store of the largest capacity holds (element 0 stays empty).
constexpr int32_t kFullLogContacts = kMaxCapacity - 1;

// ARRL and RAC sections, 83 of them: a prime count, so every step through the list
// visits them all before one comes round again.
constexpr std::array<std::string_view, 83> kSections = {
    "CT",  "EMA", "ME",  "NH", "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ", "NNY", "SNJ", "WNY", "DE",
    "EPA", "MDC", "WPA", "AL", "GA",  "KY",  "NC",  "NFL", "SC",  "SFL", "WCF", "TN",  "VA",  "PR",
    "VI",  "AR",  "LA",  "MS", "NM",  "NTX", "OK",  "STX", "WTX", "EB",  "LAX", "ORG", "SB",  "SCV",
    "SDG", "SF",  "SJV", "SV", "PAC", "AZ",  "EWA", "ID",  "MT",  "NV",  "OR",  "UT",  "WWA", "WY",
    "AK",  "MI",  "OH",  "WV", "IL",  "IN",  "WI",  "CO",  "IA",  "KS",  "MN",  "MO",  "NE",  "ND",
    "SD",  "MAR", "NL",  "QC", "ONE", "ONN", "ONS", "GTA", "MB",  "SK",  "AB",  "BC",  "NT"};

constexpr std::array<std::string_view, 6> kBands = {"160", "80", "40", "20", "15", "10"};

// n in base 26 as the letters A..Z: 0 is "A", 26 is "BA".
inline std::string letters(int32_t n) {
  std::string out;
  do {
    out.insert(out.begin(), static_cast<char>('A' + n % 26));
    n /= 26;
  } while (n > 0);
  return out;
}

// The prefixes a Sweepstakes log is full of, in turn: a log of one prefix only would let
// a search that stops at the first letter look faster than it is.
constexpr std::array<std::string_view, 5> kPrefixes = {"K", "W", "N", "A", "VE"};

// Contact n's call: a prefix, a call-area digit and a suffix of letters, as a real call
// is. Prefix, digit and suffix are n's remainder by 5, by 10 after that, and the rest, so
// that no two contacts share a call.
inline std::string sampleCall(int32_t n) {
  return std::string(kPrefixes[static_cast<size_t>(n % 5)]) + static_cast<char>('0' + n / 5 % 10) +
         letters(n / 50);
}

inline std::string twoDigits(int32_t v) {
  return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// Contact n (from 1) of a log of `total`: the first round through the sections brings
// each of them as a new multiplier, numbered as it came.
inline ContactRecord sampleContact(int32_t n, int32_t total) {
  ContactRecord r = blankRecord();
  constexpr auto kSectionCount = static_cast<int32_t>(kSections.size());
  setField(r.band, kBands[static_cast<size_t>(n / 97 % 6)]);
  setField(r.call, sampleCall(n));
  setField(r.hisNumber, std::to_string(1 + int64_t{n} * 7919 % 4000));
  setField(r.prec, std::string_view("ABQ").substr(static_cast<size_t>(n % 3), 1));
  setField(r.check, twoDigits(1 + n * 31 % 99));
  setField(r.section, kSections[static_cast<size_t>(int64_t{n} * 7 % kSectionCount)]);
  setMyNumber(r, n);
  // The contacts spread over the two days of the contest.
  const auto minute = static_cast<int32_t>(int64_t{n} * 2879 / total);
  setField(r.onTime, twoDigits(minute / 60 % 24) + twoDigits(minute % 60));
  setField(r.date, minute < 1440 ? "11-04-23" : "11-05-23");
  if (n <= kSectionCount) setField(r.multNumber, (n < 10 ? " " : "") + std::to_string(n));
  return r;
}

// Writes contacts 1..count as `name`, a thousand records (49 KB) at a time, so that the
// writer stays small. 0, or the errno of the failure.
inline int writeSampleLog(const char* name, int32_t count) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  constexpr int32_t kChunk = 1000;
  std::vector<ContactRecord> chunk;
  chunk.reserve(kChunk);
  int error = 0;
  for (int32_t n = 1; error == 0 && n <= count; ++n) {
    chunk.push_back(sampleContact(n, count));
    if (n % kChunk != 0 && n != count) continue;
    const size_t bytes = chunk.size() * sizeof(ContactRecord);
    const ssize_t wrote = ::write(fd, chunk.data(), bytes);
    if (wrote != static_cast<ssize_t>(bytes)) error = wrote < 0 ? errno : ENOSPC;
    chunk.clear();
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A fresh directory under /tmp made the current one; on destruction the old current
// directory comes back and the scratch one is removed with its contents.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec);
    std::string name = "/tmp/sslog-store-XXXXXX";
    if (ec || ::mkdtemp(name.data()) == nullptr) return;
    path_ = name;
    ok_ = ::chdir(name.c_str()) == 0;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool ok() const { return ok_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  bool ok_ = false;
};

// The full sample log as ss.dat in the scratch directory, which is current now. false,
// after a line on stderr naming `program`, when either cannot be made.
inline bool sampleLogReady(const char* program, const ScratchDir& dir) {
  if (!dir.ok()) {
    std::fprintf(stderr, "%s: no scratch directory: %s\n", program, std::strerror(errno));
    return false;
  }
  if (const int error = writeSampleLog("ss.dat", kFullLogContacts); error != 0) {
    std::fprintf(stderr, "%s: writing ss.dat: %s\n", program, std::strerror(error));
    return false;
  }
  return true;
}

// A rig with the sample log's ss.dat (in the current directory) loaded into a store of the
// largest capacity and renumbered, as at start; `failure` says what went wrong, if anything.
inline std::unique_ptr<Rig> loadedSampleRig(std::string& failure) {
  auto rig = std::make_unique<Rig>();
  FileResult r;
  if (!rig->run([&] {
        createRecordStore(rig->lg);
        r = loadContestData(rig->lg);
        renumberMultipliers(rig->lg, 0);
      })) {
    failure = "the load ended the program";
  } else if (!r.ok()) {
    failure = "the load failed: " + r.message;
  } else if (rig->lg.contest.qsoCount != kFullLogContacts) {
    failure = "qsoCount is " + std::to_string(rig->lg.contest.qsoCount) + ", not 999998";
  }
  return rig;
}

// The least a search for a call pays: every record's call compared in a flat copy of the
// file, in order; the record number found, or 0.
inline int32_t scanFlat(const std::string& file, const ContactRecord& key) {
  for (size_t at = 0, n = 1; at + kRecordSize <= file.size(); at += kRecordSize, ++n) {
    if (std::memcmp(file.data() + at + offsetof(ContactRecord, call), key.call, sizeof key.call) ==
        0)
      return static_cast<int32_t>(n);
  }
  return 0;
}

}  // namespace sslog::bench
