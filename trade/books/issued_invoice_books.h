// The issued invoices as the other modules reach them: the closing marks of
// the period, the customer's changed IČ written into the invoices and the
// documents the partner analysis reads. (The saldokonto reads the issued
// invoices itself: receivables/core/invoice_books.h.)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "closing/core/closing_marks.h"
#include "partners/core/partner_analysis.h"
#include "records/trade/document_files.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The closing marks of the issued invoices whose period lies in the range.
void MarkIssuedInvoices(closing::TClosingMarksWork& w);
// The new IČ written into every issued invoice of the customer; the number
// of invoices rewritten.
int32_t WriteIssuedInvoicesIco(std::string_view ico, std::string_view customerNumber);

// The trade documents the partner analysis reads: issued invoices,
// delivery notes and cash sales, each with its archive.
partners::TPartnerAnalysisSource& TradeAnalysisSource();

}  // namespace orb::trade
