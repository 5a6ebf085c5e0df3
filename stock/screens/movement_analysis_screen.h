// The settings dialog of the movement analysis "Analýza pohybu zásob" and
// the run it starts (the analysis item of the stock item list's sort menu).
#pragma once

#include "stock/reports/movement_analysis.h"

namespace orb::stock {

// Loads the settings and shows the dialog; true (the values written back)
// when the user chose "Zpracování" with limits that pass the check.
bool StockAnalysisSettingsDialog(TStockAnalysisSettings& s);
// The dialog and, when the user starts it, the whole analysis with its
// protocol and reports.
void StockMovementAnalysis();

}  // namespace orb::stock
