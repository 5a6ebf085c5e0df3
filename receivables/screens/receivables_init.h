// The start-up of the receivables module: the program-wide hooks through
// which lower units reach the saldokonto services.
#pragma once

namespace orb::receivables {

// Stores ApplySaldoCorrectionsFile in the saldokonto-corrections hook and
// PeriodCheckOfBooks in the period-check hook.
void InitSaldoChecksUnit();
// Cancelling a closing: the current period's balance-day differences leave
// the mikrosaldo (while it is kept) and the saldokonto opening state
// (!SALDO_K), the received invoices open around it.
void ZeroBalanceDayDifferencesOfPeriod();
// The saldokonto's table set and the entry of command 684.
void InitSaldoBrowseUnit();
// Registers InitSaldoChecksUnit with the program's start-up (the modules
// stage).
void RegisterReceivablesModule();

}  // namespace orb::receivables
