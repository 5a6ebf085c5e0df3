#include "receivables/screens/receivables_init.h"

#include <algorithm>

#include "base/period_processing_hooks.h"
#include "base/stand_ins.h"
#include "closing/core/closing_marks.h"
#include "closing/screens/closing_settings.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/monthly_processing.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/synthetic_accounts.h"
#include "closing/core/period_closing.h"
#include "closing/core/saldo_link_postings.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/screens/documents_exchange.h"
#include "receivables/core/daxo_saldo.h"
#include "receivables/core/invoice_books.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/screens/micro_saldo_fill_screen.h"
#include "receivables/core/micro_saldo_update.h"
#include "receivables/screens/payment_notice_screen.h"
#include "receivables/screens/period_check_screen.h"
#include "receivables/screens/receivables_overview.h"
#include "receivables/core/saldo_allowances.h"
#include "receivables/screens/saldo_browse.h"
#include "receivables/core/saldo_development.h"
#include "receivables/core/saldo_checks.h"
#include "receivables/core/saldo_corrections.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_fill.h"
#include "receivables/core/saldo_initial_state.h"
#include "receivables/core/saldo_processing.h"
#include "recfile/record_file.h"
#include "receivables/screens/saldo_report_menu.h"
#include "receivables/core/saldo_statement.h"
#include "receivables/screens/saldo_statement_conditions.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "records/shell/file_names.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "shell/startup/startup.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "shell/settings/settings_commands.h"
#include "common/group_totals.h"

namespace orb::receivables {

void InitSaldoChecksUnit() {
  InstallDaxoSaldoImport();
  ApplySaldoCorrectionsFileHook.Set(ApplySaldoCorrectionsFile);
  PeriodCheckOfBooksHook.Set(PeriodCheckOfBooks);
  // The closing: the next period's saldokonto and its opening state, and the
  // carry into period 14 through the conversion bridge.
  closing::CarrySaldoThroughBridgeHook.Set(CarrySaldoThroughBridge);
  // The invoice of a balance-day difference keeps it (issued or received).
  closing::BalanceDayInvoiceHook.Set(KeepBalanceDayInvoice);
}

// The saldokonto's table set (the period saldokonto with its work buffers)
// and the browse of command 684.
void InitSaldoBrowseUnit() {
  shell::RegisterFileSet(
      "SD", [](const shell::TFileSetRef&) { return OpenSaldo(); }, [](const shell::TFileSetRef&) { CloseSaldo(); });
  shell::RegisterFileSetTable("SD", [] { return SaldoFiles().File; });
  shell::RegisterModuleEntry("EditSaldo", [](const shell::TCommandCall&) { EditSaldo(); });
  // The closing settings' item ". Kurzové rozdíly pro rozvahové dny".
  closing::ClosingSettingsHooks.EditBalanceDayDifferences.Set([] {
    codelists::OpenChartOfAccounts();
    codelists::OpenSyntheticAccounts();
    EditBalanceDayExchangeDifferences();
    codelists::CloseSyntheticAccounts();
    codelists::CloseChartOfAccounts();
  });
  // The closing menu's ". Nulování neúčetních oprav" builds the saldokonto
  // again without the corrections.
  closing::ClosingSettingsHooks.ResetSaldoCorrections.Set(ResetSaldoMonthlyCorrections);
  shell::RegisterModuleEntry("SaldoReportsMenu", [](const shell::TCommandCall&) { SaldoReportsMenu(); });
  ledger::PickSaldoSourceKind.Set(PickSaldoSourceKindLetter);
  // The saldokonto statement: "0" by account (685 and the menu's item 1),
  // "1" by partner (item 4), after its conditions dialog.
  shell::RegisterModuleEntry("CreateSaldoReport", [](const shell::TCommandCall& c) {
    const uint8_t byIco = !c.args.empty() && c.args[0] == '1' ? 1 : 0;
    if (AskSaldoStatementConditions(byIco)) CreateSaldoReport(byIco);
  });
  // The development and allowances listings of the menu "Saldokonto".
  shell::RegisterModuleEntry("DevelopmentListing", [](const shell::TCommandCall& call) {
    RunDevelopmentListing(uint8_t(std::min(2, std::max(0, int(common::TextToWord(call.args))))));
  });
  shell::RegisterModuleEntry("AllowancesListing", [](const shell::TCommandCall&) { RunAllowancesListing(); });
  shell::RegisterModuleEntry("ReceivablesPayablesOverview",
                             [](const shell::TCommandCall&) { ReceivablesPayablesOverview(); });
  shell::RegisterModuleEntry("PrintPaymentReportingDuty",
                             [](const shell::TCommandCall&) { PrintPaymentReportingDuty(); });
  shell::RegisterModuleStep("FillSaldoFromInvoices",
                            [](const shell::TCommandCall&) { return FillSaldoFromInvoices(); });
}

// The mikrosaldo kept in step with every save, and the program-menu
// commands 401 (the fill) and 402 (the check) around the open file.
void InitMicroSaldoUpdateUnit() {
  InstallMicroSaldoUpdateHooks();
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != 401 && command != 402) return previous(command);
    // The account sets decide which accounts keep a mikrosaldo.
    common::OpenStringCache();
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    if (command == 401) FillMicroSaldo();
    else CheckMicroSaldo();
    if (opened) ledger::CloseMicroSaldoFile();
    common::CloseStringCache();
    return false;
  });
}

void RegisterReceivablesModule() {
  DeclareBuiltModule("receivables");
  shell::AddModuleInit(shell::isModules, "mikrosaldo", InitMicroSaldoUpdateUnit);
  shell::AddModuleInit(shell::isModules, "receivables", InitSaldoChecksUnit);
  shell::AddModuleInit(shell::isModules, "saldokonto browse", InitSaldoBrowseUnit);
}

}  // namespace orb::receivables
