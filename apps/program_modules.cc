#include "apps/program_modules.h"

#include "assets/screens/assets_init.h"
#include "bank/screens/bank_init.h"
#include "bank/screens/payment_exchange.h"
#include "catalogues/screens/catalogues_init.h"
#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "codelists/screens/account_services.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/codelists_init.h"
#include "codelists/screens/kind_tree.h"
#include "codelists/screens/cost_centres_module.h"
#include "codelists/currencies/currencies_init.h"
#include "codelists/screens/stock_lists_module.h"
#include "closing/core/link_export.h"
#include "exchange/core/disk_copies.h"
#include "exchange/screens/exchange_init.h"
#include "exchange/screens/document_exchange_run.h"
#include "exchange/screens/file_tools.h"
#include "internet/screens/internet_init.h"
#include "invoices/screens/invoices_init.h"
#include "closing/screens/closing_module.h"
#include "ledger/screens/ledger_module.h"
#include "partners/screens/partners_init.h"
#include "ledger/screens/accounting_documents_init.h"
#include "print/core/viewer.h"
#include "print/screens/report_gen_init.h"
#include "print/screens/form_chooser.h"
#include "print/screens/form_files.h"
#include "print/screens/statement_window.h"
#include "print/screens/variables_init.h"
#include "print/screens/viewer_screen.h"
#include "receivables/screens/receivables_init.h"
#include "service/screens/service_init.h"
#include "smallassets/screens/smallassets_init.h"
#include "stock/screens/stock_init.h"
#include "trade/screens/document_payment_services.h"
#include "trade/screens/document_lists.h"
#include "trade/screens/trade_init.h"
#include "trade/screens/trade_service_commands.h"
#include "trade/books/tax_record_sources.h"
#include "trade/screens/revenue_posting_screen.h"
#include "vat/screens/vat_init.h"
#include "platform/console.h"
#include "recfile/header_check.h"
#include "records/shell/command_line.h"
#include "shell/install/install_protocol.h"
#include "records/shell/install_record.h"
#include "shell/install/install_wiring.h"
#include "shell/main/main_loop.h"
#include "records/shell/plain_console.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "common/dates.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/message_boxes.h"
#include "ui/tools/number_series.h"
#include "common/period_checks.h"
#include "ui/entry/pickers.h"
#include "ui/kit/programs.h"
#include "ui/entry/progress.h"

namespace orb::apps {
namespace {

// The record layer's rebuild and header check, its progress windows, and the
// pickers that date, time and period fields offer.
void InstallCommonServices() {
  recfile::InstallRebuildServices();
  ui::DatePickerFirstDate.Set(common::DateLowerLimit);
  ui::DatePickerLastDate.Set(common::DateUpperLimit);
  ui::PeriodPickerCurrent.Set(common::CurrentPeriodNumber);
  ui::PeriodPickerUsable.Set(common::IsPeriodNumberUsable);
  ui::PictureState().DatePickerHook = ui::PickDate;
  ui::PictureState().TimePickerHook = ui::PickTime;
  // Number series belong to the station and the logged-in user; the list of
  // every user's series is the administrator's.
  ui::NumberSeriesHooks.Station.Set([] { return shell::StationSuffix(); });
  ui::NumberSeriesHooks.Owner.Set([] { return int32_t(shell::LoginValues().CurrentUserCode); });
  ui::NumberSeriesHooks.IsAdministrator.Set([] { return shell::LoginValues().IsAdministrator; });
}

// The transfer devices and diskettes of the file utilities in the hooks of
// the modules above the exchange, and the printing's form-file manager in
// the device list.
void InstallTransferDevices() {
  closing::TransferDevicePathHook.Set([] { return exchange::TransferDevicePath("Export spojovacích souborů"_kam, 2); });
  exchange::TransferFormFilesHook.Set([](std::string_view mask, std::string& name) {
    return print::ManageFormFiles(mask, "Definiční soubor"_kam, name, false);
  });
}

}  // namespace

void RegisterProgramModules(bool screen) {
  if (screen) {
    shell::AddModuleInit(shell::isMainScreen, "screen", [] {
      ui::BindMenuKeys();
      ui::BindPickListKeys();
      ui::InstallMessageHooks();
      ui::InstallRecordProgressHooks();
      ui::InstallOutsideProgramHooks();
      shell::StationMessageHook.Set(shell::HandleStationMessage);
      // The viewer waits for its keys in the idle loop, as every screen
      // does; the idle loop leaves the viewer's rows and its F1 to it.
      print::ViewerHooks().ViewerKey.Set(shell::ReadViewerKey);
    });
  }
  shell::AddModuleInit(shell::isRecordFiles, "common services", InstallCommonServices);
  shell::AddModuleInit(shell::isServices, "settings", shell::InstallSettingsServices);
  shell::AddModuleInit(shell::isModules, "settings shell", shell::RegisterSettingsShell);
  shell::AddModuleInit(shell::isModules, "installation protocol", shell::RegisterInstallProtocol);
  shell::RegisterUserAndStationServices();
  DeclareBuiltModule("print");
  shell::AddModuleInit(shell::isModules, "report output", print::InitReportOutput);
  shell::AddModuleInit(shell::isModules, "report generator", print::InitReportGenerator);
  shell::AddModuleInit(shell::isModules, "print forms", print::InstallPrintForms);
  exchange::RegisterDbfExchangeModule();
  shell::AddModuleInit(shell::isModules, "expressions and variables", print::InstallExpressionsAndVariables);
  shell::AddModuleInit(shell::isModules, "statements", print::InitStatementsUnit);
  // Without a screen there is no menu to run: the shell's plain stand-in of
  // the main loop says so and the program ends.
  codelists::RegisterAccountSetServices();
  codelists::RegisterChartOfAccountsModule();
  if (screen) shell::RegisterMainLoop();
  codelists::RegisterCodeListsModule();
  codelists::RegisterKindTreeModule();
  codelists::RegisterDimensionListsModule();
  codelists::RegisterCurrencyModule();
  codelists::RegisterStockListsModule();
  ledger::RegisterLedgerModule();
  ledger::RegisterAccountingDocumentsModule();
  closing::RegisterClosingModule();
  partners::RegisterPartnersModule();
  invoices::RegisterInvoicesModule();
  receivables::RegisterReceivablesModule();
  bank::RegisterBankModule();
  // The trade documents: their records, storing, exchange and revenue
  // posting ("trade"), their lists, editor and forms ("trade-documents").
  DeclareBuiltModule("trade");
  DeclareBuiltModule("trade-documents");
  shell::AddModuleInit(shell::isModules, "trade documents", trade::InitTradeDocuments);
  shell::AddModuleInit(shell::isModules, "document payments", trade::InitDocumentPaymentServices);
  shell::AddModuleInit(shell::isModules, "tax-record sources", trade::InstallTaxRecordTradeSources);
  shell::AddModuleInit(shell::isModules, "trade document exchange", trade::InitTradeDocumentExchange);
  shell::AddModuleInit(shell::isModules, "trade document lists", trade::InitTradeDocumentLists);
  shell::AddModuleInit(shell::isModules, "revenue posting", trade::RevenuePostingInit);
  shell::AddModuleInit(shell::isModules, "trade service commands", trade::InitTradeServiceCommands);
  stock::RegisterStockModule();
  // The VAT returns' records, settings and the closing test of a period, the
  // dialog "Nastavení DPH"; the return list and processing are not built yet.
  vat::RegisterVatModule();
  // The fixed assets' cards, files, settings and command handler; the
  // browsers, movements, depreciation, processing, reports and exchanges of
  // the asset menu are not built yet.
  assets::RegisterFixedAssetsModule();
  smallassets::RegisterSmallAssetsModule();
  // The report-generator catalogues: the framework, the received
  // invoices, the accounting documents and the bank payments; the stock and
  // asset catalogues are not built yet.
  catalogues::RegisterCataloguesModule();
  // The service tools: system information, the optional menu, the file
  // lists, the disk speed test and the screen's picture.
  service::RegisterServiceModule();
  // The internet services: the menu of command 837 and the on-line update
  // of the Intrastat code lists.
  internet::RegisterInternetModule();
  shell::AddModuleInit(shell::isModules, "transfer devices", InstallTransferDevices);
}

}  // namespace orb::apps
