// The balance checks of the books: the saldokonto against the general
// ledger and back, the balance of the sides of the internal-settlement
// accounts, and the closing balances of a period against the opening states
// of the next. Each check writes its heading, one item per difference and
// its summary lines into the report output its caller has opened (the
// protocol of the monthly processing or of the period check); the checks
// read only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::receivables {

// The error flag that every finding of a saldokonto or ledger check sets;
// its caller clears it before the first check and reads it after the last.
// The status flags take 2 for a currency-code finding while posting.
struct TSaldoCheckState {
  bool ErrorFlag = false;
  uint8_t StatusFlags = 0;
};
TSaldoCheckState& SaldoChecks();
void ResetSaldoChecks();

// The data file of a saldokonto or ledger exists: the checks open only
// files that exist, so that a check never creates an empty book.
bool BookFileExists(std::string_view name);

// The period check's settings in the installation record: the tolerance
// (shell::BookCheckToleranceReal, 0 ... 99.99, two decimals) and the
// switches PeriodChecks983 and PeriodCheck988.
double BookCheckTolerance();
void SetBookCheckTolerance(double tolerance);

// An amount of a check line: the picture "##########.##".
std::string CheckAmountText(double amount);
// A difference of two balances the saldokonto checks report: not zero to
// two decimals and beyond the tolerance.
bool IsReportedDifference(double difference, double tolerance);

// The four checks. The report output must be open.
void CompareSaldoToLedger();
void CompareLedgerToSaldo();
void CheckLedgerSideBalance();
void CheckBalancesAgainstOpeningStates();
// The checks at the end of the monthly run, each behind its switch (the
// saldokonto against the ledger, the ledger against the saldokonto, the
// side balance), after the results of earlier checks are cleared.
void RunLedgerChecks(bool saldoToLedger, bool ledgerToSaldo, bool sideBalance);

// The MD and DAL sums of the entries of one account (and invoice, when it
// is filled) of a saldokonto file; both 0 without a file.
void SumSaldoForAccount(recfile::TRecordFile* file, std::string_view suAu, std::string_view invoice, double& md,
                        double& dal);

}  // namespace orb::receivables
