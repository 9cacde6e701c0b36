// The start-up questions and what each terminal's answers make of them: the protocol that
// `--keys` names, what is asked for next, and what the restore puts back.
#include "platform/terminal/negotiation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sslog {
namespace {

// The restore's fixed part: mouse, paste and pen off; then autowrap, cursor, main screen.
const std::string kModesOff = "\033[?2004l\033[?1006l\033[?1002l\033[0m";
const std::string kScreenBack = "\033[?7h\033[?25h\033[?1049l";

struct TerminalCase {
  const char* name;
  bool linuxConsole;
  std::string answers;   // what the terminal sends back to the queries, as bytes
  std::string sent;      // what the program sends in return
  std::string protocol;  // as `--keys` names it
  std::string restore;   // the whole restore afterwards
};

TEST(Negotiation, EachTerminalsAnswersDecideProtocolAndRestore) {
  const std::vector<TerminalCase> cases = {
      {"kitty: its protocol, no modifyOtherKeys to set or reset", false,
       "\033[?31u\033[?2026;2$y\033P1$r2 q\033\\\033[?62;c", "", "kitty",
       "\033[<u" + kModesOff + "\033[2 q" + kScreenBack},
      {"xterm: modifyOtherKeys asked, confirmed by its level", false,
       "\033P1$r2 q\033\\\033[?64;1;2;6;9;15;18;21;22c\033[>4;2m", "\033[>4;2m\033[?4m",
       "modifyOtherKeys", "\033[>4m" + kModesOff + "\033[2 q" + kScreenBack},
      {"xterm with a blinking cursor gets it back blinking", false,
       "\033P1$r1 q\033\\\033[?64c\033[>4;2m", "\033[>4;2m\033[?4m", "modifyOtherKeys",
       "\033[>4m" + kModesOff + "\033[1 q" + kScreenBack},
      {"a steady bar, the last style there is, gets it back", false,
       "\033P1$r6 q\033\\\033[?64c\033[>4;2m", "\033[>4;2m\033[?4m", "modifyOtherKeys",
       "\033[>4m" + kModesOff + "\033[6 q" + kScreenBack},
      {"tmux: asked, never confirmed; no cursor style to put back", false, "\033[?1;2c",
       "\033[>4;2m\033[?4m", "legacy, modifyOtherKeys asked",
       "\033[>4m" + kModesOff + kScreenBack},
      {"a terminal that reports modifyOtherKeys off", false, "\033[?62c\033[>4;0m",
       "\033[>4;2m\033[?4m", "legacy", "\033[>4m" + kModesOff + kScreenBack},
      {"a refused cursor style request leaves the style alone", false,
       "\033P0$r\033\\\033[?62c", "\033[>4;2m\033[?4m", "legacy, modifyOtherKeys asked",
       "\033[>4m" + kModesOff + kScreenBack},
      {"kitty flags 0: popped, and modifyOtherKeys asked after all", false,
       "\033[?0u\033[?62c", "\033[>4;2m\033[?4m", "legacy, modifyOtherKeys asked",
       "\033[<u\033[>4m" + kModesOff + kScreenBack},
      {"the Linux console: nothing asked for, nothing to undo", true, "\033[?6c", "", "legacy",
       kModesOff + kScreenBack},
      {"no answer at all", false, "", "", "legacy", kModesOff + kScreenBack},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Negotiation n;
    n.linuxConsole = c.linuxConsole;
    DecoderState decoder;
    std::vector<InputEvent> events;
    decodeBytes(decoder, c.answers, 0, events);
    decodeTimeout(decoder, kEscTimeoutMs, events);
    std::string sent;
    for (const InputEvent& e : events) {
      ASSERT_EQ(e.kind, InputKind::Reply);
      sent += negotiationReply(n, e.reply, e.replyValue);
    }
    EXPECT_EQ(::testing::PrintToString(sent), ::testing::PrintToString(c.sent));
    EXPECT_EQ(protocolName(n), c.protocol);
    EXPECT_EQ(::testing::PrintToString(ttyRestoreBytes(n.changes)),
              ::testing::PrintToString(c.restore));
  }
}

TEST(Negotiation, TheCursorStyleIsAskedBeforeDa1ButNotOfTheConsole) {
  Negotiation n;
  EXPECT_EQ(negotiationQueries(n), "\033[>31u\033[?u\033[?2026$p\033P$q q\033\\\033[c");
  n.linuxConsole = true;
  EXPECT_EQ(negotiationQueries(n), "\033[>31u\033[?u\033[?2026$p\033[c");
}

TEST(Negotiation, OnlyTheFirstDa1AsksForModifyOtherKeys) {
  Negotiation n;
  EXPECT_EQ(negotiationReply(n, ReplyKind::DeviceAttributes, 0), "\033[>4;2m\033[?4m");
  EXPECT_EQ(negotiationReply(n, ReplyKind::DeviceAttributes, 0), "");
  // A kitty answer after the fact changes neither the protocol nor what was asked.
  EXPECT_EQ(negotiationReply(n, ReplyKind::KittyFlags, 31), "");
  EXPECT_EQ(protocolName(n), "legacy, modifyOtherKeys asked");
  EXPECT_TRUE(n.changes.modifyOtherKeys);
}

TEST(Negotiation, KeyReleasesAreKnownOnlyWithTheEventTypesFlag) {
  const struct {
    const char* answers;
    bool releases;
  } cases[] = {
      {"\033[?31u\033[?62c", true},  // everything pushed was taken
      {"\033[?2u\033[?62c", true},
      {"\033[?29u\033[?62c", false},  // a terminal that keeps the event types to itself
      {"\033[?0u\033[?62c", false},
      {"\033[?62c", false},  // no kitty protocol at all
  };
  for (const auto& c : cases) {
    Negotiation n;
    DecoderState decoder;
    std::vector<InputEvent> events;
    decodeBytes(decoder, c.answers, 0, events);
    for (const InputEvent& e : events) negotiationReply(n, e.reply, e.replyValue);
    EXPECT_EQ(n.keyReleases, c.releases) << ::testing::PrintToString(std::string(c.answers));
  }
}

}  // namespace
}  // namespace sslog
