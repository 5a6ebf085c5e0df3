// The stock turnover list and its two relatives: one report routine that
// replays every selected item's update history (its applied movement lines
// in update order, each placed by the period of its document) into the
// item's opening state, receipts, issues and balance over a range of
// periods, and prints the items in groups by warehouse, material group or
// the material group's synthetic account:
//   kind 0 "Obratová soupiska zásob" (command 131),
//   kind 1 "Mapa stavu zásob" (129): year opening and the state at the end
//          of one period with the average price and the unit,
//   kind 2 "Měsíční obraty" (132): every movement line of the range.
// The list goes through the report output into the list file SK_OBRAT with
// the period's list extension. The order by material group or account is
// sorted in memory for the run: the stock item file is only read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::stock {

struct TTurnoverSums {
  double LineQty = 0, LineValue = 0;
  double YearOpenQty = 0, YearOpenValue = 0;
  double OpenQty = 0, OpenValue = 0;
  double ReceiptQty = 0, ReceiptValue = 0;
  double IssueQty = 0, IssueValue = 0;
  double BalanceQty = 0, BalanceValue = 0;
  int32_t ItemCount = 0;
};

// The selection the dialog edits.
struct TTurnoverSelection {
  uint8_t Kind = 0;
  std::string Title;
  std::string StoreFrom, StoreTo;    // right-aligned in 5
  std::string PeriodFrom, PeriodTo;  // "MM-RR"
  std::string ItemFrom, ItemTo;      // stored item numbers
  std::string GroupFrom, GroupTo;    // right-aligned in 2
  std::string SuAuFrom, SuAuTo;      // 6 characters
  uint8_t Selection = 0;             // 0 all, 1 with movement / with balance, 2 totals only
  uint8_t SortBy = 0;                // 0 warehouse, 1 material group, 2 its account
};

// The kind's title (Kamenický).
std::string TurnoverTitle(uint8_t kind);
std::string TurnoverSelectionText(uint8_t kind, uint8_t value);
std::string TurnoverSortText(uint8_t value);
// The choice fields' steps: forward or back.
uint8_t ToggleTurnoverSelection(uint8_t kind, uint8_t value, bool forward);
uint8_t ToggleTurnoverSort(uint8_t value, bool forward);
// Empty fields get their defaults (the current period, the whole ranges).
void FillTurnoverDefaults(TTurnoverSelection& s);
// Warehouses and groups right-aligned, item numbers in stored form, the
// account bounds filled with "0" and "9" to 6.
void NormalizeTurnoverBounds(TTurnoverSelection& s);
// The dialog's after-field step: kind 1 covers one period; defaults and
// bounds.
void TurnoverSelectionPostEdit(TTurnoverSelection& s);

// The remembered Selection and SortBy of kinds 0 and 1 for the program run.
struct TTurnoverMemory {
  uint8_t Selection[2] = {0, 0};
  uint8_t SortBy[2] = {0, 0};
};
TTurnoverMemory& TurnoverMemory();

// Ten "#" with the "." placed before the quantity decimals ("#######.###").
std::string TurnoverQuantityPicture();
// Appends what common::FormatNumberPicture gives for the picture of `whole`
// "#", a "." and `decimals` "#" (the list's quantity and value columns),
// without making the picture or a string of its own.
void AppendTurnoverNumber(std::string& out, int whole, int decimals, double value);
// 24 - the mask length for kind 0, 35 for kinds 1 and 2.
int TurnoverNameWidth(uint8_t kind);

enum TTurnoverOutcome : uint8_t {
  toShown,         // the list was written and handed to the viewer
  toNothingFound,  // no item passed the ranges: the warning; the file stays
  toAborted,       // Esc: the list file is deleted
  toOutputFailed,  // the output could not be opened
  toSortFailed,    // the order by group could not be built
};
// Prints the list of the selection over the open stock items, movement
// lines and headers, material groups and the name lists (steps after the
// dialog), shows it or says why not. The list file's name is
// GetStockTurnoverListName().
TTurnoverOutcome PrintStockTurnoverList(const TTurnoverSelection& selection);

}  // namespace orb::stock
