#include "receivables/receivables_init.h"

#include "base/period_processing_hooks.h"
#include "receivables/period_check.h"
#include "receivables/saldo_corrections.h"
#include "shell/startup/startup.h"

namespace orb::receivables {

void InitSaldoChecksUnit() {
  ApplySaldoCorrectionsFileHook.Set(ApplySaldoCorrectionsFile);
  PeriodCheckOfBooksHook.Set(PeriodCheckOfBooks);
}

void RegisterReceivablesModule() { shell::AddModuleInit(shell::isModules, "receivables", InitSaldoChecksUnit); }

}  // namespace orb::receivables
