// The yearly general ledger ("Roční hlavní kniha"; its record is in
// records/ledger/yearly_ledger.h). The monthly processing adds each month;
// command 376 rebuilds the year from all monthly ledgers; the batch actions
// export it as R_KNIHA.DBF (yearly_ledger_commands.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "exchange/core/dbf_file.h"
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
// The yearly ledger rebuilt from the monthly ledgers (command 376 asks
// first, yearly_ledger_commands.h), with the time of each month and the
// total in the progress window.
void RebuildAnnualLedgerFromMonths();
// The columns of R_KNIHA.DBF and a yearly record in them (slot 13 the
// balance of the months).
void DefineAnnualDbfFields(exchange::TDbfFile& dbf);
void WriteAnnualDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
// The balance slot 13 of the export: the months netted one after another.
TAnnualSlot AnnualBalanceSlot(const TAnnualLedgerRecord& r);

}  // namespace orb::ledger
