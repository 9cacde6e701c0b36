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

// The modification time of the log as it is read: a write by another program after it
// gives the file another. One changed just now might be changed again within the same
// tick of the system's clock for file times, unseen: it is stamped first (fileStamp), and
// only then read. 0 where neither can be had.
void stampForLoad(OpenFile& file, int64_t& modified, bool mayStamp) {
  fileSettledModified(file, modified);
  if (modified == 0 && mayStamp) fileStamp(file, modified);
}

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

// The pieces of the runs, once `bytes` is complete.
void makePieces(Changes& out) {
  for (size_t i = 0; i < out.runs.size(); ++i) {
    const size_t from = out.runs[i].second;
    const size_t to = i + 1 < out.runs.size() ? out.runs[i + 1].second : out.bytes.size();
    out.pieces.push_back(
        {int64_t{out.runs[i].first - 1} * kRecordSize, out.bytes.data() + from, to - from});
  }
}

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
  makePieces(out);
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

// The contacts to write at the end, in record order, each once: those noted as changed,
// those past the file's whole records (a write of theirs failed), and those the store
// cannot hold, which are reported again as every pass over the log reports them.
std::vector<int32_t> contactsToWrite(const ContactLog& log, int64_t fileSize) {
  std::vector<int32_t> list;
  for (const int32_t n : log.logFile.changed) {
    if (n >= 1 && n <= log.qsoCount) list.push_back(n);
  }
  const auto held = static_cast<int32_t>(std::min<int64_t>(fileSize / kRecordSize, log.qsoCount));
  for (int32_t n = std::min(held + 1, std::max(log.capacity, 1)); n <= log.qsoCount; ++n) {
    list.push_back(n);
  }
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

// Of the contacts `list` (in record order), the ones the file does not hold as the store
// does, gathered as runs: each stretch of them read from the file once, just its bytes. A
// contact the store cannot give is left as the file has it, and stays noted.
FileResult changedAmong(const ContactLog& log, OpenFile& file, const std::vector<int32_t>& list,
                        Changes& out, StoreMiss& missing, std::vector<int32_t>& unwritten) {
  std::vector<std::pair<int32_t, ContactRecord>> stored;
  ContactRecord record = blankRecord();
  for (const int32_t n : list) {
    if (const int got = getContact(log, n, record); got != 0) {
      missing.note(n, got);
      unwritten.push_back(n);
    } else {
      stored.emplace_back(n, record);
    }
  }
  FileResult r;
  std::vector<char> there;
  int32_t lastChanged = -1;
  for (size_t i = 0, end = 0; r.ok() && i < stored.size(); i = end) {
    end = i + 1;
    while (end < stored.size() && stored[end].first == stored[end - 1].first + 1) ++end;
    there.assign((end - i) * kRecordSize, '\0');
    size_t got = 0;
    r = fileReadAt(file, int64_t{stored[i].first - 1} * kRecordSize, there.data(), there.size(),
                   got);
    for (size_t k = i; r.ok() && k < end; ++k) {
      const size_t at = (k - i) * kRecordSize;
      const int32_t n = stored[k].first;
      if (at + kRecordSize <= got &&
          std::memcmp(there.data() + at, &stored[k].second, kRecordSize) == 0)
        continue;
      if (lastChanged != n - 1) out.runs.emplace_back(n, out.bytes.size());
      appendRecord(out.bytes, stored[k].second);
      lastChanged = n;
    }
  }
  makePieces(out);
  return r;
}

// A single contact's write whose changed bytes lie in one sector of the file, inside its
// length: just those bytes, in `span`. Such a write cannot be cut in two.
bool oneSectorSpan(OpenFile& file, int64_t size, const Changes& changes, FilePiece& span) {
  if (changes.pieces.size() != 1 || changes.pieces[0].size != kRecordSize) return false;
  const FilePiece& p = changes.pieces[0];
  if (p.offset + kRecordSize > size) return false;
  char there[kRecordSize];
  size_t got = 0;
  if (!fileReadAt(file, p.offset, there, kRecordSize, got).ok() || got != kRecordSize) return false;
  size_t from = 0, to = kRecordSize;
  while (from < to && there[from] == p.data[from]) ++from;
  while (to > from && there[to - 1] == p.data[to - 1]) --to;
  span = {p.offset + static_cast<int64_t>(from), p.data + from, to - from};
  return inOneSector(span.offset, span.size);
}

// The changes written in place. A journal an earlier write left is carried out first, so
// that no start after this can put older bytes over these. Then the bytes of one contact
// that lie in one sector are written straight and synced (the disk writes a sector whole
// or not); anything more goes through the journal.
FileResult writeInPlace(const ContactLog& log, OpenFile& file, int64_t size,
                        const Changes& changes) {
  const std::string journal = contestJournal(log.dataFile);
  FileResult r = fileWriteJournaled(file, journal, {});
  if (!r.ok() || changes.pieces.empty()) return r;
  if (FilePiece span; oneSectorSpan(file, size, changes, span)) {
    r = fileWriteWhole(file, span.offset, span.data, span.size);
    return r.ok() ? fileSync(file) : r;
  }
  return fileWriteJournaled(file, journal, changes.pieces);
}

// The contacts noted as changed (and those the file lacks) that the file does not hold as
// the store does, written in place; the file is read only where they lie. `unwritten`: the
// ones still to write after a success.
FileResult writeNoted(const ContactLog& log, OpenFile& file, StoreMiss& missing,
                      std::vector<int32_t>& unwritten) {
  int64_t size = 0;
  FileResult r = fileLength(file, size);
  Changes changes;
  if (r.ok()) r = changedAmong(log, file, contactsToWrite(log, size), changes, missing, unwritten);
  if (r.ok()) r = writeInPlace(log, file, size, changes);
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
  fileStamp(file, log.logFile.stamp);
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
    log.logFile.stamp = pre.modified;
    return;
  }
  OpenFile file;
  int64_t size = 0;
  if (fileOpenRead(log.faults, log.dataFile, file, size).ok()) {
    log.logFile.known = fileIdentity(file, log.logFile.left).ok();
    stampForLoad(file, log.logFile.stamp, !log.readOnly);
  }
}

// Whether the file, open for a write, may hold bytes that another program wrote in place
// since this one last stamped it: the end must then hold every record against it.
void noteForeignWrite(ContactLog& log, OpenFile& file) {
  int64_t modified = 0;
  const bool same =
      log.logFile.stamp != 0 && fileModified(file, modified).ok() && modified == log.logFile.stamp;
  if (!same) log.logFile.compareDue = true;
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

// A new contact just past the file's end, appended and synced once. Nothing is
// overwritten, so no journal: a power loss before the sync is done leaves the file without
// the record, or with it whole, or with the remains of a cut append, which the next start
// sets aside (cutAppendTail). A journal an earlier write left is carried out first. A sync
// that fails takes the record off again, so that the next write writes it once more.
FileResult appendSynced(const ContactLog& log, OpenFile& file, int64_t at,
                        const std::vector<char>& block) {
  FileResult r = fileWriteJournaled(file, contestJournal(log.dataFile), {});
  if (r.ok()) r = fileWriteWhole(file, at, block.data(), block.size());
  if (!r.ok()) return r;
  r = fileSync(file);
  if (!r.ok()) fileCut(file, at);
  return r;
}

// Records first..n went to the file: they are as the store holds them, but for record n
// where the store holds it otherwise (the multiplier number it got after it was written).
void noteWritten(ContactLog& log, int32_t first, int32_t n, const ContactRecord& record) {
  std::erase_if(log.logFile.changed, [&](int32_t k) { return k >= first && k <= n; });
  ContactRecord stored = blankRecord();
  if (getContact(log, n, stored) == 0 && std::memcmp(&stored, &record, kRecordSize) != 0) {
    noteChanged(log, n);
  }
}

// Whether the `size` bytes hold a NUL byte: never in a record typed, always where a
// sector of an append never reached the disk.
bool holdsNul(const char* bytes, size_t size) { return std::memchr(bytes, '\0', size) != nullptr; }

// The bytes at the end of a log of `size` bytes that an append cut by a power loss left,
// or 0: the first part of a record that ends at a sector's end (the rest never landed), or
// a last record whose piece in some sector is all NUL bytes (that sector never landed, the
// new length did) while its other piece holds none. Anything else is the log as it is.
FileResult cutAppendTail(OpenFile& file, int64_t size, int64_t& tail) {
  tail = 0;
  const int64_t part = size % kRecordSize;
  if (part != 0) {
    if (size % kDiskSector == 0) tail = part;
    return {};
  }
  if (size == 0) return {};
  const int64_t start = size - kRecordSize;
  char last[kRecordSize];
  size_t got = 0;
  if (FileResult r = fileReadAt(file, start, last, kRecordSize, got); !r.ok()) return r;
  if (got != kRecordSize) return {};
  const auto split =
      static_cast<size_t>(std::min(size, (start / kDiskSector + 1) * kDiskSector) - start);
  bool lost = false;
  for (const auto& [from, to] : {std::pair<size_t, size_t>{0, split}, {split, kRecordSize}}) {
    const size_t nul = static_cast<size_t>(std::count(last + from, last + to, '\0'));
    if (nul != 0 && nul != to - from) return {};  // NUL bytes that no lost sector leaves
    lost = lost || (to > from && nul == to - from);
  }
  if (lost) tail = kRecordSize;
  return {};
}

// The last `tail` bytes of the log added to the end of the file beside it, synced, and
// only then cut off the log (a power loss between the two finds them again at the next
// start, and ss.cut already ending with them).
FileResult setAside(const std::string& name, FileFaults* faults, OpenFile& log, int64_t size,
                    int64_t tail) {
  std::string bytes(static_cast<size_t>(tail), '\0');
  size_t got = 0;
  FileResult r = fileReadAt(log, size - tail, bytes.data(), bytes.size(), got);
  const std::string aside = contestCutAside(name);
  std::string kept;
  if (r.ok()) r = fileReadAll(faults, aside, kept);
  if (r.error == ENOENT) r = {};
  const bool there = kept.size() >= bytes.size() &&
                     kept.compare(kept.size() - bytes.size(), bytes.size(), bytes) == 0;
  if (r.ok() && !there) r = fileReplace(faults, aside, kept + bytes);
  OpenFile file;
  if (r.ok()) r = fileOpenWrite(faults, name, file);
  if (r.ok()) r = fileCut(file, size - tail);
  if (r.ok()) r = fileSyncClose(file);
  return r;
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

std::string contestCutAside(const std::string& dataFile) {
  const std::string journal = contestJournal(dataFile);
  return journal.substr(0, journal.size() - 4) + ".cut";
}

FileResult finishContestWrite(const std::string& name, FileFaults* faults, int64_t* movedAside) {
  if (movedAside != nullptr) *movedAside = 0;
  FileResult r = fileFinishJournal(faults, name, contestJournal(name));
  OpenFile file;
  int64_t size = 0, tail = 0;
  if (!r.ok()) return r;
  // A log that cannot be opened is for the read that follows to report.
  if (!fileOpenRead(faults, name, file, size).ok()) return {};
  r = cutAppendTail(file, size, tail);
  if (r.ok() && tail > 0) r = setAside(name, faults, file, size, tail);
  if (r.ok() && movedAside != nullptr) *movedAside = tail;
  return r;
}

void noteChanged(ContactLog& log, int32_t n) { log.logFile.changed.push_back(n); }

int32_t recordCountForLength(int64_t bytes) {
  return static_cast<int32_t>(divideRounded(bytes, kRecordSize));
}

FileResult preloadContestFile(const std::string& name, ContestPreload& pre, FileFaults* faults,
                              bool mayStamp) {
  pre = ContestPreload{};
  OpenFile file;
  int64_t size = 0;
  FileResult r = fileOpenRead(faults, name, file, size);
  if (r.error == ENOENT) r = {};  // an empty log, created at the load
  pre.done = r.ok();
  if (r.ok() && file.fd >= 0) pre.identified = fileIdentity(file, pre.file).ok();
  if (pre.identified) stampForLoad(file, pre.modified, mayStamp);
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
  if (!pre.done) load.read = preloadContestFile(log.dataFile, pre, log.faults, !log.readOnly);
  if (load.read.ok()) {
    load.put = takePreloaded(log, pre);
    noteLoadedFile(log, pre);
  }
  return load;
}

namespace {

// ss.dat opened for one of the log's own writes: a file another program replaced, cut or
// grew gets the store's whole log (`whole`), and one written in place behind the logger's
// back is noted for the end to compare. False when it cannot be opened.
bool beginLogWrite(ContactLog& log, OpenFile& file, LogWrite& w) {
  w.file = openForWrite(log, file);
  if (!w.file.ok()) return false;
  w.whole = changedBehind(log, file) || log.logFile.wholeDue;
  noteForeignWrite(log, file);
  return true;
}

}  // namespace

LogWrite writeContact(ContactLog& log, const ContactRecord& record, int32_t n) {
  LogWrite w;
  OpenFile file;
  // A file changed behind the logger's back gets the store's whole log, the contact in it.
  if (!beginLogWrite(log, file, w)) return w;
  FileResult& r = w.file;
  int64_t size = 0;
  int32_t first = n;
  if (w.whole) {
    r = writeWholeLog(log, file, w.missing);
  } else if (r = fileLength(file, size); r.ok()) {
    // Contacts the file does not have yet (their write failed on a full disk) go first, in
    // order: a record written past them would leave a hole that loads as an empty contact.
    first = static_cast<int32_t>(std::min<int64_t>(size / kRecordSize + 1, n));
    std::vector<char> block = storedRecords(log, first, n - 1);
    appendRecord(block, record);
    const int64_t at = int64_t{first - 1} * kRecordSize;
    // Only the one new record past the end, typed (no NUL byte), goes without the journal:
    // the next start can tell its remains, and nothing else, from a contact.
    if (at == size && first == n && !holdsNul(block.data(), block.size())) {
      r = appendSynced(log, file, at, block);
    } else {
      r = fileWriteJournaled(file, contestJournal(log.dataFile),
                             {{at, block.data(), block.size()}});
    }
  }
  r = finishWrite(log, file, r, w.whole);
  if (r.ok() && w.whole) log.logFile.changed.clear();
  if (r.ok() && w.whole) log.logFile.compareDue = false;
  if (r.ok() && !w.whole) noteWritten(log, first, n, record);
  return w;
}

LogWrite writeAllContacts(ContactLog& log) {
  LogWrite w;
  OpenFile file;
  if (!beginLogWrite(log, file, w)) return w;
  const bool compare = w.whole || log.logFile.compareDue;
  std::vector<int32_t> unwritten;
  if (w.whole) {
    w.file = writeWholeLog(log, file, w.missing);
  } else {
    w.file =
        compare ? writeChanges(log, file, w.missing) : writeNoted(log, file, w.missing, unwritten);
  }
  w.file = finishWrite(log, file, w.file, w.whole);
  if (w.file.ok()) log.logFile.changed = std::move(unwritten);
  if (w.file.ok() && compare) log.logFile.compareDue = false;
  return w;
}

FileResult writeRescueFile(ContactLog& log, const std::string& path) {
  // Half a rescue file is no rescue: it appears whole or not at all, and the next place
  // gets the whole log instead.
  return fileCreateWith(log.faults, path,
                        [&log](OpenFile& file) { return writeStoreTo(log, file); });
}

}  // namespace sslog
