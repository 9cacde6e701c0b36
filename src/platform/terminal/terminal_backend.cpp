#include "platform/terminal/terminal_backend.h"

#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sslog {
namespace {

// The shift flags a key event leaves in the BIOS flag byte.
uint8_t eventFlags(const InputEvent& e) {
  uint8_t flags = static_cast<uint8_t>(e.shiftFlags & 0x0F);
  if (e.locksKnown) flags = static_cast<uint8_t>(flags | (e.shiftFlags & 0x70));
  return flags;
}

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Terminals known to show fewer than eight colours.
bool termIsMonochrome() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return true;
  const std::string t(term);
  if (t == "dumb" || t.rfind("vt1", 0) == 0 || t.rfind("vt2", 0) == 0 || t == "vt52") return true;
  const auto ends = [&](const char* suffix) {
    const std::string s(suffix);
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
  };
  return ends("-m") || ends("-mono");
}

// A release, and the terminal's repeat of a held Ins, reach the keyboard as events with no
// key: Insert flips once a press, however long the key is held.
bool addsNoKey(const InputEvent& e) {
  return e.release || (e.repeat && keyTogglesInsert(e.keyWord));
}

QueuedKind queuedKind(const InputEvent& e) {
  if (addsNoKey(e)) return QueuedKind::NoKey;
  return e.pasted ? QueuedKind::Pasted : QueuedKind::Press;
}

}  // namespace

bool TerminalBackend::open(Machine& m, std::string& error) {
  if (!ttyIsInteractive()) {
    error = "sslog needs a terminal on standard input and output";
    return false;
  }
  options_.monochrome = envSet("NO_COLOR") || termIsMonochrome();
  const char* colorterm = std::getenv("COLORTERM");
  options_.truecolor = colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                                std::strcmp(colorterm, "24bit") == 0);
  const char* term = std::getenv("TERM");
  linuxConsole_ = term != nullptr && std::strcmp(term, "linux") == 0;
  decoder_.linuxConsole = linuxConsole_;
  videoSetMode(m.video, options_.monochrome ? 7 : 3);
  if (!ttyOpen(tty_, error)) return false;
  negotiate();
  m.mouse.present = true;
  checkSize();
  return true;
}

int64_t TerminalBackend::monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t TerminalBackend::systemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void TerminalBackend::checkSize() {
  int cols = 80, rows = 25;
  if (!ttySize(tty_, cols, rows)) return;
  termCols_ = cols;
  termRows_ = rows;
  // A larger window keeps the screen at its top left; the renderer clears the rest.
  options_.termCols = cols;
  options_.termRows = rows;
  tooSmall_ = cols < 80 || rows < 25;
  rendererInvalidate(renderer_);
  if (tooSmall_) showTooSmall();
}

void TerminalBackend::showTooSmall() {
  char text[160];
  std::snprintf(text, sizeof text,
                "\x1b[0m\x1b[2J\x1b[1;1HThis window is %d x %d. The logger needs 80 x 25:"
                "\x1b[2;1Hplease make the window larger. Keys wait until then.",
                termCols_, termRows_);
  ttyWrite(tty_, text);
}

void TerminalBackend::handleSignals(Machine& m) {
  const unsigned bits = ttyTakeSignals(tty_);
  if (bits & kSigTerminate) endBySignal(m, ttyEndSignal());
  if (bits & kSigStop) {
    ttySuspend(tty_);
    // A key held across the stop was let go unseen: the keyboard learns it as a release.
    keyboardModifiers(m.keyboard, m.keyboard.flags);
    // The restore switched the mouse reports off: asked for again if a screen reads them.
    mouseReporting_ = false;
    followMouseReporting(m);
    // The restore before the stop put back all that the answers allowed: ask again.
    negotiate();
    checkSize();
  }
  if (bits & kSigResize) checkSize();
}

// The terminal reports the mouse while the program has a screen up that reads it.
void TerminalBackend::followMouseReporting(Machine& m) {
  if (!tty_.active || m.mouse.reporting == mouseReporting_) return;
  mouseReporting_ = m.mouse.reporting;
  ttyMouseReporting(tty_, mouseReporting_);
  // No release comes after this: a button held now is let go.
  if (!mouseReporting_) decoder_.mouseButtons = 0;
}

void TerminalBackend::waitInput(Machine& m, int64_t waitMs) {
  handleSignals(m);
  followMouseReporting(m);
  // Keys typed while the window was too small come in once it is large enough.
  if (!tooSmall_) keyQueueDeliver(held_, m.keyboard);
  // With keys to work on, only what is already there is read.
  readInput(m, m.keyboard.count > 0 ? 0 : waitMs);
  for (const InputEvent& e : events_) dispatch(m, e);
  handleSignals(m);
}

// Reads what the terminal sent into events_, waiting up to timeoutMs. While the queue is
// full nothing is read: the bytes wait in the terminal, whose flow control holds the rest,
// and no key is lost. A read never brings more keys than the queue has room for. The same
// wait ends for a watched descriptor; the terminal is read all the same, and its keys go in
// before the pump serves the descriptor.
void TerminalBackend::readInput(Machine& m, int64_t timeoutMs) {
  const int64_t now = monotonicMs();
  // A time-out is due only once the terminal holds no more bytes.
  const int64_t deadline = reader_.backlog ? -1 : decoderDeadline(decoder_);
  if (deadline >= 0) timeoutMs = std::min(timeoutMs, std::max<int64_t>(0, deadline - now));
  const size_t room = keyQueueRoom(held_);
  struct pollfd fds[2] = {{room > 0 ? tty_.inFd : -1, POLLIN, 0}, {tty_.wakeFd, POLLIN, 0}};
  pollWithWatches(m.sources, fds, 2, static_cast<int>(std::max<int64_t>(0, timeoutMs)));
  events_.clear();
  reader_.fd = tty_.inFd;
  if (readInputBytes(reader_, decoder_, room, monotonicMs(), events_) == ReadResult::Closed) {
    ::raise(SIGHUP);
  }
}

bool TerminalBackend::inputWaiting() {
  if (!held_.keys.empty()) return !tooSmall_;
  struct pollfd fd = {tty_.inFd, POLLIN, 0};
  return tty_.active && ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

void TerminalBackend::deliverKey(Machine& m, const InputEvent& e) {
  const uint8_t flags = eventFlags(e);
  if (addsNoKey(e)) {
    keyboardModifiers(m.keyboard, flags);
  } else {
    keyboardStore(m.keyboard, e.keyWord, flags);
    // A pasted character is a press and a release at once: the last one must not repeat.
    if (e.pasted) keyboardModifiers(m.keyboard, flags);
  }
}

void TerminalBackend::dispatch(Machine& m, const InputEvent& e) {
  switch (e.kind) {
    case InputKind::Key:
      if (tooSmall_ || m.keyboard.count == kKeyBufferSize || !held_.keys.empty()) {
        // In order behind the keys before it; releases wait in line too, so that a key's
        // repeat stops after its last press is in.
        keyQueuePush(held_, e.keyWord, eventFlags(e), queuedKind(e));
      } else {
        deliverKey(m, e);
      }
      break;
    case InputKind::Modifier:
      keyboardModifiers(m.keyboard, eventFlags(e));
      break;
    case InputKind::Mouse:
      mouseReport(m.mouse, e.mouseRow, e.mouseCol, e.mouseButtons);
      break;
    case InputKind::Reply:
      onReply(e);
      m.keyboard.releasesReported = negotiation_.keyReleases;
      break;
  }
}

// Asked right after entering the alternate screen, before the first frame can change the
// cursor style, so that the style asked for is the terminal's own.
void TerminalBackend::negotiate() {
  negotiation_ = Negotiation{};
  negotiation_.linuxConsole = linuxConsole_;
  ttySetChanges(tty_, negotiation_.changes);
  ttyWrite(tty_, negotiationQueries(negotiation_));
}

void TerminalBackend::onReply(const InputEvent& e) {
  if (e.reply == ReplyKind::SyncOutput)
    options_.syncOutput = e.replyValue == 1 || e.replyValue == 2;
  const std::string answer = negotiationReply(negotiation_, e.reply, e.replyValue);
  if (!answer.empty()) {
    ttyWrite(tty_, answer);
    // A terminal that ignores the private marker takes CSI ? 4 m for SGR 4 (underline):
    // the renderer must not trust its pen.
    renderer_.pen = -1;
  }
  // The restore, a crash's too, puts back what the answers let us change, and only that.
  ttySetChanges(tty_, negotiation_.changes);
}

void frameFromMachine(const Machine& m, Frame& frame) {
  const Video& v = m.video;
  frame.rows = v.rows;
  frame.cols = v.cols;
  frame.cells = v.mem;
  const Mouse& mouse = m.mouse;
  if (mouse.cursorShown && mouse.row >= 1 && mouse.row <= v.rows && mouse.col >= 1 &&
      mouse.col <= v.cols) {
    // As a PC mouse driver shows its pointer in text mode; blink and brightness stay.
    const auto at = static_cast<size_t>(videoOffset(v, mouse.row - 1, mouse.col - 1) + 1);
    const uint8_t a = frame.cells[at];
    frame.cells[at] = static_cast<uint8_t>((a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07));
  }
  frame.cursorRow = v.cursorRow;
  frame.cursorCol = v.cursorCol;
  frame.cursorVisible = videoCursorVisible(v);
  frame.cursorStyle = videoCursorIsBlock(v) ? CursorStyle::Block : CursorStyle::Underline;
}

void TerminalBackend::present(Machine& m) {
  if (tooSmall_ || !tty_.active) return;
  frameFromMachine(m, frame_);
  const std::string bytes = renderFrame(renderer_, frame_, options_);
  if (!bytes.empty()) ttyWrite(tty_, bytes);
}

void TerminalBackend::tone(Machine&, int frequency, int64_t ms) {
  if (linuxConsole_ && frequency > 0 && frequency < 32000) {
    // The console's own tone generator: it stops by itself after ms.
    const unsigned long arg =
        (static_cast<unsigned long>(ms) << 16) | static_cast<unsigned long>(kPitHz / frequency);
    if (::ioctl(tty_.outFd, KDMKTONE, arg) == 0) return;
  }
  if (frequency < 32000) ttyWrite(tty_, "\a");
}

void TerminalBackend::bell(Machine&) { ttyWrite(tty_, "\a"); }

int64_t TerminalBackend::memAvailableBytes() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) break;
  }
  std::fclose(f);
  return static_cast<int64_t>(kb) * 1024;
}

std::string TerminalBackend::inputProtocol() const { return protocolName(negotiation_); }

void TerminalBackend::exitProgram(Machine& m, int code) {
  ttyClose(tty_);
  // On the terminal's own screen, now that it is back, where it stays after the end.
  if (!m.endNote.empty()) ttyWrite(tty_, m.endNote + "\n");
  std::exit(code);
}

}  // namespace sslog
