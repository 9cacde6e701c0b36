#include "core/store_sizing.h"

#include <algorithm>

#include "core/message_line.h"
#include "core/plain_screen.h"
#include "toolkit/number_form.h"
#include "toolkit/system_probe.h"

namespace sslog {
namespace {

constexpr int32_t kBytesPerElement = 50;
constexpr int16_t kStorageExpanded = -1;
}  // namespace

int32_t capacityForFreeBytes(int32_t freeBytes) {
  return static_cast<int32_t>(
      std::min<int64_t>(divideRounded(freeBytes, kBytesPerElement), kMaxCapacity));
}

void createRecordStore(Logger& lg) {
  showMessage(lg, kMsgOneMoment);
  clearRecord(lg.record);
  const int pages = EmsFreePages(*lg.tk);
  // Worked in 32 bits as the memory figure always was: 32767 pages still fit.
  const int32_t freeBytes = pages * 16384;
  if (freeBytes <= kLowMemoryBytes) speakerBell(*lg.tk->machine);
  const int32_t capacity = capacityForFreeBytes(freeBytes);
  // The parameter block is left as the toolkit's create leaves it, for whoever reads it
  // next; the store itself is the contact log's.
  ToolkitParams& p = lg.params;
  p.Param1 = kRecordSize;
  p.Param2 = kStorageExpanded;
  p.ListSignature = capacity;
  const int16_t handle = createContactStore(lg.contest, capacity);
  if (handle <= 0) printPlainLine(lg, 2, "error " + numberForm(handle) + "declaring array");
}

int releaseRecordStore(Logger& lg) {
  const int result = releaseContactStore(lg.contest);
  if (result != 0) printPlainLine(lg, 2, "Error " + numberForm(result) + "while releasing array.");
  return result;
}

}  // namespace sslog
