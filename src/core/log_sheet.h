#pragma once
// The log sheet sweeps.txt that F10 writes for the contest's sponsor.
#include <cstdint>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// The log sheet, in the current directory.
constexpr char kLogSheetFile[] = "sweeps.txt";

// Shows message 13 and replaces sweeps.txt with the sheet of the whole log and the
// operating minutes: heading, contacts, multipliers six to a line, totals; CR LF line
// ends. Leaves score recomputed and workedSections sorted. A contact the store cannot
// give becomes a line that says so. A file that cannot be written is shown to the
// operator with the system's reason, and an old sheet stays as it was.
FileResult writeLogSheet(Logger& lg, int16_t airMinutes);

}  // namespace sslog
