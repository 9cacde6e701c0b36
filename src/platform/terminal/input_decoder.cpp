#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <array>

#include "platform/bios_keys.h"
#include "platform/cp437.h"

namespace sslog {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr unsigned kModLocks = kModCapsLock | kModNumLock;

// ---------------------------------------------------------------------------------------------
// UTF-8

// Bytes of a UTF-8 character from its first byte; 0 for a byte that cannot begin one.
int utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// One character from the front of `s`: the bytes it takes, 0 when it is not all here yet,
// -1 when the first byte is no good (it alone is dropped and the next one read afresh).
int decodeUtf8(std::string_view s, char32_t& cp) {
  const auto lead = static_cast<uint8_t>(s[0]);
  const int len = utf8Length(lead);
  if (len <= 1) {
    cp = lead;
    return len == 1 ? 1 : -1;
  }
  uint32_t value = lead & (0x7Fu >> len);
  for (int i = 1; i < len; ++i) {
    if (static_cast<size_t>(i) >= s.size()) return 0;
    const auto b = static_cast<uint8_t>(s[static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) return -1;
    value = (value << 6) | (b & 0x3Fu);
  }
  const bool overlong = (len == 3 && value < 0x800) || (len == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  cp = value;
  return len;
}

// ---------------------------------------------------------------------------------------------
// Tokens: where the next piece of input ends, before anything is made of it.

enum class TokenKind : uint8_t {
  Incomplete,  // needs more bytes
  Drop,        // bytes that mean nothing here
  Byte,        // one ASCII or control byte
  Utf8,        // one multi-byte character
  Esc,         // the ESC key
  Csi,         // ESC [ ... final
  LinuxF,      // ESC [ [ A..E, the Linux console's F1..F5
  Ss3,         // ESC O [digits] final
  String,      // ESC P / ESC ] / ESC _ ... up to BEL or ESC backslash
};

struct Token {
  TokenKind kind = TokenKind::Incomplete;
  size_t length = 0;  // bytes taken, a leading Alt ESC included
  size_t start = 0;   // where the token proper begins (after a leading Alt ESC)
  bool alt = false;   // an ESC came first: the key was typed with Alt
};

Token token(TokenKind kind, size_t length) { return Token{kind, length, 0, false}; }

// ESC and the byte after it, settled as Alt with that byte (ESC [ alone is Alt+[).
Token altByte() { return Token{TokenKind::Byte, 2, 1, true}; }

Token pendingOr(bool settling, Token settled) {
  return settling ? settled : token(TokenKind::Incomplete, 0);
}

bool isFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

Token scanCsi(std::string_view s, bool settling) {
  if (s.size() == 2) return pendingOr(settling, altByte());
  if (s[2] == '[') {
    if (s.size() == 3) return pendingOr(settling, token(TokenKind::Drop, 3));
    return isFinalByte(static_cast<uint8_t>(s[3])) ? token(TokenKind::LinuxF, 4)
                                                   : token(TokenKind::Drop, 3);
  }
  const bool marked = s[2] >= '<' && s[2] <= '?';
  for (size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b >= 0x30 && b <= 0x3F) continue;
    // rxvt ends its Shift forms with '$' (ESC [ 2 $ is Shift+Ins); replies mark theirs.
    if (b == '$' && !marked) return token(TokenKind::Csi, i + 1);
    if (b >= 0x20 && b <= 0x2F) continue;
    if (isFinalByte(b)) return token(TokenKind::Csi, i + 1);
    return token(TokenKind::Drop, i);  // a control breaks the sequence; it is read again
  }
  return pendingOr(settling, token(TokenKind::Drop, s.size()));
}

Token scanSs3(std::string_view s, bool settling) {
  if (s.size() == 2) return pendingOr(settling, altByte());
  for (size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if ((b >= '0' && b <= '9') || b == ';') continue;  // old xterms: SS3 2 P is Shift+F1
    if (isFinalByte(b)) return token(TokenKind::Ss3, i + 1);
    return i == 2 ? altByte() : token(TokenKind::Drop, i);
  }
  return pendingOr(settling, token(TokenKind::Drop, s.size()));
}

// No terminal puts a control other than its terminators in a string: a control there is a
// key typed after a string that never ended (Enter, Backspace, Tab ...). The string ends
// before it, and it is read again.
bool endsString(uint8_t b) { return (b < 0x20 && b != '\a' && b != kEsc) || b == 0x7F; }

// The string up to `i` given up unended; ESC and the introducer alone are Alt with it.
Token stringCut(size_t i) { return i == 2 ? altByte() : token(TokenKind::Drop, i); }

Token scanString(std::string_view s, bool settling) {
  for (size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if (b == '\a') return token(TokenKind::String, i + 1);
    if (endsString(b)) return stringCut(i);
    if (b != kEsc) continue;
    // A last ESC may begin the ST; settled, it is the ESC key typed after the string.
    if (i + 1 == s.size()) return pendingOr(settling, stringCut(i));
    if (s[i + 1] == '\\') return token(TokenKind::String, i + 2);
    return token(TokenKind::Drop, i);
  }
  return pendingOr(settling, s.size() == 2 ? altByte() : token(TokenKind::Drop, s.size()));
}

// OSC, DCS, APC, PM and SOS: strings up to BEL or ST.
bool isStringIntroducer(char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }

Token scanText(std::string_view s, bool settling) {
  if (static_cast<uint8_t>(s[0]) < 0x80) return token(TokenKind::Byte, 1);
  char32_t cp = 0;
  const int n = decodeUtf8(s, cp);
  if (n > 0) return token(TokenKind::Utf8, static_cast<size_t>(n));
  if (n < 0) return token(TokenKind::Drop, 1);
  return pendingOr(settling, token(TokenKind::Drop, s.size()));
}

// The token after a leading ESC, as typed with Alt.
Token withAlt(Token t) {
  if (t.kind == TokenKind::Incomplete) return t;
  if (t.kind == TokenKind::Drop) return token(TokenKind::Drop, t.length + 1);
  return Token{t.kind, t.length + 1, t.start + 1, true};
}

Token scanEscape(std::string_view s, bool settling) {
  if (s.size() == 1) return pendingOr(settling, token(TokenKind::Esc, 1));
  switch (s[1]) {
    case '[': return scanCsi(s, settling);
    case 'O': return scanSs3(s, settling);
    case kEsc: break;
    default:
      if (isStringIntroducer(s[1])) return scanString(s, settling);
      return withAlt(scanText(s.substr(1), settling));
  }
  const Token altEsc{TokenKind::Esc, 2, 1, true};
  if (s.size() == 2) return pendingOr(settling, altEsc);
  // rxvt sends Alt with a cursor key as ESC and the key's own sequence.
  if (s[2] == '[' || s[2] == 'O') return withAlt(scanEscape(s.substr(1), settling));
  return altEsc;
}

Token scanToken(std::string_view s, bool settling) {
  return s[0] == kEsc ? scanEscape(s, settling) : scanText(s, settling);
}

// ---------------------------------------------------------------------------------------------
// CSI parameters: fields split by ';', sub-fields by ':'.

constexpr int kNone = -1;
constexpr size_t kMaxFields = 8;
constexpr size_t kMaxSubs = 8;

struct CsiSeq {
  char marker = 0;        // '?', '>', '<' or '=' before the parameters
  char intermediate = 0;  // '$' of a mode report
  char final = 0;
  bool bad = false;       // a marker in the middle: nothing we know
  size_t fields = 0;      // 0 when there were no parameter bytes at all
  std::array<std::array<int, kMaxSubs>, kMaxFields> value{};  // kNone where empty
  std::array<size_t, kMaxFields> subs{};  // sub-fields given in each field
};

void addDigit(CsiSeq& c, size_t field, size_t sub, int digit) {
  if (field >= kMaxFields || sub >= kMaxSubs) return;
  int& v = c.value[field][sub];
  if (v == kNone) v = 0;
  if (v < 100000000) v = v * 10 + digit;  // saturates: no overflow from a run of digits
  c.subs[field] = std::max(c.subs[field], sub + 1);
}

// `body` is what follows ESC [ (or ESC O), the final byte included.
CsiSeq parseCsi(std::string_view body) {
  CsiSeq c;
  for (auto& field : c.value) field.fill(kNone);
  size_t i = 0;
  if (body.size() > 1 && body[0] >= '<' && body[0] <= '?') c.marker = body[i++];
  size_t field = 0, sub = 0;
  bool any = false;
  for (; i + 1 < body.size(); ++i) {
    const char ch = body[i];
    if (ch >= '0' && ch <= '9') {
      addDigit(c, field, sub, ch - '0');
    } else if (ch == ';') {
      ++field;
      sub = 0;
    } else if (ch == ':') {
      ++sub;
    } else if (ch >= 0x20 && ch <= 0x2F) {
      c.intermediate = ch;
      continue;
    } else {
      c.bad = true;
    }
    any = true;
  }
  c.fields = any ? field + 1 : 0;
  c.final = body.empty() ? 0 : body.back();
  return c;
}

int get(const CsiSeq& c, size_t field, size_t sub = 0, int fallback = kNone) {
  if (field >= kMaxFields || sub >= kMaxSubs) return fallback;
  const int v = c.value[field][sub];
  return v == kNone ? fallback : v;
}

// The modifier bits of a "1 + bits" parameter (missing: none).
unsigned modsFrom(int param) {
  return param >= 1 ? static_cast<unsigned>(param - 1) & 0xFFu : 0u;
}

// ---------------------------------------------------------------------------------------------
// Emitting keys

// A key as the terminal reported it, before it becomes a BIOS word.
struct KeyReport {
  unsigned mods = 0;        // kMod* bits
  int event = 1;            // 1 press, 2 repeat, 3 release
  bool viaCsi = false;      // the modifiers came in a parameter (lock bits may be there)
  bool kittyForm = false;   // the form itself shows kitty (an event type, alternate keys)
  bool pasted = false;      // typed by a paste
};

bool kittyActive(const DecoderState& st) { return st.kittyFlags != 0 || st.sawModifierEvents; }

bool locksKnown(const DecoderState& st, const KeyReport& r) {
  return r.viaCsi && (kittyActive(st) || r.kittyForm || (r.mods & kModLocks) != 0);
}

// Shift, Ctrl, Alt and lock bits of the shift byte. `ownGroup` is the modifier a modifier
// key event is about: its held state comes from the key events, not from the parameter.
uint8_t shiftByte(const DecoderState& st, unsigned mods, unsigned ownGroup, bool locks) {
  const bool shiftSides = st.leftShift || st.rightShift;
  const bool shift = ownGroup == kModShift ? shiftSides : (mods & kModShift) != 0;
  const bool ctrl = ownGroup == kModCtrl ? st.leftCtrl || st.rightCtrl : (mods & kModCtrl) != 0;
  const bool alt = ownGroup == kModAlt ? st.leftAlt || st.rightAlt : (mods & kModAlt) != 0;
  unsigned f = 0;
  if (shift) {
    if (st.rightShift) f |= kFlagRightShift;
    // A Shift the terminal never named a side for is the left one.
    if (st.leftShift || !st.rightShift) f |= kFlagLeftShift;
  }
  if (ctrl) f |= kFlagCtrl;
  if (alt) f |= kFlagAlt;
  if (locks && (mods & kModCapsLock) != 0) f |= kFlagCapsLock;
  if (locks && (mods & kModNumLock) != 0) f |= kFlagNumLock;
  return static_cast<uint8_t>(f);
}

// A key event's modifiers are the truth: a modifier released unseen is let go here.
void forgetReleasedModifiers(DecoderState& st, unsigned mods) {
  if ((mods & kModShift) == 0) st.leftShift = st.rightShift = false;
  if ((mods & kModCtrl) == 0) st.leftCtrl = st.rightCtrl = false;
  if ((mods & kModAlt) == 0) st.leftAlt = st.rightAlt = false;
}

void emitWord(DecoderState& st, uint16_t word, const KeyReport& r, std::vector<InputEvent>& out) {
  if (word == 0) return;
  if (r.viaCsi) forgetReleasedModifiers(st, r.mods);
  InputEvent e;
  e.kind = InputKind::Key;
  e.keyWord = word;
  e.locksKnown = locksKnown(st, r);
  if (e.locksKnown) st.lockMods = r.mods & kModLocks;
  e.shiftFlags = shiftByte(st, r.mods, 0, e.locksKnown);
  e.repeat = r.event == 2;
  e.release = r.event == 3;
  e.pasted = r.pasted;
  out.push_back(e);
}

void emitNamed(DecoderState& st, BiosKey key, const KeyReport& r, std::vector<InputEvent>& out) {
  emitWord(st, namedKeyWord(key, r.mods), r, out);
}

// A typed character: ASCII printables with the US key that types them, the rest by code page
// 437 (the key's scan when the terminal named the key). Controls and unmapped ones are lost.
void typeCharacter(DecoderState& st, char32_t cp, uint8_t scan, const KeyReport& r,
                   std::vector<InputEvent>& out) {
  if (cp < 0x20 || cp == 0x7F) return;
  if (cp < 0x80) {
    if (scan == 0) scan = asciiScanCode(cp);
    emitWord(st, characterKeyWord(static_cast<uint8_t>(cp), scan, r.mods), r, out);
    return;
  }
  const int ch = cp437FromUnicode(cp);
  if (ch < 0) return;
  emitWord(st, characterKeyWord(static_cast<uint8_t>(ch), scan, r.mods), r, out);
}

// A single byte typed outside a sequence, or after ESC (Alt).
void typeByte(DecoderState& st, uint8_t b, unsigned mods, std::vector<InputEvent>& out) {
  KeyReport r{mods};
  if (b >= 0x20 && b < 0x7F) return typeCharacter(st, b, 0, r, out);
  if (b == 0x0D) return emitNamed(st, BiosKey::Enter, r, out);
  if (b == 0x09) {
    // The console's keymaps send ESC Tab for Shift+Tab (and for Alt+Tab alike): there it
    // is the way back a field, not an Alt chord.
    if (st.linuxConsole && r.mods == kModAlt) r.mods = kModShift;
    return emitNamed(st, BiosKey::Tab, r, out);
  }
  if (b == 0x08 || b == 0x7F) return emitNamed(st, BiosKey::Backspace, r, out);
  r.mods |= kModCtrl;
  if (b == 0x0A) return emitNamed(st, BiosKey::Enter, r, out);  // Ctrl+Enter sends LF
  if (b >= 0x01 && b <= 0x1A) {
    const auto letter = static_cast<uint8_t>('a' + b - 1);
    return emitWord(st, characterKeyWord(letter, asciiScanCode(letter), r.mods), r, out);
  }
  // NUL and 1C..1F come from Ctrl with the keys that have them on a PC.
  constexpr std::array<char, 5> kCtrlKeys = {'2', '\\', ']', '6', '-'};
  if (b != 0 && (b < 0x1C || b > 0x1F)) return;
  const char key = kCtrlKeys[b == 0 ? 0 : static_cast<size_t>(b) - 0x1B];
  emitWord(st, characterKeyWord(0, asciiScanCode(static_cast<uint8_t>(key)), r.mods), r, out);
}

// ---------------------------------------------------------------------------------------------
// Key tables of the terminals

// A final byte of a CSI or SS3 key: the key and the modifiers the form itself implies.
struct FinalKey {
  char final;
  BiosKey key;
  unsigned mods;
};

constexpr std::array<FinalKey, 17> kCsiFinals = {{
    {'A', BiosKey::Up, 0},
    {'B', BiosKey::Down, 0},
    {'C', BiosKey::Right, 0},
    {'D', BiosKey::Left, 0},
    {'E', BiosKey::KpBegin, 0},  // keypad 5 without Num Lock
    {'F', BiosKey::End, 0},
    {'G', BiosKey::KpBegin, 0},  // the Linux console's keypad 5 without Num Lock
    {'H', BiosKey::Home, 0},
    {'P', BiosKey::F1, 0},  // with modifiers; a bare CSI P is kitty's F1 or st's Delete
    {'Q', BiosKey::F2, 0},
    {'R', BiosKey::F3, 0},  // unless it is a cursor position report
    {'S', BiosKey::F4, 0},
    {'Z', BiosKey::Tab, kModShift},  // back-tab
    {'a', BiosKey::Up, kModShift},    // rxvt Shift+Up
    {'b', BiosKey::Down, kModShift},  // rxvt Shift+Down
    {'c', BiosKey::Right, kModShift}, // rxvt Shift+Right
    {'d', BiosKey::Left, kModShift},  // rxvt Shift+Left
}};

constexpr std::array<FinalKey, 31> kSs3Finals = {{
    {'A', BiosKey::Up, 0},
    {'B', BiosKey::Down, 0},
    {'C', BiosKey::Right, 0},
    {'D', BiosKey::Left, 0},
    {'E', BiosKey::KpBegin, 0},
    {'F', BiosKey::End, 0},
    {'H', BiosKey::Home, 0},
    {'P', BiosKey::F1, 0},
    {'Q', BiosKey::F2, 0},
    {'R', BiosKey::F3, 0},
    {'S', BiosKey::F4, 0},
    // konsole's Shift+Enter. The keypad's Enter sends the same only in application keypad
    // mode, which this program never asks for; in the numeric mode terminals start in it
    // sends CR. So it is taken as Shift+Enter, and no terminal loses a key.
    {'M', BiosKey::Enter, kModShift},
    {'j', BiosKey::KpMultiply, 0},  // application keypad *
    {'k', BiosKey::KpAdd, 0},       // application keypad +
    {'m', BiosKey::KpSubtract, 0},  // application keypad -
    {'o', BiosKey::KpDivide, 0},    // application keypad /
    {'n', BiosKey::KpDecimal, kModNumLock},  // application keypad . (it sends digits: Num Lock)
    {'p', BiosKey::Kp0, kModNumLock},
    {'q', BiosKey::Kp1, kModNumLock},
    {'r', BiosKey::Kp2, kModNumLock},
    {'s', BiosKey::Kp3, kModNumLock},
    {'t', BiosKey::Kp4, kModNumLock},
    {'u', BiosKey::Kp5, kModNumLock},
    {'v', BiosKey::Kp6, kModNumLock},
    {'w', BiosKey::Kp7, kModNumLock},
    {'x', BiosKey::Kp8, kModNumLock},
    {'y', BiosKey::Kp9, kModNumLock},
    {'a', BiosKey::Up, kModCtrl},     // rxvt Ctrl+Up
    {'b', BiosKey::Down, kModCtrl},   // rxvt Ctrl+Down
    {'c', BiosKey::Right, kModCtrl},  // rxvt Ctrl+Right
    {'d', BiosKey::Left, kModCtrl},   // rxvt Ctrl+Left
}};

// st's keys while the keypad is in numeric mode: st sends the VT100 editing commands for
// them, with the whole body fixed. No terminal sends these to a program for anything else.
struct FixedKey {
  std::string_view body;  // after ESC [, the final byte included
  BiosKey key;
  unsigned mods;
};

constexpr std::array<FixedKey, 9> kStKeys = {{
    {"J", BiosKey::End, kModCtrl},       // Ctrl+End: erase below
    {"K", BiosKey::End, kModShift},      // Shift+End: erase to the end of the line
    {"2J", BiosKey::Home, kModShift},    // Shift+Home: erase the screen
    {"4h", BiosKey::Insert, 0},          // Insert: insert mode on
    {"4l", BiosKey::Insert, kModShift},  // Shift+Insert: insert mode off
    {"L", BiosKey::Insert, kModCtrl},    // Ctrl+Insert: insert a line
    {"P", BiosKey::Delete, 0},           // Delete: delete a character (not while kitty speaks)
    {"M", BiosKey::Delete, kModCtrl},    // Ctrl+Delete: delete a line
    {"2K", BiosKey::Delete, kModShift},  // Shift+Delete: erase the line
}};

// The numbers of CSI n ~ keys (VT220, xterm, the Linux console, rxvt).
struct TildeKey {
  int number;
  BiosKey key;
  unsigned mods;
};

constexpr std::array<TildeKey, 29> kTildeKeys = {{
    {1, BiosKey::Home, 0},    // VT220 Find, the Linux console's Home
    {2, BiosKey::Insert, 0},
    {3, BiosKey::Delete, 0},
    {4, BiosKey::End, 0},     // VT220 Select, the Linux console's End
    {5, BiosKey::PgUp, 0},
    {6, BiosKey::PgDn, 0},
    {7, BiosKey::Home, 0},    // rxvt Home
    {8, BiosKey::End, 0},     // rxvt End
    {11, BiosKey::F1, 0},
    {12, BiosKey::F2, 0},
    {13, BiosKey::F3, 0},
    {14, BiosKey::F4, 0},
    {15, BiosKey::F5, 0},
    {17, BiosKey::F6, 0},
    {18, BiosKey::F7, 0},
    {19, BiosKey::F8, 0},
    {20, BiosKey::F9, 0},
    {21, BiosKey::F10, 0},
    {23, BiosKey::F11, 0},
    {24, BiosKey::F12, 0},
    {25, BiosKey::F3, kModShift},   // rxvt and the Linux console: Shift+F3 is F13
    {26, BiosKey::F4, kModShift},
    {28, BiosKey::F5, kModShift},
    {29, BiosKey::F6, kModShift},
    {31, BiosKey::F7, kModShift},
    {32, BiosKey::F8, kModShift},
    {33, BiosKey::F9, kModShift},
    {34, BiosKey::F10, kModShift},
    {57427, BiosKey::KpBegin, 0},  // kitty KP_BEGIN
}};

// kitty's key numbers for keys that are not characters (and the C0 ones it keeps).
struct KittyKey {
  int code;
  BiosKey key;
};

constexpr std::array<KittyKey, 27> kKittyKeys = {{
    {27, BiosKey::Esc},
    {13, BiosKey::Enter},
    {9, BiosKey::Tab},
    {127, BiosKey::Backspace},
    {8, BiosKey::Backspace},  // modifyOtherKeys may name Backspace by BS
    {57399, BiosKey::Kp0},
    {57400, BiosKey::Kp1},
    {57401, BiosKey::Kp2},
    {57402, BiosKey::Kp3},
    {57403, BiosKey::Kp4},
    {57404, BiosKey::Kp5},
    {57405, BiosKey::Kp6},
    {57406, BiosKey::Kp7},
    {57407, BiosKey::Kp8},
    {57408, BiosKey::Kp9},
    {57409, BiosKey::KpDecimal},
    {57410, BiosKey::KpDivide},
    {57411, BiosKey::KpMultiply},
    {57412, BiosKey::KpSubtract},
    {57413, BiosKey::KpAdd},
    {57414, BiosKey::KpEnter},
    {57417, BiosKey::Left},   // KP_LEFT
    {57418, BiosKey::Right},  // KP_RIGHT
    {57419, BiosKey::Up},     // KP_UP
    {57420, BiosKey::Down},   // KP_DOWN
    {57421, BiosKey::PgUp},   // KP_PAGE_UP
    {57422, BiosKey::PgDn},   // KP_PAGE_DOWN
}};

// The rest of the keypad's cursor block, kept apart to keep the table above readable.
constexpr std::array<KittyKey, 5> kKittyKeypadBlock = {{
    {57423, BiosKey::Home},     // KP_HOME
    {57424, BiosKey::End},      // KP_END
    {57425, BiosKey::Insert},   // KP_INSERT
    {57426, BiosKey::Delete},   // KP_DELETE
    {57427, BiosKey::KpBegin},  // KP_BEGIN
}};

// kitty's modifier keys alone, with the held state each one drives.
struct ModifierKey {
  int code;
  unsigned group;
  bool DecoderState::*held;
};

constexpr std::array<ModifierKey, 6> kModifierKeys = {{
    {57441, kModShift, &DecoderState::leftShift},   // LEFT_SHIFT
    {57447, kModShift, &DecoderState::rightShift},  // RIGHT_SHIFT
    {57442, kModCtrl, &DecoderState::leftCtrl},     // LEFT_CONTROL
    {57448, kModCtrl, &DecoderState::rightCtrl},    // RIGHT_CONTROL
    {57443, kModAlt, &DecoderState::leftAlt},       // LEFT_ALT
    {57449, kModAlt, &DecoderState::rightAlt},      // RIGHT_ALT
}};

constexpr int kKittyCapsLock = 57358;
constexpr int kKittyNumLock = 57360;
constexpr int kKittyPrivateFirst = 57344;  // kitty's keys live in the private use area
constexpr int kKittyPrivateLast = 63743;

template <typename Row, size_t N>
const Row* findRow(const std::array<Row, N>& table, auto matches) {
  for (const Row& row : table) {
    if (matches(row)) return &row;
  }
  return nullptr;
}

const KittyKey* findKittyKey(int code) {
  auto same = [code](const KittyKey& k) { return k.code == code; };
  const KittyKey* k = findRow(kKittyKeys, same);
  return k != nullptr ? k : findRow(kKittyKeypadBlock, same);
}

// ---------------------------------------------------------------------------------------------
// CSI keys

KeyReport reportFrom(const CsiSeq& c, unsigned extraMods) {
  KeyReport r;
  r.mods = modsFrom(get(c, 1, 0, 1)) | extraMods;
  const int event = get(c, 1, 1, 1);
  r.event = event >= 1 && event <= 3 ? event : 1;
  r.viaCsi = true;
  r.kittyForm = c.subs[1] >= 2 || (c.final == 'u' && c.subs[0] >= 2);
  return r;
}

bool isAsciiLetter(char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The character a key gives when the terminal sent no text for it (releases, chords).
char32_t keyCharacter(int code, int shifted, int base, unsigned mods) {
  // A chord on another layout goes by the key's place on the US one (Ctrl+C is Ctrl+C).
  if ((mods & (kModCtrl | kModAlt)) != 0 && code >= 0x80 && base > 0 && base < 0x80) {
    code = base;
    shifted = kNone;
  }
  auto ch = static_cast<char32_t>(code);
  if ((mods & kModShift) != 0) ch = shifted > 0 ? static_cast<char32_t>(shifted) : asciiShifted(ch);
  // Caps Lock turns letters only, and Shift turns them back, as on the PC.
  if ((mods & kModCapsLock) != 0 && isAsciiLetter(ch)) ch ^= 0x20;
  return ch;
}

// A character key the kitty way: CSI code[:shifted[:base]] ; mods[:event] [; text] u.
void kittyCharacter(DecoderState& st, const CsiSeq& c, unsigned alt,
                    std::vector<InputEvent>& out) {
  const KeyReport r = reportFrom(c, alt);
  const int code = get(c, 0, 0, 0);
  const int base = get(c, 0, 2);
  // The key's place on the keyboard comes from the base layout key when there is one.
  const int place = base > 0 && base < 0x80 ? base : code;
  const uint8_t scan = place > 0 && place < 0x80 ? asciiScanCode(static_cast<uint32_t>(place)) : 0;
  const bool chord = (r.mods & (kModCtrl | kModAlt)) != 0;
  if (!chord && c.subs[2] > 0) {
    for (size_t i = 0; i < c.subs[2]; ++i) {
      const int cp = get(c, 2, i, 0);
      if (cp > 0 && cp <= 0x10FFFF) typeCharacter(st, static_cast<char32_t>(cp), scan, r, out);
    }
    return;
  }
  typeCharacter(st, keyCharacter(code, get(c, 0, 1), base, r.mods), scan, r, out);
}

// The lock bits a lock key's event leaves. Its own lock turns on its press, as the PC
// keyboard turns it: the terminal may still report the state from before the key (kitty
// 0.26 sends the unlocking press and its release with the lock bit set). The other lock is
// as the event tells it.
unsigned lockKeyMods(DecoderState& st, int code, const KeyReport& r) {
  unsigned own = 0;  // Scroll Lock has no bit here
  if (code == kKittyCapsLock) own = kModCapsLock;
  if (code == kKittyNumLock) own = kModNumLock;
  unsigned locks = (r.mods & kModLocks & ~own) | (st.lockMods & own);
  if (r.event == 1) locks ^= own;
  st.lockMods = locks;
  return (r.mods & ~kModLocks) | locks;
}

// A modifier or lock key alone (kitty): no key word, the shift byte as it is now.
void modifierKey(DecoderState& st, const ModifierKey* key, int code, const CsiSeq& c,
                 std::vector<InputEvent>& out) {
  const KeyReport r = reportFrom(c, 0);
  unsigned group = 0;
  unsigned mods = r.mods;
  if (key != nullptr) {
    st.*(key->held) = r.event != 3;
    group = key->group;
    st.lockMods = r.mods & kModLocks;
  } else {
    mods = lockKeyMods(st, code, r);
  }
  st.sawModifierEvents = true;
  InputEvent e;
  e.kind = InputKind::Modifier;
  e.locksKnown = true;
  e.shiftFlags = shiftByte(st, mods, group, true);
  e.repeat = r.event == 2;
  e.release = r.event == 3;
  out.push_back(e);
}

void csiU(DecoderState& st, const CsiSeq& c, unsigned alt, std::vector<InputEvent>& out) {
  const int code = get(c, 0, 0, 0);
  const ModifierKey* mod =
      findRow(kModifierKeys, [code](const ModifierKey& m) { return m.code == code; });
  if (mod != nullptr) return modifierKey(st, mod, code, c, out);
  if (code >= kKittyCapsLock && code <= kKittyNumLock) {
    return modifierKey(st, nullptr, code, c, out);
  }
  if (const KittyKey* k = findKittyKey(code)) return emitNamed(st, k->key, reportFrom(c, alt), out);
  // The rest of kitty's private keys (F13.., media, Super ...) have no PC key.
  if (code >= kKittyPrivateFirst && code <= kKittyPrivateLast) return;
  if (code > 0 && code < 0x20) return;
  kittyCharacter(st, c, alt, out);
}

// xterm's modifyOtherKeys: CSI 27 ; mods ; code ~ with the character as typed.
void modifyOtherKeys(DecoderState& st, const CsiSeq& c, unsigned alt,
                     std::vector<InputEvent>& out) {
  const KeyReport r = reportFrom(c, alt);
  const int code = get(c, 2, 0, 0);
  const KittyKey* k = code < 0x80 ? findKittyKey(code) : nullptr;
  if (k != nullptr) return emitNamed(st, k->key, r, out);
  if (code < 0x20 || code > 0x10FFFF) return;
  typeCharacter(st, keyCharacter(code, kNone, kNone, r.mods), 0, r, out);
}

// CSI n ~, and rxvt's CSI n $ / ^ / @ that put Shift / Ctrl / both in the final byte.
void csiNumbered(DecoderState& st, const CsiSeq& c, unsigned alt, unsigned finalMods,
                 std::vector<InputEvent>& out) {
  const int n = get(c, 0, 0, kNone);
  if (finalMods == 0 && n == 27) return modifyOtherKeys(st, c, alt, out);
  if (finalMods == 0 && n == 200) {
    st.inPaste = true;
    st.pasteBytes = 0;
    return;
  }
  const TildeKey* k = findRow(kTildeKeys, [n](const TildeKey& t) { return t.number == n; });
  if (k != nullptr) emitNamed(st, k->key, reportFrom(c, alt | finalMods | k->mods), out);
}

void csiLetter(DecoderState& st, const CsiSeq& c, unsigned alt, std::vector<InputEvent>& out) {
  const FinalKey* k = findRow(kCsiFinals, [&c](const FinalKey& f) { return f.final == c.final; });
  // CSI 1 ; mods X is the only numbered form of these keys.
  if (k == nullptr || get(c, 0, 0, 1) != 1) return;
  emitNamed(st, k->key, reportFrom(c, alt | k->mods), out);
}

void ss3Key(DecoderState& st, std::string_view body, unsigned alt, std::vector<InputEvent>& out) {
  const CsiSeq c = parseCsi(body);
  const FinalKey* k = findRow(kSs3Finals, [&c](const FinalKey& f) { return f.final == c.final; });
  if (k == nullptr) return;
  KeyReport r;
  r.mods = alt | k->mods | modsFrom(get(c, c.fields >= 2 ? 1 : 0, 0, 1));
  emitNamed(st, k->key, r, out);
}

// ---------------------------------------------------------------------------------------------
// Mouse and replies

void sgrMouse(DecoderState& st, const CsiSeq& c, std::vector<InputEvent>& out) {
  const int b = get(c, 0), x = get(c, 1), y = get(c, 2);
  if (c.fields != 3 || c.intermediate != 0 || b < 0 || x < 1 || y < 1) return;
  if ((b & (64 | 128)) != 0) return;  // the wheel and extra buttons: nothing a PC mouse has
  // Button numbers 0 left, 1 middle, 2 right, 3 none, as our bits 0 left, 1 right, 2 middle.
  constexpr std::array<unsigned, 4> kButtonBits = {0x01, 0x04, 0x02, 0x00};
  const unsigned bit = kButtonBits[static_cast<size_t>(b & 3)];
  unsigned held = st.mouseButtons;
  if (c.final == 'm') held &= bit != 0 ? ~bit : 0u;
  else held = bit != 0 ? held | bit : 0u;  // motion with no button means none is held
  st.mouseButtons = static_cast<uint8_t>(held & 0x07);
  InputEvent e;
  e.kind = InputKind::Mouse;
  e.mouseRow = y;
  e.mouseCol = x;
  e.mouseButtons = st.mouseButtons;
  unsigned flags = 0;
  if ((b & 4) != 0) flags |= kFlagLeftShift;
  if ((b & 8) != 0) flags |= kFlagAlt;
  if ((b & 16) != 0) flags |= kFlagCtrl;
  e.shiftFlags = static_cast<uint8_t>(flags);
  out.push_back(e);
}

void emitReply(std::vector<InputEvent>& out, ReplyKind kind, int value) {
  InputEvent e;
  e.kind = InputKind::Reply;
  e.reply = kind;
  e.replyValue = value;
  out.push_back(e);
}

void csiReply(DecoderState& st, const CsiSeq& c, std::vector<InputEvent>& out) {
  const bool query = c.marker == '?';
  if (query && c.intermediate == 0 && c.final == 'u') {
    st.kittyFlags = get(c, 0, 0, 0);
    return emitReply(out, ReplyKind::KittyFlags, st.kittyFlags);
  }
  if (query && c.final == 'c') return emitReply(out, ReplyKind::DeviceAttributes, 0);
  if (query && c.intermediate == '$' && c.final == 'y') {
    const bool sync = get(c, 0) == 2026;
    return emitReply(out, sync ? ReplyKind::SyncOutput : ReplyKind::Other,
                     sync ? get(c, 1, 0, 0) : 0);
  }
  // The modifier level xterm reports; a missing level is 0.
  if (c.marker == '>' && c.intermediate == 0 && c.final == 'm' && get(c, 0) == 4) {
    return emitReply(out, ReplyKind::ModifyOtherKeys, get(c, 1, 0, 0));
  }
  // The extended cursor report and the secondary device attributes.
  if ((query && c.final == 'R') || (c.marker == '>' && c.final == 'c')) {
    emitReply(out, ReplyKind::Other, 0);
  }
}

// DECRPSS, the answer to a DECRQSS: DCS Ps $ r Pt ST. xterm puts 1 for a valid request,
// DEC's manuals 0, so Ps is not read; the cursor style's Pt is "n SP q" with n in 0..6.
// Other strings are replies nobody asked for.
void stringReply(std::string_view body, std::vector<InputEvent>& out) {
  if (body.size() < 2 || body[1] != 'P') return;
  std::string_view s = body.substr(2);
  s.remove_suffix(s.ends_with('\a') ? 1 : 2);
  const size_t r = s.find("$r");
  if (r == std::string_view::npos || r > 1) return;
  const std::string_view pt = s.substr(r + 2);
  if (pt.size() == 3 && pt[0] >= '0' && pt[0] <= '6' && pt.ends_with(" q")) {
    return emitReply(out, ReplyKind::CursorStyle, pt[0] - '0');
  }
  emitReply(out, ReplyKind::Other, 0);
}

// CSI row ; col R. CSI 1 ; mods R is F3 with modifiers, so row 1 counts only as 1 ; 1.
bool isCursorReport(const CsiSeq& c) {
  return c.final == 'R' && c.fields == 2 && (get(c, 0, 0, 1) != 1 || get(c, 1, 0, 1) == 1);
}

// st's fixed forms. A bare CSI P is F1 once the terminal speaks kitty's protocol, which
// sends it for F1; st never speaks it.
bool stKey(DecoderState& st, std::string_view body, unsigned alt, std::vector<InputEvent>& out) {
  if (body == "P" && kittyActive(st)) return false;
  const FixedKey* k = findRow(kStKeys, [body](const FixedKey& f) { return f.body == body; });
  if (k == nullptr) return false;
  emitNamed(st, k->key, KeyReport{alt | k->mods}, out);
  return true;
}

void dispatchCsi(DecoderState& st, std::string_view body, unsigned alt,
                 std::vector<InputEvent>& out) {
  const CsiSeq c = parseCsi(body);
  if (c.bad) return;
  if (c.marker == '<') {
    if (c.final == 'M' || c.final == 'm') sgrMouse(st, c, out);
    return;
  }
  if (c.marker != 0) return csiReply(st, c, out);
  if (c.intermediate != 0 || stKey(st, body, alt, out)) return;
  if (isCursorReport(c)) return emitReply(out, ReplyKind::Other, 0);
  switch (c.final) {
    case 'u': return csiU(st, c, alt, out);
    case '~': return csiNumbered(st, c, alt, 0, out);
    case '$': return csiNumbered(st, c, alt, kModShift, out);
    case '^': return csiNumbered(st, c, alt, kModCtrl, out);
    case '@': return csiNumbered(st, c, alt, kModCtrl | kModShift, out);
    default: return csiLetter(st, c, alt, out);
  }
}

// ---------------------------------------------------------------------------------------------
// Bracketed paste: every character typed as a key

void typePasted(DecoderState& st, char32_t cp, std::vector<InputEvent>& out) {
  KeyReport r;
  r.pasted = true;
  if (cp == '\r') return emitNamed(st, BiosKey::Enter, r, out);
  typeCharacter(st, cp, 0, r, out);  // other controls are lost there
}

void pasteByte(DecoderState& st, uint8_t b, std::vector<InputEvent>& out) {
  if (b < 0x80) {
    st.pasteUtf8.clear();  // an unfinished character before it is lost
    return typePasted(st, b, out);
  }
  if (b >= 0xC0) st.pasteUtf8.clear();
  st.pasteUtf8.push_back(static_cast<char>(b));
  char32_t cp = 0;
  const int n = decodeUtf8(st.pasteUtf8, cp);
  if (n == 0) return;
  st.pasteUtf8.clear();
  if (n > 0) typePasted(st, cp, out);
}

void endPaste(DecoderState& st) {
  st.inPaste = false;
  st.pasteUtf8.clear();
}

// One step inside a paste; returns `pos` unchanged when the end marker may be arriving.
size_t pasteStep(DecoderState& st, std::string_view buf, size_t pos, bool settling,
                 std::vector<InputEvent>& out) {
  // A paste that never stops is ended by its size: what comes after the bound is keys.
  if (st.pasteBytes >= kMaxPasteBytes) {
    endPaste(st);
    return pos;
  }
  if (buf[pos] != kEsc) {
    pasteByte(st, static_cast<uint8_t>(buf[pos]), out);
    return pos + 1;
  }
  const std::string_view rest = buf.substr(pos);
  if (rest.starts_with(kPasteEnd)) {
    endPaste(st);
    return pos + kPasteEnd.size();
  }
  if (!settling && kPasteEnd.starts_with(rest)) return pos;
  st.pasteUtf8.clear();
  return pos + 1;  // any other ESC in pasted text is a control: lost
}

// ---------------------------------------------------------------------------------------------
// The loop

void dispatch(DecoderState& st, const Token& t, std::string_view s,
              std::vector<InputEvent>& out) {
  const std::string_view body = s.substr(t.start, t.length - t.start);
  const KeyReport alt{t.alt ? kModAlt : 0u};
  switch (t.kind) {
    case TokenKind::Byte: return typeByte(st, static_cast<uint8_t>(body[0]), alt.mods, out);
    case TokenKind::Utf8: {
      char32_t cp = 0;
      decodeUtf8(body, cp);
      return typeCharacter(st, cp, 0, alt, out);
    }
    case TokenKind::Esc: return emitNamed(st, BiosKey::Esc, alt, out);
    case TokenKind::Csi: return dispatchCsi(st, body.substr(2), alt.mods, out);
    case TokenKind::LinuxF:
      if (body[3] >= 'A' && body[3] <= 'E') emitNamed(st, functionKey(body[3] - 'A'), alt, out);
      return;
    case TokenKind::Ss3: return ss3Key(st, body.substr(2), alt.mods, out);
    case TokenKind::String: return stringReply(body, out);
    case TokenKind::Incomplete:
    case TokenKind::Drop: return;
  }
}

// Decodes from the front of `buf`; returns the bytes used. Settling, nothing waits for more.
size_t run(DecoderState& st, std::string_view buf, bool settling, std::vector<InputEvent>& out) {
  size_t pos = 0;
  while (pos < buf.size()) {
    if (st.inPaste) {
      const size_t next = pasteStep(st, buf, pos, settling, out);
      if (next == pos && st.inPaste) break;
      st.pasteBytes += next - pos;
      pos = next;
      continue;
    }
    const Token t = scanToken(buf.substr(pos), settling);
    if (t.kind == TokenKind::Incomplete) break;
    // A sequence too long to be kept pending is skipped even when it came in one read, so
    // that it means the same however the reads split it.
    if (st.overlong) {
      st.overlong = false;
      st.skippedBytes = 0;
    } else if (t.length <= kMaxPendingBytes) dispatch(st, t, buf.substr(pos), out);
    pos += t.length;
  }
  return pos;
}

// Keeps the head of an over-long sequence (what tells its kind) and its last byte (which may
// begin its terminator); the rest is skipped. One that goes on past kMaxSkippedBytes is
// given up whole, and the bytes after it are read afresh.
void cutShort(DecoderState& st) {
  st.skippedBytes += st.pending.size() - 4;
  const char last = st.pending.back();
  st.pending.resize(3);
  st.pending.push_back(last);
  st.overlong = true;
  if (st.skippedBytes <= kMaxSkippedBytes) return;
  st.pending.clear();
  st.overlong = false;
  st.skippedBytes = 0;
}

bool pendingString(const DecoderState& st) {
  return st.pending.size() >= 2 && st.pending[0] == kEsc && isStringIntroducer(st.pending[1]);
}

}  // namespace

void decodeBytes(DecoderState& state, std::string_view bytes, int64_t nowMs,
                 std::vector<InputEvent>& out, bool continued) {
  // What waited too long is settled first: an ESC typed alone stays the ESC key.
  if (!continued) decodeTimeout(state, nowMs, out);
  if (bytes.empty()) return;
  state.lastByteMs = nowMs;
  const bool hadPending = !state.pending.empty();
  std::string buf = std::move(state.pending);
  state.pending.clear();
  buf.append(bytes);
  const size_t used = run(state, buf, false, out);
  if (used == buf.size()) return;
  // A sequence still unended is timed from now when its bytes so far came with earlier ones.
  if (used > 0 || !hadPending || continued) state.pendingSinceMs = nowMs;
  state.pending.assign(buf, used);
  if (state.pending.size() >= kMaxPendingBytes) cutShort(state);
}

void decodeTimeout(DecoderState& state, int64_t nowMs, std::vector<InputEvent>& out) {
  const int64_t deadline = decoderDeadline(state);
  if (deadline < 0 || nowMs < deadline) return;
  // The paste fell silent without its end marker: what comes now is typed.
  if (state.inPaste) endPaste(state);
  std::string buf = std::move(state.pending);
  state.pending.clear();
  run(state, buf, true, out);  // settling, every byte is used (an over-long head is dropped)
  state.pending.clear();
}

int64_t decoderDeadline(const DecoderState& state) {
  if (state.inPaste) return state.lastByteMs + kPasteSilenceMs;
  if (state.pending.empty()) return -1;
  // A string may be long and come in many reads: a silence ends it, not a time from its start.
  if (pendingString(state)) return state.lastByteMs + kEscTimeoutMs;
  return state.pendingSinceMs + kEscTimeoutMs;
}

}  // namespace sslog
