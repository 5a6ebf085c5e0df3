/*
 * Turns the bytes a terminal sends into 16-bit key words, mostly a scan code in the high byte and
 * a character in the low byte, and into mouse and paste events. DecodeTerminalInput looks at the
 * first bytes of the buffer, hands them to the decoder for their form (plain byte, UTF-8, CSI, SS3
 * or ESC prefix) and returns one item with the number of bytes it used. When the bytes may still
 * grow into something longer it answers kIncomplete, unless final says that they must be settled
 * now. No state is kept here between calls, so the caller holds the buffer and drops the used
 * bytes itself. PastedKeys runs the same decoder over the text of a paste.
 */
#include "platform/keys.h"

#include <cctype>
#include <string>

#include "base/utf8.h"
#include "platform/console_glyphs.h"

namespace orb::platform {

namespace {

// US keyboard scan codes of the characters 0x20..0x7E.
constexpr uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

// The keys whose Ctrl and Alt forms the terminal reports by modifiers.
enum TBase : uint8_t {
  // The order is that of the rows of kBase, which BaseKey indexes by these values; a new key needs
  // its row at the same place.
  bUp,
  bDown,
  bLeft,
  bRight,
  bHome,
  bEnd,
  bPgUp,
  bPgDn,
  bIns,
  bDel,
  bKp5,
  bKpPlus,
  bKpMinus,
  bKpStar,
  bKpEnter,
  bKpSlash,
  bTab,
  // Not a key but the number of rows in kBase, so it stays last.
  bCount
};
struct TBaseCodes {
  uint16_t plain, ctrl, alt;
};
// The enhanced keyboard's codes: plain, with Ctrl, with Alt.
constexpr TBaseCodes kBase[bCount] = {
    {0x4800, 0x8D00, 0x9800}, {0x5000, 0x9100, 0xA000}, {0x4B00, 0x7300, 0x9B00}, {0x4D00, 0x7400, 0x9D00},
    {0x4700, 0x7700, 0x9700}, {0x4F00, 0x7500, 0x9F00}, {0x4900, 0x8400, 0x9900}, {0x5100, 0x7600, 0xA100},
    {0x5200, 0x9200, 0xA200}, {0x5300, 0x9300, 0xA300}, {0x4C00, 0x8F00, 0x9C00}, {0x4E2B, 0x9000, 0x4E00},
    {0x4A2D, 0x8E00, 0x4A00}, {0x372A, 0x9600, 0x3700}, {0xE00D, 0xE00A, 0xA600}, {0xE02F, 0x9500, 0xA400},
    {0x0F09, 0x9400, 0xA500},
};

// Example: parameter 6 gives m = 5, which is Shift and Ctrl. Both 0 (no parameter sent) and 1 give
// no flags, and Meta counts as Alt.
uint16_t ModFlags(int mod) {
  // xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
  int m = mod > 1 ? mod - 1 : 0;
  uint16_t f = 0;
  if (m & 1) f |= kFlagShift;
  if (m & (2 | 8)) f |= kFlagAlt;
  if (m & 4) f |= kFlagCtrl;
  return f;
}

TDecodedInput Key(uint16_t key, size_t len, uint16_t flags = 0) {
  TDecodedInput d;
  d.kind = TDecodedInput::kKey;
  d.key = key;
  d.length = len;
  d.flags = flags;
  return d;
}

// Uses up len bytes that mean no key, so that the caller still moves past them.
TDecodedInput Skip(size_t len) {
  TDecodedInput d;
  d.kind = TDecodedInput::kSkip;
  d.length = len;
  return d;
}

// One word can show one modifier only: Alt wins over Ctrl, and Shift changes the word of Tab
// alone. The flags still carry them all, so Ctrl+Alt+Up is 0x9800 with both flags set.
TDecodedInput BaseKey(TBase b, uint16_t flags, size_t len) {
  const TBaseCodes& c = kBase[b];
  uint16_t k = c.plain;
  if (flags & kFlagAlt) k = c.alt;
  else if (flags & kFlagCtrl) k = c.ctrl;
  else if (b == bTab && (flags & kFlagShift)) k = kKeyShiftTab;
  return Key(k, len, flags);
}

// The same precedence as in BaseKey, but here Shift has a word of its own for each key. The
// callers pass n from 1 to 12.
TDecodedInput FunctionKey(int n, uint16_t flags, size_t len) {
  uint16_t k = KeyF(n);
  if (flags & kFlagAlt) k = KeyAltF(n);
  else if (flags & kFlagCtrl) k = KeyCtrlF(n);
  else if (flags & kFlagShift) k = KeyShiftF(n);
  return Key(k, len, flags);
}

// Scan codes of the Czech letters on the keys of the Czech layout.
uint8_t CzechScan(char32_t c) {
  switch (c) {
    case U'ě':
    case U'Ě': return 0x03;
    case U'š':
    case U'Š': return 0x04;
    case U'č':
    case U'Č': return 0x05;
    case U'ř':
    case U'Ř': return 0x06;
    case U'ž':
    case U'Ž': return 0x07;
    case U'ý':
    case U'Ý': return 0x08;
    case U'á':
    case U'Á': return 0x09;
    case U'í':
    case U'Í': return 0x0A;
    case U'é':
    case U'É': return 0x0B;
    case U'ú':
    case U'Ú': return 0x1A;
    case U'ů':
    case U'Ů': return 0x27;
    case U'§': return 0x28;
    // Utf8Char then builds a word with a zero high byte, known by its character alone.
    default: return 0;
  }
}

TDecodedInput ControlOrChar(uint8_t b, size_t len) {
  switch (b) {
    case 0x00: return Key(0x0300, len, kFlagCtrl);
    case 0x08:
    case 0x7F: return Key(kKeyBackspace, len);
    case 0x09: return Key(kKeyTab, len);
    // Enter sends CR, so a bare LF is taken as Ctrl+Enter.
    case 0x0A: return Key(kKeyCtrlEnter, len, kFlagCtrl);
    case 0x0D: return Key(kKeyEnter, len);
    case 0x1B: return Key(kKeyEsc, len);
    case 0x1C: return Key(0x2B1C, len, kFlagCtrl);
    case 0x1D: return Key(0x1B1D, len, kFlagCtrl);
    case 0x1E: return Key(0x071E, len, kFlagCtrl);
    case 0x1F: return Key(0x0C1F, len, kFlagCtrl);
    default: break;
  }
  // The control byte is turned back into its letter: 0x01 becomes 'A' and the word 0x1E01. Ctrl+H,
  // I, J and M never get here, as their bytes are Backspace, Tab, Ctrl+Enter and Enter above.
  if (b < 0x20) return Key(CtrlKeyWordOf(char('A' + b - 1)), len, kFlagCtrl);
  return Key(uint16_t(ScanCodeOfChar(b) << 8 | b), len);
}

// ESC followed by a key: Alt with that key.
TDecodedInput AltOf(uint8_t b, size_t len) {
  switch (b) {
    case 0x0D: return Key(0x1C00, len, kFlagAlt);
    case 0x7F:
    case 0x08: return Key(0x0E00, len, kFlagAlt);
    case 0x09: return Key(0xA500, len, kFlagAlt);
    case 0x1B: return Key(0x0100, len, kFlagAlt);
    case ' ': return Key(0x3920, len, kFlagAlt);
    default: break;
  }
  uint16_t k = AltKeyOf(b);
  if (k) return Key(k, len, kFlagAlt);
  // The length is 1, not len, so the second byte stays in the buffer for the next call. ESC and
  // "!" thus give Esc and then 0x0221.
  return Key(kKeyEsc, 1);  // Esc, then the character on its own
}

TDecodedInput Utf8Char(std::string_view s, bool final, TGlyphSet glyphs) {
  const TUtf8Char d = DecodeUtf8(s);
  // A character cut off at the end of the buffer waits for its other bytes; with final set it is
  // dropped.
  if (d.status == TUtf8Char::kIncomplete) return final ? Skip(d.length) : TDecodedInput{TDecodedInput::kIncomplete};
  if (d.status == TUtf8Char::kBad) return Skip(d.length);
  int byte = ByteOfGlyph(glyphs, d.code);
  // The glyph set has no byte for this character, so it cannot be typed and is passed over.
  if (byte < 0) return Skip(d.length);
  return Key(uint16_t(CzechScan(d.code) << 8 | byte), d.length);
}

// The finals that CSI and SS3 share: the cursor keys, the keypad's 5 and
// F1..F4.
bool SharedFinal(char fin, uint16_t flags, size_t len, TDecodedInput& key) {
  // key is written only when the answer is true; on false the caller goes on with its own finals.
  switch (fin) {
    case 'A': key = BaseKey(bUp, flags, len); return true;
    case 'B': key = BaseKey(bDown, flags, len); return true;
    case 'C': key = BaseKey(bRight, flags, len); return true;
    case 'D': key = BaseKey(bLeft, flags, len); return true;
    case 'H': key = BaseKey(bHome, flags, len); return true;
    case 'F': key = BaseKey(bEnd, flags, len); return true;
    case 'E': key = BaseKey(bKp5, flags, len); return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': key = FunctionKey(fin - 'P' + 1, flags, len); return true;
    default: return false;
  }
}

// CSI: ESC [ params final. start is the index after "ESC [".
TDecodedInput Csi(std::string_view s, size_t start, bool final, size_t prefix) {
  // Lengths count from the ESC at s[0], not from start; prefix is the length of "ESC [" by itself.
  size_t i = start;
  if (i < s.size() && s[i] == '<') {  // SGR mouse: ESC [ < b ; x ; y M|m
    ++i;
    int v[3] = {0, 0, 0};
    int k = 0;
    while (i < s.size()) {
      char ch = s[i];
      // Collects b, x and y. A third ";" ends the loop and is then refused as a final.
      if (ch >= '0' && ch <= '9') v[k] = v[k] * 10 + (ch - '0');
      else if (ch == ';' && k < 2) ++k;
      else break;
      ++i;
    }
    if (i >= s.size()) return final ? Skip(s.size()) : TDecodedInput{TDecodedInput::kIncomplete};
    char fin = s[i];
    if (fin != 'M' && fin != 'm') return Skip(i + 1);
    TDecodedInput d;
    d.length = i + 1;
    if (v[0] & 64) {  // wheel: no button of the PC mouse
      d.kind = TDecodedInput::kSkip;
      return d;
    }
    d.kind = TDecodedInput::kMouse;
    d.motion = (v[0] & 32) != 0;
    // The low two bits are the button, and 3 means none. Example: "ESC [ < 35;10;5M" has 35 = 32 +
    // 3, so it is a motion with button -1, not pressed, at column 10, row 5.
    int b = v[0] & 3;
    d.button = b == 3 ? -1 : b;
    d.pressed = fin == 'M' && b != 3;
    d.column = v[1] < 1 ? 1 : v[1];
    d.row = v[2] < 1 ? 1 : v[2];
    return d;
  }
  if (i < s.size() && s[i] == 'M' && i == start) {  // X10 mouse: ESC [ M b x y
    if (s.size() < i + 4) return final ? Skip(s.size()) : TDecodedInput{TDecodedInput::kIncomplete};
    TDecodedInput d;
    d.kind = TDecodedInput::kMouse;
    d.length = i + 4;
    // Each of the three bytes is sent with 32 added: a space, "!" and a double quote mean button 0
    // at column 1, row 2. The cast keeps bytes from 0x80 up positive where char is signed. A
    // release comes as button 3, so this form does not tell which button was let go.
    int cb = uint8_t(s[i + 1]) - 32;
    if (cb & 64) return Skip(i + 4);
    d.motion = (cb & 32) != 0;
    int b = cb & 3;
    d.button = b == 3 ? -1 : b;
    d.pressed = b != 3;
    d.column = uint8_t(s[i + 2]) - 32;
    d.row = uint8_t(s[i + 3]) - 32;
    if (d.column < 1) d.column = 1;
    if (d.row < 1) d.row = 1;
    return d;
  }
  if (i < s.size() && s[i] == '[' && i == start) {  // linux console F1..F5: ESC [ [ A..E
    // With nothing more to come this is Alt+[, and the second "[" is left for the next call.
    if (i + 1 >= s.size()) return final ? Key(AltKeyOf('['), i, kFlagAlt) : TDecodedInput{TDecodedInput::kIncomplete};
    char ch = s[i + 1];
    if (ch >= 'A' && ch <= 'E') return FunctionKey(ch - 'A' + 1, 0, i + 2);
    return Skip(i + 2);
  }
  int p[4] = {0, 0, 0, 0};
  int np = 0;
  while (i < s.size()) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      // Parameters after the fourth are read past but not stored.
      if (np < 4) p[np] = p[np] * 10 + (ch - '0');
    } else if (ch == ';') {
      ++np;
    } else if (ch >= 0x40 && ch <= 0x7E) {
      break;
    } else if (ch < 0x20 || ch > 0x7E) {
      // The length stops before the offending byte, which the next call decodes afresh; it may be
      // the ESC of a new sequence.
      return Skip(i);  // not a sequence after all
    }
    ++i;
  }
  if (i >= s.size()) {
    if (!final) return TDecodedInput{TDecodedInput::kIncomplete};
    // "ESC [" alone is Alt+[.
    if (i == start) return Key(AltKeyOf('['), prefix, kFlagAlt);
    return Skip(s.size());
  }
  char fin = s[i];
  size_t len = i + 1;
  // The modifier is the second parameter: "ESC [ 1;5A" gives p = {1, 5}, so Ctrl+Up, 0x8D00, with
  // length 6.
  int mod = np >= 1 ? p[1] : 0;
  uint16_t flags = ModFlags(mod);
  if (TDecodedInput key; SharedFinal(fin, flags, len, key)) return key;
  switch (fin) {
    case 'G': return BaseKey(bKp5, flags, len);
    case 'Z': return Key(kKeyShiftTab, len, kFlagShift);
    case '~':
      switch (p[0]) {
        case 1:
        case 7: return BaseKey(bHome, flags, len);
        case 2: return BaseKey(bIns, flags, len);
        case 3: return BaseKey(bDel, flags, len);
        case 4:
        case 8: return BaseKey(bEnd, flags, len);
        case 5: return BaseKey(bPgUp, flags, len);
        case 6: return BaseKey(bPgDn, flags, len);
        case 11:
        case 12:
        case 13:
        case 14:
        // The numbers skip 16 and 22, so the amount taken off grows by one after each gap: 15 is
        // F5, 17 is F6, 21 is F10 and 23 is F11.
        case 15: return FunctionKey(p[0] - 10, flags, len);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return FunctionKey(p[0] - 11, flags, len);
        case 23:
        case 24: return FunctionKey(p[0] - 12, flags, len);
        default: return Skip(len);
      }
    default: return Skip(len);
  }
}

// SS3: ESC O [modifier] final.
TDecodedInput Ss3(std::string_view s, size_t start, bool final, size_t prefix) {
  // Here the modifier stands right before the final: "ESC O 5 P" is Ctrl+F1.
  size_t i = start;
  int mod = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') mod = mod * 10 + (s[i++] - '0');
  if (i >= s.size()) {
    if (!final) return TDecodedInput{TDecodedInput::kIncomplete};
    // "ESC O" with nothing after it is Alt+O; with digits but no final it is dropped.
    return i == start ? Key(AltKeyOf('O'), prefix, kFlagAlt) : Skip(s.size());
  }
  uint16_t flags = ModFlags(mod);
  size_t len = i + 1;
  if (TDecodedInput key; SharedFinal(s[i], flags, len, key)) return key;
  switch (s[i]) {
    case 'k': return BaseKey(bKpPlus, flags, len);
    case 'm': return BaseKey(bKpMinus, flags, len);
    case 'j': return BaseKey(bKpStar, flags, len);
    case 'M': return BaseKey(bKpEnter, flags, len);
    case 'o': return BaseKey(bKpSlash, flags, len);
    default: return Skip(len);
  }
}

TDecodedInput AddAlt(TDecodedInput d) {
  // ESC before a whole sequence (Alt sent as ESC-prefix by the terminal).
  if (d.kind != TDecodedInput::kKey) return d;
  // The sequence was decoded without its leading ESC, which is counted in here. "ESC ESC [ A"
  // comes in as 0x4800 with length 3 and leaves as 0x9800 with length 4.
  d.length += 1;
  // The word is already the Alt form, from the sequence's own modifier.
  if (d.flags & kFlagAlt) return d;
  uint16_t k = d.key;
  for (const auto& c : kBase)
    if (c.plain == k || c.ctrl == k) {
      d.key = c.alt;
      d.flags |= kFlagAlt;
      return d;
    }
  for (int n = 1; n <= 12; ++n)
    if (k == KeyF(n) || k == KeyShiftF(n) || k == KeyCtrlF(n)) {
      d.key = KeyAltF(n);
      d.flags |= kFlagAlt;
      return d;
    }
  // A key found in neither search keeps its word and flags.
  return d;
}

}  // namespace

TGlyphSet TypingGlyphSet(TGlyphSet screen) { return screen == gsLatin2 ? gsLatin2 : gsKamenicky; }

uint8_t ScanCodeOfChar(uint8_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return kScan[ch - 0x20];
  return 0;
}

// Returns 0 when the character has no Alt word, which AltOf relies on. The digits run on from
// 0x7800 for "1" to 0x8000 for "9", and "0" follows with 0x8100. Letters give the same word in
// either case.
uint16_t AltKeyOf(uint8_t ch) {
  if (ch >= '1' && ch <= '9') return uint16_t((0x78 + (ch - '1')) << 8);
  switch (ch) {
    case '0': return 0x8100;
    case '-': return 0x8200;
    case '=': return 0x8300;
    case '[': return 0x1A00;
    case ']': return 0x1B00;
    case ';': return 0x2700;
    case '\'': return 0x2800;
    case '`': return 0x2900;
    case '\\': return 0x2B00;
    case ',': return 0x3300;
    case '.': return 0x3400;
    case '/': return 0x3500;
    default: break;
  }
  if (std::isalpha(ch)) return uint16_t(ScanCodeOfChar(ch) << 8);
  return 0;
}

// Expects a letter, in either case: "c" gives scan code 0x2E and 0x43 - 64 = 3, so 0x2E03.
uint16_t CtrlKeyWordOf(char letter) {
  auto up = uint8_t(std::toupper(uint8_t(letter)));
  return uint16_t(ScanCodeOfChar(up) << 8 | (up - 64));
}

TDecodedInput DecodeTerminalInput(std::string_view s, bool final, TGlyphSet glyphs) {
  if (s.empty()) return TDecodedInput{TDecodedInput::kIncomplete};
  auto b = uint8_t(s[0]);
  if (b >= 0x80) return Utf8Char(s, final, glyphs);
  if (b != 0x1B) return ControlOrChar(b, 1);
  // A lone ESC may be the Esc key or the start of a sequence; only final decides for the key.
  if (s.size() == 1) return final ? Key(kKeyEsc, 1) : TDecodedInput{TDecodedInput::kIncomplete};
  auto n = uint8_t(s[1]);
  // Must be tested before Csi, which would take the marker for an ordinary sequence and let the
  // pasted text through as typed keys.
  if (n == '[' && s.size() >= kPasteStart.size() && s.substr(0, kPasteStart.size()) == kPasteStart) {
    const size_t end = s.find(kPasteEnd, kPasteStart.size());
    // A paste without its end marker is waited for only until the buffer reaches kPasteLimit;
    // then, or with final, what has come is delivered as the whole paste.
    if (end == std::string_view::npos && !final && s.size() < kPasteLimit)
      return TDecodedInput{TDecodedInput::kIncomplete};
    TDecodedInput d{TDecodedInput::kPaste};
    const size_t stop = end == std::string_view::npos ? s.size() : end;
    d.paste = std::string(s.substr(kPasteStart.size(), stop - kPasteStart.size()));
    d.length = end == std::string_view::npos ? s.size() : end + kPasteEnd.size();
    return d;
  }
  // The buffer holds just the beginning of the paste marker, so more bytes must come before it can
  // be told from another sequence.
  if (n == '[' && !final && s.size() < kPasteStart.size() && kPasteStart.substr(0, s.size()) == s)
    return TDecodedInput{TDecodedInput::kIncomplete};
  if (n == '[') return Csi(s, 2, final, 2);
  if (n == 'O') return Ss3(s, 2, final, 2);
  if (n == 0x1B && s.size() >= 3 && (s[2] == '[' || s[2] == 'O')) {
    TDecodedInput d = s[2] == '[' ? Csi(s.substr(1), 2, final, 2) : Ss3(s.substr(1), 2, final, 2);
    if (d.kind == TDecodedInput::kIncomplete) return d;
    return AddAlt(d);
  }
  // Two ESCs may open an Alt sequence as above; with final they are Alt+Esc, from AltOf.
  if (n == 0x1B && s.size() == 2 && !final) return TDecodedInput{TDecodedInput::kIncomplete};
  // ESC before a character of several bytes is Esc alone; the character is decoded whole by the
  // next call.
  if (n >= 0x80) return Key(kKeyEsc, 1);
  return AltOf(n, 2);
}

// limit counts keys, not bytes. Example: "a", a tab and "b" give two keys, 0x1E61 and 0x3062.
std::vector<uint16_t> PastedKeys(std::string_view paste, TGlyphSet glyphs, size_t limit) {
  std::vector<uint16_t> keys;
  size_t at = 0;
  while (at < paste.size() && keys.size() < limit) {
    const uint8_t b = uint8_t(paste[at]);
    if (b < 0x20 || b == 0x7F) {  // line breaks, tabs, escapes: no part of a field's text
      ++at;
      continue;
    }
    // As ESC is passed over above, pasted text is decoded only as characters, never as a sequence.
    // final is true because no more text follows, so a cut-off character at the end is dropped.
    TDecodedInput d = DecodeTerminalInput(paste.substr(at), true, glyphs);
    // Moves on by at least one byte, so the loop ends whatever length comes back.
    at += std::max<size_t>(d.length, 1);
    if (d.kind == TDecodedInput::kKey) keys.push_back(d.key);
  }
  return keys;
}

}  // namespace orb::platform
