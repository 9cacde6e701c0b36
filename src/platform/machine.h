#pragma once
// The machine the program runs on: video, keyboard, mouse, clock and timer, behind one
// event pump. A backend (the real terminal, or the headless machine of the tests) supplies
// input, time, sound and the screen's way out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_sources.h"
#include "platform/file_faults.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pit.h"
#include "platform/video.h"

namespace sslog {

// BIOS timer ticks: kPitHz / 65536 = 18.2065 a second.
constexpr double kTicksPerSecond = kPitHz / 65536.0;

struct Timer {
  int64_t lastTickIndex = -1;  // monotonic tick number last seen by the pump
  // Called once per elapsed tick, in the order they subscribed (the timer interrupt's
  // chain of handlers).
  Subscribers<> subscribers;
};

// The tone the speaker sounds now, if any, and the key taken last when it was asked for: a
// tone asked for again while it is still due tells by them whether it is a refused key's
// repeat.
struct Speaker {
  int frequency = 0;
  int64_t dueMs = 0;       // monotonic ms when it ends
  uint32_t keyNumber = 0;  // the keyboard's takenCount then
  uint16_t keyWord = 0;
};

struct Machine;

// Where the machine meets the outside world.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual int64_t monotonicMs() = 0;  // a clock that never jumps
  virtual int64_t systemUtcMs() = 0;  // the host's clock, UTC
  // Read input, waiting up to waitMs for some (0: only look); store what came in `m`. The
  // watched descriptors of m.sources are looked at in the same wait (pollWithWatches), and
  // the terminal's keys are stored before the pump serves them.
  virtual void waitInput(Machine& m, int64_t waitMs) = 0;
  // Whether keys have come in that the BIOS buffer has not had yet (a paste waiting in a
  // queue, bytes not read): the next frame can wait until the program has taken them.
  virtual bool inputWaiting() = 0;
  virtual void present(Machine& m) = 0;  // show the cells and cursor if they changed
  virtual void tone(Machine& m, int frequency, int64_t ms) = 0;  // start a sound, no wait
  virtual void bell(Machine& m) = 0;
  virtual int64_t memAvailableBytes() = 0;
  // Which keyboard protocol the input speaks ("kitty", "modifyOtherKeys", ...).
  virtual std::string inputProtocol() const = 0;
  // Restore what the backend changed and end the process (headless: return to the test).
  [[noreturn]] virtual void exitProgram(Machine& m, int code) = 0;
};

struct Machine {
  Video video;
  Keyboard keyboard;
  Mouse mouse;
  ProgramClock clock;
  Timer timer;
  EventSources sources;  // watched descriptors and timers, served by the pump
  Speaker speaker;
  Backend* backend = nullptr;
  // The failures the tests ask the file layer for; the real terminal has none.
  FileFaults* fileFaults = nullptr;
  bool awaitingKey = false;  // the pump turns inside readKey: only a key ends the wait
  // Clean-up run at every end of the program, newest first (the toolkit frees its blocks).
  std::vector<std::function<void()>> exitHandlers;
  // Saving the log as the orderly exit does, for an end the operator did not ask for
  // (SIGTERM, SIGHUP). Runs before the exit handlers.
  std::function<void()> emergencySave;
  // One line for the terminal's own screen once it is given back at the end (where the log
  // is); empty: none. The headless machine keeps it for the tests to read.
  std::string endNote;
};

// One turn of the pump: input (waiting up to waitMs, and no longer than to the next timer
// due), the watched descriptors found ready, timer ticks, the timers due, screen.
void pumpOnce(Machine& m, int64_t waitMs);

// A handler of every timer tick from now on; the id takes it out again.
SubscriberId subscribeTicks(Machine& m, std::function<void()> fn);
void unsubscribeTicks(Machine& m, SubscriberId id);

// Watches a file descriptor for `events` (kFdReadable, kFdWritable): whenever a wait of the
// pump finds it ready, fn runs with what it is ready for, on the program's thread, after the
// terminal's keys of the same wait are stored. The descriptor stays the caller's: unwatch it
// before closing it.
SubscriberId watch(Machine& m, int fd, unsigned events, std::function<void(unsigned ready)> fn);
void unwatch(Machine& m, SubscriberId id);

// A timer on the monotonic clock: fn runs once, ms from now, or every ms from now on. The
// pump's waits end when one is due. A callback may set or cancel timers, itself included.
SubscriberId timerAfter(Machine& m, int64_t ms, std::function<void()> fn);
SubscriberId timerEvery(Machine& m, int64_t ms, std::function<void()> fn);
void timerCancel(Machine& m, SubscriberId id);

// Milliseconds until the next timer tick, at least 1: how long a poll loop may wait.
int64_t msToNextTick(Machine& m);

// Takes a key, waiting for one; the key's flags become the current shift flags.
BufferedKey readKey(Machine& m);

// Waits the given time while the pump runs; true when it ended early because a key came
// (the key stays in the buffer). With stopOnKey false the whole time passes.
bool pauseMs(Machine& m, int64_t ms, bool stopOnKey);

// The program clock's date and time now, and the BIOS tick count since its midnight.
DateTime machineNow(Machine& m);
uint32_t machineTicks(Machine& m);
bool machineSetDate(Machine& m, int year, int month, int day);
bool machineSetTime(Machine& m, int hour, int minute, int second, int hundredths);

// The speaker: a tone of the given frequency that lasts `ticks` timer ticks (the wait is
// real: a melody's notes keep their time), and the console bell.
void speakerTone(Machine& m, int frequency, int ticks);
void speakerBell(Machine& m);

// The tone of a refused key: as speakerTone, but its wait ends when a key comes, so that it
// never holds keys that wait. The same tone asked for again while it still sounds, for the
// same key taken right after the one it was sounded for (a refused key's repeat), goes on
// as it is: no new sound, and a wait at most to its end.
void refusalTone(Machine& m, int frequency, int ticks);

// Free memory as 16 KB pages: min(MemAvailable / 16384, 32767).
int memoryFreePages(Machine& m);

// Runs the clean-up, restores the terminal and ends with the code.
[[noreturn]] void platformExit(Machine& m, int code);

// An end asked for from outside by signal `sig` (SIGTERM, SIGHUP, SIGINT ...): the log is
// saved as the orderly end saves it (emergencySave, once), then the end with 128 + sig.
[[noreturn]] void endBySignal(Machine& m, int sig);

}  // namespace sslog
