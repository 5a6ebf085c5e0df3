// What the statement entry and save use of the invoices and the
// mikrosaldo. Received invoices live below the bank and are read and
// written here directly; issued invoices are read and written in the trade
// documents' current pair through their records (records/trade/
// document_files.h), their balance and settled mark through the
// saldokonto's mikrosaldo (receivables/core/micro_saldo_update.h). The
// issued-invoice list in selection mode is a hook with a stand-in; the
// mikrosaldo entries are the saldokonto's, built directly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "bank/core/bank_documents.h"
#include "base/hooks.h"
#include "invoices/core/invoice_arithmetic.h"
#include "receivables/core/micro_saldo_update.h"
#include "records/invoices/received_invoice.h"
#include "records/trade/document_files.h"

namespace orb::bank {

struct TBankPaymentItem;

using TIssuedInvoiceImage = invoices::TTradeDocumentHeaderImage;

// The issued invoices' list of F5 in selection mode (true when an invoice
// was chosen; its number comes back): a stand-in giving the warning that the
// list is not available, nothing chosen. The received invoices' list of F4
// is a screen: payment_matching_screen.h.
extern THook<bool(std::string& number)> SelectIssuedInvoiceHook;
// The warning that the list of the kind ("přijatých", "vystavených") of
// invoices cannot be offered; false.
bool NoInvoiceListForSelection(std::string_view kind);

// The mikrosaldo entry of a bank line into the record image, built by the
// saldokonto's builder; with advance set the entry of the line's advance
// invoice (type "b", text "Úhrada zálohy:" and the advance number). False
// when none was built (the mikrosaldo file is not open).
bool MakeMicroSaldoFromBankLine(const TBankDocumentHeader& header, const TBankDocumentLine& line, int lineNumber,
                                bool advance, uint8_t* microSaldo);

// The received invoice of a number (right-aligned in 10) in the current
// pair, with its record number.
bool FindReceivedInvoice(std::string_view number, invoices::TReceivedInvoiceHeader& h, int32_t& record);
bool UpdateReceivedInvoice(const invoices::TReceivedInvoiceHeader& old, invoices::TReceivedInvoiceHeader& now,
                           int32_t record);

}  // namespace orb::bank

namespace orb::bank {
// The register switch "Zalohy"/"AktivovatPlneHrazeneZalohy".
bool AdvanceInvoicesSettle();
}  // namespace orb::bank
