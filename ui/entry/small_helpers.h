// Small routines the shell and several modules share: the test of commands
// that need exclusive use of the data, range and bit helpers, empty default
// procedures, a procedure-table setter, the keypad "+" binding in entry
// screens, the default characters of the statement print, the Alt-key help
// lines, the memory line, and the amount product of a small-asset movement.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "base/pstring.h"
#include "common/dates.h"

namespace orb::ui {

// Menu commands that need the data for this station alone: 143, 145, 152,
// 154, 166, 168, 170, 171, 401, 443..455 and 489..491.
bool IsExclusiveCommand(uint16_t command);
// low <= value <= high as unsigned 16-bit numbers.
bool InRange(uint16_t value, uint16_t low, uint16_t high);
inline void SetBits(uint16_t& word, uint16_t mask) { word = uint16_t(word | mask); }
inline void ClearBits(uint16_t& word, uint16_t mask) { word = uint16_t(word & ~mask); }
void EmptyText(std::string& text);
void EmptyPrintTitle(std::string& text);

// Slot n (from 0) of a table of procedures := proc; a table too short grows.
template <typename Proc>
void SetHandlerSlot(Proc proc, std::vector<Proc>& table, size_t n) {
  if (table.size() <= n) table.resize(n + 1);
  table[n] = std::move(proc);
}

// The keypad "+" (key 4E2Bh) in the entry-screen key table.
inline constexpr uint16_t kKeypadPlusKey = 0x4E2B;
inline constexpr uint8_t kPlusKeyExitCommand = 46;
// Binds it, once, to command 46 (leave the entry screen).
void BindPlusKeyExit();
// When bound, binds it back to the command it had before (none when it had
// none) and clears the flag.
void UnbindPlusKey();
bool PlusKeyBound();

// The default characters of the receivables module's statement print.
struct TStatementCharacters {
  char openBracket = 0, closeBracket = 0;  // "[" "]"
  char debitLine = 0, creditLine = 0;      // "-" "-"
  char totalLine = 0;                      // "="
  char separator = 0;                      // code 240
  char mark = 0;                           // "*"
  bool switch1 = false, switch2 = false, switch3 = false;
};
void SetStatementCharacterDefaults(TStatementCharacters& c);

// What the Alt-key help lines read of the shell and the VAT settings. Each
// default is that of a fresh station: full access, no phrases mode, no VAT
// rates loaded (the rate texts are blanks), printer port 1. The date whose
// rates the lines show is the program's working date.
struct TAltHelpSources {
  THook<uint8_t(int16_t command)> accessRight{[](int16_t) { return uint8_t(0); },
                                              TStandIn{"AltHelpSources().accessRight", "shell"}};
  THook<bool()> phrasesMode{[] { return false; }, TStandIn{"AltHelpSources().phrasesMode", "shell"}};
  THook<void(int32_t dayNumber)> selectVatRatesForDate{[](int32_t) {}};
  THook<std::string()> reducedVatRate{[] { return std::string(3, ' '); }};
  THook<std::string()> basicVatRate{[] { return std::string(3, ' '); }};
  THook<int32_t()> workingDate{[] { return int32_t(common::WorkingDate()); }};
  THook<int()> printerPort{[] { return 1; }};
};
TAltHelpSources& AltHelpSources();

// The lines of the " Alt + klávesa " window, in Kamenický with the colour
// bytes 1 to 3; an empty string is an empty row.
std::vector<std::string> AltKeyHelpTexts();
// Writes them from column 2 of rows 1, 2, ... of the current window in the
// window's hint colours (colors[1..3]; colors[0] the text colour).
void AltKeyHelpLines(const uint8_t colors[4]);

// "MemAV " + free heap (6 wide) + "b " + "MaxAV " + largest block (6 wide) +
// "b " at row 1, column 1 in yellow (14).
std::string MemoryLineText();
void ShowMemoryLine();

// The current small-asset movement record: amount at byte 164 := amount at
// byte 152 x amount at byte 158 (6-byte reals). The small-assets module
// points the hook at its record; nothing is done while it gives null.
extern THook<uint8_t*()> SmallAssetMovementRecordHook;
void SmallAssetMovementAmount();

struct TSmallHelperState {
  bool plusKeyBound = false;
  uint8_t plusKeyPrevious = 0;  // the key's command before it was bound
};
TSmallHelperState& SmallHelperState();
void ResetSmallHelpers();

}  // namespace orb::ui
