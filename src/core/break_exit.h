#pragma once
// ESC's question, and the orderly close of the log: the last contact's off time, every
// contact written back, the air time saved, the store and the background services given
// back, the screen cleared.
#include <optional>
#include <string>
#include <vector>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// Asks "Take a break ...?" and reads one key: N or n returns and logging goes on. Any
// other key closes the log and ends the program with exit code 0, leaving a line on the
// terminal that says where the log is and how to export it. When the log or the air time
// cannot be written the operator has been told, and is offered the whole log in a rescue
// file (lg.rescueFolders, the first that takes it): written, the air time is saved too,
// the program says where and ends with exit code 1. Declined or not written, nothing is
// released, the last contact's off time is taken back, and it returns, so that he can make
// room and stop again.
void takeBreak(Logger& lg);

// Where a rescue file may go: the home folder (when `home` names one), then /tmp.
std::vector<std::string> rescueFolders(const char* home);

// The last contact gets the time of now as its off time unless it has one (its value is
// not 0). With `report` a store failure is shown, without it nothing is. The field as it
// was when one was stamped, for a stop that does not go through to put back; none when
// nothing was stamped.
std::optional<std::string> stampOffTime(Logger& lg, bool report);

// Off time, then every contact and the air time written as the orderly exit writes them,
// without a word on the screen: for an end the operator did not ask for (SIGTERM, SIGHUP,
// SIGINT, SIGUSR1, SIGALRM and the other signals that are no crash). When ss.dat cannot be
// written the whole log goes to a rescue file without a question; the air time is saved
// whenever airtime.dat takes it. The machine's endNote says where the log is.
void saveQuietly(Logger& lg);

}  // namespace sslog
