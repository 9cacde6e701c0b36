#pragma once
// The log as the exports read it: ss.dat loaded and its multipliers counted by the
// logger's own code, on a machine with no screen. The headless machine runs on virtual
// time, so an error screen's pause costs nothing; what goes wrong comes back as a message.
#include <cstdint>
#include <string>

#include "core/contact_walk.h"
#include "core/contest_data.h"
#include "export/contact_fields.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {

// Fixed in memory: each part points at the one before.
struct ExportLog {
  HeadlessBackend backend;
  Machine m;
  Toolkit tk;
  Logger lg;
  // The machine and toolkit as the logger's start leaves them, and the section table.
  ExportLog();
  ExportLog(const ExportLog&) = delete;
  ExportLog& operator=(const ExportLog&) = delete;
};

// Loads ss.dat of the current directory into the store of the largest capacity,
// renumbers the multipliers and sets the score, as the logger's start does. A missing or
// unreadable ss.dat, or one with more contacts than the logger keeps, is an error; the
// file is never created or changed.
std::string loadExportLog(ExportLog& log);

// Contacts 1..qsoCount in log order, each read into its fields and handed to
// visit(fields); the first one that cannot be read stops the walk and is the error.
template <class Visit>
std::string forEachContact(ExportLog& log, Visit&& visit) {
  std::string error;
  FieldCache cache;
  ContactFields f;
  walkContacts(
      log.lg, 1, log.lg.contest.qsoCount, false,
      [&](int32_t n, const ContactRecord& record) {
        if (error.empty() && readContactFields(n, record, cache, f, error)) visit(f);
      },
      [&](int32_t n) {
        if (error.empty())
          error = "contact " + std::to_string(n) + " cannot be read from the store";
      });
  return error;
}

}  // namespace sslog
