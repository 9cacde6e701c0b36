// ss.dat as the contact log reads and writes it, with nothing on any screen.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/contact_log.h"
#include "core/log_walk.h"
#include "toolkit/number_form.h"

namespace sslog {
namespace {

// Records read or written a block at a time: about 1 MB.
constexpr int32_t kRecordsPerBlock = 21400;

// The file's bytes past what the block holds, read through for the check alone.
FileResult readThrough(OpenFile& file, int64_t from, int64_t size) {
  std::vector<char> block(1 << 20);
  FileResult r;
  for (int64_t at = from; r.ok() && at < size; at += static_cast<int64_t>(block.size())) {
    size_t got = 0;
    r = fileReadAt(file, at, block.data(), block.size(), got);
  }
  return r;
}

// The file's first `bytes` bytes at element 1 of the block (file offset 0), read into the
// block's own memory, so that nothing another program does to ss.dat later reaches the
// store. A disk that fails refuses the start with the read's own reason. `got` is what the
// file had of those bytes.
FileResult placeRecords(OpenFile& file, MemoryBlock& block, int64_t bytes, size_t& got) {
  const int error = memoryReadFile(block, kRecordSize, file.fd, static_cast<size_t>(bytes), got);
  if (error != 0) return {error, std::strerror(error)};
  return {};
}

// Record n of the preload, or a blank one where the block does not hold it (any more: the
// store has taken it over).
ContactRecord preloadedRecord(const ContestPreload& pre, int32_t n) {
  ContactRecord r = blankRecord();
  if (pre.block.base != nullptr && n >= 1 && n <= pre.held) {
    std::memcpy(&r, pre.block.base + static_cast<size_t>(n) * kRecordSize, kRecordSize);
  }
  return r;
}

void appendRecord(std::vector<char>& block, const ContactRecord& record) {
  const char* bytes = reinterpret_cast<const char*>(&record);
  block.insert(block.end(), bytes, bytes + kRecordSize);
}

// Records first..last from the store, one after another. A record the store cannot give
// is a blank one: the store holds every contact it numbered, so only memory that cannot be
// reached gives none, and a blank record is what a hole would load as anyway.
std::vector<char> storedRecords(const ContactLog& log, int32_t first, int32_t last) {
  std::vector<char> block;
  walkContacts(
      log, first, last, [&](int32_t, const ContactRecord& record) { appendRecord(block, record); },
      [&](int32_t) { appendRecord(block, blankRecord()); });
  return block;
}

// Records 1..qsoCount from the store into the open (new) file, a block at a time, each
// block in its place. A block that fails is put back as the file had it. A record the
// store cannot give is left as the file has it (a hole, in a new file).
FileResult writeStoreTo(const ContactLog& log, OpenFile& file) {
  FileResult r;
  std::vector<char> block;
  int32_t blockFirst = 1;
  // Writes what is gathered; the next block starts at `next`.
  auto flush = [&](int32_t next) {
    if (r.ok() && !block.empty()) {
      r = fileWriteWhole(file, int64_t{blockFirst - 1} * kRecordSize, block.data(), block.size());
    }
    block.clear();
    blockFirst = next;
  };
  walkContacts(
      log, 1, log.qsoCount,
      [&](int32_t n, const ContactRecord& record) {
        if (!r.ok()) return;
        appendRecord(block, record);
        if (block.size() >= static_cast<size_t>(kRecordsPerBlock) * kRecordSize) flush(n + 1);
      },
      // The file keeps what it has for a contact the store cannot give.
      [&](int32_t n) { flush(n + 1); });
  flush(0);
  return r;
}

// The records the file does not hold as the store does, gathered as runs: records
// 1..qsoCount from the store held against the file's, a block at a time, so that the
// rewrite at the end writes (and journals) only what changed since the last write, mostly
// the last contact's off time and the multipliers' numbers. A record the file does not
// have yet is a change; one the store cannot give is left as the file has it.
struct Changes {
  std::vector<char> bytes;
  std::vector<FilePiece> pieces;                 // into `bytes`, made once it is complete
  std::vector<std::pair<int32_t, size_t>> runs;  // first record, where in `bytes`
};

// The file's records read a block at a time, for a pass in record order.
struct FileBlocks {
  explicit FileBlocks(OpenFile& f) : file(f) {}
  OpenFile& file;
  int64_t size = 0;
  std::vector<char> block;
  int32_t first = 0;  // the record at the block's start; 0: none read yet
  FileResult r;
  // Record n as the file holds it, or null where the file has none.
  const char* record(int32_t n) {
    const auto inBlock = [&] { return static_cast<size_t>(n - first) * kRecordSize; };
    if (first == 0 || inBlock() + kRecordSize > block.size()) {
      first = n;
      const int64_t at = int64_t{n - 1} * kRecordSize;
      block.resize(static_cast<size_t>(
          std::clamp<int64_t>(size - at, 0, int64_t{kRecordsPerBlock} * kRecordSize)));
      size_t got = 0;
      if (r.ok()) r = fileReadAt(file, at, block.data(), block.size(), got);
      block.resize(got);
    }
    return inBlock() + kRecordSize <= block.size() ? block.data() + inBlock() : nullptr;
  }
};

FileResult changedRecords(const ContactLog& log, OpenFile& file, Changes& out, StoreMiss& missing) {
  FileBlocks held(file);
  FileResult r = fileLength(file, held.size);
  int32_t lastChanged = -1;
  missing = walkContacts(
      log, 1, log.qsoCount,
      [&](int32_t n, const ContactRecord& record) {
        const char* there = r.ok() ? held.record(n) : nullptr;
        if (there != nullptr && std::memcmp(there, &record, kRecordSize) == 0) return;
        if (lastChanged != n - 1) out.runs.emplace_back(n, out.bytes.size());
        appendRecord(out.bytes, record);
        lastChanged = n;
      },
      [](int32_t) {});
  if (r.ok()) r = held.r;
  for (size_t i = 0; i < out.runs.size(); ++i) {
    const size_t from = out.runs[i].second;
    const size_t to = i + 1 < out.runs.size() ? out.runs[i + 1].second : out.bytes.size();
    out.pieces.push_back(
        {int64_t{out.runs[i].first - 1} * kRecordSize, out.bytes.data() + from, to - from});
  }
  return r;
}

// Whether ss.dat, open for a write, is another file than the one this program last left,
// or another length: then another program changed it, and it no longer holds the store's
// log. Where the program never saw the file, nothing can be told.
bool changedBehind(const ContactLog& log, OpenFile& file) {
  FileIdentity now;
  if (!log.logFile.known || !fileIdentity(file, now).ok()) return false;
  return !(now == log.logFile.left);
}

// The records the file does not hold as the store does, written through the journal.
FileResult writeChanges(const ContactLog& log, OpenFile& file, StoreMiss& missing) {
  Changes changes;
  FileResult r = changedRecords(log, file, changes, missing);
  if (r.ok()) r = fileWriteJournaled(file, contestJournal(log.dataFile), changes.pieces);
  return r;
}

// The store's whole log over ss.dat as it now is, and nothing after it: a file that another
// program replaced or cut short holds the store's log again, one made longer is cut back.
// Every record that differs goes through the journal, as any record written in place does.
FileResult writeWholeLog(const ContactLog& log, OpenFile& file, StoreMiss& missing) {
  FileResult r = writeChanges(log, file, missing);
  const int64_t logBytes = int64_t{log.qsoCount} * kRecordSize;
  int64_t size = 0;
  if (r.ok()) r = fileLength(file, size);
  if (r.ok() && size > logBytes) r = fileCut(file, logBytes);
  return r;
}

// Closes ss.dat after a write of the program's own, and remembers the file as the write
// left it. The journaled writes are synced already; a file cut back is synced here. A
// whole rewrite that failed is due again at the next write.
FileResult finishWrite(ContactLog& log, OpenFile& file, FileResult r, bool whole) {
  FileIdentity now;
  const bool seen = fileIdentity(file, now).ok();
  if (r.ok()) r = whole ? fileSyncClose(file) : fileClose(file);
  log.logFile.known = seen;
  log.logFile.left = now;
  log.logFile.wholeDue = whole && !r.ok();
  return r;
}

// ss.dat as found at the load: the preload saw it open, or the load has just created it.
void noteLoadedFile(ContactLog& log, const ContestPreload& pre) {
  log.logFile = LogFileState{};
  if (pre.identified) {
    log.logFile.known = true;
    log.logFile.left = pre.file;
    return;
  }
  OpenFile file;
  int64_t size = 0;
  if (fileOpenRead(log.faults, log.dataFile, file, size).ok()) {
    log.logFile.known = fileIdentity(file, log.logFile.left).ok();
  }
}

// The contacts the store can hold become its elements where they lie. The first one it
// cannot take is reported as a failed put; the others would fail the same way, so they
// are not tried (each report holds the start for 2 seconds). The store's code for it.
int takePreloaded(ContactLog& log, ContestPreload& pre) {
  const int32_t fits = std::clamp(log.capacity - 1, 0, pre.held);
  int32_t stored = 0;
  if (fits > 0 && storeAdopt(log.stores, log.storeHandle, pre.block, fits) == 0) stored = fits;
  int put = 0;
  if (stored < pre.records) put = putContact(log, stored + 1, preloadedRecord(pre, stored + 1));
  log.qsoCount = pre.records;
  return put;
}

// ss.dat open for a write, or why not.
FileResult openForWrite(ContactLog& log, OpenFile& file) {
  return fileOpenWrite(log.faults, log.dataFile, file);
}

}  // namespace

std::string contestJournal(const std::string& dataFile) {
  const size_t slash = dataFile.rfind('/');
  const size_t dot = dataFile.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? dataFile.substr(0, dot) : dataFile) + ".jnl";
}

FileResult finishContestWrite(const std::string& name, FileFaults* faults) {
  return fileFinishJournal(faults, name, contestJournal(name));
}

int32_t recordCountForLength(int64_t bytes) {
  return static_cast<int32_t>(divideRounded(bytes, kRecordSize));
}

FileResult preloadContestFile(const std::string& name, ContestPreload& pre, FileFaults* faults) {
  pre = ContestPreload{};
  OpenFile file;
  int64_t size = 0;
  FileResult r = fileOpenRead(faults, name, file, size);
  if (r.error == ENOENT) r = {};  // an empty log, created at the load
  pre.done = r.ok();
  if (r.ok() && file.fd >= 0) pre.identified = fileIdentity(file, pre.file).ok();
  if (!r.ok() || size == 0) return r;
  pre.records = recordCountForLength(size);
  pre.held = std::min(pre.records, kMaxCapacity - 1);
  // Address space for the largest store: memory is taken only where the file's bytes go.
  if (!memoryReserve(static_cast<size_t>(kMaxCapacity) * kRecordSize, pre.block)) {
    pre.done = false;
    return {ENOMEM, std::strerror(ENOMEM)};
  }
  const int64_t heldBytes = int64_t{pre.held} * kRecordSize;
  uint8_t* first = pre.block.base + kRecordSize;
  size_t got = 0;
  r = placeRecords(file, pre.block, std::min(size, heldBytes), got);
  // What the file does not have (the end of a last record cut short) reads as blanks.
  if (r.ok() && static_cast<int64_t>(got) < heldBytes) {
    std::memset(first + got, ' ', static_cast<size_t>(heldBytes) - got);
  }
  if (r.ok()) r = readThrough(file, heldBytes, size);
  if (!r.ok()) pre = ContestPreload{};
  return r;
}

FileResult createContestFile(ContactLog& log) {
  return fileCreateIfMissing(log.faults, log.dataFile);
}

LogLoad loadContacts(ContactLog& log) {
  LogLoad load;
  log.qsoCount = 0;
  // The store takes other memory: what was known of its calls and sections is gone.
  dropLogIndexes(log);
  ContestPreload pre = std::move(log.preload);
  log.preload = ContestPreload{};
  if (!pre.done) load.read = preloadContestFile(log.dataFile, pre, log.faults);
  if (load.read.ok()) {
    load.put = takePreloaded(log, pre);
    noteLoadedFile(log, pre);
  }
  return load;
}

LogWrite writeContact(ContactLog& log, const ContactRecord& record, int32_t n) {
  LogWrite w;
  OpenFile file;
  w.file = openForWrite(log, file);
  if (!w.file.ok()) return w;
  // A file changed behind the logger's back gets the store's whole log, the contact in it.
  w.whole = changedBehind(log, file) || log.logFile.wholeDue;
  FileResult& r = w.file;
  int64_t size = 0;
  if (w.whole) {
    r = writeWholeLog(log, file, w.missing);
  } else if (r = fileLength(file, size); r.ok()) {
    // Contacts the file does not have yet (their write failed on a full disk) go first, in
    // order: a record written past them would leave a hole that loads as an empty contact.
    const int32_t first = static_cast<int32_t>(std::min<int64_t>(size / kRecordSize + 1, n));
    std::vector<char> block = storedRecords(log, first, n - 1);
    appendRecord(block, record);
    r = fileWriteJournaled(file, contestJournal(log.dataFile),
                           {{int64_t{first - 1} * kRecordSize, block.data(), block.size()}});
  }
  r = finishWrite(log, file, r, w.whole);
  return w;
}

LogWrite writeAllContacts(ContactLog& log) {
  LogWrite w;
  OpenFile file;
  w.file = openForWrite(log, file);
  if (!w.file.ok()) return w;
  w.whole = changedBehind(log, file) || log.logFile.wholeDue;
  w.file = w.whole ? writeWholeLog(log, file, w.missing) : writeChanges(log, file, w.missing);
  w.file = finishWrite(log, file, w.file, w.whole);
  return w;
}

FileResult writeRescueFile(ContactLog& log, const std::string& path) {
  // Half a rescue file is no rescue: it appears whole or not at all, and the next place
  // gets the whole log instead.
  return fileCreateWith(log.faults, path,
                        [&log](OpenFile& file) { return writeStoreTo(log, file); });
}

}  // namespace sslog
