/*
 * Collects helpers for the entry screens: a temporary meaning for the keypad plus key, the help
 * lines for the Alt keys, a memory line, and the amount of a small asset movement. The plus key's
 * state lives in g_state, and binding and unbinding must come in pairs so that the earlier command
 * returns. The help texts get access rights, VAT rates and the printer port through replaceable
 * sources, and are built apart from the code that draws them.
 */
#include "ui/entry/small_helpers.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "common/memory.h"

namespace orb::ui {
using namespace orb::common;

namespace {
TSmallHelperState g_state;
TAltHelpSources g_sources;

// Pads but never cuts: 42 in width 6 gets four spaces, while a seven-digit number takes seven
// columns.
std::string RightAligned(size_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}
}  // namespace

// Gives null by default, which makes SmallAssetMovementAmount do nothing until a record is
// supplied.
THook<uint8_t*()> SmallAssetMovementRecordHook{[]() -> uint8_t* { return nullptr; },
                                               TStandIn{"SmallAssetMovementRecordHook", "smallassets"}};

TSmallHelperState& SmallHelperState() { return g_state; }
TAltHelpSources& AltHelpSources() { return g_sources; }

// Forgets the saved plus-key command without touching the key table, so UnbindPlusKey has to run
// first while the key is bound.
void ResetSmallHelpers() {
  g_state = TSmallHelperState{};
  g_sources.accessRight.Reset();
  g_sources.phrasesMode.Reset();
  g_sources.selectVatRatesForDate.Reset();
  g_sources.reducedVatRate.Reset();
  g_sources.basicVatRate.Reset();
  g_sources.workingDate.Reset();
  g_sources.printerPort.Reset();
  SmallAssetMovementRecordHook.Reset();
}

bool IsExclusiveCommand(uint16_t c) {
  switch (c) {
    case 143:
    case 145:
    case 152:
    case 154:
    case 166:
    case 168:
    case 170:
    case 171:
    case 401: return true;
    // Both ranges include their ends: 443 and 455 count, 456 does not.
    default: return (c >= 443 && c <= 455) || (c >= 489 && c <= 491);
  }
}

bool InRange(uint16_t value, uint16_t low, uint16_t high) { return low <= value && value <= high; }

void EmptyText(std::string& text) { text.clear(); }
void EmptyPrintTitle(std::string& text) { text.clear(); }

// The key table holds the "+" character for the keypad key too, and the
// entry screens bind it to their plus command; unbinding puts back what the
// key was bound to before, so that "+" keeps working in number fields.
void BindPlusKeyExit() {
  // A second binding would save the exit command itself as the previous one, and unbinding could
  // no longer restore the original.
  if (g_state.plusKeyBound) return;
  TKeyTable& t = EntryState().EntryKeyTable;
  const uint8_t key[1] = {uint8_t(kKeypadPlusKey & 0xFF)};
  uint8_t command = 0;
  size_t pos = 0;
  // Just a result of 2 is taken as a found command; otherwise 0 is remembered and bound again on
  // unbinding.
  g_state.plusKeyPrevious = MatchKeySequence(t, key, 1, command, pos) == 2 ? command : 0;
  BindCommandKey(t, t.bytes.size(), kPlusKeyExitCommand, 1, kKeypadPlusKey, 0);
  g_state.plusKeyBound = true;
}

void UnbindPlusKey() {
  if (!g_state.plusKeyBound) return;
  TKeyTable& t = EntryState().EntryKeyTable;
  BindCommandKey(t, t.bytes.size(), g_state.plusKeyPrevious, 1, kKeypadPlusKey, 0);
  g_state.plusKeyBound = false;
}

bool PlusKeyBound() { return g_state.plusKeyBound; }

void SetStatementCharacterDefaults(TStatementCharacters& c) {
  c.openBracket = '[';
  c.closeBracket = ']';
  c.debitLine = '-';
  c.creditLine = '-';
  c.totalLine = '=';
  c.separator = char(240);
  c.mark = '*';
  c.switch1 = true;
  c.switch2 = true;
  c.switch3 = false;
}

std::vector<std::string> AltKeyHelpTexts() {
  TAltHelpSources& s = g_sources;
  // Must come before the two VAT lines below, which read the rates chosen here for the working
  // date.
  s.selectVatRatesForDate(s.workingDate());
  const bool phrases = s.phrasesMode();
  // Zero means full access; a line whose command has another value is left out, so the list's
  // length varies with the user's rights.
  auto full = [&](int16_t command) { return s.accessRight(command) == 0; };
  std::vector<std::string> lines;
  auto line = [&](std::string_view key, std::string_view description) {
    std::string t;
    // Control characters 1, 2 and 3 switch colours inside the text: 1 before the key, 2 before the
    // description, 3 for highlighted names.
    t += '\x01';
    t += key;
    t += '\x02';
    t += description;
    lines.push_back(std::move(t));
  };
  line("Ins", " Speciální znaky"_kam);
  if (phrases && full(806))
    line("A", std::string(" - Fráze  ["_kam) +
                  "\x03"
                  "Ctrl_Tab"
                  "\x02"
                  "]");
  if (full(807)) line("B", " - Barvy"_kam);
  if (full(808)) line("C", " - Kalendář"_kam);
  if (!phrases && full(810)) line("D", " - Diář"_kam);
  if (full(817))
    line("E", std::string(" - Vykoná příkazy ze souboru "_kam) +
                  "\x03"
                  "EXEC.BAT");
  if (full(818)) line("F", " - Formuláře"_kam);
  if (full(819)) line("G", " - Provoz programu"_kam);
  if (full(820)) line("I", " - Informace"_kam);
  if (full(822)) line("L", " - Legislativa"_kam);
  if (full(823)) line("M", " - Příkazy operačního systému"_kam);
  if (full(824)) line("N", " - Nabídka souborů s dokumentací"_kam);
  // Needs both rights, and is hidden in phrases mode, as the diary line is.
  if (!phrases && full(825) && full(497)) line("O", " - Období"_kam);
  if (full(826)) line("P", " - Poznámky"_kam);
  if (full(827))
    line("Q", std::string(" - Prohlížení "_kam) +
                  "\x03"
                  "DBF"
                  "\x02" +
                  std::string(" souborů"_kam));
  if (full(828)) line("S", " - Sestavy"_kam);
  if (full(829)) line("V", " - Vzkazy"_kam);
  line("Y", std::string(" - Základ pro "_kam) + s.reducedVatRate() + std::string(" DPH z částky s daní"_kam));
  line("Z", std::string(" - Základ pro "_kam) + s.basicVatRate() + std::string(" DPH z částky s daní"_kam));
  lines.emplace_back();
  if (phrases) lines.emplace_back();
  lines.push_back(std::string("\x01[1,2,3,4]\x02 Výstup tisku -> "_kam) +
                  "\x03"
                  "LPT" +
                  std::to_string(s.printerPort()) + " \x02");
  return lines;
}

void AltKeyHelpLines(const uint8_t colors[4]) {
  int row = 1;
  for (const std::string& t : AltKeyHelpTexts()) {
    if (!t.empty()) WriteColorsInWindow(2, row, ScreenCodePage(t), colors);
    // Empty texts draw nothing but still take a row, which keeps the gap above the printer line.
    ++row;
  }
}

std::string MemoryLineText() {
  const TMemoryState& m = MemoryState();
  // SIZE_MAX stands for "no limit", and then the heap's own figure is used. Otherwise the rest of
  // the limit counts: 600000 with 150000 in use gives 450000.
  size_t freeHeap = m.limit == SIZE_MAX ? HeapMaxAvail() : m.limit - m.inUse;
  return "MemAV " + RightAligned(freeHeap, 6) + "b " + "MaxAV " + RightAligned(HeapMaxAvail(), 6) + "b ";
}

void ShowMemoryLine() { platform::FastWrite(1, 1, MemoryLineText(), 14); }

// Multiplies the six-byte reals at offsets 152 and 158 and stores the product at 164, so 3 and
// 12.5 give 37.5. The record must reach at least 170 bytes. Copying with memcpy avoids reading the
// packed fields through a misaligned pointer.
void SmallAssetMovementAmount() {
  uint8_t* r = SmallAssetMovementRecordHook();
  if (r == nullptr) return;
  TReal48 a, b;
  std::memcpy(&a, r + 152, 6);
  std::memcpy(&b, r + 158, 6);
  TReal48 p(a.ToDouble() * b.ToDouble());
  std::memcpy(r + 164, &p, 6);
}

}  // namespace orb::ui
