/*
 * Feeds raw terminal bytes to the input decoder and checks the events that come out: key words,
 * shift flags, mouse states and terminal replies. Many tests are tables of KeyCase rows given to
 * expectKeys, which runs them through feed: decodeBytes on the pieces, then decodeTimeout, so that
 * a sequence left open is settled too. DecoderState is what links one read to the next: a
 * terminal's answer, a held Shift or an open paste changes what later bytes mean, so a test either
 * starts fresh or carries a state on deliberately. Time is an argument, which lets the tests stand
 * one millisecond before a deadline and then exactly on it.
 */
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sslog {
namespace {

// Start of the tests' own clock, in milliseconds. Deadlines are checked as offsets from it, and
// being positive it keeps a real deadline apart from the -1 that decoderDeadline gives when
// nothing is waiting.
constexpr int64_t kT0 = 1000;

// Every field of an event in one line, so that a wrong field shows in the failure message.
std::string describe(const InputEvent& e) {
  // Even a mouse line with its numbers at full width stays well below this size; snprintf would
  // cut a longer line rather than run past the end.
  char text[128];
  // Comparing these lines covers just the fields printed for the kind: a mouse line leaves out the
  // locks, a modifier line has no key word, and the pasted mark is in none of them, so the paste
  // test compares it separately.
  switch (e.kind) {
    case InputKind::Key:
      // The four hex digits are a BIOS key word, scan code in the high byte and character in the
      // low one: 1E61 is the A key's scan 1E with 'a' (61). A suffix appears when its field is
      // set, so a line without suffixes also asserts that the event is no release or repeat and
      // tells nothing of the locks.
      std::snprintf(text, sizeof text, "key %04X flags %02X%s%s%s", e.keyWord, e.shiftFlags,
                    e.locksKnown ? " locks" : "", e.release ? " release" : "",
                    e.repeat ? " repeat" : "");
      break;
    case InputKind::Modifier:
      std::snprintf(text, sizeof text, "modifier flags %02X%s%s", e.shiftFlags,
                    e.locksKnown ? " locks" : "", e.release ? " release" : "");
      break;
    case InputKind::Mouse:
      std::snprintf(text, sizeof text, "mouse row %d col %d buttons %d flags %02X", e.mouseRow,
                    e.mouseCol, e.mouseButtons, e.shiftFlags);
      break;
    case InputKind::Reply:
      std::snprintf(text, sizeof text, "reply %d value %d", static_cast<int>(e.reply),
                    e.replyValue);
      break;
  }
  return text;
}

// Tests compare lists of text instead of lists of events, so a failure prints both sequences in
// readable form.
std::vector<std::string> describeAll(const std::vector<InputEvent>& events) {
  std::vector<std::string> lines;
  for (const InputEvent& e : events) lines.push_back(describe(e));
  return lines;
}

// Feeds the pieces one after another at one moment, then lets the time-out settle the rest.
std::vector<InputEvent> feed(DecoderState& st, const std::vector<std::string>& pieces) {
  std::vector<InputEvent> out;
  // All pieces carry the same time, so no time-out can fall between them: an ESC at the end of one
  // piece still joins the [A that opens the next.
  for (const std::string& piece : pieces) decodeBytes(st, piece, kT0, out);
  // Exactly kEscTimeoutMs later is enough, because a deadline counts as reached on its own
  // millisecond. A paste still open runs on kPasteSilenceMs instead. A second feed on the same
  // state goes back to kT0, which works as long as the first left nothing pending.
  decodeTimeout(st, kT0 + kEscTimeoutMs, out);
  return out;
}

// Starts from a default DecoderState, with no kitty answer seen and linuxConsole not set, so a
// sequence with two readings takes the plain one: ESC [ P is Delete here, but F1 once a kitty
// answer has come before it.
std::vector<InputEvent> decode(const std::string& bytes) {
  DecoderState st;
  return feed(st, {bytes});
}

// Modifier, mouse and reply events are passed over, while repeats and releases of keys are kept: a
// press followed by its release gives the same word twice.
std::vector<uint16_t> wordsOf(const std::vector<InputEvent>& events) {
  std::vector<uint16_t> words;
  for (const InputEvent& e : events) {
    if (e.kind == InputKind::Key) words.push_back(e.keyWord);
  }
  return words;
}

// One input and the key words it must give, each with the same shift flags.
struct KeyCase {
  const char* name;
  std::string bytes;
  // Empty when the bytes must give no key at all, as for a character without a code page 437 form.
  std::vector<uint16_t> words;
  // Holds for all the words of the row, so keys with different flags need rows of their own.
  uint8_t flags;
};

// Each case from `start` (the terminal's settings), after `prefix` (the terminal's answers).
void expectKeys(const std::vector<KeyCase>& cases, const std::string& prefix = "",
                const DecoderState& start = {}) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each row, so that a kitty answer, a held Shift or an open paste from one row
    // cannot change how the next is read.
    DecoderState st = start;
    // The prefix is a piece of its own at the same moment as the row's bytes: it sets the state,
    // and no time-out comes between the two. With the default prefix this is just a read of no
    // bytes first.
    const std::vector<InputEvent> events = feed(st, {prefix, c.bytes});
    std::vector<InputEvent> keys;
    for (const InputEvent& e : events) {
      // Just the replies are taken out, since a prefix may cause them. A stray modifier or mouse
      // event stays in the list and fails the count or the kind check below.
      if (e.kind != InputKind::Reply) keys.push_back(e);
    }
    // The loop below indexes c.words by the number of keys, so the counts have to agree first. A
    // mismatch returns from this function, which skips the rest of the table while the calling
    // test goes on.
    ASSERT_EQ(keys.size(), c.words.size()) << ::testing::PrintToString(describeAll(events));
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].kind, InputKind::Key);
      EXPECT_EQ(keys[i].keyWord, c.words[i]) << describe(keys[i]);
      EXPECT_EQ(keys[i].shiftFlags, c.flags) << describe(keys[i]);
      EXPECT_FALSE(keys[i].release || keys[i].repeat) << describe(keys[i]);
    }
    // Bytes left over after the time-out would be glued to the next key typed.
    EXPECT_TRUE(st.pending.empty());
  }
}

// Short names that keep the tables narrow. They are bits of the BIOS shift byte: right Shift 01,
// left Shift 02, Ctrl 04, Alt 08, Num Lock 20 and Caps Lock 40, so flags 6A means left Shift, Alt
// and both locks.
constexpr uint8_t L = kFlagLeftShift, R = kFlagRightShift, C = kFlagCtrl, A = kFlagAlt;
constexpr uint8_t kCaps = kFlagCapsLock, kNum = kFlagNumLock;

// What a kitty-protocol terminal answers to the start-up's flags query.
const std::string kKittyAnswer = "\033[?31u";

// ---------------------------------------------------------------------------------------------
// kitty keyboard protocol

TEST(InputDecoderKitty, CharacterAndFunctionKeysGiveBiosWords) {
  // The form is CSI key:shifted:base ; modifiers ; text u, where the modifier field is one more
  // than the sum of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl and 6 is Ctrl+Shift. In the French row
  // the base key 50 is '2', whose scan is 03, and the text 233 is 82 in code page 437, giving
  // 0382. The answer given as prefix matters: without it ESC [ P would be Delete instead of F1.
  expectKeys({
      {"a", "\033[97;;97u", {0x1E61}, 0},
      {"Shift+a with alternate and text", "\033[97:65;2;65u", {0x1E41}, L},
      {"Shift+1 types its shifted character", "\033[49:33;2;33u", {0x0221}, L},
      {"Ctrl+a", "\033[97;5u", {0x1E01}, C},
      {"Ctrl+Shift+a is still Ctrl+A", "\033[97:65;6u", {0x1E01}, C | L},
      {"Alt+a", "\033[97;3u", {0x1E00}, A},
      {"Alt+1 has its own scan", "\033[49;3u", {0x7800}, A},
      {"Alt+=", "\033[61;3u", {0x8300}, A},
      {"Ctrl+[", "\033[91;5u", {0x1A1B}, C},
      {"space", "\033[32;;32u", {0x3920}, 0},
      {"Enter", "\033[13u", {0x1C0D}, 0},
      {"Shift+Enter stays Enter", "\033[13;2u", {0x1C0D}, L},
      {"Ctrl+Enter", "\033[13;5u", {0x1C0A}, C},
      {"Alt+Enter", "\033[13;3u", {0x1C00}, A},
      {"Tab", "\033[9u", {0x0F09}, 0},
      {"Shift+Tab", "\033[9;2u", {0x0F00}, L},
      {"Ctrl+Tab", "\033[9;5u", {0x9400}, C},
      {"Alt+Tab", "\033[9;3u", {0xA500}, A},
      {"Backspace", "\033[127u", {0x0E08}, 0},
      {"Ctrl+Backspace", "\033[127;5u", {0x0E7F}, C},
      {"Esc", "\033[27u", {0x011B}, 0},
      {"Alt+Esc", "\033[27;3u", {0x0100}, A},
      {"F1", "\033[P", {0x3B00}, 0},
      {"Shift+F1", "\033[1;2P", {0x5400}, L},
      {"F3 as kitty sends it", "\033[13~", {0x3D00}, 0},
      {"Ctrl+F3", "\033[13;5~", {0x6000}, C},
      {"Alt+F4", "\033[1;3S", {0x6B00}, A},
      {"Alt+F5", "\033[15;3~", {0x6C00}, A},
      {"F10", "\033[21~", {0x4400}, 0},
      {"Ctrl+F11", "\033[23;5~", {0x8900}, C},
      {"Shift+F12", "\033[24;2~", {0x8800}, L},
      {"Alt+F12", "\033[24;3~", {0x8C00}, A},
      {"Ctrl+Left", "\033[1;5D", {0x7300}, C},
      {"Ctrl+Right", "\033[1;5C", {0x7400}, C},
      {"Ctrl+Up", "\033[1;5A", {0x8D00}, C},
      {"Ctrl+Down", "\033[1;5B", {0x9100}, C},
      {"Alt+Up", "\033[1;3A", {0x9800}, A},
      {"Shift+Home is Home", "\033[1;2H", {0x4700}, L},
      {"Ctrl+End", "\033[1;5F", {0x7500}, C},
      {"Ctrl+Home", "\033[1;5H", {0x7700}, C},
      {"Ctrl+PgUp", "\033[5;5~", {0x8400}, C},
      {"Ctrl+PgDn", "\033[6;5~", {0x7600}, C},
      {"Ctrl+Ins", "\033[2;5~", {0x9200}, C},
      {"Ctrl+Del", "\033[3;5~", {0x9300}, C},
      {"Alt+Ins", "\033[2;3~", {0xA200}, A},
      {"Alt+PgDn", "\033[6;3~", {0xA100}, A},
      {"French key: scan from the base layout key", "\033[233::50;;233u", {0x0382}, 0},
      {"Cyrillic Ctrl+es is Ctrl+C by place", "\033[1089::99;5u", {0x2E03}, C},
      {"text without a key, two characters", "\033[0;;104:105u", {0x2368, 0x1769}, 0},
  }, kKittyAnswer);
}

// The number after the colon is the event type: 1 press, 2 repeat, 3 release. No flags answer is
// sent here, and yet the locks are known from the first key on, so a key that carries its event
// type is enough to show the protocol.
TEST(InputDecoderKitty, EventTypesMarkRepeatAndRelease) {
  DecoderState st;
  const auto events = feed(st, {"\033[97;1:1u", "\033[97;1:2u", "\033[97;1:3u",
                                "\033[97:65;2:3u", "\033[13;1:3u"});
  EXPECT_EQ(describeAll(events), (std::vector<std::string>{
                                     "key 1E61 flags 00 locks",
                                     "key 1E61 flags 00 locks repeat",
                                     "key 1E61 flags 00 locks release",
                                     "key 1E41 flags 02 locks release",  // no text: shifted key
                                     "key 1C0D flags 00 locks release",
                                 }));
}

// The modifier field says that some Shift is held but not which one, so the decoder has to
// remember the Shift keys' own events. Flags go 02 with the left one down, 03 with both, and 01
// when the left one is let go, although that release still carries modifier 2 because the right
// one is held. Ordinary keys in between must report the remembered side.
TEST(InputDecoderKitty, ShiftKeysTellLeftFromRight) {
  DecoderState st;
  const auto events = feed(st, {
                                   "\033[57441;2u",      // LEFT_SHIFT down
                                   "\033[13;2u",         // Shift+Enter
                                   "\033[57447;2u",      // RIGHT_SHIFT down too
                                   "\033[13;2u",         //
                                   "\033[57441;2:3u",    // LEFT_SHIFT up
                                   "\033[13;2u",         //
                                   "\033[57447;1:3u",    // RIGHT_SHIFT up
                                   "\033[57448;5u",      // RIGHT_CONTROL down
                                   "\033[57448;1:3u",    // RIGHT_CONTROL up
                               });
  EXPECT_EQ(describeAll(events), (std::vector<std::string>{
                                     "modifier flags 02 locks",
                                     "key 1C0D flags 02 locks",
                                     "modifier flags 03 locks",
                                     "key 1C0D flags 03 locks",
                                     "modifier flags 01 locks release",
                                     "key 1C0D flags 01 locks",
                                     "modifier flags 00 locks release",
                                     "modifier flags 04 locks",
                                     "modifier flags 00 locks release",
                                 }));
}

// A release can go missing, for example when the window loses the focus. Here 97;; carries no
// modifiers, so the remembered right Shift is dropped; if it were kept, the Shift in the third key
// (modifier 2) would come out as 01 instead of 02.
TEST(InputDecoderKitty, KeyWithoutShiftForgetsAShiftWhoseReleaseWasLost) {
  DecoderState st;
  const auto events = feed(st, {"\033[57447;2u", "\033[97;;97u", "\033[97:65;2;65u"});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].shiftFlags, R);
  EXPECT_EQ(events[1].shiftFlags, 0);
  EXPECT_EQ(events[2].shiftFlags, L);  // the right Shift is gone; an unnamed Shift is left
}

TEST(InputDecoderKitty, LockBitsAreKnownOnlyTheKittyWay) {
  DecoderState st;
  // Before any answer, a plain key says nothing about the locks.
  auto events = feed(st, {"\033[97;;97u"});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].locksKnown);
  // After the flags answer every CSI key is exact, locks off included.
  events = feed(st, {"\033[?31u", "\033[97;;97u", "\033[97;65;65u", "\033[97;129;97u",
                     "\033[97:65;196u", "\033[57358;65u", "a"});
  // Locks add to the same field as the modifiers, Caps Lock 64 and Num Lock 128. 65 is 1+64, flags
  // 40; 129 is 1+128, flags 20; 196 is 1 + Shift 1 + Alt 2 + Caps 64 + Num 128, flags 6A, and Alt
  // then takes the character away, giving 1E00.
  EXPECT_EQ(describeAll(events), (std::vector<std::string>{
                                     "reply 1 value 31",
                                     "key 1E61 flags 00 locks",
                                     "key 1E41 flags 40 locks",
                                     "key 1E61 flags 20 locks",
                                     "key 1E00 flags 6A locks",  // Shift+Alt with both locks
                                     "modifier flags 00 locks",  // CAPS_LOCK while on: off
                                     "key 1E61 flags 00",        // raw text never tells
                                 }));
  // The flags answer is kept in the state as well as reported, because it decides how later keys
  // are read.
  EXPECT_EQ(st.kittyFlags, 31);
}

// A lock key's own press turns its lock, as the PC keyboard does, whatever bits the press
// and its release carry: kitty 0.26 sends the state from before the key (the unlocking
// press and release still with the lock bit), others the state after it.
TEST(InputDecoderKitty, ALockKeysPressTurnsItsLock) {
  struct LockCase {
    const char* name;
    std::string before;  // a key that tells the locks as they are
    std::string tap;     // the lock key pressed and let go
    uint8_t flags;       // the shift byte of both events of the tap
  };
  // In the row "Num off with Caps on", 193 is 1+64+128, so both locks were on before the tap. The
  // press turns Num Lock off and leaves Caps, flags 40, and the release must say the same although
  // it still carries 193. Taking the field of either event as it stands would give 60.
  const LockCase cases[] = {
      {"Caps off, kitty 0.26", "\033[97;65;65u", "\033[57358;65u\033[57358;65:3u", 0},
      {"Caps off, state after", "\033[97;65;65u", "\033[57358;1u\033[57358;1:3u", 0},
      {"Caps on, state before", "\033[97;;97u", "\033[57358;1u\033[57358;65:3u", kCaps},
      {"Caps on, state after", "\033[97;;97u", "\033[57358;65u\033[57358;65:3u", kCaps},
      {"Num off with Caps on, kitty 0.26", "\033[97;193;65u", "\033[57360;193u\033[57360;193:3u",
       kCaps},
      {"Num on, state before", "\033[97;;97u", "\033[57360;1u\033[57360;129:3u", kNum},
      {"Caps off keeps Num", "\033[97;193;65u", "\033[57358;193u\033[57358;193:3u", kNum},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecoderState st;
    const auto events = feed(st, {kKittyAnswer, c.before, c.tap});
    // One reply, the key that tells the locks, then the lock key's press and release.
    ASSERT_EQ(events.size(), 4u) << ::testing::PrintToString(describeAll(events));
    // The initialiser goes by the order of InputEvent's members: kind, key word, shift flags,
    // locks known. Comparing the whole line also checks that the press is not marked as a release.
    EXPECT_EQ(describe(events[2]), describe(InputEvent{InputKind::Modifier, 0, c.flags, true}));
    EXPECT_EQ(events[3].shiftFlags, c.flags) << describe(events[3]);
  }
  // The next key's own bits are the truth again.
  DecoderState st;
  const auto events = feed(st, {kKittyAnswer, "\033[57358;1u", "\033[97;;97u"});
  ASSERT_EQ(events.size(), 3u);
  // The press carries modifier 1, no lock bits at all, yet Caps Lock counts as on because the
  // press turned it. The 'a' after it reports no locks, which puts the flags back to 0.
  EXPECT_EQ(events[1].shiftFlags, kCaps);
  EXPECT_EQ(events[2].shiftFlags, 0);
}

TEST(InputDecoderKitty, CapsLockAppliesToReleasesThatCarryNoText) {
  // Caps Lock on, 'a' released: the word matches the press ("A"), and Shift turns it back.
  DecoderState st;
  const auto events = feed(st, {"\033[97;65;65u", "\033[97;65:3u", "\033[97:65;66:3u"});
  // Without text the letter's case must be worked out from the modifier field. 65 is Caps Lock
  // alone, so 'a' becomes 'A'; 66 is Caps Lock and Shift, which cancel each other, so the last
  // word is 1E61 even though the shifted form 65 is sent along.
  EXPECT_EQ(wordsOf(events), (std::vector<uint16_t>{0x1E41, 0x1E41, 0x1E61}));
}

TEST(InputDecoderKitty, KeypadKeysFollowNumLock) {
  // The scan code stays the same either way; Num Lock just adds the character: KP_7 is 4737 with
  // it and 4700, Home, without. Shift turns that round (130 is 1+1+128) and Ctrl goes before both
  // (133 gives Ctrl+Home, 7700). Divide and Enter have E0 in place of a scan code, which tells
  // them from the main keys' 352F and 1C0D.
  expectKeys({
      {"KP_7 with Num Lock", "\033[57406;129u", {0x4737}, kNum},
      {"KP_8 with Num Lock", "\033[57407;129u", {0x4838}, kNum},
      {"KP_5 with Num Lock", "\033[57404;129u", {0x4C35}, kNum},
      {"KP_1 with Num Lock", "\033[57400;129u", {0x4F31}, kNum},
      {"KP_0 with Num Lock", "\033[57399;129u", {0x5230}, kNum},
      {"KP_DECIMAL with Num Lock", "\033[57409;129u", {0x532E}, kNum},
      {"KP_7 with Num Lock and Shift is Home", "\033[57406;130u", {0x4700}, L | kNum},
      {"KP_7 without Num Lock is Home", "\033[57406u", {0x4700}, 0},
      {"KP_3 without Num Lock is PgDn", "\033[57402u", {0x5100}, 0},
      {"KP_5 without Num Lock", "\033[57404u", {0x4C00}, 0},
      {"KP_0 without Num Lock is Ins", "\033[57399u", {0x5200}, 0},
      {"KP_DECIMAL without Num Lock is Del", "\033[57409u", {0x5300}, 0},
      {"KP_7 with Ctrl is Ctrl+Home", "\033[57406;133u", {0x7700}, C | kNum},
      {"KP_BEGIN", "\033[57427u", {0x4C00}, 0},
      {"KP_BEGIN, the CSI E form", "\033[E", {0x4C00}, 0},
      {"KP_BEGIN, the CSI ~ form", "\033[57427~", {0x4C00}, 0},
      {"KP_LEFT", "\033[57417u", {0x4B00}, 0},
      {"KP_UP", "\033[57419u", {0x4800}, 0},
      {"KP_PAGE_DOWN with Ctrl", "\033[57422;5u", {0x7600}, C},
      {"KP_HOME", "\033[57423u", {0x4700}, 0},
      {"KP_DELETE", "\033[57426u", {0x5300}, 0},
      {"KP_SUBTRACT", "\033[57412;129u", {0x4A2D}, kNum},
      {"KP_ADD", "\033[57413;129u", {0x4E2B}, kNum},
      {"KP_MULTIPLY", "\033[57411u", {0x372A}, 0},
      {"KP_DIVIDE", "\033[57410u", {0xE02F}, 0},
      {"KP_ENTER", "\033[57414u", {0xE00D}, 0},
  });
}

// ---------------------------------------------------------------------------------------------
// modifyOtherKeys and tmux

TEST(InputDecoderModifyOtherKeys, ChordsGiveBiosWords) {
  // Here the order is CSI 27 ; modifiers ; character ~, with the same modifier numbers as the
  // kitty form. A terminal may send the character shifted or not, and both must give the same key:
  // 49 ('1') with Shift becomes '!' by the US layout, and Ctrl+Shift+A is 1E01 from either 65 or
  // 97. The tmux rows use the u form without any kitty answer before them.
  expectKeys({
      {"Ctrl+a", "\033[27;5;97~", {0x1E01}, C},
      {"Ctrl+Shift+A", "\033[27;6;65~", {0x1E01}, C | L},
      {"Shift+Enter", "\033[27;2;13~", {0x1C0D}, L},
      {"Ctrl+Enter", "\033[27;5;13~", {0x1C0A}, C},
      {"Alt+1", "\033[27;3;49~", {0x7800}, A},
      {"Ctrl+Tab", "\033[27;5;9~", {0x9400}, C},
      {"Shift+1 sent unshifted", "\033[27;2;49~", {0x0221}, L},
      {"tmux Shift+Enter", "\033[13;2u", {0x1C0D}, L},
      {"tmux Ctrl+Tab", "\033[9;5u", {0x9400}, C},
      {"tmux Ctrl+Shift+A sent shifted", "\033[65;6u", {0x1E01}, C | L},
  });
}

// ---------------------------------------------------------------------------------------------
// xterm, VT220, the Linux console, rxvt

TEST(InputDecoderLegacy, CursorAndFunctionKeys) {
  // The decoder does not follow the cursor key mode, so it takes the CSI and the SS3 form of a key
  // alike. CSI 1 ; 2 R could also be a cursor report for row 1, column 2; it is read as Shift+F3,
  // while 1;1 and 24;80 are reports, as the table of replies shows. F13 stands for Shift+F3 on
  // terminals that count shifted function keys on from F12.
  expectKeys({
      {"Up", "\033[A", {0x4800}, 0},
      {"Down", "\033[B", {0x5000}, 0},
      {"Right", "\033[C", {0x4D00}, 0},
      {"Left", "\033[D", {0x4B00}, 0},
      {"SS3 cursor keys", "\033OA\033OB\033OC\033OD", {0x4800, 0x5000, 0x4D00, 0x4B00}, 0},
      {"Home and End", "\033[H\033[F\033OH\033OF", {0x4700, 0x4F00, 0x4700, 0x4F00}, 0},
      {"VT220 Home and End", "\033[1~\033[4~\033[7~\033[8~", {0x4700, 0x4F00, 0x4700, 0x4F00},
       0},
      {"Ins Del PgUp PgDn", "\033[2~\033[3~\033[5~\033[6~", {0x5200, 0x5300, 0x4900, 0x5100}, 0},
      {"SS3 F1..F4", "\033OP\033OQ\033OR\033OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}, 0},
      {"VT220 F1..F5", "\033[11~\033[12~\033[13~\033[14~\033[15~",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}, 0},
      {"F6..F10", "\033[17~\033[18~\033[19~\033[20~\033[21~",
       {0x4000, 0x4100, 0x4200, 0x4300, 0x4400}, 0},
      {"F11 F12", "\033[23~\033[24~", {0x8500, 0x8600}, 0},
      {"Linux console F1..F5", "\033[[A\033[[B\033[[C\033[[D\033[[E",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}, 0},
      {"Ctrl+Up", "\033[1;5A", {0x8D00}, C},
      {"Ctrl+Shift+Right", "\033[1;6C", {0x7400}, C | L},
      {"Alt+Left", "\033[1;3D", {0x9B00}, A},
      {"Alt+Del", "\033[3;3~", {0xA300}, A},
      {"Alt+Home", "\033[1;3H", {0x9700}, A},
      {"Shift+F3 is not a cursor report", "\033[1;2R", {0x5600}, L},
      {"Ctrl+F1", "\033[1;5P", {0x5E00}, C},
      {"Shift+F5", "\033[15;2~", {0x5800}, L},
      {"Alt+F9", "\033[20;3~", {0x7000}, A},
      {"back-tab", "\033[Z", {0x0F00}, L},
      {"old xterm SS3 2 P", "\033O2P", {0x5400}, L},
      {"rxvt Shift+Ins", "\033[2$", {0x5200}, L},
      {"rxvt Ctrl+F1", "\033[11^", {0x5E00}, C},
      {"rxvt Shift+Up", "\033[a", {0x4800}, L},
      {"rxvt Ctrl+Left", "\033Od", {0x7300}, C},
      {"rxvt and console Shift+F3 as F13", "\033[25~", {0x5600}, L},
      {"rxvt Alt+Up as ESC and the key", "\033\033[A", {0x9800}, A},
  });
}

TEST(InputDecoderLegacy, ApplicationKeypad) {
  // Digits count on from the letter p: w is seven further, so it gives 4737. They are typed as
  // digits with flags 0, without any claim that Num Lock is on.
  expectKeys({
      // Never asked for, so its Enter is konsole's Shift+Enter (see the konsole table).
      {"Enter", "\033OM", {0x1C0D}, L},
      {"*", "\033Oj", {0x372A}, 0},
      {"+", "\033Ok", {0x4E2B}, 0},
      {"-", "\033Om", {0x4A2D}, 0},
      {"/", "\033Oo", {0xE02F}, 0},
      {"digits type digits", "\033Op\033Ow\033Oy", {0x5230, 0x4737, 0x4939}, 0},
      {".", "\033On", {0x532E}, 0},
  });
}

TEST(InputDecoderLegacy, ControlBytesAndText) {
  expectKeys({
      {"Ctrl+A", "\x01", {0x1E01}, C},
      {"Ctrl+C", "\x03", {0x2E03}, C},
      {"Ctrl+Z", "\x1a", {0x2C1A}, C},
      {"Ctrl+backslash", "\x1c", {0x2B1C}, C},
      {"Ctrl+]", "\x1d", {0x1B1D}, C},
      {"NUL is Ctrl+2", std::string(1, '\0'), {0x0300}, C},
      {"DEL is Backspace", "\x7f", {0x0E08}, 0},
      {"BS is Backspace", "\x08", {0x0E08}, 0},
      {"Tab", "\t", {0x0F09}, 0},
      {"Enter", "\r", {0x1C0D}, 0},
      {"LF is Ctrl+Enter", "\n", {0x1C0A}, C},
      {"letters and digits", "aZ1", {0x1E61, 0x2C5A, 0x0231}, 0},
      {"punctuation by the US layout", "!~;'`\\/ ", {0x0221, 0x297E, 0x273B, 0x2827, 0x2960,
                                                     0x2B5C, 0x352F, 0x3920}, 0},
  });
}

TEST(InputDecoderLegacy, EscapeThenKeyIsAlt) {
  // An octal escape ends after three digits, so "\0331" is ESC followed by the character 1. Upper
  // case after ESC gives the same word and flags as lower case: Shift is not guessed from it. Alt
  // clears the character byte, and digits get scan codes of their own, such as 7800 for Alt+1.
  expectKeys({
      {"Alt+a", "\033a", {0x1E00}, A},
      {"Alt+Shift+a", "\033A", {0x1E00}, A},
      {"Alt+1", "\0331", {0x7800}, A},
      {"Alt+0", "\0330", {0x8100}, A},
      {"Alt+-", "\033-", {0x8200}, A},
      {"Alt+=", "\033=", {0x8300}, A},
      {"Alt+;", "\033;", {0x2700}, A},
      {"Alt+Enter", "\033\r", {0x1C00}, A},
      {"Alt+Backspace", "\033\x7f", {0x0E00}, A},
      {"Alt+Tab", "\033\t", {0xA500}, A},
      {"Ctrl+Alt+a", "\033\x01", {0x1E00}, C | A},
      {"Alt+Esc", "\033\033", {0x0100}, A},
  });
}

// ---------------------------------------------------------------------------------------------
// Each terminal's own key table, as its terminfo entry lists it (infocmp -1x), in the modes
// this program leaves it: numeric keypad, cursor keys as the terminal starts.

TEST(InputDecoderTerminals, St) {
  // st-256color; with the keypad numeric st sends VT100 editing commands for its editing keys.
  expectKeys({
      {"Up Down Right Left", "\033[A\033[B\033[C\033[D", {0x4800, 0x5000, 0x4D00, 0x4B00}, 0},
      {"cursor keys, application mode", "\033OA\033OD", {0x4800, 0x4B00}, 0},
      {"Home, and in application mode", "\033[H\033[1~", {0x4700, 0x4700}, 0},
      {"End", "\033[4~", {0x4F00}, 0},
      {"Shift+Home", "\033[2J", {0x4700}, L},
      {"Shift+End", "\033[K", {0x4F00}, L},
      {"Ctrl+End", "\033[J", {0x7500}, C},
      {"Ctrl+End, application keypad", "\033[1;5F", {0x7500}, C},
      {"Insert", "\033[4h", {0x5200}, 0},
      {"Shift+Insert", "\033[4l", {0x5200}, L},
      {"Ctrl+Insert", "\033[L", {0x9200}, C},
      {"Delete", "\033[P", {0x5300}, 0},
      {"Shift+Delete", "\033[2K", {0x5300}, L},
      {"Ctrl+Delete", "\033[M", {0x9300}, C},
      {"Insert and Delete, application keypad", "\033[2~\033[3~", {0x5200, 0x5300}, 0},
      {"PgUp PgDn", "\033[5~\033[6~", {0x4900, 0x5100}, 0},
      {"Ctrl+PgUp", "\033[5;5~", {0x8400}, C},
      {"Shift+PgDn", "\033[6;2~", {0x5100}, L},
      {"F1..F4", "\033OP\033OQ\033OR\033OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}, 0},
      {"F5..F10", "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~",
       {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}, 0},
      {"F11 F12", "\033[23~\033[24~", {0x8500, 0x8600}, 0},
      {"Shift+F1", "\033[1;2P", {0x5400}, L},
      {"Ctrl+F3", "\033[1;5R", {0x6000}, C},
      {"Alt+F10", "\033[21;3~", {0x7100}, A},
      {"Ctrl+Left", "\033[1;5D", {0x7300}, C},
      {"Alt+Up", "\033[1;3A", {0x9800}, A},
      {"keypad 5", "\033[E", {0x4C00}, 0},
      {"Shift+Tab", "\033[Z", {0x0F00}, L},
      {"Backspace", "\177", {0x0E08}, 0},
      {"Alt+Backspace", "\033\177", {0x0E00}, A},
      {"Alt+Enter", "\033\r", {0x1C00}, A},
  });
}

// Where two modifiers are held, one of them picks the word while the flags keep both. Ctrl goes
// before Shift, so ESC [ 8 @ is Ctrl+End, 7500, with Ctrl and Shift; Alt goes before Ctrl, so ESC
// ESC O d is Alt+Left, 9B00, with Ctrl and Alt. F13 and F20 are Shift+F3 and Shift+F10, ten below
// their own number.
TEST(InputDecoderTerminals, Urxvt) {
  // rxvt-unicode-256color: Shift, Ctrl and both in the final byte ($ ^ @), Ctrl arrows in SS3,
  // Shift arrows in lower case, Alt as ESC before the key's own sequence.
  expectKeys({
      {"F1..F5", "\033[11~\033[12~\033[13~\033[14~\033[15~",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}, 0},
      {"F6..F12", "\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~",
       {0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}, 0},
      {"Shift+F3 and Shift+F10 as F13 and F20", "\033[25~\033[34~", {0x5600, 0x5D00}, L},
      {"Ctrl+F1", "\033[11^", {0x5E00}, C},
      {"Ctrl+F12", "\033[24^", {0x8A00}, C},
      {"Shift+F11", "\033[23$", {0x8700}, L},
      {"Alt+F1", "\033\033[11~", {0x6800}, A},
      {"Home End", "\033[7~\033[8~", {0x4700, 0x4F00}, 0},
      {"Ctrl+Home Ctrl+End", "\033[7^\033[8^", {0x7700, 0x7500}, C},
      {"Shift+Home Shift+End", "\033[7$\033[8$", {0x4700, 0x4F00}, L},
      {"Ctrl+Shift+End", "\033[8@", {0x7500}, C | L},
      {"Ins Del", "\033[2~\033[3~", {0x5200, 0x5300}, 0},
      {"Ctrl+Ins Ctrl+Del", "\033[2^\033[3^", {0x9200, 0x9300}, C},
      {"Shift+Ins Shift+Del", "\033[2$\033[3$", {0x5200, 0x5300}, L},
      {"Ctrl+Shift+Del", "\033[3@", {0x9300}, C | L},
      {"Ctrl+PgUp", "\033[5^", {0x8400}, C},
      {"Shift+PgDn", "\033[6$", {0x5100}, L},
      {"Up Down Right Left", "\033[A\033[B\033[C\033[D", {0x4800, 0x5000, 0x4D00, 0x4B00}, 0},
      {"Shift+arrows", "\033[a\033[b\033[c\033[d", {0x4800, 0x5000, 0x4D00, 0x4B00}, L},
      {"Ctrl+arrows", "\033Oa\033Ob\033Oc\033Od", {0x8D00, 0x9100, 0x7400, 0x7300}, C},
      {"Alt+Up", "\033\033[A", {0x9800}, A},
      {"Ctrl+Alt+Left", "\033\033Od", {0x9B00}, C | A},
      {"Shift+Tab", "\033[Z", {0x0F00}, L},
      {"Alt+a", "\033a", {0x1E00}, A},
      {"keypad 7 and 5, application keypad", "\033Ow\033Ou", {0x4737, 0x4C35}, 0},
  });
}

// The digit after SS3 is the modifier number of the CSI form: ESC O 5 Q is Ctrl+F2, as CSI 1 ; 5 Q
// would be. Plain Enter still comes as CR, so reading SS3 M as Shift+Enter takes nothing away from
// it.
TEST(InputDecoderTerminals, Konsole) {
  // konsole: SS3 with a modifier digit for modified F1..F4, SS3 M for Shift+Enter.
  expectKeys({
      {"Shift+Enter", "\033OM", {0x1C0D}, L},
      {"Enter", "\r", {0x1C0D}, 0},
      {"Up Down Right Left", "\033OA\033OB\033OC\033OD", {0x4800, 0x5000, 0x4D00, 0x4B00}, 0},
      {"Home End", "\033OH\033OF", {0x4700, 0x4F00}, 0},
      {"Ctrl+Home Ctrl+End", "\033[1;5H\033[1;5F", {0x7700, 0x7500}, C},
      {"Shift+Home", "\033[1;2H", {0x4700}, L},
      {"F1..F4", "\033OP\033OQ\033OR\033OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}, 0},
      {"F5 F10 F12", "\033[15~\033[21~\033[24~", {0x3F00, 0x4400, 0x8600}, 0},
      {"Shift+F1", "\033O2P", {0x5400}, L},
      {"Ctrl+F2", "\033O5Q", {0x5F00}, C},
      {"Alt+F4", "\033O3S", {0x6B00}, A},
      {"Ctrl+F5", "\033[15;5~", {0x6200}, C},
      {"Alt+Ins", "\033[2;3~", {0xA200}, A},
      {"Ctrl+Shift+Del", "\033[3;6~", {0x9300}, C | L},
      {"Ctrl+Left", "\033[1;5D", {0x7300}, C},
      {"Alt+Down", "\033[1;3B", {0xA000}, A},
      {"Shift+Tab", "\033[Z", {0x0F00}, L},
  });
}

// CSI 1 ~ and CSI 4 ~ are the VT220's Find and Select; they have to give the same words as the
// Home and End forms above them, since the program has no such keys.
TEST(InputDecoderTerminals, Vte) {
  // vte-256color (gnome-terminal, xfce4-terminal): xterm's forms, CSI E for keypad 5.
  expectKeys({
      {"F1..F4", "\033OP\033OQ\033OR\033OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}, 0},
      {"F5 F10 F11", "\033[15~\033[21~\033[23~", {0x3F00, 0x4400, 0x8500}, 0},
      {"Home End", "\033OH\033OF", {0x4700, 0x4F00}, 0},
      {"Find and Select as Home and End", "\033[1~\033[4~", {0x4700, 0x4F00}, 0},
      {"Ctrl+End", "\033[1;5F", {0x7500}, C},
      {"Ctrl+Shift+Home", "\033[1;6H", {0x7700}, C | L},
      {"Shift+F1", "\033[1;2P", {0x5400}, L},
      {"Ctrl+F5", "\033[15;5~", {0x6200}, C},
      {"Alt+F12", "\033[24;3~", {0x8C00}, A},
      {"Alt+Up", "\033[1;3A", {0x9800}, A},
      {"Shift+Del", "\033[3;2~", {0x5300}, L},
      {"Ctrl+PgDn", "\033[6;5~", {0x7600}, C},
      {"keypad 5", "\033[E", {0x4C00}, 0},
      {"Shift+Tab", "\033[Z", {0x0F00}, L},
  });
}

// Keypad 5 is SS3 E here, CSI E for vte and CSI G on the Linux console, and all three must end as
// 4C00.
TEST(InputDecoderTerminals, Alacritty) {
  // alacritty: xterm's forms, SS3 E for keypad 5.
  expectKeys({
      {"F1..F4", "\033OP\033OQ\033OR\033OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}, 0},
      {"F5 F9 F12", "\033[15~\033[20~\033[24~", {0x3F00, 0x4300, 0x8600}, 0},
      {"Home End", "\033OH\033OF", {0x4700, 0x4F00}, 0},
      {"Home End, normal cursor keys", "\033[H\033[F", {0x4700, 0x4F00}, 0},
      {"Ctrl+End", "\033[1;5F", {0x7500}, C},
      {"Shift+End", "\033[1;2F", {0x4F00}, L},
      {"Ctrl+F1", "\033[1;5P", {0x5E00}, C},
      {"Shift+F10", "\033[21;2~", {0x5D00}, L},
      {"Alt+Right", "\033[1;3C", {0x9D00}, A},
      {"Ctrl+Ins", "\033[2;5~", {0x9200}, C},
      {"keypad 5", "\033OE", {0x4C00}, 0},
      {"Shift+Tab", "\033[Z", {0x0F00}, L},
  });
}

TEST(InputDecoderTerminals, LinuxConsole) {
  // linux: F1..F5 as ESC [ [ A..E, Shift+F3.. as F13.., CSI G for keypad 5, and ESC Tab, which
  // the console's keymaps send for Shift+Tab.
  DecoderState console;
  // This setting decides what ESC Tab means: Shift+Tab (0F00) on the console, Alt+Tab (A500)
  // elsewhere, as the table for ESC and a key expects. The bytes are the same, so the decoder has
  // to be told. CSI G needs no such help; the mixed input reads it as keypad 5 from a default
  // state.
  console.linuxConsole = true;
  expectKeys({
      {"F1..F5", "\033[[A\033[[B\033[[C\033[[D\033[[E",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}, 0},
      {"F6..F12", "\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~",
       {0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}, 0},
      {"Shift+F3..Shift+F8 as F13..F18", "\033[25~\033[26~\033[28~\033[29~\033[31~\033[32~",
       {0x5600, 0x5700, 0x5800, 0x5900, 0x5A00, 0x5B00}, L},
      {"Home End", "\033[1~\033[4~", {0x4700, 0x4F00}, 0},
      {"Ins Del PgUp PgDn", "\033[2~\033[3~\033[5~\033[6~", {0x5200, 0x5300, 0x4900, 0x5100}, 0},
      {"Up Down Right Left", "\033[A\033[B\033[C\033[D", {0x4800, 0x5000, 0x4D00, 0x4B00}, 0},
      {"keypad 5 without Num Lock", "\033[G", {0x4C00}, 0},
      {"Shift+Tab", "\033\t", {0x0F00}, L},
      {"Shift+Tab, keymaps that send CSI Z", "\033[Z", {0x0F00}, L},
      {"Backspace", "\177", {0x0E08}, 0},
      {"Alt+a", "\033a", {0x1E00}, A},
  }, "", console);
}

// ---------------------------------------------------------------------------------------------
// UTF-8 text

TEST(InputDecoderText, Utf8MapsToCodePage437) {
  // These characters have no key on the US layout, so the scan byte is 0 and the low byte is the
  // code page 437 form: the smiley is 0001, unlike Ctrl+A's 1E01. Broken bytes are dropped without
  // taking the good character after them; C0 AF, for one, must not pass as a slash. Literals such
  // as "\xc3" "a" are split because a hex escape would swallow the a.
  expectKeys({
      {"e acute", "\xc3\xa9", {0x0082}, 0},
      {"light shade", "\xe2\x96\x91", {0x00B0}, 0},
      {"n tilde between letters", "a\xc3\xb1z", {0x1E61, 0x00A4, 0x2C7A}, 0},
      {"a smiley is typed as its picture byte", "\xe2\x98\xba", {0x0001}, 0},
      {"euro sign has no cp437 form", "\xe2\x82\xac", {}, 0},
      {"emoji has no cp437 form", "\xf0\x9f\x98\x80x", {0x2D78}, 0},
      {"a byte that begins nothing", "\xff" "a", {0x1E61}, 0},
      {"a character cut short", "\xc3" "a", {0x1E61}, 0},
      {"an overlong form", "\xc0\xaf" "a", {0x1E61}, 0},
      {"a surrogate", "\xed\xa0\x80" "a", {0x1E61}, 0},
  });
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST(InputDecoderMouse, SgrReportsTrackTheButtonsHeld) {
  DecoderState st;
  // The fields are button code, column, row, so 10;5 comes out as row 5 col 10. The code's low
  // bits name the button (0 left, 1 middle, 2 right, 3 none), 16 adds Ctrl, 32 means motion and 64
  // the wheel; a final M is a press or a motion, m a release.
  const auto events = feed(st, {
                                   "\033[<0;10;5M",   // left down at column 10, row 5
                                   "\033[<32;11;5M",  // drag
                                   "\033[<2;11;6M",   // right down too
                                   "\033[<0;12;6m",   // left up
                                   "\033[<64;12;6M",  // wheel: nothing
                                   "\033[<2;12;6m",   // right up
                                   "\033[<1;3;4M",    // middle down
                                   "\033[<35;2;2M",   // motion with no button held
                                   "\033[<16;1;1M",   // Ctrl+left down
                               });
  // Nine reports give eight events, since the wheel gives none. The buttons are a mask of those
  // held, left 1, right 2, middle 4, so right down while left is held gives 3, and letting left go
  // leaves 2. The motion with code 35 says that no button is held, which clears the middle one
  // although its release was not sent.
  EXPECT_EQ(describeAll(events), (std::vector<std::string>{
                                     "mouse row 5 col 10 buttons 1 flags 00",
                                     "mouse row 5 col 11 buttons 1 flags 00",
                                     "mouse row 6 col 11 buttons 3 flags 00",
                                     "mouse row 6 col 12 buttons 2 flags 00",
                                     "mouse row 6 col 12 buttons 0 flags 00",
                                     "mouse row 4 col 3 buttons 4 flags 00",
                                     "mouse row 2 col 2 buttons 0 flags 00",
                                     "mouse row 1 col 1 buttons 1 flags 04",
                                 }));
}

// ---------------------------------------------------------------------------------------------
// Bracketed paste

TEST(InputDecoderPaste, EveryCharacterIsTypedAsAKey) {
  // Inside the paste a sequence loses its meaning: the ESC of the arrow is dropped and its [ and A
  // are typed. The same three bytes after the end marker are Up again, which shows that the paste
  // is over.
  const auto events = decode("\033[200~Ab1\r\n\t\xc3\xa9\xe2\x82\xac\033[A\033[201~\033[A");
  EXPECT_EQ(wordsOf(events), (std::vector<uint16_t>{
                                 0x1E41, 0x3062, 0x0231,  // A b 1
                                 0x1C0D,                  // CR is Enter; LF and Tab are lost
                                 0x0082,                  // e acute; the euro sign is lost
                                 0x1A5B, 0x1E41,          // an arrow's bytes are only text here
                                 0x4800,                  // after the paste: Up
                             }));
  // The pasted A comes without a Shift flag, because no Shift key was held to make it.
  for (const InputEvent& e : events) EXPECT_EQ(e.shiftFlags, 0) << describe(e);
  // Pasted keys are marked (no key is held for them: nothing may repeat); the Up is typed.
  for (const InputEvent& e : events) EXPECT_EQ(e.pasted, e.keyWord != 0x4800) << describe(e);
}

TEST(InputDecoderPaste, PiecesWithinTheSilenceAreOnePaste) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033[200~a\xc3", kT0, out);
  // The deadline is the paste's although the first byte of a character is still waiting: inside a
  // paste an unfinished piece is not timed by kEscTimeoutMs.
  EXPECT_EQ(decoderDeadline(st), kT0 + kPasteSilenceMs);
  // Each piece comes just inside the silence after the one before: the time-out keeps moving.
  const int64_t second = kT0 + kPasteSilenceMs - 1;
  // A9 completes the character begun in the first read, and the read stops again in the middle of
  // the end marker. The silence now counts from this read.
  decodeBytes(st, "\xa9" "b\033[20", second, out);
  // One millisecond short of the new deadline, but nearly twice the silence after the start. A
  // time-out counted from the paste's first byte would have ended it here and typed the half
  // marker.
  decodeTimeout(st, second + kPasteSilenceMs - 1, out);
  EXPECT_TRUE(st.inPaste);
  decodeBytes(st, "1~\033[A", second + kPasteSilenceMs - 1, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1E61, 0x0082, 0x3062, 0x4800}));
  EXPECT_FALSE(st.inPaste);
}

// A paste start with no end (line noise, a hostile program) must not take the keyboard:
// after a silence F1 and ESC are keys again.
TEST(InputDecoderPaste, AStartWithoutItsEndEndsAtASilence) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033[200~x", kT0, out);
  EXPECT_EQ(decoderDeadline(st), kT0 + kPasteSilenceMs);
  // One millisecond early, so the paste must still be open.
  decodeTimeout(st, kT0 + kPasteSilenceMs - 1, out);
  EXPECT_TRUE(st.inPaste);
  decodeTimeout(st, kT0 + kPasteSilenceMs, out);  // the pump's poll ran out
  EXPECT_FALSE(st.inPaste);
  decodeBytes(st, "\033OP", kT0 + 1000, out);
  decodeBytes(st, "\033", kT0 + 2000, out);
  decodeTimeout(st, kT0 + 2000 + kEscTimeoutMs, out);
  // A second stray start, and keys long after it with no poll in between.
  decodeBytes(st, "\033[200~", kT0 + 3000, out);
  // No time-out was run since the stray start, so decodeBytes itself has to notice that the
  // silence is over before it reads the new bytes. Otherwise ESC O Q would be typed as the text OQ
  // instead of F2 (3C00).
  decodeBytes(st, "\033OQq", kT0 + 3000 + kPasteSilenceMs, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x2D78, 0x3B00, 0x011B, 0x3C00, 0x1071}));
}

TEST(InputDecoderPaste, AStartWithoutItsEndEndsAtItsSizeBound) {
  // Bytes that never pause: key repeat, or a program writing to the terminal's input.
  DecoderState st;
  std::vector<InputEvent> out;
  const std::string text(kMaxPasteBytes, 'a');
  // The time stands still, so no silence can end this paste and the bound on its size has to.
  for (size_t pos = 0; pos < text.size(); pos += 1000) {
    decodeBytes(st, (pos == 0 ? "\033[200~" : "") + text.substr(pos, 1000), kT0, out);
  }
  decodeBytes(st, "\033OP", kT0, out);
  const std::vector<uint16_t> words = wordsOf(out);
  // All the letters are typed and then one word for F1. The start marker does not count towards
  // the bound, and a paste still open would have typed O and P, one word more.
  ASSERT_EQ(words.size(), kMaxPasteBytes + 1);
  EXPECT_EQ(words.front(), 0x1E61);
  EXPECT_EQ(words.back(), 0x3B00);
  EXPECT_FALSE(st.inPaste);
}

// ---------------------------------------------------------------------------------------------
// Terminal replies

TEST(InputDecoderReplies, AreConsumedAndReported) {
  struct ReplyCase {
    const char* name;
    std::string bytes;
    ReplyKind kind;
    int value;
  };
  // The value is the number that matters to that kind of reply, and 0 for kinds that carry none:
  // the mode report 2026;2 gives 2, and a level left out counts as 0. A cursor style counts by its
  // own digit, with either 1 or 0 before the $r, and an unknown one such as 9 is put under Other.
  const std::vector<ReplyCase> cases = {
      {"kitty flags", "\033[?31u", ReplyKind::KittyFlags, 31},
      {"kitty flags none", "\033[?0u", ReplyKind::KittyFlags, 0},
      {"DA1", "\033[?62;22;52c", ReplyKind::DeviceAttributes, 0},
      {"synchronized output supported", "\033[?2026;2$y", ReplyKind::SyncOutput, 2},
      {"synchronized output unknown", "\033[?2026;0$y", ReplyKind::SyncOutput, 0},
      {"another mode's report", "\033[?1004;1$y", ReplyKind::Other, 0},
      {"cursor position", "\033[24;80R", ReplyKind::Other, 0},
      {"cursor position at the top left", "\033[1;1R", ReplyKind::Other, 0},
      {"secondary device attributes", "\033[>1;4000;0c", ReplyKind::Other, 0},
      {"modifyOtherKeys level", "\033[>4;2m", ReplyKind::ModifyOtherKeys, 2},
      {"modifyOtherKeys level left out", "\033[>4m", ReplyKind::ModifyOtherKeys, 0},
      {"cursor style", "\033P1$r2 q\033\\", ReplyKind::CursorStyle, 2},
      {"cursor style, DEC's digit for valid, BEL", "\033P0$r4 q\a", ReplyKind::CursorStyle, 4},
      {"cursor style request refused", "\033P0$r\033\\", ReplyKind::Other, 0},
      {"no such cursor style", "\033P1$r9 q\033\\", ReplyKind::Other, 0},
      {"another setting's report", "\033P1$r0m\033\\", ReplyKind::Other, 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The q behind the reply shows that exactly the reply was taken: one byte too few would type
    // something extra, one too many would lose the q.
    const auto events = decode(c.bytes + "q");
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(describeAll(events));
    EXPECT_EQ(events[0].kind, InputKind::Reply);
    EXPECT_EQ(events[0].reply, c.kind);
    EXPECT_EQ(events[0].replyValue, c.value);
    EXPECT_EQ(events[1].keyWord, 0x1071);  // what follows is read as before
  }
}

// ---------------------------------------------------------------------------------------------
// Reads that split sequences

// Nearly every form at once; its words are checked, then every way of cutting it.
const std::string kMixed =
    "\033[P" "\033[97:65;2;65u" "\033[57441;2u" "\033[13;2:3u" "\033[<0;10;5M" "\033[<0;10;5m"
    "\033[200~x\xc3\xa9\r\033[201~" "\033[?31u" "\033[?2026;2$y" "\033[24;80R" "\033OP"
    "\033[[B" "\033[2$" "\033a" "\xe2\x96\x91" "\033\033[A" "\033[27;5;97~" "\033[1;5D"
    "\033]11;rgb:0000/0000/0000\033\\" "\033[99z" "\033O2P" "\033[15;3~" "\033[J" "\033[2K"
    "\033OM" "\033[4h" "\033[G" "\033[P" "\033P1$r2 q\033\\" "\033[>4;2m" "z";

TEST(InputDecoderSplits, MixedInputDecodesAsExpected) {
  // ESC [ P stands in the input twice with two meanings. Before the answer ?31u it is Delete
  // (5300, the first word), after it F1 (3B00, the last but one), so the order of the pieces in
  // kMixed matters. The release of Shift+Enter counts as a word, while modifier, mouse, reply and
  // unknown sequences give none.
  EXPECT_EQ(wordsOf(decode(kMixed)),
            (std::vector<uint16_t>{0x5300, 0x1E41, 0x1C0D, 0x2D78, 0x0082, 0x1C0D, 0x3B00,
                                   0x3C00, 0x5200, 0x1E00, 0x00B0, 0x9800, 0x1E01, 0x7300,
                                   0x5400, 0x6C00, 0x7500, 0x5300, 0x1C0D, 0x5200, 0x4C00,
                                   0x3B00, 0x2C7A}));
}

TEST(InputDecoderSplits, EveryCutPointDecodesAsOneRead) {
  const auto whole = describeAll(decode(kMixed));
  // The cut runs from after the first byte to before the last, so neither piece is empty. It falls
  // inside each sequence, UTF-8 character and paste marker in turn.
  for (size_t cut = 1; cut < kMixed.size(); ++cut) {
    DecoderState st;
    const auto events = feed(st, {kMixed.substr(0, cut), kMixed.substr(cut)});
    // Whole lines are compared, so a cut that spoils flags, a mouse place or a reply is found as
    // well as a wrong key word.
    ASSERT_EQ(describeAll(events), whole) << "cut at " << cut;
  }
}

TEST(InputDecoderSplits, ByteAtATimeWithinTheTimeOutDecodesAsOneRead) {
  const auto whole = describeAll(decode(kMixed));
  DecoderState st;
  std::vector<InputEvent> out;
  for (size_t i = 0; i < kMixed.size(); ++i) {
    // A millisecond a byte: no sequence here takes the time-out to arrive.
    decodeBytes(st, kMixed.substr(i, 1), kT0 + static_cast<int64_t>(i), out);
  }
  // Must lie after the last byte's time; at a millisecond a byte, kMixed ends long before this.
  decodeTimeout(st, kT0 + 1000, out);
  EXPECT_EQ(describeAll(out), whole);
}

TEST(InputDecoderSplits, RandomInputCutRandomlyDecodesAsOneRead) {
  // Bytes that make sequences likely, kept to a repeatable sequence of random numbers.
  const std::string alphabet = "\033\033\033[[[O;;:0123456789?<$~uAPRMm\x01\r\xc3\xa9 a";
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    // Unsigned arithmetic wraps at 32 bits by definition, so each run gives the same 300 inputs
    // and a failure can be repeated.
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat quickly: the bottom three go round in 8 draws,
    // and next(8) would use just those. Dropping 8 bits first avoids that.
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    std::string input;
    const uint32_t length = 1 + next(120);
    const auto letters = static_cast<uint32_t>(alphabet.size());
    // ESC and [ stand in the alphabet several times so that they are drawn more often and real
    // sequences come about.
    for (uint32_t i = 0; i < length; ++i) input += alphabet[next(letters)];
    std::vector<std::string> pieces;
    for (size_t pos = 0; pos < input.size();) {
      // From 1 to 8 bytes. The last step may go past the end: substr then gives what is left, and
      // the loop stops because pos is no longer below the size.
      const size_t n = 1 + next(8);
      pieces.push_back(input.substr(pos, n));
      pos += n;
    }
    DecoderState split;
    // The decoder may make what it likes of the random bytes; what is required is that the cuts
    // change nothing. On failure the input is printed with its control bytes escaped.
    ASSERT_EQ(describeAll(feed(split, pieces)), describeAll(decode(input)))
        << ::testing::PrintToString(input);
    // Only an unfinished paste may keep bytes past the time-out.
    if (!split.inPaste) {
      EXPECT_TRUE(split.pending.empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// ESC and the time-out

TEST(InputDecoderTimeout, LoneEscIsSettledByTheTimeOutOnly) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033", kT0, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoderDeadline(st), kT0 + kEscTimeoutMs);
  // One millisecond before the deadline nothing may be settled; on the deadline itself, just
  // below, the ESC becomes a key. The two calls pin the bound exactly.
  decodeTimeout(st, kT0 + kEscTimeoutMs - 1, out);
  EXPECT_TRUE(out.empty());
  decodeTimeout(st, kT0 + kEscTimeoutMs, out);
  EXPECT_EQ(describeAll(out), (std::vector<std::string>{"key 011B flags 00"}));
  // With nothing pending there is no deadline, and -1 says so.
  EXPECT_EQ(decoderDeadline(st), -1);
}

TEST(InputDecoderTimeout, EscThenLateBytesIsEscNotAlt) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033", kT0, out);
  // No decodeTimeout is called in between, so decodeBytes must settle the overdue ESC before it
  // reads the a. Joined, the two would be Alt+a, 1E00.
  decodeBytes(st, "a", kT0 + kEscTimeoutMs + 10, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x011B, 0x1E61}));
  out.clear();
  decodeBytes(st, "\033", kT0 + 200, out);
  decodeBytes(st, "[A", kT0 + 200 + kEscTimeoutMs, out);  // late: ESC, then [ and A typed
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x011B, 0x1A5B, 0x1E41}));
}

// Bytes that were waiting in the terminal with the ones before them are read late, yet came
// together: no time-out falls between them, and what stays unended is timed from the read.
TEST(InputDecoderTimeout, BytesThatCameWithTheOnesBeforeAreNotSplitHoweverLateTheyAreRead) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033", kT0, out);
  // The last argument says that these bytes arrived with the ones before. Without it the ESC, 500
  // ms old, would be settled as the Esc key and [1 typed as text. Since the sequence is still
  // open, its time now starts again at this read.
  decodeBytes(st, "[1", kT0 + 500, out, true);
  EXPECT_EQ(decoderDeadline(st), kT0 + 500 + kEscTimeoutMs);
  decodeBytes(st, "5~", kT0 + 900, out, true);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x3F00}));  // F5
}

TEST(InputDecoderTimeout, TimeOutCountsFromTheFirstByteOfTheSequence) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033", kT0, out);
  decodeBytes(st, "[", kT0 + 30, out);
  // The second byte, 30 ms later, does not move the deadline. That 30 has to stay below
  // kEscTimeoutMs, or the ESC would be settled alone before the [ is read.
  EXPECT_EQ(decoderDeadline(st), kT0 + kEscTimeoutMs);
  decodeTimeout(st, kT0 + kEscTimeoutMs, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1A00}));  // Alt+[
}

TEST(InputDecoderTimeout, UnfinishedSequencesSettle) {
  // Two bytes that could open a sequence are also what Alt and a key send, so after the time-out
  // they are read as that chord. Anything longer cannot be a chord and is dropped whole, with none
  // of its bytes typed.
  expectKeys({
      {"ESC [ alone is Alt+[", "\033[", {0x1A00}, A},
      {"ESC O alone is Alt+O", "\033O", {0x1800}, A},
      {"ESC ESC alone is Alt+Esc", "\033\033", {0x0100}, A},
      {"ESC P alone is Alt+P", "\033P", {0x1900}, A},
      {"an unfinished CSI is dropped", "\033[1;5", {}, 0},
      {"an unfinished kitty key is dropped", "\033[97:65;2", {}, 0},
      {"an unfinished string is dropped", "\033]0;title", {}, 0},
      {"an unfinished character is dropped", "\xe2\x96", {}, 0},
  });
}

// ---------------------------------------------------------------------------------------------
// Strings that never end: OSC, DCS, APC, PM, SOS

// Each string, left open, with keys typed right after it: the keys arrive.
TEST(InputDecoderStrings, KeysTypedAfterAnUnendedStringArrive) {
  struct StringCase {
    const char* name;
    std::string opening;  // the string's start and some of its text
  };
  const std::vector<StringCase> strings = {
      {"OSC", "\033]0;title"}, {"DCS", "\033P1$r"}, {"APC", "\033_Gi=1"},
      {"PM", "\033^private"},  {"SOS", "\033Xstart"},
  };
  const std::vector<KeyCase> keys = {
      // A control cannot be in a string: the string ends there and the key is read.
      {"Enter and Backspace", "\r\x7f", {0x1C0D, 0x0E08}, 0},
      {"Tab", "\t", {0x0F09}, 0},
      {"Ctrl+A", "\x01", {0x1E01}, C},
      {"F1", "\033OP", {0x3B00}, 0},
      {"ESC alone", "\033", {0x011B}, 0},
  };
  for (const StringCase& s : strings) {
    SCOPED_TRACE(s.name);
    // The opening goes in as the prefix at the same moment as the key, so no silence helps to end
    // the string. In the last row the ESC might begin the string's end mark ESC \, so it becomes
    // the Esc key at the time-out.
    expectKeys(keys, s.opening);
    // A letter is text of the string until the silence; after it, a key.
    DecoderState st;
    std::vector<InputEvent> out;
    decodeBytes(st, s.opening, kT0, out);
    // This read comes exactly on the string's deadline: the string is given up first, and the q is
    // then a key.
    decodeBytes(st, "q", kT0 + kEscTimeoutMs, out);
    EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1071}));
  }
}

TEST(InputDecoderStrings, AStringInManyReadsEndsAtASilenceNotATimeFromItsStart) {
  // 6000 bytes, a read every few milliseconds: far longer than the time-out in all.
  const std::string text = "\033]52;c;" + std::string(6000, 'A');
  DecoderState st;
  std::vector<InputEvent> out;
  int64_t now = kT0;
  // 6007 bytes in reads of 100 make 61 reads, 5 ms apart, so the last comes 300 ms after the
  // first.
  for (size_t pos = 0; pos < text.size(); pos += 100, now += 5) {
    decodeBytes(st, text.substr(pos, 100), now, out);
    // One millisecond before the next read: the time-out is tried in each gap and must not end the
    // string there.
    decodeTimeout(st, now + 4, out);
  }
  // The loop has moved now on by 5 once more after the last read, hence the -5. An unfinished key
  // is timed from its first byte, but a string from its latest read.
  EXPECT_EQ(decoderDeadline(st), now - 5 + kEscTimeoutMs);
  decodeTimeout(st, now - 5 + kEscTimeoutMs, out);
  decodeBytes(st, "q", now + kEscTimeoutMs, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1071}));
}

TEST(InputDecoderStrings, AStringThatNeverPausesIsGivenUpAtItsSizeBound) {
  DecoderState st;
  std::vector<InputEvent> out;
  decodeBytes(st, "\033]", kT0, out);
  // Sends at least 4096 bytes more than the bound, all at one moment, so that size alone can end
  // the string.
  for (size_t sent = 0; sent < kMaxSkippedBytes + 4096; sent += 4096) {
    decodeBytes(st, std::string(4096, 'x'), kT0, out);
    // The text of a string is skipped, not stored, so the pending bytes stay bounded however much
    // arrives.
    ASSERT_LT(st.pending.size(), kMaxPendingBytes);
  }
  decodeBytes(st, "q", kT0, out);
  // Past the bound the bytes are read as typed, up to the q.
  const std::vector<uint16_t> words = wordsOf(out);
  ASSERT_FALSE(words.empty());
  // At most one read's worth of x may be typed after the string is given up, and the q behind them
  // must come through.
  EXPECT_LE(words.size(), 4096u + 1);
  EXPECT_EQ(words.back(), 0x1071);
}

// ---------------------------------------------------------------------------------------------
// What is not input

TEST(InputDecoderGarbage, UnknownSequencesAreDroppedWhole) {
  // Each row ends in a q, and its word 1071 must be the last one: if a sequence were given up
  // halfway, its remaining bytes would be typed before the q. The one row with a second word
  // breaks a CSI with CR, where the control is read as Enter instead of being dropped with the
  // sequence.
  expectKeys({
      {"unknown final", "\033[99zq", {0x1071}, 0},
      {"unknown private", "\033[?99zq", {0x1071}, 0},
      {"too many fields", "\033[1;2;3;4;5;6;7;8;9;10Xq", {0x1071}, 0},
      {"a cursor key with a count", "\033[2;5Aq", {0x1071}, 0},
      {"kitty media key", "\033[57428uq", {0x1071}, 0},
      {"kitty Super alone", "\033[57444;9uq", {0x1071}, 0},
      {"OSC with BEL", "\033]0;title\aq", {0x1071}, 0},
      {"DCS with ST", "\033P1$r0m\033\\q", {0x1071}, 0},
      {"a stray paste end", "\033[201~q", {0x1071}, 0},
      {"an unknown SS3", "\033Ozq", {0x1071}, 0},
      {"a mouse report without its row", "\033[<0;5Mq", {0x1071}, 0},
      {"a control breaks a CSI and is read", "\033[1;\rq", {0x1C0D, 0x1071}, 0},
  });
}

TEST(InputDecoderGarbage, OverlongSequencesAreSkippedAndPendingStaysBounded) {
  // Cut short to its head and tail, this one would read as CSI 1 ; ... ; 5 A: Up.
  const std::string longCsi = "\033[1" + std::string(1000, ';') + "5A";
  const std::string longOsc = "\033]" + std::string(1000, 'x') + "\033\\";
  for (const std::string& seq : {longCsi, longOsc}) {
    const std::string input = seq + "q";
    // In one read.
    EXPECT_EQ(wordsOf(decode(input)), (std::vector<uint16_t>{0x1071}));
    // In small reads.
    DecoderState st;
    std::vector<InputEvent> out;
    for (size_t pos = 0; pos < input.size(); pos += 7) {
      decodeBytes(st, input.substr(pos, 7), kT0, out);
      // Checked after each small read, not just at the end, because the buffer would grow while
      // the sequence is still open.
      ASSERT_LT(st.pending.size(), kMaxPendingBytes);
    }
    EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1071}));
  }
}

TEST(InputDecoderGarbage, OverlongSequenceCutOffByTheTimeOutTypesNothing) {
  DecoderState st;
  std::vector<InputEvent> out;
  // ESC P alone would settle as Alt+P, but with text behind it it is an open string, so the
  // time-out must give neither that chord nor any of the 600 letters.
  decodeBytes(st, "\033P" + std::string(600, 'x'), kT0, out);  // a string, never ended
  decodeTimeout(st, kT0 + kEscTimeoutMs, out);
  decodeBytes(st, "q", kT0 + 100, out);
  EXPECT_EQ(wordsOf(out), (std::vector<uint16_t>{0x1071}));
}

}  // namespace
}  // namespace sslog
