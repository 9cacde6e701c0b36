#pragma once
// The log as the exports read it: ss.dat loaded into the contact log and its multipliers
// counted by the logger's own code, with no machine, toolkit or screen behind it; what
// goes wrong comes back as a message.
#include <cstdint>
#include <string>
#include <utility>

#include "core/contact_log.h"
#include "core/contest_rules.h"
#include "core/log_walk.h"
#include "core/section_table.h"
#include "export/contact_fields.h"
#include "export/field_checks.h"
#include "export/station_settings.h"

namespace sslog {

struct ExportLog {
  ContestRules rules = ContestRules::Original;
  SectionTable sections;  // the rules' sections, sorted
  ContactLog contacts;
  FieldChecks checks;  // what a contact's fields may hold under the rules
  // Contacts in sections the sponsor no longer takes, as the last export counted them.
  int32_t noLongerTaken = 0;
  // The section table and the checks of the contest's rules; no log loaded yet.
  explicit ExportLog(ContestRules rules = ContestRules::Original);
  ExportLog(const ExportLog&) = delete;
  ExportLog& operator=(const ExportLog&) = delete;
};

// Loads ss.dat of the current directory into a store of the largest capacity, renumbers
// the multipliers and sets the score, as the logger's start does. A missing or unreadable
// ss.dat, or one with more contacts than the logger keeps, is an error; the file is never
// created or changed.
std::string loadExportLog(ExportLog& log);

// The contacts an export cannot write, a line each, and then how many they are; empty
// when there are none.
std::string refusedContacts(std::string lines);

// Contacts 1..qsoCount in log order, each record handed to visit(n, record, errors) in
// the store's own memory, where visit adds a line for a contact it cannot write. Every
// contact is visited, so that one run names every one the operator must put right; the
// lines and their count are the error, and what was written must then be thrown away.
template <class Visit>
std::string forEachRecord(ExportLog& log, Visit&& visit) {
  std::string errors;
  readContacts(
      log.contacts, 1, log.contacts.qsoCount,
      [&](int32_t n, const ContactRecord& record) { visit(n, record, errors); },
      [&](int32_t n) {
        errors += "contact " + std::to_string(n) + " cannot be read from the store\n";
      });
  return refusedContacts(std::move(errors));
}

// The same walk with each contact read into its fields and handed to visit(fields); the
// ones that cannot be read are the error.
template <class Visit>
std::string forEachContact(ExportLog& log, const StationSettings& s, Visit&& visit) {
  FieldCache cache(log.checks, isPhone(s));
  ContactFields f;
  std::string error =
      forEachRecord(log, [&](int32_t n, const ContactRecord& record, std::string& errors) {
        if (readContactFields(n, record, cache, f, errors)) visit(f);
      });
  log.noLongerTaken = cache.noLongerTaken;
  return error;
}

}  // namespace sslog
