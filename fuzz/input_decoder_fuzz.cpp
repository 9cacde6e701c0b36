// The terminal input decoder on any bytes. The first byte chooses the terminal (bit 0 the
// Linux console, bit 1 a kitty-protocol one), the second how the input is cut into reads.
// Whatever comes, pending bytes stay bounded, the same input means the same keys however
// the reads cut it, and a long enough silence settles everything, a paste included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/input_decoder.h"

namespace {

using sslog::DecoderState;
using sslog::InputEvent;

constexpr int64_t kStart = 1000;

DecoderState terminal(uint8_t options) {
  DecoderState st;
  st.linuxConsole = (options & 1) != 0;
  if ((options & 2) != 0) st.kittyFlags = 31;
  return st;
}

void check(bool holds) {
  if (!holds) std::abort();
}

// Every read at one moment, then the time-out: the events.
std::vector<InputEvent> atOnce(uint8_t options, std::string_view input, size_t cut) {
  DecoderState st = terminal(options);
  std::vector<InputEvent> out;
  for (size_t pos = 0; pos < input.size(); pos += cut) {
    sslog::decodeBytes(st, input.substr(pos, cut), kStart, out);
    check(st.pending.size() < sslog::kMaxPendingBytes);
  }
  sslog::decodeTimeout(st, kStart + sslog::kEscTimeoutMs, out);
  return out;
}

// Reads a few milliseconds apart, each followed by the pump's time-out call, then silence.
void spreadOut(uint8_t options, std::string_view input, size_t cut) {
  DecoderState st = terminal(options);
  std::vector<InputEvent> out;
  int64_t now = kStart;
  for (size_t pos = 0; pos < input.size(); pos += cut) {
    sslog::decodeBytes(st, input.substr(pos, cut), now, out);
    check(st.pending.size() < sslog::kMaxPendingBytes);
    now += static_cast<int64_t>(input[pos] & 0x3F);
    const int64_t deadline = sslog::decoderDeadline(st);
    check(deadline < 0 || deadline >= now - 0x3F);
    sslog::decodeTimeout(st, now, out);
  }
  const int64_t silence = now + sslog::kPasteSilenceMs + sslog::kEscTimeoutMs;
  sslog::decodeTimeout(st, silence, out);
  check(st.pending.empty() && !st.inPaste && sslog::decoderDeadline(st) == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t options = data[0];
  const size_t cut = data[1] % 16 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  // Past the size bound one read gives up what many reads would have let through.
  if (input.size() < sslog::kMaxSkippedBytes) {
    check(atOnce(options, input, input.size() + 1) == atOnce(options, input, cut));
  }
  spreadOut(options, input, cut);
  return 0;
}
