// The dialog " Výpočet kurzových rozdílů " over the exchange difference of
// an accounting or cash document, stored into the documents' hook at
// start-up.
#pragma once
#include "bank/core/exchange_differences.h"
#include "ledger/core/document_currency.h"

namespace orb::bank {

bool EditDocumentExchangeDifference(ledger::TExchangeDifferenceRecord& d, ledger::TExchangeDifferencePosting& p);

void InstallDocumentExchangeServices();

}  // namespace orb::bank
