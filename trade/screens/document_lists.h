// The trade-document lists: one command handler over an open header/line
// pair and a module code that says which list it is (issued invoices and
// the lists derived from them, delivery notes, orders, cash sales, offers,
// costing, and the pick mode of the bank), with the detail area under the
// list, its view menu, and the small actions of the list keys. What the
// lines, the detail rows and the actions compute is trade/core
// (document_list_rows.h, document_detail.h, document_actions.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::invoices {
struct TOpenTradeDocument;
}  // namespace orb::invoices

namespace orb::trade {

// The module state of the running list.
struct TTradeListState {
  uint8_t ModuleCode = 0;
  std::string EntryForm;  // the entry-screen form of the list (12 characters)
  std::string FileForm;   // the form chosen for the list's file (Ctrl+F3), empty: none
  bool Chosen = false;    // the pick mode ended with a chosen invoice
  bool FullData = false;  // the additional-data dialog in its full form
  bool Printing = false;  // a list print runs
  uint8_t View = 0;       // the detail view (TDetailView)
  int ListBottom = 10;    // the list window's bottom row (frame)
  recfile::TRecordFile* File = nullptr;
  TTradeDocumentHeader Current{};  // the header under the cursor
};
TTradeListState& TradeListState();

// The document editor of a list: mode 0 new, 1 edit (the current header in
// TradeListState().Current), 2 copy. Until the editor exists the stand-in
// says so and changes nothing.
extern THook<void(recfile::TRecordFile* header, uint8_t mode)> TradeDocumentEditorHook;

// The commands of the lists that the stock carries out (the stock's screens
// store them): the order realisation of the received (orderKind 0) or issued
// (1) orders and the realisation of the imported deliveries, the
// order-correction menu, the marking of the open and of the delivered
// orders, the choice of the realisation protocols, the filling of the
// production requirements, the production run over the costings and the
// stock write-off of the marked documents. Without the stock nothing runs.
enum class TStockListCommand : uint8_t {
  RealiseOrders,
  RealiseImportedOrders,
  CorrectOrders,
  SelectOpenOrders,
  SelectDeliveredOrders,
  RealisationProtocols,
  FillProductionRequirements,
  Production,
  WriteOff,
};
extern THook<void(TStockListCommand command, recfile::TRecordFile* list, uint8_t orderKind)> StockListCommandHook;
// The deletion of the list's current document through the list's own
// checks (F8 of the lists; the order-correction menu offers it).
void DeleteCurrentListDocument(recfile::TRecordFile* list);

// Sets the entry-screen form of a module code from the installation record
// (the extension forced to "F01" when it names no form variant); with pick
// the form chooser is opened on it first and leaving it without a choice
// answers false.
bool EntryScreenFormSelect(uint8_t moduleCode, bool pick);
// The form chooser on the forms folder over the variants of the name, the
// name proposed; true with the chosen name.
bool PickEntryScreenForm(std::string& name);
// Ctrl+F3: the form of the list's file chosen (it becomes the entry-screen
// form); leaving the chooser clears it.
void ChooseListForm(recfile::TRecordFile* header);
// Ctrl+Enter: with the automatic import ("Typ_ExportImport" = "IMPORT") the
// issued-invoice list imports the issued invoices of the exchange, without
// renumbering them; the other lists do nothing. Otherwise the report says
// that the import is not allowed.
void ImportOnRequest(recfile::TRecordFile* header);

// Runs the list of the module code over the open header file until the
// user leaves it. In the pick mode (10) TradeListState().Chosen and Current
// tell which invoice was chosen.
void IssuedInvoicesCommand(recfile::TRecordFile* header, uint8_t moduleCode);

// The pick list " Vystavené faktury zálohy " over the issued-invoice header
// file in the select mode, with the rows, search and sort order of the
// issued-invoice list; true when an invoice was chosen (it is then in
// TradeListState().Current). Stored in PickIssuedAdvanceInvoiceHook.
bool PickIssuedAdvanceInvoice(recfile::TRecordFile* header, bool selectMode);

// The bank's pick of an issued invoice: the pick mode over the issued
// invoices (opened for the pick when no pair is open); the number of the
// chosen invoice.
bool PickIssuedInvoiceForPayment(std::string& number);

// The parts of the list the tests reach: the hint line, the detail area,
// the frame texts, the mark check and the actions of the keys.
void ShowTradeListHints(recfile::TRecordFile* header);
void DrawDetailArea(recfile::TRecordFile* header);
void DrawTradeListFrame(recfile::TRecordFile* header);
bool TradeListMarkAllowed(recfile::TRecordFile* header);
// The module's command of the key that ended the browser; true when the
// browse loop is to perform it.
bool TradeListCommand(recfile::TRecordFile* header);
// Keys 11, 13, 14, 15, 18, 19, 21 and 22 without an entry fall back to key 1
// with the message "Změna podmínky třídění ...".
void CheckTradeListKey(recfile::TRecordFile* header);
// When the issued-invoice list ends with "Typ_ExportImport" EXPORT and
// documents wait in key 18: the question and, on yes, their marking and
// the export.
void OfferPendingExport(recfile::TRecordFile* header);
// The export of the marked issued invoices (the data exchange's, not built:
// the stand-in says so and exports nothing).
extern THook<void(recfile::TRecordFile* header)> ExportMarkedIssuedInvoicesHook;
// The report generator over the open files of the list's kind (true: the
// header list, false: the line list), stored by the catalogues' start-up.
extern THook<void(bool headers)> TradeOptionalReportHook;

// The dialog of the number, variable symbol and document number of a new
// document made from another (" Storno dokladem ", a penalty invoice) over
// the prepared header; a number taken in the current header file is refused
// and asked again. True when confirmed with "OK".
bool SelectInvoiceDialog(recfile::TRecordFile* header, TTradeDocumentHeader& h, std::string_view title);
// Item 2 of "Zrušení/storno": the reversal of the selected documents, the
// first under the number of the dialog; the count stored.
int ReverseSelectedTradeDocuments(recfile::TRecordFile* header);
// Reverses the selected documents in turn into the current header file, the
// first with the prepared header, every further one with the next header
// of the current kind's series. The count of reversals stored.
int ReverseSelectedDocuments(invoices::TOpenTradeDocument& doc, const std::vector<TTradeDocumentHeaderImage>& selected,
                             const TTradeDocumentHeaderImage& prepared);

// Start-up: the module's entries with the dispatcher, the bank's pick hook,
// the reversal's callers and the open-file limit.
void InitTradeDocumentLists();

}  // namespace orb::trade
