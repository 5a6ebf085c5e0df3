// The opening states of the general ledger, entered and corrected by hand:
// the list of one level's ledger records with its entry form (command 681
// for every level, command 99 for the month's opening state of the cash
// accounts), the sort-order menu of the levels, the marked count in the
// frame, the printed list and the DBF exchange of the list, and its two
// list functions, the matrix-file builders (matrix_files.h).
#pragma once
#include <cstdint>
#include <string>

#include "records/ledger/general_ledger.h"

namespace orb::ledger {

struct TOpeningStatesState {
  bool CashMode = false;
  int32_t MarkCount = 0;
};
TOpeningStatesState& OpeningStates();
void ResetOpeningStates();

// The list row of a record: the level's parts, the account, 15 characters
// of its name and the eight amounts.
std::string FormatLedgerStateRow(const TLedgerRecord& r);
// The heading of the printed list at the current level.
std::string LedgerStateListHeading();
// " Vybráno : " + the count in four + " vět" + its ending.
std::string LedgerSelectionText(int32_t count);
// Whether the dimension field of a stored part is editable at a level.
bool LedgerLevelKeepsField(int level, int field);  // field 0 .. 5: centre, performance, machine, order, plot, OJ2
// The refusal of an account that the level does not take; empty when the
// account is taken (level 1 takes every account, the others only
// profit-and-loss and natural accounts).
bool LedgerLevelTakesAccount(int level, std::string_view account);

void EditLedgerInitialState();
void EditCashInitialState();
bool BrowseLedgerInitialState(recfile::TRecordFile* file, bool selectMode);
// The pull-down of the levels; false on Esc.
bool ChooseLedgerLevel(recfile::TRecordFile* file);

}  // namespace orb::ledger
