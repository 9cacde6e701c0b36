#include "platform/machine.h"

#include <algorithm>
#include <cstdlib>

namespace sslog {
namespace {

// More ticks than this in one turn (the machine slept, the clock was set) are not
// replayed one by one: the subscribers see this many and the count catches up.
constexpr int64_t kMaxTicksReplayed = 36;

int64_t tickIndex(int64_t monoMs) {
  return static_cast<int64_t>(static_cast<double>(monoMs) * kTicksPerSecond / 1000.0);
}

int64_t msUntilNextTick(int64_t monoMs) {
  const int64_t next = tickIndex(monoMs) + 1;
  const auto at = static_cast<int64_t>(static_cast<double>(next) * 1000.0 / kTicksPerSecond);
  return std::max<int64_t>(1, at - monoMs + 1);
}

void runTicks(Machine& m) {
  const int64_t now = tickIndex(m.backend->monotonicMs());
  if (m.timer.lastTickIndex < 0) m.timer.lastTickIndex = now;
  int64_t elapsed = std::min(now - m.timer.lastTickIndex, kMaxTicksReplayed);
  m.timer.lastTickIndex = now;
  while (elapsed-- > 0) callSubscribers(m.timer.subscribers);
}

// While the program waits for a key and keys are already there, it takes them before the
// screen is drawn again: a paste is shown once, when it has all been typed, as fast as the
// keys can be worked on, and the screen ends as if they had come one at a time.
void presentUnlessKeysWait(Machine& m) {
  if (m.awaitingKey && (m.keyboard.count > 0 || m.backend->inputWaiting())) return;
  m.backend->present(m);
}

}  // namespace

void pumpOnce(Machine& m, int64_t waitMs) {
  presentUnlessKeysWait(m);
  const int64_t toTimer = msToNextTimer(m.sources, m.backend->monotonicMs());
  if (toTimer >= 0) waitMs = std::min(waitMs, toTimer);
  m.backend->waitInput(m, waitMs);
  serveWatches(m.sources);
  runTicks(m);
  runDueTimers(m.sources, m.backend->monotonicMs());
  presentUnlessKeysWait(m);
}

SubscriberId subscribeTicks(Machine& m, std::function<void()> fn) {
  return subscribe(m.timer.subscribers, std::move(fn));
}

void unsubscribeTicks(Machine& m, SubscriberId id) { idListRemove(m.timer.subscribers, id); }

SubscriberId watch(Machine& m, int fd, unsigned events, std::function<void(unsigned ready)> fn) {
  FdWatch w;
  w.fd = fd;
  w.events = events;
  w.fn = std::move(fn);
  return idListAdd(m.sources.watches, std::move(w));
}

void unwatch(Machine& m, SubscriberId id) { idListRemove(m.sources.watches, id); }

namespace {
SubscriberId addTimer(Machine& m, int64_t ms, int64_t periodMs, std::function<void()> fn) {
  TimerSource t;
  t.dueMs = m.backend->monotonicMs() + std::max<int64_t>(ms, 0);
  t.periodMs = periodMs;
  t.fn = std::move(fn);
  return idListAdd(m.sources.timers, std::move(t));
}
}  // namespace

SubscriberId timerAfter(Machine& m, int64_t ms, std::function<void()> fn) {
  return addTimer(m, ms, 0, std::move(fn));
}

SubscriberId timerEvery(Machine& m, int64_t ms, std::function<void()> fn) {
  // A period under a millisecond would be due at every turn for ever.
  return addTimer(m, ms, std::max<int64_t>(ms, 1), std::move(fn));
}

void timerCancel(Machine& m, SubscriberId id) { idListRemove(m.sources.timers, id); }

int64_t msToNextTick(Machine& m) { return msUntilNextTick(m.backend->monotonicMs()); }

BufferedKey readKey(Machine& m) {
  for (;;) {
    if (auto key = keyboardTake(m.keyboard)) {
      m.awaitingKey = false;
      return *key;
    }
    m.awaitingKey = true;
    // Wake for every tick, so that the background clock runs while the operator thinks.
    pumpOnce(m, msUntilNextTick(m.backend->monotonicMs()));
  }
}

bool pauseMs(Machine& m, int64_t ms, bool stopOnKey) {
  const int64_t end = m.backend->monotonicMs() + ms;
  for (;;) {
    if (stopOnKey && m.keyboard.count > 0) return true;
    const int64_t now = m.backend->monotonicMs();
    if (now >= end) return false;
    pumpOnce(m, std::min(end - now, msUntilNextTick(now)));
  }
}

DateTime machineNow(Machine& m) { return clockNow(m.clock, m.backend->systemUtcMs()); }

uint32_t machineTicks(Machine& m) {
  return clockTicksSinceMidnight(m.clock, m.backend->systemUtcMs());
}

bool machineSetDate(Machine& m, int year, int month, int day) {
  return clockSetDate(m.clock, m.backend->systemUtcMs(), year, month, day);
}

bool machineSetTime(Machine& m, int hour, int minute, int second, int hundredths) {
  return clockSetTime(m.clock, m.backend->systemUtcMs(), hour, minute, second, hundredths);
}

namespace {
int64_t toneMs(int ticks) { return static_cast<int64_t>(ticks * 1000.0 / kTicksPerSecond); }
}  // namespace

void speakerTone(Machine& m, int frequency, int ticks) {
  const int64_t ms = toneMs(ticks);
  m.backend->tone(m, frequency, ms);
  pauseMs(m, ms, false);
}

void refusalTone(Machine& m, int frequency, int ticks) {
  const int64_t ms = toneMs(ticks);
  const int64_t now = m.backend->monotonicMs();
  Speaker& s = m.speaker;
  const Keyboard& kb = m.keyboard;
  const bool repeat = frequency == s.frequency && now < s.dueMs &&
                      kb.takenCount == s.keyNumber + 1 && kb.lastTaken == s.keyWord;
  s.keyNumber = kb.takenCount;
  s.keyWord = kb.lastTaken;
  if (repeat) {
    pauseMs(m, s.dueMs - now, true);
    return;
  }
  m.backend->tone(m, frequency, ms);
  s.frequency = frequency;
  s.dueMs = now + ms;
  pauseMs(m, ms, true);
}

void speakerBell(Machine& m) { m.backend->bell(m); }

int memoryFreePages(Machine& m) {
  const int64_t pages = m.backend->memAvailableBytes() / 16384;
  return static_cast<int>(std::clamp<int64_t>(pages, 0, 32767));
}

void platformExit(Machine& m, int code) {
  // Each handler runs once, even if one of them ends the program again.
  auto handlers = std::move(m.exitHandlers);
  m.exitHandlers.clear();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
  m.backend->exitProgram(m, code);
  std::abort();  // a backend's exit never comes back
}

void endBySignal(Machine& m, int sig) {
  // Not asked for by the operator: keep the log as the orderly exit would. Taken out first,
  // so that a second signal during the save cannot start it again.
  auto save = std::move(m.emergencySave);
  m.emergencySave = nullptr;
  if (save) save();
  platformExit(m, 128 + sig);
}

}  // namespace sslog
