/*
 * Lays a record out as one line, driven by the column table.
 */
#include "core/record_columns.h"

#include <cstring>

namespace sslog {

std::string layoutLine(Layout l, const ContactRecord& record) {
  std::string line(kLayoutLines[static_cast<size_t>(l)].width, ' ');
  const char* bytes = reinterpret_cast<const char*>(&record);
  for (const RecordColumn& r : kRecordColumns) {
    const Place& p = r.in(l);
    // Columns count from 0 in the line: PickLine's call lands at 49.
    if (p.shown()) std::memcpy(line.data() + p.column, bytes + r.offset, p.width);
  }
  return line;
}

}  // namespace sslog
