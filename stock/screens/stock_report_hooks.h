// The report generator reached from the stock lists: over the movement
// documents (F10 of the movement list) and over the stock items (the print
// command of the stock-item list). The report-generator catalogues store
// them at start-up; until then they say that the report is not available.
#pragma once
#include "base/hooks.h"

namespace orb::stock {

// Runs over the movement files and the stock items the list holds open.
extern THook<void()> StockMovementReportHook;
extern THook<void()> StockItemReportHook;

}  // namespace orb::stock
