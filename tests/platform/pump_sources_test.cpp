// The pump's event sources on the headless machine: tick and key-event subscribers in their
// order, taken out mid-round; a socket served between keys while they are typed; timers on
// virtual time.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/machine.h"

namespace sslog {
namespace {

constexpr uint16_t kEnter = keyWord(28, 13);

// Both ends of a socket pair, closed at the end; `far` is the test's, `near` the program's.
struct SocketPair {
  SocketPair() {
    int fds[2] = {-1, -1};
    ok = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) == 0;
    near = fds[0];
    far = fds[1];
  }
  ~SocketPair() {
    if (near >= 0) ::close(near);
    if (far >= 0) ::close(far);
  }
  void send(const std::string& s) const {
    ASSERT_EQ(::write(far, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  bool ok = false;
  int near = -1, far = -1;
};

// Whatever the descriptor holds now, read without waiting.
std::string readNow(int fd, size_t most = 4096) {
  std::string out(most, '\0');
  const ssize_t n = ::read(fd, out.data(), most);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

struct PumpSourcesTest : ::testing::Test {
  HeadlessBackend backend;
  Machine m;
  void SetUp() override { headlessMachine(m, backend); }
  // The program: keys read until Enter, each noted as "<char>@<ms>".
  std::string typed;
  void readUntilEnter() {
    runHeadless(m, [&](Machine& mm) {
      for (;;) {
        const BufferedKey key = readKey(mm);
        if (key.word == kEnter) return;
        typed += static_cast<char>(keyChar(key.word));
        typed += "@" + std::to_string(backend.elapsedMs()) + " ";
      }
    });
  }
};

// Subscribers run in the order they came, as handlers chained by hand did. One that takes
// itself out or takes out one behind it in the same round: neither runs again, not even
// later in that round; one added during a round first runs in the next.
TEST_F(PumpSourcesTest, SubscribersRunInTheirOrderAndMayComeAndGoMidRound) {
  std::string log;
  SubscriberId second = 0, third = 0;
  int firstRuns = 0;
  subscribeTicks(m, [&] {
    log += "1";
    if (++firstRuns == 2) {
      unsubscribeTicks(m, third);  // behind us: not called in this round
      subscribeTicks(m, [&] { log += "4"; });
    }
  });
  second = subscribeTicks(m, [&] {
    log += "2";
    if (firstRuns == 3) unsubscribeTicks(m, second);  // itself, while it runs
  });
  third = subscribeTicks(m, [&] { log += "3"; });
  for (int i = 0; i < 4; ++i) {
    callSubscribers(m.timer.subscribers);
    log += "|";
  }
  EXPECT_EQ(log, "123|12|124|14|");
  EXPECT_FALSE(idListFind(m.timer.subscribers, second));
  // The same list stands behind the keyboard's events.
  std::string keys;
  const SubscriberId a =
      keyboardSubscribe(m.keyboard, [&](bool stored) { keys += stored ? "a" : "-"; });
  keyboardSubscribe(m.keyboard, [&](bool) {
    keys += "b";
    keyboardUnsubscribe(m.keyboard, a);
  });
  keyboardStore(m.keyboard, keyWord(30, 'a'), 0);
  keys += "|";
  keyboardModifiers(m.keyboard, kFlagLeftShift);
  EXPECT_EQ(keys, "ab|b");
}

// A tick subscriber runs once per tick of virtual time, whichever wait the program is in.
TEST_F(PumpSourcesTest, TickSubscribersFollowVirtualTimeThroughEveryWait) {
  int ticks = 0;
  const SubscriberId id = subscribeTicks(m, [&] { ++ticks; });
  backend.advance(1000);
  backend.key(kEnter);
  readUntilEnter();
  EXPECT_NEAR(ticks, 18, 1);
  runHeadless(m, [](Machine& mm) { pauseMs(mm, 2000, false); });
  EXPECT_NEAR(ticks, 18 + 36, 1);
  unsubscribeTicks(m, id);
  runHeadless(m, [](Machine& mm) { pauseMs(mm, 1000, false); });
  EXPECT_NEAR(ticks, 18 + 36, 1);
}

// Messages written to a socket while keys are typed: each is served by its callback between
// the keys around it, on the program's thread, and the keys come in order at the times they
// were typed, as they do with no socket watched.
TEST_F(PumpSourcesTest, ASocketIsServedBetweenKeysAndNoKeyWaitsForIt) {
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  std::string order;  // keys as they are taken, messages as they are served
  keyboardSubscribe(
      m.keyboard, [&](bool) { order += static_cast<char>(keyChar(*keyboardNewest(m.keyboard))); });
  watch(m, pair.near, kFdReadable, [&](unsigned ready) {
    EXPECT_EQ(ready, kFdReadable);
    order += "[" + readNow(pair.near) + "]";
  });
  const std::string keys = "sweeps";
  for (size_t i = 0; i < keys.size(); ++i) {
    backend.advance(40);
    backend.text(keys.substr(i, 1));
    backend.call([&, i](Machine&) { pair.send("msg" + std::to_string(i)); });
  }
  backend.key(kEnter);
  readUntilEnter();
  EXPECT_EQ(typed, "s@40 w@80 e@120 e@160 p@200 s@240 ");
  EXPECT_EQ(order, "s[msg0]w[msg1]e[msg2]e[msg3]p[msg4]s[msg5]\r");
}

// A peer that floods the socket faster than its callback takes the bytes keeps it ready at
// every wait: the keys still come, in order and on time, and the bytes are all served.
TEST_F(PumpSourcesTest, ASocketAlwaysReadyHoldsNoKeyBack) {
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  const std::string flood(3000, 'x');
  pair.send(flood);
  size_t got = 0;
  int calls = 0;
  std::vector<size_t> gotAtKey;
  watch(m, pair.near, kFdReadable, [&](unsigned) {
    ++calls;
    got += readNow(pair.near, 7).size();  // a little at a time: still ready afterwards
  });
  keyboardSubscribe(m.keyboard, [&](bool) { gotAtKey.push_back(got); });
  for (const char c : std::string("abcd")) {
    backend.advance(20);
    backend.text(std::string(1, c));
  }
  backend.key(kEnter);
  typed.clear();
  readUntilEnter();
  EXPECT_EQ(typed, "a@20 b@40 c@60 d@80 ");
  // Served at every turn of the pump, keys or not.
  ASSERT_EQ(gotAtKey.size(), 5u);
  for (size_t i = 1; i < gotAtKey.size(); ++i) EXPECT_GT(gotAtKey[i], gotAtKey[i - 1]);
  runHeadless(m, [&](Machine& mm) {
    while (got < flood.size()) pumpOnce(mm, 0);
  });
  EXPECT_EQ(got, flood.size());
  EXPECT_EQ(calls, static_cast<int>((flood.size() + 6) / 7));
}

// A callback that unwatches: itself at the peer's end, or another one ready in the same
// round, which then is not called.
TEST_F(PumpSourcesTest, AWatchTakenOutDuringACallbackIsNotCalledAgain) {
  SocketPair one, two;
  ASSERT_TRUE(one.ok && two.ok);
  std::string log;
  SubscriberId first = 0, second = 0;
  first = watch(m, one.near, kFdReadable, [&](unsigned ready) {
    const std::string bytes = readNow(one.near);
    log += "1:" + bytes + (ready & kFdClosed ? "(end)" : "") + " ";
    if (bytes == "drop 2") unwatch(m, second);
    if (bytes.empty()) unwatch(m, first);  // the peer went away
  });
  second =
      watch(m, two.near, kFdReadable, [&](unsigned) { log += "2:" + readNow(two.near) + " "; });
  backend.call([&](Machine&) {
    one.send("a");
    two.send("b");
  });
  backend.call([&](Machine&) {
    one.send("drop 2");
    two.send("c");
  });
  backend.call([&](Machine&) {
    ::close(one.far);
    one.far = -1;
  });
  backend.advance(200);
  runHeadless(m, [](Machine& mm) { pauseMs(mm, 300, false); });
  EXPECT_EQ(log, "1:a 2:b 1:drop 2 1:(end) ");
  EXPECT_TRUE(idListEmpty(m.sources.watches));
}

// Timers keep their own time, not the ticks': the wait of a key ends at each one due, so a
// timer every 7 ms runs at 7, 14, 21 ... of virtual time while the program waits for a key.
// A single one runs once; one may cancel itself or set others, which keep their own times.
TEST_F(PumpSourcesTest, TimersRunAtTheirTimesOnVirtualTime) {
  std::vector<int64_t> every, after, chained;
  SubscriberId everyId = 0;
  everyId = timerEvery(m, 7, [&] {
    every.push_back(backend.elapsedMs());
    if (every.size() == 5) timerCancel(m, everyId);
  });
  timerAfter(m, 25, [&] {
    after.push_back(backend.elapsedMs());
    timerAfter(m, 1, [&] { chained.push_back(backend.elapsedMs()); });
    timerAfter(m, 100, [&] { chained.push_back(backend.elapsedMs()); });
  });
  backend.advance(300);
  backend.key(kEnter);
  typed.clear();
  readUntilEnter();
  EXPECT_EQ(every, (std::vector<int64_t>{7, 14, 21, 28, 35}));
  EXPECT_EQ(after, (std::vector<int64_t>{25}));
  EXPECT_EQ(chained, (std::vector<int64_t>{26, 125}));
  EXPECT_EQ(msToNextTimer(m.sources, backend.elapsedMs()), -1);  // all gone
  // The same in a pause.
  std::vector<int64_t> steps;
  const int64_t start = backend.elapsedMs();
  timerEvery(m, 10, [&] { steps.push_back(backend.elapsedMs() - start); });
  runHeadless(m, [](Machine& mm) { pauseMs(mm, 35, false); });
  EXPECT_EQ(steps, (std::vector<int64_t>{10, 20, 30}));
}

// A periodic timer that fell behind (the program was busy, the machine slept) runs once,
// not once per step missed, and keeps its step.
TEST(EventSources, ATimerThatFellBehindRunsOnceAndKeepsItsStep) {
  EventSources s;
  int runs = 0;
  idListAdd(s.timers, TimerSource{0, 10, 10, [&] { ++runs; }});
  runDueTimers(s, 9);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(msToNextTimer(s, 9), 1);
  runDueTimers(s, 57);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(msToNextTimer(s, 57), 3);  // due at 60
  runDueTimers(s, 60);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(msToNextTimer(s, 60), 10);
}

}  // namespace
}  // namespace sslog
