#pragma once
// The program clock as record fields.
#include <string>

#include "platform/machine.h"

namespace sslog {

std::string dateStamp(Machine& m);  // mm-dd-yy
std::string timeStamp(Machine& m);  // hhmm
std::string timeOfDay(Machine& m);  // hh:mm:ss

}  // namespace sslog
