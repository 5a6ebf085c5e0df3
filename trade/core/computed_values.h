// Derived figures of a trade document and its lines that no field holds as
// such: amounts in the document's currency, the amount remaining and its
// penalty interest, margins, production figures and the weight and volume of
// a line's stock item. None of them changes a record; a zero rate, a zero
// scale or a missing stock item gives 0, so a print or report never stops on
// them.
#pragma once
#include <string>

#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

// In the document's currency: 0 when the rate is zero, else the stored
// currency field when it is not a zero amount, else the home figure divided
// by the rate. A: total without VAT, B: total with VAT, C: line revenue,
// D: line base price per unit.
double SalesCurrencyAmountA(const TTradeDocumentHeader& h);
double SalesCurrencyAmountB(const TTradeDocumentHeader& h);
double SalesCurrencyAmountC(const TTradeDocumentHeader& h, const TDocumentLine& l);
double SalesCurrencyAmountD(const TTradeDocumentHeader& h, const TDocumentLine& l);
double LineSalePriceInCurrency(const TTradeDocumentHeader& h, const TDocumentLine& l);

double RemainingToPayValue(const TTradeDocumentHeader& h);
// What remains to be paid in the document's currency (0 at a zero rate),
// at the rate of the currency that replaced the document's when the
// balance-day differences are on; in euro by the document's coefficient.
double RemainingInCurrency(const TTradeDocumentHeader& h);
double RemainingInEuro(const TTradeDocumentHeader& h);
// The document's own penalty percentage per day, or the installation's
// default when it is 0.
double PenaltyInterestRate(const TTradeDocumentHeader& h);
// Days overdue against today times the rate per day of the total.
double PenaltyInterestAmount(const TTradeDocumentHeader& h, int32_t today);
char PaymentFormLetter(const TTradeDocumentHeader& h);

double LineTotalWithVat(const TDocumentLine& l);
double LinePurchaseValue(const TDocumentLine& l);
double LineMarginPerUnit(const TDocumentLine& l);
double LineMarginTotal(const TDocumentLine& l);
double LineMarginPercent(const TDocumentLine& l);
double LineQuantityToDeliver(const TDocumentLine& l);
double LineCancelledValue(const TDocumentLine& l);
double LineExciseTotal(const TDocumentLine& l);

// The production demand and the line figures over it, by the production
// decimals of the settings.
double ProductionDemand(const TTradeDocumentHeader& h);
// 1, 10, 100 or 1000 by the production decimals (0 for a value out of range).
double ProductionScaleFactor();
double LineProductionQuantity(const TTradeDocumentHeader& h, const TDocumentLine& l);
double LineProductionValue(const TTradeDocumentHeader& h, const TDocumentLine& l);

// The line's stock item by its store and item number as stored; false (and
// the item cleared) when the stock files are not open or it is not there.
bool ReadLineStockItem(const TDocumentLine& l, TStockItem& item);
double LineItemWeight(const TDocumentLine& l);
double LineWeightTotal(const TDocumentLine& l);
double LineItemVolume(const TDocumentLine& l);
double LineVolumeTotal(const TDocumentLine& l);
double LineStockQuantity(const TDocumentLine& l);
// The stock item of a line for its EAN and the print's item values: only
// for a line with a stock item number and no price-list item; the number is
// normalised first.
bool LookUpLineStockItem(const TDocumentLine& l, TStockItem& item);
std::string LineEanText(const TDocumentLine& l);

}  // namespace orb::trade
