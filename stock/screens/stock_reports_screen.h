// The dialogs and commands of the stock reports: the movement of selected
// stock items (133), the consumption analysis with its menu of variants
// (134), the sales analysis (135, 345, 351) and the realization overview
// (346, 352), the raw-material consumption comparison (136), the stock
// movement cards (139) and the invoiced side costs of the movement
// documents browser (F6).
#pragma once
#include <cstdint>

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

// The hint line of the reports' condition dialogs: cleared, then
// "Výběr položek - změna mezerníkem" centred on it.
void ShowStockSelectionHint();

// Registers the report entries with the dispatcher.
void RegisterStockReportEntries();

}  // namespace orb::stock
