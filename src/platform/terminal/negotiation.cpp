#include "platform/terminal/negotiation.h"

namespace sslog {
namespace {

// Push kitty flags 31 (disambiguate, event types, alternate keys, all keys as escapes,
// text) and ask for the flags; a terminal without the protocol ignores both.
constexpr char kKittyQueries[] = "\x1b[>31u\x1b[?u";
// The kitty flag that reports repeat and release events.
constexpr int kKittyEventTypes = 2;
// Synchronized output: a mode report tells whether the terminal has it.
constexpr char kSyncQuery[] = "\x1b[?2026$p";
// DECRQSS for DECSCUSR: the cursor style to put back at the end.
constexpr char kCursorStyleQuery[] = "\x1bP$q q\x1b\\";
constexpr char kDeviceAttributes[] = "\x1b[c";
// modifyOtherKeys level 2, which xterm and tmux honour, then XTQMODKEYS: xterm answers
// CSI > 4 ; level m, tmux honours the request without answering.
constexpr char kModifyOtherKeys[] = "\x1b[>4;2m\x1b[?4m";

}  // namespace

std::string negotiationQueries(const Negotiation& n) {
  std::string q = std::string(kKittyQueries) + kSyncQuery;
  // The console would print a DCS string's text: it has no cursor styles to ask for.
  if (!n.linuxConsole) q += kCursorStyleQuery;
  return q + kDeviceAttributes;
}

std::string negotiationReply(Negotiation& n, ReplyKind kind, int value) {
  switch (kind) {
    case ReplyKind::KittyFlags:
      // The terminal keeps a stack of flags: what was pushed is popped, whatever it holds.
      n.changes.kittyFlags = true;
      if (value != 0 && n.protocol == KeyProtocol::Unknown) n.protocol = KeyProtocol::Kitty;
      n.keyReleases = (value & kKittyEventTypes) != 0;
      return "";
    case ReplyKind::CursorStyle:
      if (n.changes.cursorStyle < 0) n.changes.cursorStyle = value;
      return "";
    case ReplyKind::DeviceAttributes:
      // Only a terminal that gave no kitty answer before its DA1 is asked for
      // modifyOtherKeys: kitty takes that request, and its reset, for errors.
      if (n.protocol != KeyProtocol::Unknown) return "";
      if (n.linuxConsole) {
        n.protocol = KeyProtocol::Legacy;
        return "";
      }
      n.protocol = KeyProtocol::ModifyOtherKeysAsked;
      n.changes.modifyOtherKeys = true;
      return kModifyOtherKeys;
    case ReplyKind::ModifyOtherKeys:
      if (!n.changes.modifyOtherKeys) return "";  // an answer to nothing we asked
      n.protocol = value == 2 ? KeyProtocol::ModifyOtherKeys : KeyProtocol::Legacy;
      return "";
    case ReplyKind::None:
    case ReplyKind::SyncOutput:
    case ReplyKind::Other:
      break;
  }
  return "";
}

std::string protocolName(const Negotiation& n) {
  switch (n.protocol) {
    case KeyProtocol::Kitty:
      return "kitty";
    case KeyProtocol::ModifyOtherKeys:
      return "modifyOtherKeys";
    case KeyProtocol::ModifyOtherKeysAsked:
      return "legacy, modifyOtherKeys asked";
    case KeyProtocol::Unknown:
    case KeyProtocol::Legacy:
      break;
  }
  return "legacy";
}

}  // namespace sslog
