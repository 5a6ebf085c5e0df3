#include "trade/screens/trade_exchange.h"
#include "trade/screens/amount_discount_dialog.h"
#include "trade/screens/order_form_blocks_screen.h"
#include "trade/screens/trade_init.h"

#include "common/dates.h"

#include "common/periods.h"

#include "trade/screens/document_editor.h"
#include "trade/screens/document_print_settings.h"
#include "trade/screens/document_setup.h"

#include "trade/screens/document_lists.h"

#include "trade/screens/credit_note_orders.h"

#include <cstring>
#include <functional>

#include "invoices/core/document_reversal.h"
#include "print/core/viewer.h"

#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_dbf.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/screens/document_list_screen.h"
#include "trade/screens/invoice_offset_screen.h"
#include "trade/core/customer_checks.h"
#include "trade/core/document_store.h"
#include "trade/core/editor_hooks.h"
#include "trade/books/issued_closing_source.h"
#include "trade/books/issued_invoice_books.h"
#include "closing/core/daxo_import.h"
#include "receivables/core/penny_rounding.h"
#include "partners/screens/customer_card.h"
#include "trade/books/issued_micro_saldo.h"
#include "trade/core/record_helpers.h"
#include "trade/screens/document_print_screen.h"
#include "trade/screens/receivable_reports_screen.h"
#include "ui/kit/colors.h"

namespace orb::trade {

// The partners' look-ups of the issued invoices.
void InstallIssuedInvoiceBooks() {
  partners::IssuedInvoicesIcoHook.Set(WriteIssuedInvoicesIco);
  partners::PartnerAnalysisSourceHook.Set(TradeAnalysisSource);
}

void InitTradeDocuments() {
  TradeDocumentHelpersInit();
  InstallTradeDocumentPrint();
  // F9 of the editor: the saved document (the file's current record) by
  // the form chosen in its print dialog, into the list folder.
  PrintTradeDocumentByFormNameHook.Set([](std::string_view form, bool preview) {
    if (form.empty() || CurrentTradeFiles().Header == nullptr) return false;
    // Without the preview the print goes straight to the output.
    print::TViewerSettings& viewer = print::ViewerSettings();
    const bool direct = viewer.DirectOutput;
    viewer.DirectOutput = !preview;
    PrintTradeDocumentByFormName(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, form);
    viewer.DirectOutput = direct;
    return true;
  });
  AskPaymentOrderSelection.Set(AskPaymentOrderSelectionDialog);
  TradeDocumentStoreInit();
  InstallAmountDiscountDialog();
  InstallOrderFormBlocks();
  InstallIssuedInvoiceMicroSaldo();
  InstallIssuedClosingSource();
  InstallIssuedInvoiceBooks();
  InitReceivableReports();
  TradeDocumentFrameHook.Set(DrawTradeDocumentFrameInfo);
  TradeDocumentListColoursHook.Set([] { return ui::ColorSets().DocListColors; });
  // The customer checks of the document entry show the customer's unpaid
  // invoices on request.
  ShowCustomerUnpaidInvoicesHook.Set([](std::string_view ico) {
    invoices::TOpenTradeDocument doc;
    doc.H().ICOODBER = ico;
    ShowUnpaidInvoicesByIco(doc, 0);
  });
  // F3, F4 and F5 of the lists open the editor of a document of the list's
  // kind: a new one, the document under the cursor, or a copy of it.
  TradeDocumentEditorHook.Set([](recfile::TRecordFile* file, uint8_t mode) {
    TTradeListState& list = TradeListState();
    if (mode == 0) {
      TradeDocumentEditor(list.ModuleCode, temNew);
      return;
    }
    TTradeDocumentHeader h = list.Current;
    int32_t number = 0;
    if (file == nullptr || !recfile::FindRecordByKey(file, reinterpret_cast<const uint8_t*>(&h), number, 1)) {
      recfile::ResetEngineStatus();
      return;
    }
    file->CurrentRecord = number;
    if (mode == 1) EditSelectedDocument(file, number, list.ModuleCode);
    else TradeDocumentEditor(list.ModuleCode, temCopy);
  });
  // The viewer asks the output and the range of lines before it prints.
  // (A lambda: the viewer's own dialog is a function of the same type.)
  print::ViewerHooks().PrintRange.Set([](int32_t& from, int32_t& to, int32_t count, uint8_t windowsPrinter) {
    return PrintOutputChoice(from, to, count, windowsPrinter);
  });
  shell::RegisterFileSet(
      "TD",
      [](const shell::TFileSetRef& ref) {
        OpenIssuedInvoiceFiles(ref.nameA, ref.nameB);
        return true;
      },
      [](const shell::TFileSetRef&) { CloseIssuedInvoiceFiles(); });
}

void InitTradeDocumentExchange() {
  const auto kindOf = [](const shell::TCommandCall& call) {
    return uint8_t(call.args.empty() ? 0 : call.args.front() - '0');
  };
  shell::RegisterModuleEntry("ExportDocumentsDbf", [kindOf](const shell::TCommandCall& call) {
    ExportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, kindOf(call));
  });
  shell::RegisterModuleEntry("ImportDocumentsDbf", [kindOf](const shell::TCommandCall& call) {
    ImportDocumentsDbf(CurrentTradeFiles().Header, CurrentTradeFiles().Lines, kindOf(call));
  });
  RegisterTradeDocumentExchange();
}

}  // namespace orb::trade
