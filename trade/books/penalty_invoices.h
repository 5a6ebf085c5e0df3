// Interest on late payment and the penalty invoices: the interest of one
// invoice, the conditions that select the invoices to penalise and the test
// of a mark in the penalty list, the header and the lines of a new penalty
// invoice built from the penalised invoices.
#pragma once
#include <cstdint>
#include <string>

#include "records/invoices/document_line.h"
#include "trade/core/document_header.h"
#include "trade/books/receivable_reports.h"

namespace orb::trade {

// Interest of `amount` at `rate` percent a day from `earlier` to `later`,
// rounded to hundredths; 0 when `later` is not after `earlier`. A zero rate
// takes the default percentage of the settings.
double PenaltyInterest(int32_t later, int32_t earlier, double amount, double rate);
// The invoice's own percentage, else the default one.
double InvoicePenaltyRate(const TTradeDocumentHeader& h);
// The conditions of the selection by the penalty conditions.
bool PenaltyCandidateFilter(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c);
// A late-paid invoice not penalised yet and not a penalty invoice itself.
bool PenaltyDue(const TTradeDocumentHeader& h);

// The test of a mark in the penalty list: Refused with the reason, or a
// note to show while the mark is accepted.
struct TPenaltyMarkCheck {
  bool Refused = false;
  std::string Message;  // the heading line included; empty: nothing to show
};
TPenaltyMarkCheck CheckPenaltyMark(const TTradeDocumentHeader& h);

// The customer number and IČ of an invoice, each trimmed and zero-filled on
// the left (6 + 8): the invoices of one key make one document.
std::string InvoiceGroupKey(const TTradeDocumentHeader& h);

// Whether the invoice of sort key `key` (group key + invoice number) joins
// the run document begun with `group`: the same group key, and a customer
// known by its number or IČ. Invoices naming neither make a document each,
// so that no letter carries the invoices of unknown other customers.
bool JoinsRunDocument(std::string_view group, std::string_view key);

// The header of a new document of a run (mode 1 penalty, 2 reminder, 3
// inventory letter) built from the first invoice: the copy with the payment
// state cleared, the firm's bank and the dates; modes 2 and 3 also get
// their texts. A penalty invoice takes its numbers from the number series
// afterwards, then its texts and type (ApplyPenaltyHeaderTexts).
void PrepareRunDocumentHeader(const TTradeDocumentHeader& invoice, TTradeDocumentHeader& h, uint8_t mode);
void ApplyPenaltyHeaderTexts(TTradeDocumentHeader& h);
// The interest line of one late-paid invoice.
void BuildPenaltyLine(const TTradeDocumentHeader& invoice, invoices::TDocumentLine& line);

}  // namespace orb::trade
