/*
 * Supplies default routines for the invoice hooks, which work without the invoices' screens, and
 * the stored form of a line's stock item number.
 */
#include "ledger/core/accounting_documents_services.h"

#include <string>

#include "records/stock/item_numbers.h"
#include "common/number_text.h"

namespace orb::ledger {

TInvoiceServiceHooks::TInvoiceServiceHooks()
    : ZeroVatTypeText([](uint8_t& type, int, int width) { return std::to_string(type).substr(0, size_t(width)); },
                      TStandIn{"InvoiceServices.ZeroVatTypeText", "invoices"}),
      PickZeroVatType([](uint8_t) {}, TStandIn{"InvoiceServices.PickZeroVatType", "invoices"}),
      ReleaseZeroVatType([] {}, TStandIn{"InvoiceServices.ReleaseZeroVatType", "invoices"}) {}

TInvoiceServiceHooks InvoiceServices;
// Assigning a newly constructed set restores all three defaults at once, dropping any routine
// stored since start-up.
void ResetInvoiceServices() { InvoiceServices = TInvoiceServiceHooks{}; }

std::string NormalizeStockItemNumber(std::string_view item) {
  // A line without a stock item keeps an empty item.
  if (common::TrimmedView(item).empty()) return {};
  return stock::NormalizeStockItemNumber(item);
}

}  // namespace orb::ledger
