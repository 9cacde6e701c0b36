#pragma once
// The log sheet sweeps.txt that F10 writes for the contest's sponsor.
#include <cstdint>
#include <string>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// The log sheet, in the current directory.
constexpr char kLogSheetFile[] = "sweeps.txt";

// The sheet's bytes for the whole log and the operating minutes: heading, contacts,
// multipliers six to a line, totals; CR LF line ends. Leaves score recomputed and
// workedSections sorted. A contact the store cannot give becomes a line that says so.
std::string logSheetText(Logger& lg, int16_t airMinutes);

// Shows message 13 and replaces sweeps.txt with the sheet; a failure is shown to the
// operator with the system's reason.
FileResult writeLogSheet(Logger& lg, int16_t airMinutes);

}  // namespace sslog
