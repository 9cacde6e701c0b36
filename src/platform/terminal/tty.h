#pragma once
// The controlling terminal: raw mode, the screen modes we switch on, and putting all of it
// back on every end: orderly, every signal whose default would end the process, a crash.
#include <string>

namespace sslog {

// Signals the pump must act on; read and cleared by ttyTakeSignals.
enum TtySignal : unsigned {
  kSigTerminate = 1,  // SIGTERM, SIGHUP, SIGUSR1, SIGALRM ... (no crash): save the log and end
  kSigStop = 2,       // SIGTSTP: restore, stop, take the terminal again on SIGCONT
  kSigResize = 4,     // SIGWINCH
};

// What the program changed in the terminal beyond its screen modes, as far as the
// terminal's answers showed it: these, and only these, are put back at every end.
struct TtyChanges {
  bool kittyFlags = false;       // kitty keyboard flags pushed, and the terminal answered
  bool modifyOtherKeys = false;  // modifyOtherKeys level 2 asked for
  int cursorStyle = -1;          // the cursor style (DECSCUSR 0..6) the terminal had; -1 unknown
  bool operator==(const TtyChanges&) const = default;
};

struct TtyState {
  int inFd = 0;
  int outFd = 1;
  bool active = false;  // raw mode and screen modes are on
  int wakeFd = -1;      // read end of the pipe the signal handlers write to
  TtyChanges changes;   // what the restore puts back besides the screen modes
};

// True when stdin and stdout are both terminals.
bool ttyIsInteractive();

// Raw mode, alternate screen, autowrap off, cursor hidden, paste reporting on (the mouse's
// only when asked, below),
// and the handlers for every signal that ends or suspends us; SIGPIPE and SIGXFSZ ignored,
// so that the write that caused them fails with its reason instead. False with the reason.
bool ttyOpen(TtyState& tty, std::string& error);

// Everything put back as it was (idempotent).
void ttyClose(TtyState& tty);

// The bytes that give the terminal back: every screen mode off, and what `changes` names.
std::string ttyRestoreBytes(const TtyChanges& changes);

// Makes the restore that every end writes, a crash's included, put back `changes` too.
void ttySetChanges(TtyState& tty, const TtyChanges& changes);

// Takes the signal bits that arrived since the last call.
unsigned ttyTakeSignals(TtyState& tty);

// The signal number behind kSigTerminate.
int ttyEndSignal();

// SIGTSTP: put the terminal back, stop; on return (SIGCONT) take it again.
void ttySuspend(TtyState& tty);

// Mouse reports on or off (nothing while the terminal is not ours). Every restore switches
// them off.
void ttyMouseReporting(const TtyState& tty, bool on);

// Columns and rows of the terminal now.
bool ttySize(const TtyState& tty, int& cols, int& rows);

// Writes all bytes, retrying on short writes and EINTR.
bool ttyWrite(const TtyState& tty, const std::string& bytes);

}  // namespace sslog
