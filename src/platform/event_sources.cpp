#include "platform/event_sources.h"

#include <algorithm>
#include <vector>

namespace sslog {
namespace {

short pollEvents(unsigned events) {
  short out = 0;
  if (events & kFdReadable) out = static_cast<short>(out | POLLIN);
  if (events & kFdWritable) out = static_cast<short>(out | POLLOUT);
  return out;
}

unsigned readyEvents(short revents) {
  unsigned out = 0;
  if (revents & POLLIN) out |= kFdReadable;
  if (revents & POLLOUT) out |= kFdWritable;
  if (revents & (POLLHUP | POLLERR | POLLNVAL)) out |= kFdClosed;
  return out;
}

// The step after dueMs that lies past nowMs.
int64_t nextDue(int64_t dueMs, int64_t periodMs, int64_t nowMs) {
  if (dueMs > nowMs) return dueMs;
  return dueMs + ((nowMs - dueMs) / periodMs + 1) * periodMs;
}

}  // namespace

int pollWithWatches(EventSources& s, pollfd* own, size_t ownCount, int timeoutMs) {
  // Nothing runs between the poll and the marking below, so the watches stay as listed.
  std::vector<FdWatch>& watches = s.watches.entries;
  if (watches.empty() && ownCount == 0) return 0;  // nothing to look at: no call at all
  std::vector<pollfd> fds(own, own + ownCount);
  for (const FdWatch& w : watches) {
    // A watch taken out, or one still to be served, is left out of this look.
    const bool look = w.id != 0 && w.ready == 0;
    fds.push_back({look ? w.fd : -1, pollEvents(w.events), 0});
  }
  const int result = ::poll(fds.data(), fds.size(), std::max(timeoutMs, 0));
  std::copy_n(fds.begin(), ownCount, own);
  if (result <= 0) return result;
  for (size_t i = 0; i < watches.size(); ++i) {
    const pollfd& p = fds[ownCount + i];
    if (p.fd >= 0) watches[i].ready = readyEvents(p.revents);
  }
  return result;
}

void serveWatches(EventSources& s) {
  idListEach(s.watches, [](FdWatch& w) {
    if (w.ready == 0) return;
    const unsigned ready = w.ready;
    w.ready = 0;
    w.fn(ready);
  });
}

void runDueTimers(EventSources& s, int64_t nowMs) {
  idListEach(s.timers, [&](TimerSource& t) {
    if (t.dueMs > nowMs) return;
    if (t.periodMs > 0) {
      t.dueMs = nextDue(t.dueMs, t.periodMs, nowMs);
      t.fn();
      return;
    }
    // Gone before it runs: its callback may set a new one, or cancel itself, with no harm.
    const SubscriberId id = t.id;
    idListRemove(s.timers, id);
    t.fn();
  });
}

int64_t msToNextTimer(const EventSources& s, int64_t nowMs) {
  int64_t next = -1;
  for (const auto* v : {&s.timers.entries, &s.timers.added}) {
    for (const TimerSource& t : *v) {
      if (t.id == 0) continue;
      const int64_t ms = std::max<int64_t>(0, t.dueMs - nowMs);
      if (next < 0 || ms < next) next = ms;
    }
  }
  return next;
}

}  // namespace sslog
