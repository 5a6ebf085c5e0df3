// The exchange differences of the accounting and cash documents computed by
// the bank's unit: the documents' record (the invoice's, the payment's and
// the document's rate with their amounts) as the bank's record and back,
// the arithmetic of the gain or loss and the dialog " Výpočet kurzových
// rozdílů ", stored into the documents' hooks at start-up.
#pragma once
#include "bank/core/exchange_differences.h"
#include "ledger/core/document_currency.h"

namespace orb::bank {

// The documents' kind is the source kind (0 a home document paying an
// invoice, 2 no invoice, 3 a currency document paying one); rate and amount
// 1 the invoice's, 2 the payment's, 3 the document's; the third-rate flag
// is the separate valuation of the payment.
TExchangeDifferenceRecord BankExchangeRecord(const ledger::TExchangeDifferenceRecord& d);
// The computed kind (1 gain, 2 loss) and amount, the rates and amounts.
void StoreDocumentExchangeRecord(const TExchangeDifferenceRecord& r, ledger::TExchangeDifferenceRecord& d);
void ComputeDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d);
bool EditDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d, ledger::TExchangeDifferencePosting& p);

void InstallDocumentExchangeServices();

}  // namespace orb::bank
