#include "core/log_sheet.h"

namespace sslog {

std::string logSheetText(Logger&, int16_t) { return {}; }

FileResult writeLogSheet(Logger&, int16_t) { return {}; }

}  // namespace sslog
