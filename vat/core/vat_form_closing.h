// The VAT closing of the return kept on form files (vat/core/vat_form_return.h):
// for the current period, a month or a quarterly payer's quarter, the run
// walks the received invoices, the issued trade documents and the accounting
// and cash documents of that VAT period, marks each as VAT-processed, adds
// their bases and VAT into the lines of the return, computes it and stores
// it as the month's values in the yearly file. Its cancelling clears the
// marks of the period and leaves the stored values as they are.
//
// Processing writes the marks back only with InsOznacVetyDphUza on;
// cancelling always writes them. With the accounting currency SKK before
// the start year of the return records, a paid received invoice without a
// VAT period gets the current one (four lines in the protocol).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/real48.h"
#include "records/invoices/received_invoice.h"
#include "records/ledger/accounting_documents.h"
#include "records/trade/document_header.h"
#include "vat/core/vat_form_return.h"
#include "vat/core/vat_return_cells.h"

namespace orb::vat {

using TVatFormCells = std::array<TReal48, kFormReturnLines + 1>;

// The line a zero-rate reason code adds to: 0 -> 30, 1 -> 31, 2 -> 32,
// 3 -> 29, 4 -> 32, 5 -> 33, 6 -> 34, 7 -> 75 (line 32a); 0 for other codes.
int VatFormZeroRateLine(uint8_t reason);

// What one document adds to the lines. A received invoice by its kind
// (TYPFAKT 1 domestic, 2 import, 3 the VAT alone; 0 and above 3 nothing);
// an issued trade document its header bases and VAT, and, when its TYPFAKT
// is 0, its zero-rate lines by their reason code; an accounting or cash
// document by whether it has income (KC_MADATI). The bases at 0 % of a
// received invoice of kind 1 and above and of a document without income go
// to line 3 (which the computation then replaces by the input-tax sum);
// zeroBases, when given, sums them for the protocol.
void AddReceivedInvoiceToFormReturn(const invoices::TReceivedInvoiceHeader& h, TVatFormCells& cells,
                                    double* zeroBases = nullptr);
void AddTradeDocumentToFormReturn(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatFormCells& cells);
void AddAccountingDocumentToFormReturn(const ledger::TAccountingDocumentHeader& h, TVatFormCells& cells,
                                       double* zeroBases = nullptr);

// "období [MM-RR]", or " [q].čtvrtletí" for a quarterly payer.
std::string VatClosingPeriodText();

struct TVatClosingOutcome {
  bool ran = false;          // asked and confirmed, the documents walked
  bool interrupted = false;  // Esc in the progress window stopped the walk
  int documents = 0;         // documents of the period taken
  int protocolLines = 0;     // lines written into the open protocol
};

// mode 0 processes, 1 cancels. With protocol the report output is open and
// receives the lines of the run.
TVatClosingOutcome RunVatClosing(uint8_t mode, bool protocol = false);
// Command 290: the protocol PROT_DPH around the processing run; shown when
// the run wrote a line into it, else deleted.
TVatClosingOutcome PrintVatProcessingProtocol();
// Command 297.
TVatClosingOutcome CancelVatClosing();

}  // namespace orb::vat
