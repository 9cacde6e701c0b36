#pragma once
// The ADIF 3.1 file (.adi) that general logbooks and confirmation services load: a
// header naming the program, then one record per contact in log order.
#include <string>

#include "core/block_out.h"
#include "export/export_log.h"
#include "export/station_settings.h"

namespace sslog {

// The version of ADIF written: the first with a field for the own section (MY_ARRL_SECT).
constexpr char kAdifVersion[] = "3.1.5";

// Writes the whole log to `out` (flushed at the end). The first contact that cannot be
// read is the error, and what was written must then be thrown away.
std::string writeAdif(ExportLog& log, const StationSettings& s, BlockOut& out);

}  // namespace sslog
