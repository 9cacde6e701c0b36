#include "platform/parallel.h"

#include <system_error>
#include <thread>
#include <vector>

namespace sslog {

void runInParts(size_t count, const std::function<void(size_t)>& part) {
  if (count == 0) return;
  std::vector<std::jthread> helpers;
  size_t started = 1;  // part 0 is this thread's
  try {
    for (; started < count; ++started) helpers.emplace_back([&part, started] { part(started); });
  } catch (const std::system_error&) {
    // No thread to be had: the parts left are done here, one after another.
  }
  part(0);
  for (size_t i = started; i < count; ++i) part(i);
}  // every helper is joined as `helpers` goes

}  // namespace sslog
