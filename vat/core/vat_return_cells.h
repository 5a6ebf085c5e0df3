// What one document adds to the cells of a VAT return while the processing
// fills it: a received invoice by its kind of supply, an issued invoice by
// its header amounts and its zero-rate lines, an accounting or cash
// document by its kind and side. In the second generation each amount also
// goes into the same-numbered amount of the current VAT report row, so that
// every cell can be traced back to its documents; the routines only add,
// the sums, the coefficient and the liability are computed afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice.h"
#include "records/ledger/accounting_documents.h"
#include "records/trade/document_header.h"
#include "records/vat/vat_report.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// Line k (1..) of the issued invoice being added: false when it is not
// found (the reader has reported it), and the line is skipped.
using TIssuedLineReader = std::function<bool(int k, invoices::TDocumentLine& line)>;

// The identification of a VAT report row for each source: numbers, date,
// period and the text with its source mark.
void SetReportRowOfReceivedInvoice(TVatReportRecord& row, const invoices::TReceivedInvoiceHeader& h);
void SetReportRowOfIssuedInvoice(TVatReportRecord& row, const trade::TTradeDocumentHeader& h);
void SetReportRowOfIssuedLine(TVatReportRecord& row, const trade::TTradeDocumentHeader& h,
                              const invoices::TDocumentLine& line, int k);
void SetReportRowOfAccountingDocument(TVatReportRecord& row, const ledger::TAccountingDocumentHeader& h,
                                      bool cashAccount);

// Second generation. The received invoice and the accounting document add
// into row (the caller writes it); the issued invoice writes its header's
// row and one row per line itself (WriteVatReportRow).
void AddReceivedInvoiceToReturnDph2(const invoices::TReceivedInvoiceHeader& h, TVatReturnDph2& r,
                                    TVatReportRecord& row);
void AddIssuedInvoiceToReturnDph2(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatReturnDph2& r, TVatReportRecord& row);
void AddAccountingDocumentToReturnDph2(const ledger::TAccountingDocumentHeader& h, TVatReturnDph2& r,
                                       TVatReportRecord& row);

// First generation: only the return's cells change.
void AddReceivedInvoiceToReturnPdph(const invoices::TReceivedInvoiceHeader& h, TVatReturnPdph& r);
void AddIssuedInvoiceToReturnPdph(const trade::TTradeDocumentHeader& h, const TIssuedLineReader& readLine,
                                  TVatReturnPdph& r);
void AddAccountingDocumentToReturnPdph(const ledger::TAccountingDocumentHeader& h, TVatReturnPdph& r);

}  // namespace orb::vat
