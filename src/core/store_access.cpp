#include "core/store_access.h"

#include <string>

#include "core/plain_screen.h"
#include "toolkit/record_store.h"

namespace sslog {
int putRecord(Logger& lg, const ContactRecord& buffer, int32_t n) {
  const int result = StorePut(*lg.tk, lg.contest.storeHandle, n, &buffer);
  if (result < 0) showErrorScreen(lg, "Error " + std::to_string(result));
  return result;
}

int getRecord(Logger& lg, ContactRecord& buffer, int32_t n) {
  const int result = StoreGet(*lg.tk, lg.contest.storeHandle, n, &buffer);
  if (result != 0) showErrorScreen(lg, "Error getting record " + std::to_string(result));
  return result;
}

}  // namespace sslog
