#pragma once
// The Cabrillo 3.0 log the contest's sponsor takes: the header of the station's details
// and the claimed score, one QSO line per contact in log order, END-OF-LOG.
#include <string>

#include "core/block_out.h"
#include "export/export_log.h"
#include "export/station_settings.h"

namespace sslog {

// Writes the whole log to `out` (flushed at the end). The first contact that cannot be
// read is the error, and what was written must then be thrown away.
std::string writeCabrillo(ExportLog& log, const StationSettings& s, BlockOut& out);

}  // namespace sslog
