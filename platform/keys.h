// PC key words (scan code in the high byte, character in the low byte, as
// the enhanced-keyboard BIOS delivers them) and the decoding of a terminal's
// input bytes into them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace orb::platform {

// Key words the program names.
inline constexpr uint16_t kKeyEsc = 0x011B, kKeyEnter = 0x1C0D, kKeyCtrlEnter = 0x1C0A, kKeyTab = 0x0F09,
                          kKeyShiftTab = 0x0F00, kKeyBackspace = 0x0E08, kKeySpace = 0x3920;
inline constexpr uint16_t kKeyUp = 0x4800, kKeyDown = 0x5000, kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyHome = 0x4700,
                          kKeyEnd = 0x4F00, kKeyPgUp = 0x4900, kKeyPgDn = 0x5100, kKeyIns = 0x5200, kKeyDel = 0x5300;
inline constexpr uint16_t kKeyCtrlLeft = 0x7300, kKeyCtrlRight = 0x7400, kKeyCtrlUp = 0x8D00, kKeyCtrlDown = 0x9100,
                          kKeyCtrlHome = 0x7700, kKeyCtrlEnd = 0x7500, kKeyCtrlPgUp = 0x8400, kKeyCtrlPgDn = 0x7600;
inline constexpr uint16_t kKeyGreyPlus = 0x4E2B, kKeyGreyMinus = 0x4A2D, kKeyGreyStar = 0x372A;
inline constexpr uint16_t kKeyMousePseudo = 0xFF00;
// F1..F12 and their Shift, Ctrl and Alt forms (n = 1..12).
constexpr uint16_t KeyF(int n) { return uint16_t((n <= 10 ? 0x3A + n : 0x85 + (n - 11)) << 8); }
constexpr uint16_t KeyShiftF(int n) { return uint16_t((n <= 10 ? 0x53 + n : 0x87 + (n - 11)) << 8); }
constexpr uint16_t KeyCtrlF(int n) { return uint16_t((n <= 10 ? 0x5D + n : 0x89 + (n - 11)) << 8); }
constexpr uint16_t KeyAltF(int n) { return uint16_t((n <= 10 ? 0x67 + n : 0x8B + (n - 11)) << 8); }
// Scan code of a character on the US keyboard (0 when it has none).
uint8_t ScanCodeOfChar(uint8_t ch);
// Alt with a letter, digit or punctuation key (0 when there is none).
uint16_t AltKeyOf(uint8_t ch);
// Ctrl with a letter: the control code with the letter's scan code.
uint16_t CtrlKeyWordOf(char letter);

// Shift, Ctrl and Alt bits of the BIOS flags.
inline constexpr uint16_t kFlagShift = 0x02, kFlagCtrl = 0x04, kFlagAlt = 0x08;

struct TDecodedInput {
  enum Kind : uint8_t {
    kIncomplete,  // the bytes may begin a longer sequence: wait for more
    kKey,
    kMouse,
    kSkip,   // bytes that give no key (unknown sequence, foreign character)
    kPaste,  // a bracketed paste: its bytes, as the terminal sent them, in paste
  };
  Kind kind = kSkip;
  size_t length = 0;  // bytes taken
  uint16_t key = 0;
  uint16_t flags = 0;  // kFlag* held with the key
  // kMouse: button 0 left, 1 middle, 2 right, -1 none (release of all in
  // X10 reports, or a motion); pressed or released; 1-based cell.
  int button = -1;
  bool pressed = false;
  bool motion = false;
  int column = 1, row = 1;
  std::string paste = {};
};

// The bracketed paste's markers; a paste that has not ended within this
// many bytes is taken as far as it came.
inline constexpr std::string_view kPasteStart = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";
inline constexpr size_t kPasteLimit = 65536;

// The keys a pasted text types: characters as they would be typed (CR, LF
// and other control characters dropped), at most `limit` of them.
std::vector<uint16_t> PastedKeys(std::string_view paste, TGlyphSet glyphs, size_t limit);

// The code page typed characters are given in: Latin 2 on a Latin 2 screen
// (the program turns screen text back into Kamenický), Kamenický on every
// other screen, as the program expects typed text.
TGlyphSet TypingGlyphSet(TGlyphSet screen);

// Decodes the input at the front of bytes (not empty). final: no more bytes
// will come soon (the escape wait has passed), so a lone Esc is Esc and a
// cut sequence is decoded as far as it goes. Characters above 127 arrive as
// UTF-8 and become their byte in the glyph set (see TypingGlyphSet); one the
// set lacks is skipped.
TDecodedInput DecodeTerminalInput(std::string_view bytes, bool final, TGlyphSet glyphs);

}  // namespace orb::platform
