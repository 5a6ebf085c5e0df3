#include "receivables/receivables_init.h"

#include "base/period_processing_hooks.h"
#include "closing/monthly_processing.h"
#include "ledger/micro_saldo.h"
#include "receivables/micro_saldo_fill.h"
#include "receivables/micro_saldo_update.h"
#include "receivables/period_check.h"
#include "receivables/saldo_browse.h"
#include "receivables/saldo_corrections.h"
#include "receivables/saldo_files.h"
#include "receivables/saldo_fill.h"
#include "receivables/saldo_initial_state.h"
#include "receivables/saldo_processing.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "ui/lists/group_totals.h"

namespace orb::receivables {

void InitSaldoChecksUnit() {
  ApplySaldoCorrectionsFileHook.Set(ApplySaldoCorrectionsFile);
  PeriodCheckOfBooksHook.Set(PeriodCheckOfBooks);
  // The monthly run's saldokonto step.
  closing::TMonthlyProcessingHooks& run = closing::MonthlyProcessingHooks;
  run.SaldoInitialStateExists.Set(SaldoInitialStateExists);
  run.ReportMissingSaldoInitialState.Set(ReportMissingSaldoInitialState);
  run.ProcessSaldo.Set(ProcessSaldo);
}

// The saldokonto's table set (the period saldokonto with its work buffers)
// and the browse of command 684.
void InitSaldoBrowseUnit() {
  shell::RegisterFileSet(
      "SD", [](const shell::TFileSetRef&) { return OpenSaldo(); }, [](const shell::TFileSetRef&) { CloseSaldo(); });
  shell::RegisterFileSetTable("SD", [] { return SaldoFiles().File; });
  shell::RegisterModuleEntry("EditSaldo", [](const shell::TCommandCall&) { EditSaldo(); });
  shell::RegisterModuleStep("FillSaldoFromInvoices",
                            [](const shell::TCommandCall&) { return FillSaldoRecordsFromInvoices(); });
}

// The mikrosaldo kept in step with every save, and the program-menu
// commands 401 (the fill) and 402 (the check) around the open file.
void InitMicroSaldoUpdateUnit() {
  InstallMicroSaldoUpdateHooks();
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != 401 && command != 402) return previous(command);
    // The account sets decide which accounts keep a mikrosaldo.
    ui::OpenStringCache();
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    if (command == 401) FillMicroSaldo();
    else CheckMicroSaldo();
    if (opened) ledger::CloseMicroSaldoFile();
    ui::CloseStringCache();
    return false;
  });
}

void RegisterReceivablesModule() {
  shell::AddModuleInit(shell::isModules, "mikrosaldo", InitMicroSaldoUpdateUnit);
  shell::AddModuleInit(shell::isModules, "receivables", InitSaldoChecksUnit);
  shell::AddModuleInit(shell::isModules, "saldokonto browse", InitSaldoBrowseUnit);
}

}  // namespace orb::receivables
