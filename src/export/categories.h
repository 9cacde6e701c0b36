#pragma once
// The Cabrillo header's categories as the station's precedence implies them: Q, A and B
// are a single operator without spotting help at QRP, low or high power, U a single
// operator with it at any power, M more than one operator, S a school club's station.
#include <string>

#include "export/station_settings.h"

namespace sslog {

// Fills each category the precedence implies and the settings leave out. A given one
// that contradicts it is the error (a check log goes with any precedence); an empty
// string when there is none.
std::string settleCategories(StationSettings& s);

}  // namespace sslog
