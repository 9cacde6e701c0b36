#pragma once
// The contact log: the contact store, ss.dat as this program left it, and the multiplier
// bookkeeping, with no toolkit, machine or screen behind it. Every call returns what
// happened (the store's codes, the file's result, a small result of both) and shows
// nothing: the logging screens show the error they get back, an export turns it into its
// message, a contact that comes from elsewhere is logged the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "core/call_index.h"
#include "core/contact_record.h"
#include "core/section_table.h"
#include "core/sections_seen.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "toolkit/sort_array.h"
#include "toolkit/store_table.h"

namespace sslog {

// The contest data file, in the current directory.
constexpr char kContestFile[] = "ss.dat";
// The journal of a record being written in place, beside ss.dat (see contestJournal).
constexpr char kJournalFile[] = "ss.jnl";
// Where the remains of an append a power loss cut are kept, beside ss.dat (see
// contestCutAside).
constexpr char kCutAsideFile[] = "ss.cut";

// ss.dat as read before the terminal is taken: straight into memory that the contact store
// then takes over as its own, so that the log is read once.
struct ContestPreload {
  bool done = false;        // read, or found missing; the load takes it from here
  MemoryBlock block;        // record n at n x 49, where the store keeps element n
  int32_t records = 0;      // in the file, a last one cut short included
  int32_t held = 0;         // of those, in the block (the most the largest store holds)
  bool identified = false;  // the file was there, and `file` says which it was
  FileIdentity file;
  int64_t modified = 0;  // its settled modification time (fileSettledModified), or 0
};

// ss.dat as this program last left it: after the load, and after each of its own writes.
// A file found otherwise at the next write (another file in its place, or another length)
// was changed by another program, and no longer holds the store's log.
struct LogFileState {
  bool known = false;  // `left` holds what was found; without it nothing can be told
  FileIdentity left;
  // The file is not the store's log and a write that was to make it so failed: the next
  // write writes it whole.
  bool wholeDue = false;
  // The contacts the store may hold otherwise than the file (put since their last write,
  // renumbered, or a write of theirs failed), in no order, maybe more than once: the
  // write at the end writes these and nothing else.
  std::vector<int32_t> changed;
  // The file's modification time as this program's last write stamped it (or as the load
  // found it, long settled); 0: not known. Another program that wrote into the file in
  // place, leaving its length, changed it: the end then holds every record against the
  // file (`compareDue`), as it must when `stamp` is not known.
  int64_t stamp = 0;
  bool compareDue = false;
};

struct ContactLog {
  // Read only, as the exports read it: the load changes nothing of ss.dat, its time neither.
  bool readOnly = false;
  StoreTable stores;        // the contact store is one array of its own table
  int16_t storeHandle = 0;  // 0 or less: the store could not be created
  int32_t capacity = 0;     // elements of the store; it holds contacts 1..capacity - 1
  int32_t qsoCount = 0;     // contacts logged; record numbers run 1..qsoCount
  int16_t multCount = 0;    // multipliers so far
  int32_t score = 0;        // 2 x qsoCount x multCount
  // Entries 1..multCount hold each worked section once (3 characters, blanks kept); the
  // rest are empty. One entry for each section of the table (buildSectionTable).
  StringArray workedSections = {std::vector<std::string>(kSectionCount), 1, 1};
  std::string dataFile = kContestFile;
  FileFaults* faults = nullptr;  // the file layer's fault plan, for the tests; none: real
  ContestPreload preload;
  LogFileState logFile;
  // The multiplier numbers may not be as a renumbering would make them: a contact was put
  // with another section or number than the store had, or the last renumbering could not
  // have every contact. The full save renumbers only then.
  bool numberingDue = true;
  // Kept by every put, so that neither the dupe search nor a new contact's multiplier
  // needs a pass over the log: each call's first contact (built at the first dupe
  // search), and the sections of elements 0..sectionsThrough, which the renumbering pass
  // learns as it numbers (-1: none known; the search of the store answers instead).
  CallIndex calls;
  // The index is being made a slice at a time (extendCallIndex) while the program waits:
  // until it is whole the dupe search goes through the log rather than making it at once.
  bool callsInSlices = false;
  SectionsSeen sections;
  int32_t sectionsThrough = -1;
};

// The contacts a pass over the log could not have from the store: how many, and the
// first of them with the store's code for it (a screen shows that one; the others fail
// alike).
struct StoreMiss {
  int32_t count = 0;
  int32_t first = 0;
  int code = 0;
  void note(int32_t n, int c) {
    if (count++ == 0) {
      first = n;
      code = c;
    }
  }
};

// ---- the store

// The most elements a store has: 999999, contacts 1..999998.
constexpr int32_t kMaxCapacity = 999999;
static_assert(kMaxCapacity <= int32_t{1} << kCallNumberBits, "a contact number fits a slot");

// The store of `capacity` elements, every one a blank record: sets capacity and
// storeHandle, and returns the handle (a negative code when it could not be made).
int16_t createContactStore(ContactLog& log, int32_t capacity);

// Frees the store: 0, or -1 for one that does not exist.
int releaseContactStore(ContactLog& log);

// Contact n from the store into `record` (left as it was on failure), or `record` into
// element n: 0, -1 (no store) or -2 (past its end). A put keeps the call index and the
// sections seen as the store now is.
int getContact(const ContactLog& log, int32_t n, ContactRecord& record);
int putContact(ContactLog& log, int32_t n, const ContactRecord& record);

// The first logged contact (1..qsoCount) whose call equals `typed`'s, letters compared
// without case; 0 when there is none. Through the call index, which the first search
// builds (buildCallIndex).
int32_t findDupe(ContactLog& log, const ContactRecord& typed);

// The same answer from a search of the store itself: the answer before the index is built.
int32_t findDupeInStore(const ContactLog& log, const ContactRecord& typed);

// ---- the call index and the sections seen, kept as the store changes (log_indexes.cpp)

// The call index and the sections seen no longer known: the store was made again or took
// other memory.
void dropLogIndexes(ContactLog& log);

// The call index of the store as it is: a long log in four stretches at once, straight
// from the store's memory. Where the index cannot be had (no store, no memory) it stays
// unbuilt, and the dupe search goes through the store.
void buildCallIndex(ContactLog& log);

// The same index made a slice at a time, for a program that waits for keys: the first
// call starts it (elements none yet), each call links up to `count` more elements in
// order. True while there are more to link; false once it holds the whole log, or when it
// was given up meanwhile (a put past its end, no memory): then the first dupe search
// builds it whole. Until it is whole the dupe search goes through the log.
bool extendCallIndex(ContactLog& log, int32_t count, bool first);

// Element n now holds `after` in place of `before`: the call index and the sections seen
// follow it.
void notePut(ContactLog& log, int32_t n, const ContactRecord& before, const ContactRecord& after);

// Element n's call as the call index reads it.
CallSource storeCalls(const ContactLog& log);

// ---- ss.dat (log_file.cpp)

// Contact n is to go to the file at the next write of what changed (see LogFileState).
void noteChanged(ContactLog& log, int32_t n);

// Contacts in a file of `bytes` bytes: the length / 49, rounded to the nearest whole number.
int32_t recordCountForLength(int64_t bytes);

// Reads the whole file once, before anything else, into memory of the program's own that
// the contact store takes over at the load, so that nothing another program does to the
// file later reaches the store; what the largest store cannot hold is read through all the
// same. So a log that exists but cannot be read stops the start instead of being taken for
// an empty one. A missing file is fine. Which file it was, and its length, are kept. A file
// changed just now is stamped (its modification time set) before it is read, so that a
// change in the same tick of the file times is not missed; without `mayStamp` (a reader
// that never writes the log) nothing of the file is changed.
FileResult preloadContestFile(const std::string& name, ContestPreload& pre,
                              FileFaults* faults = nullptr, bool mayStamp = true);

// ss.dat created empty when it is missing; one that is there is left alone.
FileResult createContestFile(ContactLog& log);

// What the load got done.
struct LogLoad {
  FileResult read;  // the file read (unless the preload holds it already)
  int put = 0;      // the store's code for the first contact it could not take, or 0
};

// Every record of the file into the store, qsoCount set: a last record cut short reads as
// its bytes followed by blanks. The file is read here unless log.preload holds it already;
// the contacts the store can hold become its elements where they lie. The file as it was
// found is remembered for the writes that follow. Nothing is created or written.
LogLoad loadContacts(ContactLog& log);

// What a write of ss.dat got done.
struct LogWrite {
  FileResult file;
  // The file had been changed behind the logger's back (or a whole rewrite was due): the
  // store's whole log went over it.
  bool whole = false;
  StoreMiss missing;  // contacts of a whole rewrite the store could not give
};

// Writes `record` as record n and syncs it, through the journal. Records before n that the
// file does not have yet are written first, from the store; a failure leaves the file as
// it was, so it always holds whole records with no hole. A new contact just past the
// file's end overwrites nothing and needs no journal: it is appended and synced, once (a
// power loss in the middle leaves a cut append that the next start sets aside). A file that is not
// the one this program last left, or not of the length it left it (another program replaced it, cut
// it short or wrote more into it), gets the store's whole log instead, cut after it; a whole
// rewrite that fails is done again at the next write.
LogWrite writeContact(ContactLog& log, const ContactRecord& record, int32_t n);

// Writes the records of 1..qsoCount that the file does not hold as the store does, in
// place, through the journal, synced: the contacts noted as changed, those the file does
// not have yet, and nothing when nothing changed. The bytes of one contact that lie in one
// sector of the file need no journal. A record the store cannot give is left as the file
// has it. A file changed behind the logger's back gets the whole log, cut after it.
LogWrite writeAllContacts(ContactLog& log);

// Writes records 1..qsoCount from the store into a new file at `path`, in the form of the
// log, synced: a copy of the log that can take its place. A file already there is not
// touched (EEXIST).
FileResult writeRescueFile(ContactLog& log, const std::string& path);

// The journal beside the log (ss.jnl beside ss.dat) that makes each write in place safe
// against a power loss in the middle of a record.
std::string contestJournal(const std::string& dataFile);

// The file beside the log (ss.cut beside ss.dat) that takes the remains of an append a
// power loss cut short, so that no bytes of the log are ever thrown away.
std::string contestCutAside(const std::string& dataFile);

// At the start, before the one read of the log: the write in place a power loss cut short
// is finished from its journal, and the remains of a new contact's append that a power
// loss cut (a last record that holds NUL bytes where a sector of it never reached the
// disk, or a piece of one that ends at a sector's end) are moved to contestCutAside: that
// contact was never acknowledged, and a record cut in two is no contact. `movedAside`, when
// given, says how many bytes went there (0: none). A failure refuses the start (the log
// may hold a record cut in two).
FileResult finishContestWrite(const std::string& name, FileFaults* faults = nullptr,
                              int64_t* movedAside = nullptr);

// ---- the multipliers (multipliers.cpp)

// What numbering the newest contact got done: the store's codes of its get and its put
// back (a contact the store cannot give is left alone, and not put back).
struct NewMultiplier {
  int got = 0;
  int put = 0;
  bool fresh = false;  // its section is a new multiplier
};

// Numbers contact qsoCount in the store when its section is new, and adds it to
// workedSections (kept sorted).
NewMultiplier numberNewContact(ContactLog& log);

// Recounts multCount, every record's multNumber and workedSections (record order) from the
// whole store; a contact it cannot give keeps its slot as it is.
StoreMiss renumberContacts(ContactLog& log);

// workedSections 1..multCount in ascending order, as every reader shows them.
void sortWorkedSections(ContactLog& log);

// 2 x qsoCount x multCount, in 32 bits.
int32_t contestScore(const ContactLog& log);

// ---- a contact logged or corrected, the full save

// What logging a new contact got done.
struct ContactAdd {
  int stored = 0;      // the store's code: a full store refuses the contact, and nothing follows
  int32_t number = 0;  // the contact's number in the log
  NewMultiplier multiplier;
  LogWrite written;
};

// Logs `record` as the next contact: into the store (which must hold it before it gets a
// number), counted, its multiplier numbered in the store's copy, and `record` as it was
// given written to ss.dat (the number reaches the file at the full save).
ContactAdd addContact(ContactLog& log, const ContactRecord& record);

// What a correction got done.
struct ContactReplace {
  int stored = 0;
  StoreMiss renumbered;  // with `renumber` only
  LogWrite written;
};

// Puts `record` in place of contact n, renumbers the whole log when asked (a correction
// picked from the list may change any multiplier), and writes it to ss.dat.
ContactReplace replaceContact(ContactLog& log, int32_t n, const ContactRecord& record,
                              bool renumber);

// What the full save got done.
struct LogSave {
  StoreMiss renumbered;
  LogWrite written;
};

// Renumbers (where the numbering may be out of date: numberingDue), then writes to ss.dat
// what the file does not hold as the store does.
LogSave saveLog(ContactLog& log);

}  // namespace sslog
