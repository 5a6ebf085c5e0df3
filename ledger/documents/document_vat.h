// What the accounting and cash documents take of the invoices' VAT
// settings: the rates valid on a date, the VAT of a base at the rate of its
// kind and the date check of a document.
#pragma once
#include <cstdint>
#include <string_view>

#include "ledger/core/accounting_documents_services.h"

namespace orb::ledger {

// The rates valid on the date made current (the VAT settings file is left
// as it was found, open or closed) and whether the date lies on or after
// the EU accession, which switches the zero-VAT type texts.
TVatRateSelection SelectDocumentVatRates(int32_t date);
// The tax of a base at the current rate of the kind (0 reduced, 1 basic),
// rounded by the VAT rounding setting.
double DocumentVatForRateKind(double base, int kind);
// A tax typed over an empty base is a gross amount: coefficient
// rate / (100 + rate) to four decimals half up, tax := gross x coefficient
// rounded by the VAT rounding setting, base := gross - tax to hundredths.
struct TVatSplit {
  double coefficient = 0, tax = 0, base = 0;
};
TVatSplit SplitGrossVat(double gross, double ratePercent);
// The date check of a document of the period: the taxable-supply date is
// checked when the unit is a VAT payer and the document has one; a failure
// is reported.
bool CheckAccountingDocumentDates(std::string_view period, int32_t issueDate, int32_t taxableDate);

}  // namespace orb::ledger
