// The start-up of the receivables module: the program-wide hooks through
// which lower units reach the saldokonto services.
#pragma once

namespace orb::receivables {

// Stores ApplySaldoCorrectionsFile in the saldokonto-corrections hook and
// PeriodCheckOfBooks in the period-check hook.
void InitSaldoChecksUnit();
// The saldokonto's table set and the entry of command 684.
void InitSaldoBrowseUnit();
// Registers InitSaldoChecksUnit with the program's start-up (the modules
// stage).
void RegisterReceivablesModule();

}  // namespace orb::receivables
