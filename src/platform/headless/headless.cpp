#include "platform/headless/headless.h"

#include <algorithm>

#include "platform/bios_keys.h"
#include "platform/cp437.h"

namespace sslog {
namespace {

// Whether the US-layout key types this character only with Shift ('A', '!', ...).
bool typedWithShift(uint8_t ch) {
  for (uint32_t c = 0x20; c < 0x7F; ++c) {
    if (c != ch && asciiShifted(c) == ch) return true;
  }
  return false;
}

// The key a US keyboard gives for the character, with the Shift it needs.
BufferedKey typedKey(char c) {
  const auto ch = static_cast<uint8_t>(c);
  return {characterKeyWord(ch, asciiScanCode(ch), 0),
          static_cast<uint8_t>(typedWithShift(ch) ? kFlagLeftShift : 0)};
}

}  // namespace

HeadlessBackend::HeadlessBackend() { setSystemTime(DateTime{2026, 11, 7, 21, 0, 0, 0, 6}); }

void HeadlessBackend::key(uint16_t word, uint8_t flags) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Key;
  s.word = word;
  s.flags = flags;
  script_.push_back(std::move(s));
}

void HeadlessBackend::text(const std::string& chars) {
  for (const char c : chars) {
    const BufferedKey k = typedKey(c);
    key(k.word, k.flags);
  }
}

void HeadlessBackend::paste(const std::string& chars) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Paste;
  for (const char c : chars) s.keys.push_back(typedKey(c));
  script_.push_back(std::move(s));
}

void HeadlessBackend::modifiers(uint8_t flags) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Modifiers;
  s.flags = flags;
  script_.push_back(std::move(s));
}

void HeadlessBackend::advance(int64_t ms) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Advance;
  s.ms = ms;
  script_.push_back(std::move(s));
}

void HeadlessBackend::mouse(int row, int col, uint8_t buttons) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Mouse;
  s.row = row;
  s.col = col;
  s.buttons = buttons;
  script_.push_back(std::move(s));
}

void HeadlessBackend::click(int row, int col, uint8_t buttons) {
  mouse(row, col, buttons);
  script_.back().click = true;
}

void HeadlessBackend::call(std::function<void(Machine&)> fn) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Call;
  s.call = std::move(fn);
  script_.push_back(std::move(s));
}

void HeadlessBackend::setSystemTime(const DateTime& utc) { utcBaseMs_ = civilToMs(utc) - monoMs_; }

bool HeadlessBackend::playStep(Machine& m, int64_t waitMs) {
  ScriptStep& s = script_.front();
  switch (s.kind) {
    case ScriptStep::Kind::Key:
      if (m.keyboard.count == kKeyBufferSize) {
        // Type-ahead waits for room; the program's own wait still takes its time.
        monoMs_ += std::max<int64_t>(waitMs, 0);
        return false;
      }
      keyboardStore(m.keyboard, s.word, s.flags);
      break;
    case ScriptStep::Kind::Modifiers:
      keyboardModifiers(m.keyboard, s.flags);
      break;
    case ScriptStep::Kind::Advance: {
      // Time passes in the program's own waits, so its timer ticks fall as they would.
      const int64_t step = std::min(s.ms, std::max<int64_t>(waitMs, 1));
      monoMs_ += step;
      s.ms -= step;
      if (s.ms > 0) return true;
      break;
    }
    case ScriptStep::Kind::Mouse:
      mouseReport(m.mouse, s.row, s.col, s.buttons);
      if (s.click) mouseReport(m.mouse, s.row, s.col, 0);
      break;
    case ScriptStep::Kind::Paste:
      for (const BufferedKey& k : s.keys) keyQueuePush(pasted_, k.word, k.flags);
      keyQueueDeliver(pasted_, m.keyboard);
      break;
    case ScriptStep::Kind::Call: {
      auto fn = std::move(s.call);
      script_.pop_front();
      fn(m);
      return true;
    }
  }
  script_.pop_front();
  return true;
}

void HeadlessBackend::waitInput(Machine& m, int64_t waitMs) {
  playInput(m, waitMs);
  // The watched descriptors are only looked at: time moves by the script alone. A test
  // makes one ready by writing to its other end, from a call of the script.
  pollWithWatches(m.sources, nullptr, 0, 0);
}

void HeadlessBackend::playInput(Machine& m, int64_t waitMs) {
  if (!pasted_.keys.empty()) {
    idlePolls_ = 0;
    // As type-ahead: a program that waits with the buffer full still takes its time.
    if (keyQueueDeliver(pasted_, m.keyboard) == 0) monoMs_ += std::max<int64_t>(waitMs, 0);
    return;
  }
  if (!script_.empty()) {
    idlePolls_ = 0;
    playStep(m, waitMs);
    return;
  }
  // Nothing more will come: a program waiting for a key, or polling for one without end,
  // would wait forever.
  if (m.awaitingKey && m.keyboard.count == 0) {
    m.awaitingKey = false;
    throw ProgramExit{0, true};
  }
  if (waitMs == 0 && ++idlePolls_ > kMaxIdlePolls) throw ProgramExit{0, true};
  monoMs_ += std::max<int64_t>(waitMs, 0);
}

void HeadlessBackend::present(Machine& m) {
  if (m.video.mem != lastShown_) {
    lastShown_ = m.video.mem;
    ++presents;
  }
}

void HeadlessBackend::tone(Machine&, int frequency, int64_t ms) {
  tones.emplace_back(frequency, ms);
}

void HeadlessBackend::bell(Machine&) { ++bells; }

void HeadlessBackend::exitProgram(Machine&, int code) { throw ProgramExit{code, false}; }

void headlessMachine(Machine& m, HeadlessBackend& backend) {
  m = Machine{};
  m.backend = &backend;
  m.fileFaults = &backend.fileFaults;
  videoSetMode(m.video, 3);
  m.mouse.present = true;
}

ProgramExit runHeadless(Machine& m, const std::function<void(Machine&)>& body) {
  try {
    body(m);
  } catch (const ProgramExit& e) {
    return e;
  }
  return ProgramExit{0, false};
}

std::string screenText(const Machine& m, int row, int col, int length) {
  std::string out;
  char utf8[4];
  int offset = videoOffset(m.video, row - 1, col - 1);
  for (int i = 0; i < length && offset < static_cast<int>(m.video.mem.size()); ++i, offset += 2) {
    if (offset < 0) continue;  // before the first cell: nothing to show
    const int n = appendUtf8(cp437ToUnicode(m.video.mem[static_cast<size_t>(offset)]), utf8);
    out.append(utf8, static_cast<size_t>(n));
  }
  return out;
}

std::string screenRowsText(const Machine& m) {
  std::string out;
  for (int r = 1; r <= m.video.rows; ++r) {
    out += screenText(m, r, 1, m.video.cols);
    out += '\n';
  }
  return out;
}

std::string screenAttrHex(const Machine& m, int row, int col, int length) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  int offset = videoOffset(m.video, row - 1, col - 1) + 1;
  for (int i = 0; i < length && offset < static_cast<int>(m.video.mem.size()); ++i, offset += 2) {
    if (offset < 0) continue;
    const uint8_t a = m.video.mem[static_cast<size_t>(offset)];
    out += kHex[a >> 4];
    out += kHex[a & 15];
  }
  return out;
}

}  // namespace sslog
