// What the accounting documents use of the invoice modules (received and
// issued invoices, their VAT rates and date checks) and of the stock (the
// stored form of a stock-item number). The invoice modules store their
// routines in InvoiceServices at start-up; until they do, the stand-ins
// answer from the installation record (the current VAT rates), accept every
// date and find no invoice (docs/stand-ins.md).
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
  // Percent; default: the installation record's current rates.
  THook<double()> GetReducedVatRate;
  THook<double()> GetBasicVatRate;
  // The tax of a base at the current rate of the kind (0 reduced, 1 basic),
  // rounded by the VAT rounding setting. Default: base x rate / 100 to
  // hundredths, half away from zero.
  THook<double(double base, int kind)> ComputeVatForRateKind;
  // Checks the dates against the period and each other and reports a
  // failure. Default: every date accepted.
  THook<bool(std::string_view period, int32_t issueDate, int32_t taxableDate)> CheckDocumentDates;
  // Makes the rates valid on the date current. Default: the installation
  // record's current rates, the old regime.
  THook<TVatRateSelection(int32_t date)> SelectVatRatesForDate;
  // Refreshes the balance of an issued invoice; default: none found.
  THook<bool(std::string_view account, std::string_view invoiceNumber)> GetIssuedInvoiceBalance;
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
