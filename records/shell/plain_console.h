// The plain start screen: text lines written before the window system is
// in use (the banner, the command-line errors, the switch help, the session
// refusal, the farewell). Each write names a PC text colour. On a terminal
// the program stores the console's routines in the hooks before the start-up
// (apps/plain_screen.h: the cells from the cursor, in their colours). The
// defaults serve a run without a terminal, where standard output and input
// are all the console there is: the Kamenický text as UTF-8 on standard
// output (a pipe or a file shows no colours) and a key as one byte of
// standard input.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

enum TPlainColour : uint8_t {
  pcBlack = 0x00,
  pcGreen = 0x02,
  pcCyan = 0x03,
  pcLightGrey = 0x07,
  pcLightCyan = 0x0B,
  pcLightRed = 0x0C,
  pcYellow = 0x0E,
  pcWhite = 0x0F,
  pcHighlight = 0x0F,  // the highlighted lines of the start screen
  pcBlackOnLightGrey = 0x70,
  pcWhiteOnLightGrey = 0x7F,
};

// Writes a text at the cursor in the colour (no line end).
extern THook<void(uint8_t attr, std::string_view text)> PlainWriteHook;
// Ends the line.
extern THook<void()> PlainLineEndHook;
// Clears the screen.
extern THook<void()> PlainClearHook;
// Waits for one key and returns its key word (an extended key has 0 in the
// low byte). The default reads one byte of standard input; at its end it
// answers 0x0D without waiting.
extern THook<uint16_t()> PlainReadKeyHook;

void PlainWrite(uint8_t attr, std::string_view text);
void PlainWriteLn(uint8_t attr, std::string_view text);
void PlainLineEnd();
void PlainClear();
uint16_t PlainReadKey();

// The key prompt of the start screen: highlighted, on a new line,
// "Stisknete jakoukoliv klavesu ..." and a bell; waits for a key and ends the
// line when it was an extended key.
void PlainKeyPrompt();

void ResetPlainConsole();

}  // namespace orb::shell
