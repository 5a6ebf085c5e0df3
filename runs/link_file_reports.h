// The month's accounting linking file built only to report from it, over
// the document step of the monthly run, without touching the general
// ledger: the account cards of the month (command 312), the sales analysis
// of the stock movements and the issued invoices (command 135) and the full
// build of the external-accounting output. Problems go into the period's error
// protocol "!CHYBY!" (closing/core/report_link_files.h); the period is not
// marked processed.
#pragma once
#include <cstdint>

namespace orb::closing {

// The month's accounting linking file (kind 0) built anew under month type
// 22: with full false only the document sources, with full true also
// stock, assets, external data and the specific checks. False when it
// could not be built (the protocol, the file or its lock).
bool RunLinkFileReport(bool full);

// Command 312: the linking file of the documents; the account cards over
// it follow as the command's next step.
bool PrintLinkAccountCards();

// Command 135 (kind 2, the stock-exchange work file in the temporary
// folder): the linking file of the stock movements and the issued invoices
// under month type 23, for the sales report of the stock module that
// follows; that report deletes the files of the name when it has run
// (DeleteSalesAnalysisFile).
bool AnalyseSales(uint8_t kind);

}  // namespace orb::closing
