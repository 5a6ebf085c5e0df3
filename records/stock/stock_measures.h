// The analysis measures of a stock item, derived on demand from the raw
// results the movement analysis stores in the record (never stored): daily
// receipts and issues, turnover count and period, days of stock, margin, the
// order proposal, quantities in secondary units and packages, values of the
// receipt and issue totals; and the clearing of the movement-dependent state
// of an item record copied to make a new item. The key builder of the stock
// item file sorts by them (keys 10, 15 .. 29).
#pragma once
#include <cstdint>

#include "records/stock/stock_item.h"

namespace orb::stock {

// The program-wide state the measures read: the marker of a measure that
// cannot be computed (999999999; the DBF exports of stock items set it to 0
// while they write) and the safety-stock percentages of classes A, B, C
// (20, 10 and 5 until the analysis settings are first loaded).
struct TStockMeasureSettings {
  double StockMeasureMarker = 999999999.0;
  double ProcentoPojistneZasobyA = 20;
  double ProcentoPojistneZasobyB = 10;
  double ProcentoPojistneZasobyC = 5;
};
TStockMeasureSettings& StockMeasureSettings();
void ResetStockMeasureSettings();

// Averages per day and turnover.
double StockAnalysisMeasure15(const TStockItem& i);  // XPRUMMARZE: margin in percent
double StockAnalysisMeasure16(const TStockItem& i);  // XPRUMMARZH: margin value
double StockAnalysisMeasure18(const TStockItem& i);  // XPRUMSTAVH: average stock value
double StockAnalysisMeasure19(const TStockItem& i);  // XPRUMPRIJ: receipts per day
double StockAnalysisMeasure20(const TStockItem& i);  // XPRUMPRIJH
double StockAnalysisMeasure21(const TStockItem& i);  // XPRUMVYDJ: issues per day
double StockAnalysisMeasure22(const TStockItem& i);  // XPRUMVYDJH
double StockAnalysisMeasure23(const TStockItem& i);  // XPOBRATEK: turnover count
double StockAnalysisMeasure24(const TStockItem& i);  // XDOBAOBRA: turnover period in days
double StockAnalysisMeasure25(const TStockItem& i);  // XSTAVPRODH: tie-up
double StockAnalysisMeasure26(const TStockItem& i);  // XPRODEJABC: effectiveness
double StockAnalysisMeasure27(const TStockItem& i);  // XDNYZASOBY: days of stock
double StockAnalysisMeasure28(const TStockItem& i);  // XNAKUPPROD: receipts against issues
// The measure of sort key 15 .. 28 (17 is the stored PRUMMNOZS); 0 otherwise.
double StockAnalysisMeasure(int key, const TStockItem& i);
double StockTotalReceiptsValue(const TStockItem& i);     // XCELKPRIJH
double StockTotalIssuesValue(const TStockItem& i);       // XCELKVYDJH
double StockTurnoverCountByValue(const TStockItem& i);   // XPOBRATEKH
double StockTurnoverPeriodByValue(const TStockItem& i);  // XDOBAOBRAH

// Order proposal.
double StockExpectedDemand(const TStockItem& i);             // XPREDPPOPT
double StockSafetyStock(const TStockItem& i);                // XPOJISTZAS
double StockQuantityToOrder(const TStockItem& i);            // XOBJEDNAT
double StockQuantityToOrderValue(const TStockItem& i);       // XOBJEDNATH
double StockPackagesToOrder(const TStockItem& i);            // XOBJEDNBA
double StockPackagesToOrderValue(const TStockItem& i);       // XOBJEDNBAH
double StockQuantityToOrderInPackages(const TStockItem& i);  // XOBJEDNMJZ
double StockOrderVolume(const TStockItem& i);                // XOBJEMOBJZ
double StockOrderWeight(const TStockItem& i);                // XHMOTNOBJZ
double StockVolume(const TStockItem& i);                     // XOBJEMSTAV
double StockWeight(const TStockItem& i);                     // XHMOTNSTAV
int32_t StockNextOrderDate(const TStockItem& i);             // XDATUMOBJE
double StockOrderCoverDays(const TStockItem& i);             // XOBJEDDNYZ
double StockOrderCoverDaysWithStock(const TStockItem& i);    // XOBJEDDNYC
int32_t StockAnalysisEndDate(const TStockItem& i);           // XDATUMDO

// Receipt and issue totals valued at the current price, in secondary units
// and in packages.
double StockOpeningReceiptsValue(const TStockItem& i);             // XHODPOCMNP
double StockOpeningIssuesValue(const TStockItem& i);               // XHODPOCMNV
double StockReceiptsValue(const TStockItem& i);                    // XHODAKTMNP
double StockIssuesValue(const TStockItem& i);                      // XHODAKTMNV
double StockOpeningReceiptsInSecondaryUnits(const TStockItem& i);  // XVMJPOCMNP
double StockOpeningIssuesInSecondaryUnits(const TStockItem& i);    // XVMJPOCMNV
double StockReceiptsInSecondaryUnits(const TStockItem& i);         // XVMJAKTMNP
double StockIssuesInSecondaryUnits(const TStockItem& i);           // XVMJAKTMNV
double StockOpeningReceiptsInPackages(const TStockItem& i);        // XBALPOCMNP
double StockOpeningIssuesInPackages(const TStockItem& i);          // XBALPOCMNV
double StockReceiptsInPackages(const TStockItem& i);               // XBALAKTMNP
double StockIssuesInPackages(const TStockItem& i);                 // XBALAKTMNV
double StockQuantityInSecondaryUnits(const TStockItem& i);         // XAMNOZVMJ
double StockQuantityInPackages(const TStockItem& i);               // XAMNOZBAL

// The item card's conversion of a quantity q.
double StockCardQuantityInSecondaryUnits(const TStockItem& i, double q);
double StockCardQuantityInPackages(const TStockItem& i, double q);
double StockCardQuantityWeight(const TStockItem& i, double q);
double StockCardQuantityVolume(const TStockItem& i, double q);
double StockCardQuantityPrice(const TStockItem& i, double q);
double StockCardQuantityPriceWithVat(const TStockItem& i, double q);

// SAZBADPH for kind 0, SAZBA2DPH for any other kind.
double StockItemVatRate(uint8_t kind, const TStockItem& i);
// Prepares a copied record to become a new item: STANICE := this station,
// the opening and current state, orders, reservations, the analysis
// results, the ABC and cancellation figures, the sales sums and the whole
// web-shop block cleared; codes, names, prices, rates, class and flags stay.
void ClearStockAnalysis(TStockItem& i);

}  // namespace orb::stock
