// Small helpers that live beside the linking record's fields: the first
// letter of a type field in upper case, the period label of the journal and
// the account cards, the stop box and the page header of the processing
// protocol, and the table of the fourteen periods of a fiscal year that the
// merges and closings walk (the choice of its periods on the screen is in
// period_table_choice.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"

namespace orb::ledger {

// The first character of the text in upper case (Czech letters included).
char UpcaseFirstLetter(std::string_view text);
// "víceleté" for the all-years linking file (kind 11), "roku RR" for the
// year's file (kind 6), the current period "MM-RR" for any other kind.
std::string FormatPeriodLabel(uint8_t kind);
// The stop box of the processing protocol with the reason (at most 80).
void WriteProcessingStopped(std::string_view reason);
// The page header of processing protocols.
void PrintProcessingProtocolHeader();

#pragma pack(push, 1)
struct TPeriodTableEntry {
  uint8_t Selected;
  uint8_t KeptOutOfSelectAll;
  TStr<5> Period;  // "MM-RR"
};
#pragma pack(pop)
static_assert(sizeof(TPeriodTableEntry) == 8);
inline constexpr int kFiscalYearPeriods = 14;
using TPeriodTable = std::array<TPeriodTableEntry, kFiscalYearPeriods>;  // entries 1..14 at 0..13

// The periods of the current fiscal year in order, its first period first,
// the twelve months followed by the closing periods 13 and 14.
void ListPeriodsForMerge(TPeriodTable& table);
// The position 1..14 of the first entry with the period; 0 when none.
uint8_t FindPeriodInList(const TPeriodTable& table, std::string_view period);

}  // namespace orb::ledger
