// Helpers of the trade documents around prices and currencies: the
// conversion of the open document between the accounting currency and the
// document's currency, the price without VAT from a price with VAT, the
// margin percentage of a price over a cost and a short customer label.
#pragma once
#include <string>

#include "invoices/core/invoice_arithmetic.h"

namespace orb::invoices {

// Exchanges the header's nine amount pairs, and a line's ten.
void SwapDocumentHeaderCurrencyAmounts(TOpenTradeDocument& doc);
void SwapDocumentLineCurrencyAmounts(TDocumentLine& line);

// Nothing when KURZ is 0 or 1 or no line buffer is allocated. With the
// amounts entered in the document currency both exchange the amount sets
// (their own inverse); otherwise the unit price of every line with a
// non-zero KCS is multiplied by KURZ, or divided by it.
void ConvertDocumentToAccountingCurrency(TOpenTradeDocument& doc);
void ConvertDocumentToDocumentCurrency(TOpenTradeDocument& doc);

// Clears the header and fills the defaults of a new document of the kind
// (its payment form the kind's last one, trade::GetDefaultPaymentForm),
// then normalises it.
void InitNewDocumentHeader(TOpenTradeDocument& doc, int kind);

// The price without VAT and the corrections from the price with VAT, by the
// setting TypVypocetCenyBezDph (0 the basic price changes, 1 the correction
// amount; another value changes nothing).
void DerivePriceWithoutVat(double& jednCena, double& opriRazka, double& kcPrirazky, double& uprJCena, double jedCenaDph,
                           double procDane);
// The margin percent of a sale price over its cost by the margin method
// InsTypMarze, as the stock settings name it: 1 over the purchase price,
// (price - cost) / cost * 100, 0 when the cost or the price is zero; 2 over
// the sale price, 100 - cost / price * 100, 0 when the price is zero;
// another method gives 0. Rounded to hundredths, halves away from zero.
double ComputeMarginPercent(double price, double cost);
// The first customer-name line when the second address line is blank; else
// its first word and a blank, then the trimmed address line (25 at most).
std::string CustomerShortLabel(TOpenTradeDocument& doc);

}  // namespace orb::invoices
