#include "airtime/air_time.h"

namespace sslog {

FileResult loadAirTime(AirTime& at) {
  at.storedAirMinutes = 0;
  return {};
}

int32_t runMinutes(const std::string&, const std::string&) { return 0; }

int16_t airMinutes(const AirTime& at, Machine&) { return at.storedAirMinutes; }

std::string airTimeLineText(int16_t, int32_t) { return {}; }

void drawAirTimeLine(Toolkit&, ToolkitParams&, const AirTime&, int32_t) {}

FileResult saveAirTime(AirTime&, Machine&) { return {}; }

}  // namespace sslog
