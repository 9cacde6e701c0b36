#pragma once
// ESC's question, and the orderly close of the log: the last contact's off time, every
// contact written back, the air time saved, the store and the background services given
// back, the screen cleared.
#include <string>
#include <vector>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// Asks "Take a break ...?" and reads one key: N or n returns and logging goes on. Any
// other key closes the log and ends the program with exit code 0. When the log or the air
// time cannot be written the operator has been told, and is offered the whole log in a
// rescue file (lg.rescueFolders, the first that takes it): written, the program says
// where and ends with exit code 1. Declined or not written, nothing is released and it
// returns, so that he can make room and stop again.
void takeBreak(Logger& lg);

// Where a rescue file may go: the home folder (when `home` names one), then /tmp.
std::vector<std::string> rescueFolders(const char* home);

// The last contact gets the time of now as its off time unless it has one (its value is
// not 0). With `report` a store failure is shown, without it nothing is.
void stampOffTime(Logger& lg, bool report);

// Off time, then every contact and the air time written as the orderly exit writes them,
// without a word on the screen: for an end the operator did not ask for (SIGTERM, SIGHUP,
// SIGUSR1, SIGALRM and the other signals that are no crash).
void saveQuietly(Logger& lg);

}  // namespace sslog
