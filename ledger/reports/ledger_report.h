// The general-ledger report ("HLAVNÍ KNIHA") of the current period, for the
// accounts of the ledger's account set: the summary form (a line per
// account, subtotals by synthetic account, group and class, the grand total
// with its difference, and the profit-and-loss breakdown) or the itemised
// form (each account with its bookings from the period's linking file).
// Also here the sum records and amount lines the result statements share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/ledger/general_ledger.h"

namespace orb::ledger {

class TLinkKeyWalk;

// A sum of ledger records: the eight amounts of the record image, the two
// closing balances and the number of records summed.
struct TLedgerSum {
  TLedgerRecord record{};
  double balanceMd = 0, balanceDal = 0;
  int32_t count = 0;
};

void ClearLedgerRecordBuffer(TLedgerRecord& r);
void InitLedgerSum(TLedgerSum& sum, const TLedgerRecord& r);
void AddToLedgerSum(TLedgerSum& sum, const TLedgerRecord& r);
// The same with the record's balance (ComputeAccountBalance) made once by
// the caller for the several sums a record goes into.
void InitLedgerSum(TLedgerSum& sum, const TLedgerRecord& r, double balanceMd, double balanceDal);
void AddToLedgerSum(TLedgerSum& sum, const TLedgerRecord& r, double balanceMd, double balanceDal);
void AddLedgerSums(const TLedgerSum& a, const TLedgerSum& b, TLedgerSum& result);
void NegateLedgerSum(TLedgerSum& sum);
bool LedgerSumIsZero(const TLedgerSum& sum);

// The line of a sum (cut to 150): label, fill, PS, MO, CO and the balances.
std::string FormatLedgerSumLine(std::string_view label, const TLedgerSum& sum, char fill);
void PrintLedgerSumLine(std::string_view label, const TLedgerSum& sum, char fill);
// Nothing for a sum of zero amounts; otherwise the balances netted, the
// line, and an empty line when the free-line setting is on.
void PrintNonZeroSumLine(std::string_view label, TLedgerSum sum, char fill, bool emphasis = false);
// The result at the start of the period, in the period and from the start
// of the year, each times factor.
void PrintResultLine(std::string_view label, const TLedgerRecord& r, std::string_view separator, double factor,
                     char fill);

// (The command of menu items 317 and 682 is in ledger_report_commands.h.)
// The two bodies over the open ledger (and, itemised, the open linking
// file: walked by `walk` (prepared), or without one searched by its index,
// sorted in the card order); used by the command and by tests.
void PrintLedgerSummary();
void PrintLedgerItemised(recfile::TRecordFile* linkFile, TLinkKeyWalk* walk = nullptr);
// The page headers of the report: the itemised form's, and the summary's
// with its three heading lines.
void PrintLedgerReportHeader();
void PrintLedgerSummaryHeader();

}  // namespace orb::ledger
