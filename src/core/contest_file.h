#pragma once
// ss.dat, the contest data file, as the logging screens use it: record n (from 1) is bytes
// (n - 1) x 49 .. (n - 1) x 49 + 48, no header, opened for each access and closed at once.
// The contact log reads and writes it (contact_log.h); here each of its calls shows the
// operator what it reports, with the system's reason.
#include <cstdint>
#include <string>

#include "core/contact_log.h"
#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// Loads every record of the file into the store and sets qsoCount, over the star field;
// the file is created empty when missing. A last record cut short reads as its bytes
// followed by blanks. The file is read here unless the contest's preload holds it already.
// A file that could not be created, or a contact the store cannot take, is shown; a file
// that cannot be read is the result, for the caller to decide on.
FileResult loadContestData(Logger& lg);

// The contact log's writeContact, its failure shown with the system's reason. A file that
// another program had changed gets the store's whole log, and message 24 says so once
// that is done.
FileResult writeRecord(Logger& lg, const ContactRecord& buffer, int32_t n);

// The contact log's writeAllContacts. With `report` failures are shown to the operator,
// and message 24 says when the file had been changed behind the logger's back; without,
// nothing is shown (an end the operator did not ask for).
FileResult writeAllRecords(Logger& lg, bool report);

// The contact log's writeRescueFile: nothing is shown.
FileResult writeRescueFile(Logger& lg, const std::string& path);

// What a write of ss.dat reports, shown with `report` ("Error <what> ss.dat: <reason>"):
// the first contact a whole rewrite could not have, the file's failure, message 24. The
// file's result.
FileResult showLogWrite(Logger& lg, const LogWrite& written, const std::string& what, bool report);

// The same for a write of record n ("Error writing record <n> to ss.dat: <reason>").
FileResult showRecordWrite(Logger& lg, const LogWrite& written, int32_t n);

}  // namespace sslog
