// The state report "Stav drobného majetku" of the cards in the current
// period in nine arrangements (by inventory number, by name, by responsible
// person, by cost centre with the inventory number or the stock item, by
// each location, and the recapitulation by cost centre and kind), and the
// ledger report "Hlavní kniha drobného majetku": the cards' total prices on
// the state and write-off accounts of their kinds. Both sort the cards into
// the card file's work index (key 11) and print into the report output;
// the conditions dialogs are the screens'.
#pragma once
#include <cstdint>
#include <string>

#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_report_pattern.h"

namespace orb::smallassets {

inline constexpr int kSmallAssetStateReportTypes = 9;
inline constexpr int kSmallAssetCardWorkIndex = 11;

struct TStateReportConditions {
  TReportRange kind{{}, {}, 2}, inventory{{}, {}, 8}, person{{}, {}, 6};
  TReportRange location1{{}, {}, 2}, location2{{}, {}, 3}, location3{{}, {}, 6}, costCentre{{}, {}, 5};
  int8_t type = 0;
  bool aborted = false;
  std::string amountPicture;
};

// The type's name as the chooser shows it (any other type as the nearest).
std::string SmallAssetStateTypeName(int type);
// A fresh block: the amount picture, the type from PODM_DKP.INI, the ranges
// at their defaults.
TStateReportConditions NewStateReportConditions();
void NormaliseStateReportConditions(TStateReportConditions& c);
// The sort key of a card for a type (cut to 40).
std::string SmallAssetStateSortKey(const TSmallAssetCard& card, int type);
// The card's detail line for types 0 .. 7.
std::string SmallAssetStateDetailLine(const TSmallAssetCard& card, int type, const std::string& amountPicture);
// The run after a confirmed dialog, over the open card file and code
// lists: the type stored, the report written, sorted, listed and shown.
void RunSmallAssetStateReport(TStateReportConditions& c);

struct TLedgerReportConditions {
  TReportRange kind{{}, {}, 2}, inventory{{}, {}, 8};
  TReportRange location1{{}, {}, 2}, location2{{}, {}, 3}, location3{{}, {}, 6}, costCentre{{}, {}, 5};
  bool aborted = false;
};
TLedgerReportConditions NewLedgerReportConditions();
void NormaliseLedgerReportConditions(TLedgerReportConditions& c);
// The run after a confirmed dialog over the open cards, chart of accounts
// and small-asset kinds.
void RunSmallAssetLedgerReport(TLedgerReportConditions& c);

}  // namespace orb::smallassets
