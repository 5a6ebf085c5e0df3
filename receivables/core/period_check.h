// "Kontrola za období": the check of the accounting books over a range of
// months. For each month the ledger balance checks and the foreign-currency
// check of the saldokonto that the settings switch on write their findings
// into the period's error protocol; at the end the protocol is shown, or it
// is deleted and the user is told that the books are in order. Started from
// the saldokonto browse (the saldokonto is then open) it checks only the
// current period and asks nothing (the dialogs: period_check_screen.h).
#pragma once
#include <cstddef>

namespace orb::receivables {

// The switches of the check: bytes of the installation record.
inline constexpr size_t kCheckOpeningStates = 983;    // CheckBalancesAgainstOpeningStates
inline constexpr size_t kCheckSaldoToLedger = 984;    // CompareSaldoToLedger
inline constexpr size_t kCheckLedgerToSaldo = 985;    // CompareLedgerToSaldo
inline constexpr size_t kCheckSideBalance = 986;      // CheckLedgerSideBalance
inline constexpr size_t kCheckForeignCurrency = 988;  // CheckSaldoForeignCurrency
bool BookCheckSwitch(size_t offset);
void SetBookCheckSwitch(size_t offset, bool on);

// The check itself. From the browse (the saldokonto open) the current
// period only; otherwise each month of the range of the period dialog
// (common::PeriodCheckState()), its saldokonto opened and closed here.
void RunPeriodCheckOfBooks(bool fromBrowse);

}  // namespace orb::receivables
