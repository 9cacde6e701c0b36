#pragma once
// What is settled before the screen is taken: one copy of the logger per folder, and the
// program's files, where they exist, regular files it can open without waiting.
#include <string>

#include "platform/files.h"

namespace sslog {

// Takes the folder for this run. False when another copy holds it; `refusal` is then the
// line to show ("sslog: this folder is in use by another sslog (process 4242)"). A folder
// that cannot be locked at all (some network file systems) is run as before.
bool claimFolder(FolderLock& lock, std::string& refusal);

// The operating-time file and the log sheet, where they exist, are regular files; false
// with the line to show otherwise. (ss.dat is looked at when it is read through.)
bool checkProgramFiles(std::string& refusal);

}  // namespace sslog
