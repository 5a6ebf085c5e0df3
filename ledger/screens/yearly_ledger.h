// The yearly general ledger ("Roční hlavní kniha"; its record is in
// records/ledger/yearly_ledger.h). The monthly processing adds each month;
// command 376 rebuilds the year from all monthly ledgers; the batch actions
// export it as R_KNIHA.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/ledger/general_ledger.h"
#include "records/ledger/yearly_ledger.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr std::string_view kAnnualLedgerDbfName = "R_KNIHA.DBF";

// The month's slot of every record := 0; then the month from the open
// general ledger (month 1 also writes the opening state into slot 0).
void ClearAnnualMonth(recfile::TRecordFile* yearly, int month);
void AddMonthToAnnualLedger(recfile::TRecordFile* yearly, recfile::TRecordFile* monthly, int month);

// The monthly processing's step for the current period (months 1..12).
void BuildAnnualLedger();
// Command 376: the yearly ledger rebuilt from the monthly ledgers, after
// the question; RebuildAnnualLedgerFromMonths does it without asking.
void MergeMonthlyLedgers();
void RebuildAnnualLedgerFromMonths();
// R_KNIHA.DBF of the current year.
void ExportAnnualLedgerDbf();
// The balance slot 13 of the export: the months netted one after another.
TAnnualSlot AnnualBalanceSlot(const TAnnualLedgerRecord& r);

}  // namespace orb::ledger
