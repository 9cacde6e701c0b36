#pragma once
// The PC's programmable interval timer: the one input clock that the BIOS timer tick and
// the speaker's tones are both divided from.

namespace sslog {

// The timer's input clock, in Hz. The tick divides it by 65536 (18.2065 a second); a tone
// of f Hz is the divisor kPitHz / f.
constexpr int kPitHz = 1193180;

}  // namespace sslog
