// The year-end postings of the two closing periods. Period 13 closes every
// result account against the profit-and-loss account and every balance-sheet
// and off-balance-sheet account against the closing balance-sheet account,
// and moves the profit-and-loss balance to the closing balance-sheet
// account; period 14 carries the balance-sheet closing records of period 13
// (through the conversion bridge when there is one) and turns them into the
// opening records of the new year. The records go into two small unindexed
// linking files of the period, "\SP_V<MMRR>" and "\SP_R<MMRR>".
#pragma once
#include <string_view>

#include "records/ledger/general_ledger.h"
#include "records/ledger/link_record.h"

namespace orb::closing {

// The closing record of one ledger record: its balance at the start of the
// period (the month turnovers left out) on the opposite side, against the
// counter account, type "UZ+", the 13th month's document number.
void BuildClosingRecord(const ledger::TLedgerRecord& account, std::string_view counterAccount, std::string_view text,
                        ledger::TLinkRecord& r);

// Period 13; true unless a closing file could not be made.
bool CloseResultAccounts();
// Period 14; false when the carry-over of period 13 failed.
bool OpenBalanceSheetAccounts();

// A row of the run's overview window, from start to now.
void ShowRunStepTime(std::string_view title, uint32_t start);

}  // namespace orb::closing
