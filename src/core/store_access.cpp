/*
 * Stands between the logging screens and the contact log: each call passes the log's result back
 * unchanged after showing a failure, so callers can still act on the code. A put fails only below
 * zero, a get on anything but zero.
 */
#include "core/store_access.h"

#include <string>

#include "core/plain_screen.h"

namespace sslog {
void showPutFailure(Logger& lg, int result) {
  if (result < 0) showErrorScreen(lg, "Error " + std::to_string(result));
}

void showGetFailure(Logger& lg, int result) {
  if (result != 0) showErrorScreen(lg, "Error getting record " + std::to_string(result));
}

ContactLog& logOf(Logger& lg) {
  // Copied again at each call, so a plan changed on the machine takes effect from the next one.
  lg.contest.faults = lg.tk->machine->fileFaults;
  return lg.contest;
}

int putRecord(Logger& lg, const ContactRecord& buffer, int32_t n) {
  const int result = putContact(lg.contest, n, buffer);
  showPutFailure(lg, result);
  return result;
}

int getRecord(Logger& lg, ContactRecord& buffer, int32_t n) {
  const int result = getContact(lg.contest, n, buffer);
  showGetFailure(lg, result);
  return result;
}

void showStoreMiss(Logger& lg, const StoreMiss& missing) {
  if (missing.count > 0) showGetFailure(lg, missing.code);
}

void showNewMultiplier(Logger& lg, const NewMultiplier& numbered) {
  showGetFailure(lg, numbered.got);
  // The put's result counts only after a good get, so one call shows at most one screen.
  if (numbered.got == 0) showPutFailure(lg, numbered.put);
}

}  // namespace sslog
