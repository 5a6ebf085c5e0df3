/*
 * Makes payment orders from the marked received invoices and dates the invoices that were used.
 * The marked records are first collected with their numbers, then converted to rows and handed to
 * the payment-order flow, which returns the rows it made. Those rows are compared with the
 * collected invoices to decide which get the working date. The collection is static, so it is
 * emptied before and after use.
 */
#include "bank/screens/received_invoice_orders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bank/screens/payment_order_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/invoices/received_invoice.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/dates.h"

namespace orb::bank {

namespace {

std::vector<std::pair<int32_t, invoices::TReceivedInvoiceHeader>>& MarkedInvoices() {
  static std::vector<std::pair<int32_t, invoices::TReceivedInvoiceHeader>> marked;
  return marked;
}

// The walk reads every record into one buffer, so the image is copied here, with the record number
// that the later update needs.
bool TakeMarkedInvoice(recfile::TRecordFile* table, uint8_t* record) {
  MarkedInvoices().emplace_back(table->CurrentRecord,
                                *reinterpret_cast<const invoices::TReceivedInvoiceHeader*>(record));
  return true;
}

uint8_t* Bytes(invoices::TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

}  // namespace

bool MakeReceivedInvoicePaymentOrders(recfile::TRecordFile* header, bool forExport) {
  if (header == nullptr) return false;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  // When InsEditacePrikazu is not zero, an empty selection is let through and the flow starts with
  // no rows.
  if (shell::InstallationRecord().InsEditacePrikazu == 0 &&
      (selection == nullptr || recfile::SelectedRecordCount(selection) == 0)) {
    std::string text;
    recfile::NoRecordSelectedText(text);
    WarningHook(text);
    return false;
  }
  MarkedInvoices().clear();
  invoices::TReceivedInvoiceHeader buffer{};
  if (selection != nullptr && recfile::SelectedRecordCount(selection) > 0)
    recfile::ForEachSelectedRecord(selection, "Třídění faktur"_kam, header, Bytes(buffer), TakeMarkedInvoice);
  recfile::ResetEngineStatus();
  std::vector<TPaymentOrderRecord> rows, made;
  for (const auto& [number, invoice] : MarkedInvoices()) {
    TPaymentOrderRecord r{};
    PaymentOrderFromReceivedInvoice(invoice, r);
    rows.push_back(r);
  }
  const bool result = PaymentOrdersFromInvoiceRows(rows, forExport, made);
  for (auto& [number, invoice] : MarkedInvoices()) {
    // Compared by invoice number and SOUBOR 1, so an invoice whose row is not among those made
    // keeps its old date.
    const bool taken = std::any_of(made.begin(), made.end(), [&](const TPaymentOrderRecord& r) {
      return r.SOUBOR == 1 && r.CISFAKT.view() == invoice.CISLOFA.view();
    });
    if (!taken) continue;
    // The update needs the image from before the change as well. If it fails, only the engine
    // status is cleared: the other invoices are still dated and the result stays that of the flow.
    invoices::TReceivedInvoiceHeader old = invoice;
    invoice.DATPRIKA = common::WorkingDate();
    if (!recfile::UpdateRecord(header, Bytes(old), Bytes(invoice), number)) recfile::ResetEngineStatus();
  }
  MarkedInvoices().clear();
  return result;
}

}  // namespace orb::bank
