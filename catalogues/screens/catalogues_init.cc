#include "catalogues/screens/catalogues_init.h"

#include <iterator>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/core/accounting_document_reports.h"
#include "catalogues/core/bank_payment_reports.h"
#include "catalogues/core/column_kinds.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "catalogues/core/asset_movement_reports.h"
#include "catalogues/core/asset_name_lookups.h"
#include "partners/core/suppliers.h"
#include "catalogues/core/received_invoices.h"
#include "catalogues/core/small_asset_reports.h"
#include "assets/core/asset_code_lists.h"
#include "partners/screens/small_lists.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"
#include "invoices/core/received_invoice.h"
#include "print/core/print_choice.h"
#include "print/core/report_gen.h"
#include "print/screens/report_def_list.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::catalogues {

namespace {

// The records marked in the received-invoice browser, in marking order.
std::vector<int32_t> MarkedReceivedInvoices() {
  static std::vector<int32_t>* gOut = nullptr;
  std::vector<int32_t> out;
  recfile::TRecordFile* header = invoices::ReceivedInvoiceFiles().Header;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (header == nullptr || selection == nullptr || recfile::SelectedRecordCount(selection) == 0) return out;
  invoices::TReceivedInvoiceHeader buffer{};
  gOut = &out;
  recfile::ForEachSelectedRecord(selection, "", header, reinterpret_cast<uint8_t*>(&buffer),
                                 [](recfile::TRecordFile* t, uint8_t*) {
                                   gOut->push_back(t->CurrentRecord);
                                   return true;
                                 });
  gOut = nullptr;
  recfile::ResetEngineStatus();
  return out;
}

// The definition exchange lists measure a new definition's columns over the
// catalogue's buffers filled with the upper bounds.
void RegisterForExchange(bool headers) {
  BeginReceivedInvoiceCatalogue();
  ResetReceivedInvoiceConditions();
  headers ? RegisterReceivedInvoiceHeaderColumns() : RegisterReceivedInvoiceLineColumns();
}
void RegisterAccountingDocumentsForExchange() {
  BeginAccountingDocumentCatalogue();
  ResetAccountingDocumentConditions();
  RegisterAccountingDocumentColumns();
}
void RegisterBankPaymentsForExchange() {
  BeginBankPaymentCatalogue();
  ResetBankPaymentConditions();
  RegisterBankPaymentColumns();
}

}  // namespace

void RunReceivedInvoiceReportWithMarks(bool headers) {
  if (!invoices::AreReceivedInvoiceFilesOpen()) return;
  RunReceivedInvoiceReport(headers, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines,
                           MarkedReceivedInvoices);
}

void RunSmallAssetReport(uint16_t command) {
  using assets::TAssetListId;
  smallassets::LoadSmallAssetConfig();
  const bool state = command == kSmallAssetStateCommand;
  if (state && !smallassets::OpenSmallAssetCards(true, false, false)) return;
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::OpenAssetList(id);
  smallassets::OpenLocation3();
  partners::OpenWorkerFile();
  if (state) {
    RunSmallAssetStateReport(smallassets::SmallAssetCards().File);
  } else {
    smallassets::OpenSmallAssetMovementKinds();
    smallassets::OpenSmallAssetMovements();
    RunSmallAssetMovementReport(smallassets::SmallAssetMovements().File);
    smallassets::CloseSmallAssetMovements();
    smallassets::CloseSmallAssetMovementKinds();
  }
  partners::CloseWorkerFile();
  smallassets::CloseLocation3();
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::CloseAssetList(id);
  if (state) smallassets::CloseSmallAssetCards();
}

void RunFixedAssetMovementReport() {
  using assets::TAssetListId;
  if (assets::ReportAssetPeriodCollision()) return;
  assets::ReadAssetPeriodSettings();
  assets::ReadAssetConfiguration();
  const TAssetListId lists[] = {TAssetListId::Classification, TAssetListId::TaxGroups, TAssetListId::Locations,
                                TAssetListId::Acquisition, TAssetListId::Disposal};
  assets::OpenAssetMovements();
  assets::OpenAssetMovementKinds();
  partners::OpenWorkerFile();
  for (TAssetListId id : lists) assets::OpenAssetList(id);
  const bool suppliers = partners::OpenSupplierFile();
  RunAssetMovementReport(assets::AssetMovements().File);
  if (suppliers) partners::CloseSupplierFile();
  for (auto id = std::rbegin(lists); id != std::rend(lists); ++id) assets::CloseAssetList(*id);
  partners::CloseWorkerFile();
  assets::CloseAssetMovementKinds();
  assets::CloseAssetMovements();
}

bool RunFormReportGenerator(print::TOutputKind kind, std::string_view formName) {
  const std::string name = shell::UpperAscii(shell::FileNamePart(formName));
  if (name.rfind("PRN-DOFA", 0) == 0) {
    RunReceivedInvoiceReportWithMarks(kind == print::okGenHeaders);
    return true;
  }
  // The bank-document print holds the bank files open; both kinds run the
  // payment catalogue.
  if (name.rfind("PRN-BANK", 0) == 0) {
    RunBankPaymentReport();
    return true;
  }
  return print::ReportGeneratorHook.Default()(kind, formName);
}

void InitCatalogues() {
  shell::RegisterModuleEntry("RunReceivedInvoiceReport", [](const shell::TCommandCall& c) {
    RunReceivedInvoiceReportWithMarks(c.args != "0");
  });
  // Commands 98 and 117 open the document files themselves; the
  // dispatcher opens the bank files of command 89 (file set "BD") and
  // starts nothing when they cannot be opened.
  shell::RegisterModuleEntry("RunAccountingDocumentReport",
                             [](const shell::TCommandCall&) { RunAccountingDocumentReport(); });
  shell::RegisterModuleEntry("RunBankPaymentReport", [](const shell::TCommandCall&) { RunBankPaymentReport(); });
  print::RegisterReportCatalogue(
      {kReceivedHeaderReportCode, print::ReportDataSourceName(kReceivedHeaderReportCode), [] { RegisterForExchange(true); }});
  print::RegisterReportCatalogue(
      {kReceivedLineReportCode, print::ReportDataSourceName(kReceivedLineReportCode), [] { RegisterForExchange(false); }});
  print::RegisterReportCatalogue({kAccountingDocumentReportCode,
                                  print::ReportDataSourceName(kAccountingDocumentReportCode),
                                  RegisterAccountingDocumentsForExchange});
  print::RegisterReportCatalogue(
      {kBankPaymentReportCode, print::ReportDataSourceName(kBankPaymentReportCode), RegisterBankPaymentsForExchange});
  print::RegisterReportCatalogue({kSmallAssetStateReportCode, print::ReportDataSourceName(kSmallAssetStateReportCode),
                                  [] {
                                    BeginSmallAssetStateCatalogue();
                                    ResetSmallAssetConditions();
                                    RegisterSmallAssetStateColumns();
                                  }});
  print::RegisterReportCatalogue({kSmallAssetMovementReportCode,
                                  print::ReportDataSourceName(kSmallAssetMovementReportCode), [] {
                                    BeginSmallAssetMovementCatalogue();
                                    ResetSmallAssetConditions();
                                    RegisterSmallAssetMovementColumns();
                                  }});
  print::RegisterReportCatalogue({kAssetMovementReportCode, print::ReportDataSourceName(kAssetMovementReportCode), [] {
                                    BeginAssetMovementCatalogue();
                                    ResetAssetMovementConditions();
                                    RegisterAssetMovementColumns();
                                  }});
  CatalogueWorkerNameHook.Set(partners::GetWorkerName);
  // The asset modules' commands of the report generator.
  shell::RegisterModuleEntry("RunSmallAssetReport", [](const shell::TCommandCall& c) { RunSmallAssetReport(c.command); });
  shell::RegisterModuleEntry("RunAssetMovementReport",
                             [](const shell::TCommandCall&) { RunFixedAssetMovementReport(); });
  print::ReportGeneratorHook.Set(RunFormReportGenerator);
  // The generator runs over the records marked in the browser of the
  // running catalogue's source.
  print::ReportGenHooks().MarkedRecords.Set(CatalogueMarkedRecords);
}

void RegisterCataloguesModule() { shell::AddModuleInit(shell::isModules, "report-generator catalogues", InitCatalogues); }

}  // namespace orb::catalogues
