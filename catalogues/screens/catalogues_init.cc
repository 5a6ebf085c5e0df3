/*
 * Connects the report-generator catalogues to the commands, list hooks and print forms that start
 * them. The asset runs open the files and code lists their columns need, start the core report and
 * close them again; the received-invoice, trade and stock runs work over files that are already
 * open. The definition exchange starts no report: its callbacks only begin a catalogue, reset its
 * conditions and register its columns. InitCatalogues stores all these functions at start-up, and
 * they look up the files and the trade module code only when called, so each run sees the files
 * open at that moment.
 */
#include "catalogues/screens/catalogues_init.h"

#include <iterator>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "catalogues/core/accounting_document_reports.h"
#include "catalogues/core/asset_movement_reports.h"
#include "catalogues/core/asset_name_lookups.h"
#include "catalogues/core/asset_state_reports.h"
#include "catalogues/core/bank_payment_reports.h"
#include "catalogues/core/column_kinds.h"
#include "catalogues/core/received_invoices.h"
#include "catalogues/core/small_asset_reports.h"
#include "catalogues/core/stock_item_reports.h"
#include "catalogues/core/stock_movement_reports.h"
#include "catalogues/core/trade_documents.h"
#include "invoices/core/received_invoice.h"
#include "partners/core/suppliers.h"
#include "partners/screens/small_lists.h"
#include "print/core/print_choice.h"
#include "print/core/report_gen.h"
#include "print/screens/report_def_list.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"
#include "stock/screens/stock_report_hooks.h"
#include "trade/core/document_files.h"
#include "trade/screens/document_lists.h"

namespace orb::catalogues {

namespace {

// Passed to the report as a function, so the marks are collected when the report asks for them and
// not when the run is set up. The header file must still be open then.
std::vector<int32_t> MarkedReceivedInvoices() {
  invoices::TReceivedInvoiceHeader buffer{};
  return MarkedRecordsOf(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&buffer));
}

std::vector<int32_t> MarkedTradeDocuments() {
  // MarkedRecordsOf works on plain bytes, so it gets a buffer of the header's own type, which
  // lives only for this call.
  trade::TTradeDocumentHeader buffer{};
  return MarkedRecordsOf(trade::CurrentTradeFiles().Header, reinterpret_cast<uint8_t*>(&buffer));
}

// The definition exchange lists measure a new definition's columns over the
// catalogue's buffers filled with the upper bounds.
void RegisterForExchange(bool headers) {
  // Begin, reset, register is the order of every exchange callback here: the columns are added to
  // a catalogue already begun, with its conditions reset first.
  BeginReceivedInvoiceCatalogue();
  ResetReceivedInvoiceConditions();
  headers ? RegisterReceivedInvoiceHeaderColumns() : RegisterReceivedInvoiceLineColumns();
}
void RegisterAccountingDocumentsForExchange() {
  BeginAccountingDocumentCatalogue();
  ResetAccountingDocumentConditions();
  RegisterAccountingDocumentColumns();
}
void RegisterTradeDocumentsForExchange(bool headers) {
  // The catalogue is begun for headers or lines, so the same flag must also choose the columns
  // registered below.
  BeginTradeDocumentCatalogue(headers);
  ResetTradeDocumentConditions();
  headers ? RegisterTradeDocumentHeaderColumns() : RegisterTradeDocumentLineColumns();
}
void RegisterBankPaymentsForExchange() {
  BeginBankPaymentCatalogue();
  ResetBankPaymentConditions();
  RegisterBankPaymentColumns();
}

void RegisterStockMovementsForExchange() {
  // The exchange has no open movement file to offer, so the catalogue is begun with a null
  // pointer; the other catalogues here take none.
  BeginStockMovementCatalogue(nullptr);
  ResetStockMovementConditions();
  RegisterStockMovementColumns();
}
void RegisterStockItemsForExchange() {
  BeginStockItemCatalogue();
  ResetStockItemConditions();
  RegisterStockItemColumns();
}

}  // namespace

void RunStockMovementReportOverOpenFiles() {
  // The handles are passed on without a check: the caller must hold the movement headers, movement
  // lines and stock items open for the whole run.
  RunStockMovementReport(stock::MovementHeaders().File, stock::MovementLines().File, stock::StockItems().File);
}

void RunStockItemReportOverOpenFile() { RunStockItemReport(stock::StockItems().File); }

void RunReceivedInvoiceReportWithMarks(bool headers) {
  // With the files closed the command ends silently, before any file handle is asked for.
  if (!invoices::AreReceivedInvoiceFilesOpen()) return;
  RunReceivedInvoiceReport(headers, invoices::ReceivedInvoiceFiles().Header, invoices::ReceivedInvoiceFiles().Lines,
                           MarkedReceivedInvoices);
}

void RunTradeDocumentReportWithMarks(bool headers, uint8_t moduleCode) {
  // The pair is whatever trade kind is current, so the same function serves the issued-invoice
  // commands and the lists of other kinds. A null header file means that no kind is open, and
  // nothing is run.
  trade::TTradeDocumentFilePair& files = trade::CurrentTradeFiles();
  if (files.Header == nullptr) return;
  RunTradeDocumentReport(headers, moduleCode, files.Header, files.Lines, MarkedTradeDocuments);
}

void RunSmallAssetReport(uint16_t command) {
  using assets::TAssetListId;
  smallassets::LoadSmallAssetConfig();
  // Both catalogues are commands of the small-asset period.
  if (smallassets::ReportSmallAssetPeriodCollision()) return;
  // Only the state command selects the cards; any other command value reaching this function runs
  // the movement catalogue.
  const bool state = command == kSmallAssetStateCommand;
  // The cards are opened before the code lists, so a failure can return here with nothing to
  // close.
  if (state && !smallassets::OpenSmallAssetCards(true, false, false)) return;
  // The name columns of both catalogues read these lists, so they are opened for either command
  // and must stay open until the report returns.
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::OpenAssetList(id);
  smallassets::OpenLocation3();
  partners::OpenWorkerFile();
  if (state) {
    RunSmallAssetStateReport(smallassets::SmallAssetCards().File);
  } else {
    // Movements and their kinds are needed by this branch alone, so it opens and closes them
    // itself, inside the span in which the shared lists are open.
    smallassets::OpenSmallAssetMovementKinds();
    smallassets::OpenSmallAssetMovements();
    RunSmallAssetMovementReport(smallassets::SmallAssetMovements().File);
    smallassets::CloseSmallAssetMovements();
    smallassets::CloseSmallAssetMovementKinds();
  }
  // Reached by both branches once the report has returned; closing any of these earlier would take
  // a list away from a running report.
  partners::CloseWorkerFile();
  smallassets::CloseLocation3();
  for (TAssetListId id : {TAssetListId::Location1, TAssetListId::Location2, TAssetListId::Kinds})
    assets::CloseAssetList(id);
  // The cards were opened only for the state command, so the same flag decides their closing.
  if (state) smallassets::CloseSmallAssetCards();
}

void RunFixedAssetMovementReport() {
  using assets::TAssetListId;
  // A period collision ends the command before any setting is read or file opened, so this return
  // needs no clean-up.
  if (assets::ReportAssetPeriodCollision()) return;
  assets::ReadAssetPeriodSettings();
  assets::ReadAssetConfiguration();
  // One array drives both the opening and the closing loop, so a list added here is also closed
  // again.
  const TAssetListId lists[] = {TAssetListId::Classification, TAssetListId::TaxGroups, TAssetListId::Locations,
                                TAssetListId::Acquisition, TAssetListId::Disposal};
  assets::OpenAssetMovements();
  assets::OpenAssetMovementKinds();
  partners::OpenWorkerFile();
  for (TAssetListId id : lists) assets::OpenAssetList(id);
  // The supplier file is optional: the report runs without it, and the result is kept so that only
  // a successful opening is matched by a close.
  const bool suppliers = partners::OpenSupplierFile();
  RunAssetMovementReport(assets::AssetMovements().File);
  if (suppliers) partners::CloseSupplierFile();
  // Walked backwards, so the lists close in the reverse of their opening: Disposal first,
  // Classification last.
  for (auto id = std::rbegin(lists); id != std::rend(lists); ++id) assets::CloseAssetList(*id);
  partners::CloseWorkerFile();
  assets::CloseAssetMovementKinds();
  assets::CloseAssetMovements();
}

namespace {

// The lists the state catalogue's name columns read, opened for one run; a
// list that stood open before (the card register's) stays open after it.
class TAssetStateLists {
 public:
  TAssetStateLists() {
    for (assets::TAssetListId id : kLists) {
      // Only lists opened here go into opened_. If the register already holds Classification and
      // Locations, the other five are recorded, and the destructor closes those five, starting
      // with LandRegister.
      if (assets::IsAssetListOpen(id)) continue;
      assets::OpenAssetList(id);
      opened_.push_back(id);
    }
    if (!partners::IsWorkerFileOpen()) {
      partners::OpenWorkerFile();
      workers_ = true;
    }
    // suppliers_ stays false both when the file was open before and when it could not be opened;
    // in either case the destructor leaves it alone.
    if (!partners::IsSupplierFileOpen()) suppliers_ = partners::OpenSupplierFile();
  }
  ~TAssetStateLists() {
    if (suppliers_) partners::CloseSupplierFile();
    if (workers_) partners::CloseWorkerFile();
    for (auto id = opened_.rbegin(); id != opened_.rend(); ++id) assets::CloseAssetList(*id);
  }
  // A copy would close the same lists a second time in its own destructor, so copying is ruled
  // out.
  TAssetStateLists(const TAssetStateLists&) = delete;
  TAssetStateLists& operator=(const TAssetStateLists&) = delete;

 private:
  static constexpr assets::TAssetListId kLists[] = {
      assets::TAssetListId::Classification, assets::TAssetListId::TaxGroups,   assets::TAssetListId::Locations,
      assets::TAssetListId::Plans,          assets::TAssetListId::Acquisition, assets::TAssetListId::Disposal,
      assets::TAssetListId::LandRegister};
  std::vector<assets::TAssetListId> opened_;
  bool workers_ = false, suppliers_ = false;
};

// F9 of the card register: the catalogue over the open state table.
void RunAssetStateReportFromRegister() {
  // The state table belongs to the card register: it is neither opened nor closed here, and only
  // the lists added for the run go when the function returns.
  if (!assets::AssetStateOpen()) return;
  TAssetStateLists lists;
  RunAssetStateReport(assets::AssetState().File);
}

}  // namespace

void RunFixedAssetStateReport() {
  if (assets::ReportAssetPeriodCollision()) return;
  assets::ReadAssetPeriodSettings();
  assets::ReadAssetConfiguration();
  if (!assets::OpenAssetState(1, false, 0)) return;
  {
    // The inner block ends the lists' lifetime, and so closes them, before the state table itself
    // is closed.
    TAssetStateLists lists;
    RunAssetStateReport(assets::AssetState().File);
  }
  assets::CloseAssetState();
}

// Picks the catalogue by the start of the form's file name and returns true once a form is
// recognised, even if the run behind it then finds no open files. The order of the tests matters:
// PRN-DOFA and PRN-BANK also begin with PRN-, so they must come before the general trade test.
bool RunFormReportGenerator(print::TOutputKind kind, std::string_view formName) {
  // Path and letter case are dropped for the comparison only; the default at the end still gets
  // formName as it came.
  const std::string name = shell::UpperAscii(shell::FileNamePart(formName));
  // With position 0, rfind can match only at the very start: PRN-DOFA1 matches, while XPRN-DOFA
  // gives npos.
  if (name.rfind("PRN-DOFA", 0) == 0) {
    RunReceivedInvoiceReportWithMarks(kind == print::okGenHeaders);
    return true;
  }
  // The bank-document print holds the bank files open; both kinds run the
  // payment catalogue.
  if (name.rfind("PRN-BANK", 0) == 0) {
    // Unlike the bare command, the print form also hands over the bank documents' marks as the
    // source of records.
    RunBankPaymentReport(MarkedBankDocuments);
    return true;
  }
  // The stock documents' form runs the movement catalogue, the stock
  // cards' form the stock-item catalogue, over the files their lists hold.
  if (name.rfind("SK_POHYB", 0) == 0) {
    RunStockMovementReportOverOpenFiles();
    return true;
  }
  if (name.rfind("SK_KARTY", 0) == 0) {
    RunStockItemReportOverOpenFile();
    return true;
  }
  // A trade-document form prints over the kind of the running list.
  if (name.rfind("PRN-", 0) == 0 && trade::CurrentTradeFiles().Header != nullptr) {
    RunTradeDocumentReportWithMarks(kind == print::okGenHeaders, trade::TradeListState().ModuleCode);
    return true;
  }
  // The hook's default is called, not the hook itself, because this function is what
  // InitCatalogues sets there and it would call itself again.
  return print::ReportGeneratorHook.Default()(kind, formName);
}

void InitCatalogues() {
  // Only the argument "0" gives the line report; any other text, an empty one included, gives the
  // headers.
  shell::RegisterModuleEntry("RunReceivedInvoiceReport",
                             [](const shell::TCommandCall& c) { RunReceivedInvoiceReportWithMarks(c.args != "0"); });
  // Commands 98 and 117 open the document files themselves; the
  // dispatcher opens the bank files of command 89 (file set "BD") and
  // starts nothing when they cannot be opened.
  shell::RegisterModuleEntry("RunAccountingDocumentReport",
                             [](const shell::TCommandCall&) { RunAccountingDocumentReport(); });
  shell::RegisterModuleEntry("RunBankPaymentReport", [](const shell::TCommandCall&) { RunBankPaymentReport(); });
  // Each catalogue is offered under its report code and the data source name derived from that
  // code; the callback is kept and fills the columns when the exchange asks for them.
  print::RegisterReportCatalogue({kReceivedHeaderReportCode, print::ReportDataSourceName(kReceivedHeaderReportCode),
                                  [] { RegisterForExchange(true); }});
  print::RegisterReportCatalogue({kReceivedLineReportCode, print::ReportDataSourceName(kReceivedLineReportCode),
                                  [] { RegisterForExchange(false); }});
  print::RegisterReportCatalogue({kAccountingDocumentReportCode,
                                  print::ReportDataSourceName(kAccountingDocumentReportCode),
                                  RegisterAccountingDocumentsForExchange});
  print::RegisterReportCatalogue(
      {kBankPaymentReportCode, print::ReportDataSourceName(kBankPaymentReportCode), RegisterBankPaymentsForExchange});
  // Commands 67 and 68 report over the issued invoices the dispatcher
  // opened (file set "TD"); the lists' optional reports over their own kind.
  shell::RegisterModuleEntry("IssuedInvoiceColumnsHeaders",
                             [](const shell::TCommandCall&) { RunTradeDocumentReportWithMarks(true, 0); });
  shell::RegisterModuleEntry("IssuedInvoiceColumnsLines",
                             [](const shell::TCommandCall&) { RunTradeDocumentReportWithMarks(false, 0); });
  for (const TTradeReportCode& code : TradeDocumentReportCodes()) {
    // The flag is copied into a local and captured by value, so the stored callback keeps its own
    // answer after the loop has moved on.
    const bool headers = code.headers;
    print::RegisterReportCatalogue({code.reportCode, print::ReportDataSourceName(code.reportCode),
                                    [headers] { RegisterTradeDocumentsForExchange(headers); }});
  }
  SetTradeDealerNames([](std::string_view number) { return partners::GetWorkerName(number); });
  // The module code is read at the time of the call, so the report follows the list then running;
  // the issued-invoice commands above pass a fixed 0.
  trade::TradeOptionalReportHook.Set(
      [](bool headers) { RunTradeDocumentReportWithMarks(headers, trade::TradeListState().ModuleCode); });
  print::RegisterReportCatalogue(
      {kSmallAssetStateReportCode, print::ReportDataSourceName(kSmallAssetStateReportCode), [] {
         // Both small-asset catalogues reset the same shared conditions, so beginning one also
         // clears what was set for the other.
         BeginSmallAssetStateCatalogue();
         ResetSmallAssetConditions();
         RegisterSmallAssetStateColumns();
       }});
  print::RegisterReportCatalogue(
      {kSmallAssetMovementReportCode, print::ReportDataSourceName(kSmallAssetMovementReportCode), [] {
         BeginSmallAssetMovementCatalogue();
         ResetSmallAssetConditions();
         RegisterSmallAssetMovementColumns();
       }});
  print::RegisterReportCatalogue({kAssetMovementReportCode, print::ReportDataSourceName(kAssetMovementReportCode), [] {
                                    BeginAssetMovementCatalogue();
                                    ResetAssetMovementConditions();
                                    RegisterAssetMovementColumns();
                                  }});
  print::RegisterReportCatalogue({kAssetStateReportCode, print::ReportDataSourceName(kAssetStateReportCode), [] {
                                    BeginAssetStateCatalogue();
                                    ResetAssetStateConditions();
                                    RegisterAssetStateColumns();
                                  }});
  print::RegisterReportCatalogue(
      {kStockItemReportCode, print::ReportDataSourceName(kStockItemReportCode), RegisterStockItemsForExchange});
  print::RegisterReportCatalogue({kStockMovementReportCode, print::ReportDataSourceName(kStockMovementReportCode),
                                  RegisterStockMovementsForExchange});
  stock::StockMovementReportHook.Set(RunStockMovementReportOverOpenFiles);
  stock::StockItemReportHook.Set(RunStockItemReportOverOpenFile);
  CatalogueWorkerNameHook.Set(partners::GetWorkerName);
  // The asset modules' commands of the report generator.
  shell::RegisterModuleEntry("RunSmallAssetReport",
                             [](const shell::TCommandCall& c) { RunSmallAssetReport(c.command); });
  shell::RegisterModuleEntry("RunAssetMovementReport",
                             [](const shell::TCommandCall&) { RunFixedAssetMovementReport(); });
  shell::RegisterModuleEntry("RunAssetStateReport", [](const shell::TCommandCall&) { RunFixedAssetStateReport(); });
  // The register gets its own function, not the one behind the command: that one would open and
  // close the state table the register is still using.
  assets::AssetStateReportHook.Set(RunAssetStateReportFromRegister);
  print::ReportGeneratorHook.Set(RunFormReportGenerator);
  // The generator runs over the records marked in the browser of the
  // running catalogue's source.
  print::ReportGenHooks().MarkedRecords.Set(CatalogueMarkedRecords);
}

void RegisterCataloguesModule() {
  // Start-up only notes the module here; InitCatalogues itself runs later, when the modules stage
  // is reached.
  DeclareBuiltModule("catalogues");
  shell::AddModuleInit(shell::isModules, "report-generator catalogues", InitCatalogues);
}

}  // namespace orb::catalogues
