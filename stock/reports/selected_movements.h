// The report "Pohyb vybraných zásob": for each stock item of the selection,
// its opening state, one line per movement kind, the total movements and
// the closing state over a range of periods of the year, each in two pairs
// of quantity and value: the chosen periods, and the year from its start to
// the end of the range ("ROČNÍ NÁPOČTY"). The movement lines are read in
// record order, the selected ones are ordered in memory by item (and
// warehouse), movement kind, period and document line, and printed from
// that order. The conditions are kept per user in the period's conditions
// file, the default lists of material groups and kinds in F_POVYZA.INI.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "stock/reports/report_texts.h"

namespace orb::stock {

struct TSelectedMovementConditions {
  std::string PeriodFrom, PeriodTo;  // "MM-RR"
  std::string Warehouses;            // set expression
  std::string ItemFrom, ItemTo;      // stored item numbers
  std::string MaterialGroups;        // set expression
  std::string MovementKinds;         // set expression
  std::string GroupDefault = "21..24,26,30..33,35,36,90";
  std::string KindDefault = "10,12,13,16,19..21,24,30..37,40,41,49..53,56..58,60..64,70..75,77,80,81";
  bool PrintConditions = false, EditLists = false, ByWarehouse = false;
};

// The report's title, also the section of its conditions.
std::string SelectedMovementTitle();
// Empty fields take their defaults.
void FillSelectedMovementDefaults(TSelectedMovementConditions& c);
// "Nastavení": the current period, the whole item range, the default lists,
// the lists locked again.
void ResetSelectedMovementConditions(TSelectedMovementConditions& c);
// The two default lists from F_POVYZA.INI and the user's conditions from the
// period's conditions file (both files saved at once with every key).
void LoadSelectedMovementConditions(TSelectedMovementConditions& c);
void SaveSelectedMovementConditions(const TSelectedMovementConditions& c);

// 0 before the range, 1 in it (ends included), 2 after it, 3 no code.
uint8_t ClassifyPeriodCode(std::string_view code, std::string_view from, std::string_view to);

// The selection and printing over the open stock items, movement lines and
// headers and the name lists, into GetStockSelectionListName(); shown in the
// viewer, or deleted when stopped.
TStockReportOutcome PrintSelectedMovements(const TSelectedMovementConditions& conditions);

}  // namespace orb::stock
