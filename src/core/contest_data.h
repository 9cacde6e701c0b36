#pragma once
// The contest's state for the whole run, and everything the logging core works on.
#include <cstdint>
#include <string>
#include <vector>

#include "airtime/air_time.h"
#include "core/contact_record.h"
#include "core/contest_rules.h"
#include "core/sections.h"
#include "picklist/pick_layer.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_params.h"

namespace sslog {

// The contest data file, in the current directory.
constexpr char kContestFile[] = "ss.dat";
// The journal of a record being written in place, beside ss.dat (see contestJournal).
constexpr char kJournalFile[] = "ss.jnl";
// What the name of a rescue file of the log starts with (ss-rescue-DATE-TIME.dat).
constexpr char kRescueStem[] = "ss-rescue-";

// sessionMarker once the run's first contact has been noted.
constexpr int32_t kSessionNoted = 99999999;

struct ContestData {
  int32_t qsoCount = 0;       // contacts logged; record numbers run 1..qsoCount
  int32_t capacity = 0;       // elements of the store; it holds contacts 1..capacity - 1
  int16_t multCount = 0;      // multipliers so far
  int32_t score = 0;          // 2 x qsoCount x multCount
  std::string currentBand;    // empty at every start; up to four characters
  int32_t sessionMarker = 0;  // qsoCount when the main loop began, then kSessionNoted
  int16_t storeHandle = 0;    // the contact store; 0 or less: it could not be created
  // Entries 1..multCount hold each worked section once (3 characters, blanks kept); the
  // rest are empty. One entry for each section of the table (buildSectionTable).
  StringArray workedSections = {std::vector<std::string>(kSectionCount), 1, 1};
  AirTime airTime;  // the stored minutes and this run's start (sessionStart)
};

// ss.dat as read before the terminal is taken: straight into memory that the contact store
// then takes over as its own, so that the log is read once.
struct ContestPreload {
  bool done = false;        // read, or found missing; the load takes it from here
  MemoryBlock block;        // record n at n x 49, where the store keeps element n
  int32_t records = 0;      // in the file, a last one cut short included
  int32_t held = 0;         // of those, in the block (the most the largest store holds)
  bool identified = false;  // the file was there, and `file` says which it was
  FileIdentity file;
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
};

// A new contact the operator has begun, put aside while a key only looks (the section
// screens, help, the band, the log sheet) or a correction runs, or held by F1 for a field
// still empty: the next new form starts from it instead of a blank one.
struct TypedEntry {
  bool kept = false;                     // the next new form takes it, once
  ContactRecord record = blankRecord();  // the fields typed so far
  int field = 1;                         // where its cursor is (entry_form.h numbers them)
  // The message line says something the operator must read first (why F1 refused, where
  // the sheet went): the form shows its own message once a field is left.
  bool holdMessage = false;
};

// What the logging core works on: the toolkit, its parameter block, the contest state,
// the one shared record buffer and the pick list's layer.
struct Logger {
  Toolkit* tk = nullptr;
  ToolkitParams params;
  ContestData contest;
  ContactRecord record = blankRecord();  // the contact being typed, edited or fetched
  TypedEntry entry;                      // the new contact put aside, if any
  // Fixed for the run before the section table is built.
  ContestRules rules = ContestRules::Original;
  SectionTable sections;
  PickLayer pick;  // the pick list's and mouse layer's own state
  std::string dataFile = kContestFile;
  // The UTC dialogue at this start even though the log has contacts (--set-clock).
  bool askClock = false;
  // Folders for a rescue file when the end cannot write the log here; none: no rescue.
  std::vector<std::string> rescueFolders;
  ContestPreload preload;
  LogFileState logFile;
};

}  // namespace sslog
