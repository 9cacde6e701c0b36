#pragma once
// An export written out whole or not at all: to a file that takes FILE's place once it
// is complete, or to a stream that gets it only once it is made.
#include <cstdio>
#include <string>

#include "export/export_log.h"
#include "export/station_settings.h"

namespace sslog {

enum class ExportFormat { Cabrillo, Adif };

// Into a file beside `file` that takes its place once whole; on any failure it is removed
// and `file` is left as it was. The error, or an empty string.
std::string writeExportFile(ExportFormat format, ExportLog& log, const StationSettings& s,
                            const std::string& file);

// The whole export made first, then written to the stream: a pipe must not see half of
// one. The error, or an empty string.
std::string writeExportStream(ExportFormat format, ExportLog& log, const StationSettings& s,
                              std::FILE* stream);

}  // namespace sslog
