#pragma once
// The pump's other event sources besides the terminal: file descriptors it watches (a
// socket to a rig, a CW keyer or a shared log) and timers on the monotonic clock. Each is
// served by its callback from the pump, on the program's one thread, between keys.
#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/subscribers.h"

namespace sslog {

// What a watched descriptor is ready for. kFdClosed (hang-up, error, a descriptor no
// longer open) comes whether it was asked for or not: its callback should unwatch it.
constexpr unsigned kFdReadable = 1;
constexpr unsigned kFdWritable = 2;
constexpr unsigned kFdClosed = 4;

struct FdWatch {
  SubscriberId id = 0;
  int fd = -1;
  unsigned events = 0;  // kFdReadable | kFdWritable
  unsigned ready = 0;   // what the last wait found, until its callback has run
  std::function<void(unsigned ready)> fn;
};

struct TimerSource {
  SubscriberId id = 0;
  int64_t dueMs = 0;     // on the backend's monotonic clock
  int64_t periodMs = 0;  // 0: once
  std::function<void()> fn;
};

struct EventSources {
  IdList<FdWatch> watches;
  IdList<TimerSource> timers;
};

// Polls the caller's own descriptors and every watched one together, waiting up to
// timeoutMs (0: only look). The answers for `own` land in it; each watched descriptor that
// is ready remembers it until served. The poll's result.
int pollWithWatches(EventSources& s, pollfd* own, size_t ownCount, int timeoutMs);

// Calls the callback of each watched descriptor found ready, in the order they were watched.
void serveWatches(EventSources& s);

// Calls each timer that is due at nowMs, in the order they were set: a periodic one is due
// again a period later (a timer that fell behind runs once and keeps its step), a single one
// is gone.
void runDueTimers(EventSources& s, int64_t nowMs);

// Milliseconds from nowMs to the next timer due (0 when one is due now); -1 when none is set.
int64_t msToNextTimer(const EventSources& s, int64_t nowMs);

}  // namespace sslog
