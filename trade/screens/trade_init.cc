#include "trade/screens/trade_init.h"

#include "trade/screens/credit_note_orders.h"

#include <functional>

#include "receivables/screens/receivables_overview.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "trade/core/bank_invoice_services.h"
#include "trade/core/document_dbf.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/screens/document_list_screen.h"
#include "trade/screens/invoice_offset_screen.h"
#include "trade/core/customer_checks.h"
#include "trade/core/document_store.h"
#include "trade/core/issued_closing_source.h"
#include "trade/core/issued_micro_saldo.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

void InitTradeDocuments() {
  TradeDocumentHelpersInit();
  AskPaymentOrderSelection.Set(AskPaymentOrderSelectionDialog);
  TradeDocumentStoreInit();
  InitBankInvoiceServices();
  InstallIssuedInvoiceMicroSaldo();
  InstallIssuedClosingSource();
  TradeDocumentFrameHook.Set(DrawTradeDocumentFrameInfo);
  // The customer checks of the document entry show the customer's unpaid
  // invoices on request.
  ShowCustomerUnpaidInvoicesHook.Set([](std::string_view ico) {
    invoices::TOpenTradeDocument doc;
    doc.H().ICOODBER = ico;
    ShowUnpaidInvoicesByIco(doc, 0);
  });
  shell::RegisterFileSet(
      "TD",
      [](const shell::TFileSetRef& ref) {
        OpenIssuedInvoiceFiles(ref.nameA, ref.nameB);
        return true;
      },
      [](const shell::TFileSetRef&) { CloseIssuedInvoiceFiles(); });
  // The issued invoices of the receivables and payables overview, slot by
  // slot in the open current pair.
  receivables::TOverviewSources& overview = receivables::OverviewSources();
  overview.issuedInvoiceSlots.Set([] { return recfile::FileSizeInRecords(CurrentTradeFiles().Header); });
  overview.issuedInvoices.Set([](const std::function<bool(const receivables::TOverviewInvoice*)>& visit) {
    recfile::TRecordFile* file = CurrentTradeFiles().Header;
    if (file == nullptr) return true;
    const int32_t slots = recfile::FileSizeInRecords(file);
    TTradeDocumentHeader h{};
    for (int32_t n = 1; n < slots; ++n) {
      if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n)) {
        recfile::ResetEngineStatus();
        if (!visit(nullptr)) return false;
        continue;
      }
      const receivables::TOverviewInvoice invoice{h.OBDOBI.str(), InvoiceRemainingAmount(h), InvoiceOverdueDays(h)};
      if (!visit(&invoice)) return false;
    }
    return true;
  });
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
}

}  // namespace orb::trade
