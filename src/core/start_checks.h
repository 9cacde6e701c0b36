#pragma once
// What is settled before the screen is taken: one copy of the logger per folder and per
// log, and the program's files, where they exist, regular files it can open without waiting.
#include <string>

#include "platform/files.h"

namespace sslog {

// Takes the folder for this run, and its log (ss.dat) where it exists. False when another
// copy holds either; `refusal` is then the line to show ("sslog: this folder is in use by
// another sslog (process 4242)", "sslog: ss.dat is in use by another sslog ..."), without
// the process where the system does not name it. A folder or log that cannot be locked at
// all (some network file systems) is run as before. `faults`: the tests' plan.
bool claimFolder(FolderLock& folder, FolderLock& log, std::string& refusal,
                 FileFaults* faults = nullptr);

// The operating-time file and the log sheet, where they exist, are regular files; false
// with the line to show otherwise. (ss.dat is looked at when it is read through.)
bool checkProgramFiles(std::string& refusal);

}  // namespace sslog
