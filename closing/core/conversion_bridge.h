// The conversion bridge "PREV<YYYY>.FRM" of the forms folder: a text file
// that maps old accounts to new ones by six-character masks when a firm
// renumbers its accounts at the turn of the year. Line 1 is the title; every
// further line holding "=" (after its ";" comment is dropped) is a pair
// "old = new". A "?" of the old mask matches any character; a "?" of the new
// mask keeps the account's own character.
//
// The opening period 14 carries the balance-sheet closing records and the
// saldokonto of period 13 through the bridge; without a bridge file the
// closing records are copied unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::closing {

struct TBridgeEntry {
  uint16_t Line = 0;  // the count of pair lines accepted so far, from 1
  std::string Old;    // at most 6 characters
  std::string New;
};
using TConversionBridge = std::vector<TBridgeEntry>;
using TBridgeProtocol = std::function<void(std::string_view line)>;

// The definition file of the current period's year, cut to 79 characters.
std::string ConversionBridgeFileName();

// False only when the file cannot be opened; error tells whether any line
// was faulty. The list and the flag are cleared first.
bool LoadConversionBridge(TConversionBridge& list, const TBridgeProtocol& protocol, bool& error);
// Overlapping old masks: the lowest and highest account of each mask are
// tested against every other entry. Sets error on a finding, never clears it.
void CheckConversionBridge(const TConversionBridge& list, const TBridgeProtocol& protocol, bool& error);
// Converts the account by the first entry that matches; then the amounts are
// added to the totals and one line is written. No match: nothing changes.
void ConvertAccountByBridge(const TConversionBridge& list, std::string& account, double amount1, double amount2,
                            double& total1, double& total2, std::string_view note, const TBridgeProtocol& protocol);
void FreeConversionBridge(TConversionBridge& list);

// The batch check of the bridge: load, check, free; nothing is converted.
void RunConversionBridge(const TBridgeProtocol& protocol);

// The saldokonto part of the carry-over, which the receivables module
// fills: every live entry of period 13's saldokonto is converted by the
// bridge (ConvertAccountByBridge on its account, MD, DAL and invoice number)
// and added to period 14's saldokonto, made anew, as an opening-state entry.
// False when the period-14 saldokonto could not be made or closed.
extern THook<bool(const TConversionBridge& list, double& total1, double& total2)> CarrySaldoThroughBridgeHook;

// The first phase of the opening of period 14, into the run's protocol.
bool CarryOverThroughBridge();

}  // namespace orb::closing
