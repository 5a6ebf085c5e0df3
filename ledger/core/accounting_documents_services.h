// What the accounting documents use of the invoices' screens (the zero-VAT
// type field of the header) and of the stock (the stored form of a
// stock-item number), and the VAT rates of a date as the documents take
// them (ledger/documents/document_vat.h). The invoices store their routines
// in InvoiceServices at start-up; until they do, the stand-ins show the
// type's number and no window (docs/stand-ins.md).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::ledger {

// The VAT rates valid on a date and whether the date lies on or after the
// change of the VAT regime.
struct TVatRateSelection {
  double reduced = 0;
  double basic = 0;
  bool newRegime = false;
};

// One invoice as the documents read it: paid amounts and the payment date.
struct TInvoicePayment {
  double paid = 0;
  double paidInCurrency = 0;
  int32_t paymentDate = 0;
};

struct TInvoiceServiceHooks {
  // The zero-VAT type field of the header: its text for the type, cut to
  // the width, after a step (+1 next, -1 previous allowed type, 0 none) of
  // the type; default: the type's number. The description window while the
  // field is current, and its release; default: none.
  THook<std::string(uint8_t& type, int step, int width)> ZeroVatTypeText;
  THook<void(uint8_t type)> PickZeroVatType;
  THook<void()> ReleaseZeroVatType;
  TInvoiceServiceHooks();
};
extern TInvoiceServiceHooks InvoiceServices;
void ResetInvoiceServices();

// The stored form of a stock-item number of a document line: the stock's
// own (records/stock/item_numbers.h); a line without an item keeps it empty.
std::string NormalizeStockItemNumber(std::string_view item);

}  // namespace orb::ledger
