#pragma once
// The questions the program asks the terminal at start, and what its answers decide: the
// key protocol, what to ask for next, and what the restore must put back. Pure: the
// backend writes the bytes and hands the decoder's replies in.
#include <cstdint>
#include <string>

#include "platform/terminal/input_decoder.h"
#include "platform/terminal/tty.h"

namespace sslog {

enum class KeyProtocol : uint8_t {
  Unknown,               // no answer yet
  Kitty,                 // the terminal answered the kitty flags query with flags on
  ModifyOtherKeysAsked,  // modifyOtherKeys asked for; the terminal has not confirmed it
  ModifyOtherKeys,       // the terminal reported modifyOtherKeys level 2
  Legacy,                // neither
};

struct Negotiation {
  bool linuxConsole = false;  // the console knows neither protocol nor DECRQSS
  KeyProtocol protocol = KeyProtocol::Unknown;
  // The terminal's kitty flags include event types: presses, repeats and releases are told
  // apart, so the keyboard learns when a held key is let go.
  bool keyReleases = false;
  TtyChanges changes;  // what the answers let us change, for the restore
};

// The questions, asked once the screen modes are on (and again after a stop). DA1 comes
// last: every terminal answers it, and after the other answers.
std::string negotiationQueries(const Negotiation& n);

// Takes one of the terminal's replies; returns the bytes to send back ("" for none).
std::string negotiationReply(Negotiation& n, ReplyKind kind, int value);

// The key protocol as `sslog --keys` shows it: only what the terminal confirmed.
std::string protocolName(const Negotiation& n);

}  // namespace sslog
