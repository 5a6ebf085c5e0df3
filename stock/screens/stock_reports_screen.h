// The dialogs and commands of the stock reports: the movement of selected
// stock items (133), the consumption analysis with its menu of variants
// (134), the sales analysis (135, 345, 351) and the realization overview
// (346, 352), the raw-material consumption comparison (136), the stock
// movement cards (139) and the invoiced side costs of the movement
// documents browser (F6).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "stock/reports/side_costs.h"
#include "stock/reports/stock_analysis.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock {

void SelectedItemsMovementReport();
void StockConsumptionAnalysis();
void StockSalesAnalysis(uint8_t linkKind);
void RealizationOverview(uint8_t linkKind);
void RawMaterialConsumptionComparison();
void StockMovementCardsReport();
// The run over the marked documents of the browser's file, or the current
// one when none is marked.
void DistributeInvoicedSideCostsCommand();
// The dialog "Podmínky" of that run: false after Esc. The kind, the invoice
// and the check boxes come from the installation's variables and go back
// there; the document number proposed is the stock series' last + 1.
bool EditSideCostConditions(TSideCostConditions& c);
// The stock series' last document number + 1 ("1" without one), in 6.
std::string ProposedSideCostDocument();
// The check of the document-number field: 0 or a number in use offers the
// free numbers (false when none is chosen), then a free number of the
// series.
bool CheckSideCostDocumentNumber(std::string& number);
// The documents of that run: the marked ones of the movement headers, or
// the current one when none is marked; the browser's key and record stay.
std::vector<TStockMovementHeader> SideCostDocuments(recfile::TRecordFile* headers);

// The fields of the conditions of the consumption and sales analyses: the
// periods, the kinds, the items and a set-expression filter per active
// level (tagged with the level), then the two check boxes.
void BuildStockAnalysisForm(ui::TEntryScreen& s, TStockAnalysisWork& w, int& column, int& row);

// The hint line of the reports' condition dialogs: cleared, then
// "Výběr položek - změna mezerníkem" centred on it.
void ShowStockSelectionHint();

// Registers the report entries with the dispatcher.
void RegisterStockReportEntries();

}  // namespace orb::stock
