// The line price screen of the trade documents: the prices, corrections,
// VAT and posting data of one line of the open document, walked through
// lines 1 to 99 with PgUp and PgDn, the whole document recomputed after
// every change; its "Faktura" field offers the customer's invoices for an
// offset line.
#pragma once
#include <string>

#include "invoices/core/invoice_arithmetic.h"

namespace orb::trade {

// Fields of the price screen.
enum : int {
  psBasePrice = 0,
  psLineCorrectionPercent = 1,
  psLineCorrection = 2,
  psAdjustedPrice = 3,
  psDocumentCorrection = 4,
  psSalePrice = 5,
  psPurchasePrice = 6,
  psVatRate = 7,
  psZeroVatType = 8,
  psUnitVat = 9,
  psPriceWithVat = 10,
  psPlot = 11,
  psOrder = 12,
  psMachine = 13,
  psCentre = 14,
  psPerformance = 15,
  psInvoice = 16,
  psAccount = 17,
  psCredit = 18,
  psNotInCoefficient = 19,
  psMargin = 20,
  psMarginBase = 21,
  psStockItem = 22,
  psQuality = 23,
  psRoute = 24,
  psSumDiscount = 25,
  psNoDiscount = 26,
};
inline constexpr int kPriceScreenFields = 27;

// What the screen does after a field of line `line` (1..99) was edited
// (`stepping`: the value was only stepped, nothing is recomputed).
void PriceFieldDone(invoices::TOpenTradeDocument& doc, int line, int field, bool changed, bool stepping);
// "Součtová sleva" and "Zákaz slevy" protect each other; the sum discount
// is open only while sum discounts are on.
bool SumDiscountProtected(const invoices::TDocumentLine& l);
bool NoDiscountProtected(const invoices::TDocumentLine& l);
// The window title of line n: "\x10 Řádek číslo : [n] \x11".
std::string PriceScreenTitle(int line);

// The screen over line `line` of the document; PgDn and PgUp change the
// line (within 1..99) without leaving. True when left with the save or the
// end command, false with Esc.
bool AskInvoiceLineNumber(invoices::TOpenTradeDocument& doc, int& line);

}  // namespace orb::trade
