// The issued invoices as the other modules reach them: the saldokonto's
// invoice of an entry (its variable symbol, IČ, dates, currency, rate and
// text, its foreign-currency data, its remaining amount, the listing's
// detail line with the customer's telephones), the exchange difference kept
// in the invoice, the closing marks of the period, the customer's changed
// IČ written into the invoices and the documents the partner analysis
// reads. Where a hook takes a kind, one routine answers both books: an
// issued invoice here, a received one through the receivables' own routine.
//
// The period's pair FAKTURYH/FAKTURYR is used when it is open and opened
// for the call otherwise; a unit without the files answers as if the
// invoice were not there, and says so once in the program log.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "closing/core/closing_marks.h"
#include "closing/core/saldo_link_postings.h"
#include "partners/core/partner_analysis.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "receivables/core/saldo_fill.h"
#include "receivables/core/saldo_listing.h"
#include "records/trade/document_files.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The customer's name, "," street, "," postal code, " " town, "," text
// (all trimmed but the postal code), cut to 56.
std::string IssuedInvoiceSaldoText(const TTradeDocumentHeader& h);

// The routines the start-up stores in the saldokonto's invoice hooks.
std::optional<receivables::TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice);
uint8_t FindInvoiceForeignData(uint8_t kind, const receivables::TSaldoRecord& entry,
                               receivables::TInvoiceForeignData& data);
std::optional<receivables::TInvoiceBookDetail> FindInvoiceBookDetail(char kind, std::string_view invoice);
std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice);
// The removed R entry's invoice of that account and number gets the
// exchange difference 0: the issued one, or else the received one.
void ResetInvoiceExchangeDifference(const receivables::TSaldoRecord& entry);
// The invoice of an open item kept in step with its balance-day
// difference: with the mikrosaldo the receivables apply the entry and
// refresh the invoice (the issued pair open around it); without it the
// difference (MD - DAL) becomes the issued invoice's exchange difference,
// or, when there is no such issued invoice, goes to the received one.
void KeepBalanceDayInvoice(const closing::TSaldoEntry& entry, double difference);

// The closing marks of the issued invoices whose period lies in the range.
void MarkIssuedInvoices(closing::TClosingMarksWork& w);
// The new IČ written into every issued invoice of the customer; the number
// of invoices rewritten.
int32_t WriteIssuedInvoicesIco(std::string_view ico, std::string_view customerNumber);

// The trade documents the partner analysis reads: issued invoices,
// delivery notes and cash sales, each with its archive.
partners::TPartnerAnalysisSource& TradeAnalysisSource();

}  // namespace orb::trade
