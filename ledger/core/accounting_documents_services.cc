#include "ledger/core/accounting_documents_services.h"

#include <string>

#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

double ReducedRate() { return shell::InstallationRecord().VatReducedRate; }
double BasicRate() { return shell::InstallationRecord().VatStandardRate; }

}  // namespace

TInvoiceServiceHooks::TInvoiceServiceHooks()
    : GetReducedVatRate(ReducedRate),
      GetBasicVatRate(BasicRate),
      ComputeVatForRateKind([](double base, int kind) {
        double tax =
            base * (kind == 0 ? InvoiceServices.GetReducedVatRate() : InvoiceServices.GetBasicVatRate()) / 100.0;
        common::RoundToHundredths(tax);
        return tax;
      }),
      CheckDocumentDates([](std::string_view, int32_t, int32_t) { return true; }),
      SelectVatRatesForDate([](int32_t) {
        return TVatRateSelection{InvoiceServices.GetReducedVatRate(), InvoiceServices.GetBasicVatRate(), false};
      }),
      GetIssuedInvoiceBalance([](std::string_view, std::string_view) { return false; },
                              TStandIn{"InvoiceServices.GetIssuedInvoiceBalance", "trade"}),
      ZeroVatTypeText([](uint8_t& type, int, int width) { return std::to_string(type).substr(0, size_t(width)); },
                      TStandIn{"InvoiceServices.ZeroVatTypeText", "invoices"}),
      PickZeroVatType([](uint8_t) {}, TStandIn{"InvoiceServices.PickZeroVatType", "invoices"}),
      ReleaseZeroVatType([] {}, TStandIn{"InvoiceServices.ReleaseZeroVatType", "invoices"}) {}

TInvoiceServiceHooks InvoiceServices;
void ResetInvoiceServices() { InvoiceServices = TInvoiceServiceHooks{}; }

std::string NormalizeStockItemNumber(std::string_view item) {
  // A line without a stock item keeps an empty item.
  if (common::TrimmedView(item).empty()) return {};
  return stock::NormalizeStockItemNumber(item);
}

}  // namespace orb::ledger
