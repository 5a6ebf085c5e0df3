// The stock reports over linking files (the postings period processing
// builds):
//   "Karty pohybů zásob" lists the period's stock linking file, one line per
//   posted stock movement, sorted by (warehouse,) movement kind, document,
//   invoice, date and item, with totals per document (optional), kind,
//   warehouse (optional) and for the report;
//   "Analýza prodeje zásob" and "Přehled realizace" compare, item by item,
//   what left stock as sold goods (records without a DAL amount) with what
//   was invoiced, over the records of the sales-analysis accounts (and
//   "999998") of the period's, the year's or a prepared linking file.
#pragma once
#include <cstdint>
#include <string>

#include "stock/reports/report_texts.h"
#include "stock/reports/stock_analysis.h"

namespace orb::stock {

struct TMovementCardConditions {
  std::string StoreFrom, StoreTo;  // right-aligned in 5
  std::string KindFrom, KindTo;    // right-aligned in 2
  bool ByWarehouse = false, PerDocument = false;
};
// The conditions of the program run (empty at its start).
TMovementCardConditions& MovementCardConditions();
// With kind from empty all four bounds take their defaults; then every
// bound is right-aligned.
void FillMovementCardDefaults(TMovementCardConditions& c);

// The cards of the period's stock linking file into the list of file code
// 50; srNoFile when the linking file cannot be opened.
TStockReportOutcome PrintMovementCards(const TMovementCardConditions& conditions);

// The analysis conditions of the two linking-file reports: the title and
// the levels the accounting reports show (month type 22).
void PrepareSalesReportWork(TStockAnalysisWork& w, bool realization);
// The sales analysis (realization false, list of file code 51) or the
// realization overview (true, code 52) over the linking file of the kind.
TStockReportOutcome PrintSalesReport(TStockAnalysisWork& w, uint8_t linkKind, bool realization);

}  // namespace orb::stock
