/*
 * Gives the ledger the VAT rates, gross splits and date checks of the invoice module, so both
 * calculate alike.
 */
#include "ledger/documents/document_vat.h"

#include "invoices/core/document_dates.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "records/shell/install_record.h"

namespace orb::ledger {

TVatRateSelection SelectDocumentVatRates(int32_t date) {
  // Only a settings file opened by this call is closed again; one the caller had open stays open.
  const bool wasOpen = invoices::IsVatSettingsFileOpen();
  invoices::SelectVatRatesForDate(date);
  if (!wasOpen) invoices::CloseVatSettingsFile();
  return {invoices::GetReducedVatRate(), invoices::GetBasicVatRate(), invoices::AfterEuAccession()};
}

double DocumentVatForRateKind(double base, int kind) { return invoices::ComputeVatForRateKind(base, kind); }

TVatSplit SplitGrossVat(double gross, double ratePercent) {
  TVatSplit s;
  s.coefficient = invoices::VatCoefficient(ratePercent);
  // Base and tax are filled in through the last two arguments.
  invoices::SplitGrossAtRateVatRounded(ratePercent, gross, s.base, s.tax);
  return s;
}

bool CheckAccountingDocumentDates(std::string_view period, int32_t issueDate, int32_t taxableDate) {
  // A zero taxable date switches the VAT flag off even for a VAT payer.
  return invoices::CheckDocumentDates(period, issueDate, taxableDate, shell::UnitIsVatPayer() && taxableDate != 0, 0);
}

}  // namespace orb::ledger
