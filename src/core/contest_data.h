#pragma once
// The contest's state for the whole run, and everything the logging core works on.
#include <cstdint>
#include <string>
#include <vector>

#include "airtime/air_time.h"
#include "core/contact_log.h"
#include "core/contact_record.h"
#include "core/contest_rules.h"
#include "core/section_table_state.h"
#include "picklist/pick_layer.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_params.h"

namespace sslog {

// What the name of a rescue file of the log starts with (ss-rescue-DATE-TIME.dat).
constexpr char kRescueStem[] = "ss-rescue-";

// sessionMarker once the run's first contact has been noted.
constexpr int32_t kSessionNoted = 99999999;

// The contest as the logging screens keep it: the contact log, and the run's own state
// around it (the band, where this session began, the air time).
struct ContestData : ContactLog {
  std::string currentBand;    // empty at every start; up to four characters
  int32_t sessionMarker = 0;  // qsoCount when the main loop began, then kSessionNoted
  AirTime airTime;            // the stored minutes and this run's start (sessionStart)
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

// What the logging core works on: the toolkit, its parameter block, the contest state (the
// contact log in it), the one shared record buffer and the pick list's layer.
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
  // The UTC dialogue at this start even though the log has contacts (--set-clock).
  bool askClock = false;
  // Bytes at the end of the log that a power loss left of a contact's append and that
  // were moved aside before the log was read: the start says so once the log is in.
  int64_t cutAside = 0;
  // Folders for a rescue file when the end cannot write the log here; none: no rescue.
  std::vector<std::string> rescueFolders;
};

}  // namespace sslog
