#pragma once
// The log as the exports read it: ss.dat loaded and its multipliers counted by the
// logger's own code, on a machine with no screen. The headless machine runs on virtual
// time, so an error screen's pause costs nothing; what goes wrong comes back as a message.
#include <cstdint>
#include <string>

#include "core/contact_walk.h"
#include "core/contest_data.h"
#include "export/contact_fields.h"
#include "export/station_settings.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {

// Fixed in memory: each part points at the one before.
struct ExportLog {
  HeadlessBackend backend;
  Machine m;
  Toolkit tk;
  Logger lg;
  // The machine and toolkit as the logger's start leaves them, and the section table of
  // the contest's rules.
  explicit ExportLog(ContestRules rules = ContestRules::Original);
  ExportLog(const ExportLog&) = delete;
  ExportLog& operator=(const ExportLog&) = delete;
};

// Loads ss.dat of the current directory into the store of the largest capacity,
// renumbers the multipliers and sets the score, as the logger's start does. A missing or
// unreadable ss.dat, or one with more contacts than the logger keeps, is an error; the
// file is never created or changed.
std::string loadExportLog(ExportLog& log);

// Contacts 1..qsoCount in log order, each record handed to visit(n, record, error) in the
// store's own memory. The first contact the store cannot give, or the first error visit
// sets, is the error; no record is visited after it.
template <class Visit>
std::string forEachRecord(ExportLog& log, Visit&& visit) {
  std::string error;
  readContacts(
      log.lg, 1, log.lg.contest.qsoCount,
      [&](int32_t n, const ContactRecord& record) {
        if (error.empty()) visit(n, record, error);
      },
      [&](int32_t n) {
        if (error.empty())
          error = "contact " + std::to_string(n) + " cannot be read from the store";
      });
  return error;
}

// The same walk with each contact read into its fields and handed to visit(fields); the
// first one that cannot be read is the error.
template <class Visit>
std::string forEachContact(ExportLog& log, const StationSettings& s, Visit&& visit) {
  FieldCache cache;
  cache.rules = log.lg.rules;
  cache.phone = isPhone(s);
  ContactFields f;
  return forEachRecord(log, [&](int32_t n, const ContactRecord& record, std::string& error) {
    if (readContactFields(n, record, cache, f, error)) visit(f);
  });
}

}  // namespace sslog
