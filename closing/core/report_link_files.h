// Linking files built from the current documents only to report from them,
// without touching the general ledger: the account cards of the month
// (command 312), the sales analysis (command 135) and the full build of the
// external-accounting output (those three in runs/link_file_reports.h).
// Problems go into the period's error protocol "!CHYBY!", which is shown
// only when something was wrong and deleted otherwise. None of these marks the period processed.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::closing {

// The error protocol opened as the report output, the linking file of the
// kind created and, with exclusive access, locked; fill runs inside. The
// protocol is shown when fill left errors, else deleted. False when the
// protocol, the file or its lock could not be had.
bool BuildReportLinkFile(uint8_t kind, const std::function<void()>& fill);

// The sales analysis's linking file (runs/link_file_reports.h) is deleted
// by the sales report of the stock module when it has run.
void DeleteSalesAnalysisFile(uint8_t kind);

}  // namespace orb::closing
