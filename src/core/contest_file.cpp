#include "core/contest_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/number_form.h"
#include "core/pending.h"
#include "core/plain_screen.h"
#include "core/store_access.h"
#include "toolkit/record_store.h"
#include "toolkit/save_restore.h"

namespace sslog {
namespace {

// Records read or written a block at a time: about 1 MB.
constexpr int32_t kRecordsPerBlock = 21400;

void showFileError(Logger& lg, const std::string& what, const FileResult& r) {
  showErrorScreen(lg, "Error " + what + " " + lg.dataFile + ": " + r.message);
}

int16_t saveWholeScreen(Logger& lg) {
  ToolkitParams& p = lg.params;
  p.Row = 1;
  p.Column = 1;
  p.BottomRow = 25;
  p.RightColumn = 80;
  p.SaveSegment = 0;
  return SaveRect(*lg.tk, p);
}

void restoreWholeScreen(Logger& lg, int16_t handle) {
  if (handle < 0) return;
  ToolkitParams& p = lg.params;
  p.SaveSegment = handle;
  p.SaveOffset = 0;
  p.Param1 = 0;  // the block is freed
  p.Param2 = 0;  // back where it came from
  RestoreRect(*lg.tk, p);
}

// Puts records first..first + count - 1 from `data` (which may end short) into the store.
void putBlock(Logger& lg, const std::vector<char>& data, size_t got, int32_t first, int32_t count) {
  ContactRecord record;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(i) * kRecordSize;
    const size_t have = got > at ? std::min<size_t>(got - at, kRecordSize) : 0;
    clearRecord(record);
    std::memcpy(&record, data.data() + at, have);
    putRecord(lg, record, first + i);
  }
}

FileResult readIntoStore(Logger& lg, OpenFile& file, int32_t count) {
  std::vector<char> data(static_cast<size_t>(kRecordsPerBlock) * kRecordSize);
  for (int32_t first = 1; first <= count; first += kRecordsPerBlock) {
    const int32_t n = std::min(kRecordsPerBlock, count - first + 1);
    size_t got = 0;
    const int64_t offset = int64_t{first - 1} * kRecordSize;
    FileResult r = fileReadAt(file, offset, data.data(), static_cast<size_t>(n) * kRecordSize, got);
    if (!r.ok()) return r;
    putBlock(lg, data, got, first, n);
  }
  return {};
}

}  // namespace

int32_t recordCountForLength(int64_t bytes) {
  return static_cast<int32_t>(divideRounded(bytes, kRecordSize));
}

FileResult checkContestFile(const std::string& name) {
  OpenFile file;
  int64_t size = 0;
  FileResult r = fileOpenRead(name, file, size);
  if (r.error == ENOENT) return {};
  std::vector<char> block(1 << 20);
  for (int64_t at = 0; r.ok() && at < size; at += static_cast<int64_t>(block.size())) {
    size_t got = 0;
    r = fileReadAt(file, at, block.data(), block.size(), got);
  }
  return r;
}

FileResult loadContestData(Logger& lg) {
  const int16_t saved = saveWholeScreen(lg);
  showStarFieldScreen(lg);
  lg.contest.qsoCount = 0;
  if (FileResult r = fileCreateIfMissing(lg.dataFile); !r.ok()) showFileError(lg, "creating", r);
  OpenFile file;
  int64_t size = 0;
  FileResult r = fileOpenRead(lg.dataFile, file, size);
  if (r.error == ENOENT) r = {};  // it could not be created: an empty log, as shown
  if (r.ok()) {
    const int32_t count = recordCountForLength(size);
    r = readIntoStore(lg, file, count);
    if (r.ok()) lg.contest.qsoCount = count;
  }
  restoreWholeScreen(lg, saved);
  return r;
}

FileResult writeRecord(Logger& lg, const ContactRecord& buffer, int32_t n) {
  FileResult r = fileWriteRecord(lg.dataFile, int64_t{n} - 1,
                                 reinterpret_cast<const char*>(&buffer), kRecordSize);
  if (!r.ok()) showFileError(lg, "writing record " + std::to_string(n) + " to", r);
  return r;
}

FileResult writeAllRecords(Logger& lg, bool report) {
  OpenFile file;
  FileResult r = fileOpenWrite(lg.dataFile, file);
  std::vector<char> block;
  int32_t blockFirst = 1;
  // Writes what is gathered; the next block starts at `next`.
  auto flush = [&](int32_t next) {
    if (r.ok() && !block.empty()) {
      r = fileWriteAt(file, int64_t{blockFirst - 1} * kRecordSize, block.data(), block.size());
    }
    block.clear();
    blockFirst = next;
  };
  ContactRecord record;
  for (int32_t n = 1; r.ok() && n <= lg.contest.qsoCount; ++n) {
    const int got =
        report ? getRecord(lg, record, n) : StoreGet(*lg.tk, lg.contest.storeHandle, n, &record);
    if (got != 0) {
      flush(n + 1);  // the file keeps what it has for this one
      continue;
    }
    const char* bytes = reinterpret_cast<const char*>(&record);
    block.insert(block.end(), bytes, bytes + kRecordSize);
    if (block.size() >= static_cast<size_t>(kRecordsPerBlock) * kRecordSize) flush(n + 1);
  }
  flush(0);
  if (r.ok()) r = fileSyncClose(file);
  if (!r.ok() && report) showFileError(lg, "writing", r);
  return r;
}

}  // namespace sslog
