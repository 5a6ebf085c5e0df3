// The editor's side of a document's currency: the header post-edit that
// takes the currency and rate, and the exchange-difference tables of the
// header and of a line (the dialog is the bank and cash subsystem's, stored
// in DocumentServices).
#pragma once
#include <cstdint>

#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

// The header post-edit of the currency: field 7 (the controlling account)
// when it changed or for a new document takes the currency (and for a
// currency document the rate, without VAT data); after every field a
// currency document that pays no invoice carries its rate and amount as
// the invoice's; fields 10 and 11 with an amount open the table.
void ApplyHeaderCurrencyAfterField(TAccountingDocumentHeader& h, int field, bool changed, bool newDocument,
                                   uint8_t updateMode);

// The exchange-difference tables of the header and of line n (1..99). Run
// only after Enter, Tab or the entry command 7; the last command becomes
// Enter when confirmed, else 0.
void EditHeaderExchangeDifference(TAccountingDocumentHeader& h, uint8_t updateMode);
void EditLineExchangeDifference(TAccountingDocumentHeader& h, TDocumentLines& lines, int n, uint8_t updateMode);

}  // namespace orb::ledger
