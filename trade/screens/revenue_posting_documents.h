// The revenue posting documents of issued invoices ("Tisk dokladu"): the
// posting prescription of each chosen invoice (the customer account
// debited with the total, each line's revenue account, the VAT of both
// rates and the rounding credited) as one summary list or as separate
// one-page documents, written to the list file TRZBY_OF. The conditions
// come from the dialog "Doklady" shared with the cost documents of
// received invoices (trade/screens/revenue_posting_documents_screen.h).
#pragma once
#include <string>
#include <vector>

#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"

namespace orb::trade {

// The text of one line of the open document (at most 132 characters): the
// account's name and the fields part (dimensions, stock item, quality,
// route, pieces, quantity, account, amount), in that order when the name
// comes first, else the other way round.
std::string FormatRevenueLine(invoices::TDocumentLine& line, bool nameFirst);
// The VAT lines of both rates with a base and the rounding line (when the
// rounding is not zero), built by AddVatLine and AddRoundingLine; then an
// empty line.
std::vector<std::string> RevenueVatAndRoundingLines(invoices::TOpenTradeDocument& doc, int indent, bool nameFirst);

// The summary entry of one invoice with its lines loaded; the separate
// document of it before its footer (nothing for an invoice without lines).
// Emphasised parts are framed by the emphasis marks of the report lines.
std::vector<std::string> RevenueSummaryLines(invoices::TOpenTradeDocument& doc);
std::vector<std::string> RevenuePostingDocumentLines(invoices::TOpenTradeDocument& doc);

// The print over the header and line files of the issued invoices on the
// revenue conditions as the dialog left them: the marked invoices, or else
// those within the conditions' document numbers and dates; the report is
// shown in the viewer afterwards.
void WriteIssuedInvoiceDocuments(recfile::TRecordFile* header, recfile::TRecordFile* lines);

}  // namespace orb::trade
