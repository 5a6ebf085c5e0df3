/*
 * Ties the general ledger to the shell: RegisterLedgerModule hands over InitLedgerModule, which
 * sets up the units, the "GL" file set and the statements' source.
 */
#include "ledger/ledger_module.h"

#include "ledger/general_ledger.h"
#include "ledger/micro_saldo_browse.h"
#include "ledger/statement_ledger_source.h"
#include "shell/main/command_files.h"
#include "shell/startup/startup.h"

namespace orb::ledger {

void InitLedgerModule() {
  InitGeneralLedgerUnit();
  InitMicroSaldoUnit();
  shell::RegisterFileSet(
      "GL", [](const shell::TFileSetRef&) { return OpenGeneralLedger(); },
      [](const shell::TFileSetRef&) { CloseGeneralLedger(); });
  // The table is looked up at each call, so a File replaced after registration is still found.
  shell::RegisterFileSetTable("GL", [] { return GeneralLedger().File; });
  // Statements fill their cells from the period's ledger and plan files.
  print::StatementLedgerSourceHook.Set(MakeStatementLedgerSource);
}

void RegisterLedgerModule() { shell::AddModuleInit(shell::isModules, "general ledger", InitLedgerModule); }

}  // namespace orb::ledger
