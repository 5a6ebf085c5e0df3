// The VAT table of a received invoice: the claim-kind set the four VAT
// fields edit, the VAT difference and totals, the class rules, the fill key
// and the after-field rules of the VAT fields, the status row, the exchange
// with the dialog "Přijatá plnění" and the ordered checks before a save.
#pragma once
#include <string>

#include "base/real48.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/received_supplies.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The largest accepted difference between an entered VAT amount and the
// VAT computed from its base (home currency).
inline constexpr double kReceivedInvoiceVatTolerance = 1.0;
// The warning's text on a VAT amount off its base by more than the tolerance.
std::string VatDifferenceMessage();

// Form fields of the VAT table and of the save checks.
enum : int {
  rfNumber = 0,
  rfKind = 1,
  rfVarSymbol = 3,
  rfConstSymbol = 4,
  rfAccount = 6,
  rfBankCode = 7,
  rfSpecSymbol = 8,
  rfName = 9,
  rfIco = 10,
  rfDic = 11,
  rfSuAu = 13,
  rfCountry = 15,
  rfOwnAccount = 17,
  rfOwnBankCode = 18,
  rfPaymentForm = 20,
  rfSupplyDate = 21,
  rfIssueDate = 22,
  rfDueDate = 23,
  rfRateDate = 25,
  rfCurrency = 26,
  rfRate = 27,
  rfAmountInCurrency = 29,
  rfAmount = 30,
  rfClaimKind = 31,
  rfClass = 32,
  rfReducedBase = 33,
  rfReducedVat = 34,
  rfBasicBase = 35,
  rfBasicVat = 36,
  rfNotTaxable = 37,
  rfPeriod = 48
};

// The four reals the VAT fields edit for a claim kind: 0 full claim (the
// "_1" reals), 1 no claim ("_0"), 2 reduced by the coefficient.
struct TVatClaimSet {
  TReal48 *ReducedBase, *ReducedVat, *BasicBase, *BasicVat;
};
TVatClaimSet VatClaimSet(TReceivedInvoiceHeader& h, int claimKind);
inline TVatClaimSet CurrentVatClaimSet(TReceivedInvoiceHeader& h) { return VatClaimSet(h, h.NAROKDPH); }

double ReceivedInvoiceVatDifference(const TReceivedInvoiceHeader& h);
double ReceivedInvoiceBasicVat(const TReceivedInvoiceHeader& h);
double ReceivedInvoiceReducedVat(const TReceivedInvoiceHeader& h);
double ReceivedInvoiceTotalVat(const TReceivedInvoiceHeader& h);

// Both VAT amounts of the current set from their bases at today's rates.
void ComputeReceivedInvoiceVatFromBase(TReceivedInvoiceHeader& h);
// The class rules (class 0 for a firm that pays no VAT).
void ApplyReceivedSupplyClass(TReceivedInvoiceHeader& h, bool vatPayer);
void ApplyReceivedSupplyClass(TReceivedInvoiceHeader& h);
// The fill key on fields 33..37: a zero field takes the VAT difference (a
// base without the VAT of its rate unless the recipient declares the VAT);
// false when nothing was filled.
bool FillReceivedInvoiceVatField(TReceivedInvoiceHeader& h, int field);
// After a changed (or filled) field 33..37.
void AfterReceivedInvoiceVatField(TReceivedInvoiceHeader& h, int field, bool vatPayer);

// "[DPH-plný nárok]", "[DPH-bez nároku]", "[DPH-krácení K.]".
std::string VatClaimKindText(uint8_t claimKind);

TReceivedSuppliesData ReceivedSuppliesFromHeader(const TReceivedInvoiceHeader& h);
void ReceivedSuppliesToHeader(const TReceivedSuppliesData& d, TReceivedInvoiceHeader& h);
// Another stored header with the same variable symbol, the same whole part
// of the amount and the same bank details (key 2 of the header table).
bool IsSuspectedDuplicate(const TReceivedInvoiceHeader& h, recfile::TRecordFile* headers);

// The checks before a save in their order; false with the form field the
// cursor goes to. A new record (or a copy) is also checked for duplicates.
bool CheckReceivedInvoiceBeforeSave(const TReceivedInvoiceHeader& h, bool newRecord, recfile::TRecordFile* headers,
                                    int& field);

}  // namespace orb::invoices
