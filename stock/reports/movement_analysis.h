// The movement analysis "Analýza pohybu zásob": every analysed stock item's
// movement lines of a period replayed in update order into its average
// price, time-weighted average quantity, receipt and issue totals and
// counts, sales value and cost of sales; the items' shares of the whole (by
// turnover or by margin) and, on request, their classes A, B, C by
// cumulative share, X without movement, L with receipts but no issue, Z
// the rest. The results go into the analysis fields of the stock items; the
// settings and the class totals of the last run live in F_ANAPOZ.INI.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dates.h"
#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

struct TStockAnalysisSettings {
  uint8_t ClassAction = 0;  // AkceTridy: 0 none, 1 assign, 2 clear
  bool AssignClasses = false;
  double Limit[3] = {70, 20, 10};  // ATrida, BTrida, CTrida
  double Count[6] = {};            // A, B, C, X, L, Z
  double Value[6] = {};            // stock values of the classes
  double CountShare[6] = {};       // computed for the dialog, never stored
  double SafetyPercent[3] = {30, 15, 5};
  double SalesAtSellingPrices = 0;                     // GSumProdeH
  double SalesAtPurchasePrices = 0;                    // GSumNakupH
  int16_t FallingCount = 0;                            // KlesajiciDatum
  common::TDayNumber Processed = 0, From = 0, To = 0;  // Datum_Zprac, Datum_Od, Datum_Do
  std::string Year = "0000";                           // Obdobi_Zprac
  std::string ReceiptNameDefault, ReceiptName, IssueNameDefault, IssueName;
  std::string ReceiptFilterDefault, ReceiptFilter, IssueFilterDefault, IssueFilter;
  std::string StoreFilter, GroupFilter;
  uint8_t Basis = 0;  // AnalyzaPodle: 0 turnover, 1 margin
};

// The lines of the conditions printout ("Tisk FRM" of the dialog): the
// period, the filters, the classes with their counts, shares and stock
// values, their totals and the sales sums; second: printed emphasised.
// year is the four-digit year of the current period.
std::vector<std::pair<std::string, bool>> StockAnalysisConditionsLines(const TStockAnalysisSettings& s,
                                                                       std::string_view year);

// The working folder's F_ANAPOZ.INI.
std::string StockAnalysisSettingsPath();
// Empty values take their defaults; the period ends not before it starts.
void NormalizeStockAnalysisSettings(TStockAnalysisSettings& s);
// Reads every key (a value that does not parse takes its default), replaces
// the legacy limits 1, 0.01, 0.0001 and computes the count shares; the
// safety percentages go to the measures' settings.
void LoadStockAnalysisSettings(TStockAnalysisSettings& s);
// Loads the settings and copies what the stock item list shows of them into
// its state (StockListState): the group names, the last run's day and year,
// the analysed period, the falling-date count and the basis.
void PublishStockAnalysisSettings();
// The dialog's values after "Zpracování".
void SaveStockAnalysisDialogValues(const TStockAnalysisSettings& s);
// The results of a run.
void SaveStockAnalysisResults(common::TDayNumber runDate, int16_t fallingCount, std::string_view year,
                              const double (&counts)[6], const double (&values)[6], double salesAtPurchasePrices,
                              double salesAtSellingPrices);
// The check of "Zpracování": empty when the limits add up to 100 and none
// is zero, else the error text.
std::string CheckStockAnalysisLimits(const TStockAnalysisSettings& s);
// "obratu", "marži " or empty.
std::string StockAnalysisBasisText(uint8_t basis);

struct TStockAnalysisPassResult {
  double AveragePrice = 0, AverageQuantity = 0;
  double ReceiptQuantity = 0, IssueQuantity = 0;
  int16_t ReceiptCount = 0, IssueCount = 0;
  double SalesValue = 0, CostOfSales = 0;
};
// One pass over the lines 1 .. lineCount of the item's update history in
// the line file; the start and end copies (A_P..., A_A...) are set on the
// item. False when the user interrupted or a line is missing (then the
// protocol line is added to errors) or cannot be read.
bool StockMovementAnalysisPass(TStockAnalysisPassResult& result, const TStockAnalysisSettings& s, TStockItem& item,
                               recfile::TRecordFile* lines, int32_t lineCount, int16_t& fallingCount,
                               std::string_view year, std::vector<std::string>& errors);

// The class of the items walked by key 29 under the class action, the
// cumulative share included; the class counters and stock values.
char StockAnalysisClass(const TStockItem& item, double& cumulativeShare, const double (&limits)[3]);

// The run over the open stock item file for the settings (the dialog's
// values): false when it failed (interrupted, a line missing); errors holds
// the error texts. The run keeps the processing protocol of the stock
// checks: an error goes there with its item, a failed run shows it, a clean
// one deletes it and reports "Hotovo".
bool RunStockMovementAnalysis(const TStockAnalysisSettings& s, std::vector<std::string>& errors);

}  // namespace orb::stock
