#pragma once
// ss.dat, the contest data file: record n (from 1) is bytes (n - 1) x 49 .. (n - 1) x 49 + 48,
// no header. It is opened for each access and closed at once.
#include <cstdint>
#include <string>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// Contacts in a file of `bytes` bytes: the length / 49, rounded to the nearest whole number.
int32_t recordCountForLength(int64_t bytes);

// Reads the whole file once, before anything else, into memory of the program's own that
// the contact store takes over at the load, so that nothing another program does to the
// file later reaches the store; what the largest store cannot hold is read through all the
// same. So a log that exists but cannot be read stops the start instead of being taken for
// an empty one. A missing file is fine. Which file it was, and its length, are kept.
FileResult preloadContestFile(const std::string& name, ContestPreload& pre,
                              FileFaults* faults = nullptr);

// Loads every record of the file into the store and sets qsoCount; the file is created
// empty when missing. A last record cut short reads as its bytes followed by blanks. The
// file is read here unless lg.preload holds it already. The file as it was found is
// remembered for the writes that follow.
FileResult loadContestData(Logger& lg);

// Writes the buffer as record n and syncs it, through the journal; a failure is shown with
// the system's reason. Records before n that the file does not have yet are written first,
// from the store; a failure leaves the file as it was, so it always holds whole records with
// no hole. A file that is not the one this program last left, or not of the length it left
// it (another program replaced it, cut it short or wrote more into it), gets the store's
// whole log instead, cut after it, and message 24 says so once that is done; a whole
// rewrite that fails is done again at the next write.
FileResult writeRecord(Logger& lg, const ContactRecord& buffer, int32_t n);

// Writes the records of 1..qsoCount that the file does not hold as the store does, in
// place, through the journal, synced. A record the store cannot give is left as the file
// has it. With `report` failures are
// shown to the operator; without, nothing is shown (an end the operator did not ask for).
// A file changed behind the logger's back is cut after the log too, and with `report`
// message 24 says so.
FileResult writeAllRecords(Logger& lg, bool report);

// Writes records 1..qsoCount from the store into a new file at `path`, in the form of the
// log, synced: a copy of the log that can take its place. A file already there is not
// touched (EEXIST); nothing is shown.
FileResult writeRescueFile(Logger& lg, const std::string& path);

// The journal beside the log (ss.jnl beside ss.dat) that makes each write in place safe
// against a power loss in the middle of a record.
std::string contestJournal(const std::string& dataFile);

// At the start, before the one read of the log: the write in place a power loss cut short
// is finished from its journal. A failure refuses the start (the log may hold a record cut
// in two).
FileResult finishContestWrite(const std::string& name, FileFaults* faults = nullptr);

}  // namespace sslog
