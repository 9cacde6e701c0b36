#include "export/export_write.h"

#include <cerrno>
#include <cstring>

#include "core/block_out.h"
#include "export/adif.h"
#include "export/cabrillo.h"
#include "export/write_behind.h"
#include "platform/files.h"

namespace sslog {
namespace {

std::string writeExport(ExportFormat format, ExportLog& log, const StationSettings& s,
                        BlockOut& out) {
  return format == ExportFormat::Cabrillo ? writeCabrillo(log, s, out) : writeAdif(log, s, out);
}

// The whole export, made in memory. The error, or an empty string.
std::string makeExport(ExportFormat format, ExportLog& log, const StationSettings& s,
                       std::string& bytes) {
  BlockOut out([&](const char* data, size_t size) { bytes.append(data, size); });
  return writeExport(format, log, s, out);
}

}  // namespace

std::string writeExportFile(ExportFormat format, ExportLog& log, const StationSettings& s,
                            const std::string& file) {
  // A FIFO or a device (a pipe to a printer, /dev/stdout) gets the export as a stream: a
  // file put in its place would take its name from it.
  if (fileIsStream(file)) {
    std::string bytes;
    if (std::string error = makeExport(format, log, s, bytes); !error.empty()) return error;
    const FileResult r = fileWriteStream(file, bytes);
    return r.ok() ? std::string() : "cannot write " + file + ": " + r.message;
  }
  std::string error;
  const FileResult written = fileReplaceWith(file, [&](OpenFile& f) {
    const FileResult wrote =
        writeBehind(f, [&](BlockOut& out) { error = writeExport(format, log, s, out); });
    // A contact that cannot be read fails the write too, so that nothing is put in place.
    if (!error.empty()) return FileResult{EINVAL, error};
    return wrote;
  });
  if (!error.empty()) return error;
  if (!written.ok()) return "cannot write " + file + ": " + written.message;
  return {};
}

std::string writeExportStream(ExportFormat format, ExportLog& log, const StationSettings& s,
                              std::FILE* stream) {
  std::string bytes;
  if (std::string error = makeExport(format, log, s, bytes); !error.empty()) return error;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
      std::fflush(stream) != 0) {
    return std::string("cannot write the standard output: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace sslog
