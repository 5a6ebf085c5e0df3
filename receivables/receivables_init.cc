#include "receivables/receivables_init.h"

#include "base/period_processing_hooks.h"
#include "receivables/saldo_corrections.h"
#include "shell/startup/startup.h"

namespace orb::receivables {

void InitSaldoChecksUnit() {
  ApplySaldoCorrectionsFileHook.Set(ApplySaldoCorrectionsFile);
  // The period check of the books keeps its stand-in until the ledger
  // checks are built.
}

void RegisterReceivablesModule() { shell::AddModuleInit(shell::isModules, "receivables", InitSaldoChecksUnit); }

}  // namespace orb::receivables
