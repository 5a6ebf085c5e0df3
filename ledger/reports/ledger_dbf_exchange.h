// The general ledger's exchange with HL_KNIHA.DBF (ledger_dbf.h): the list's
// export and import, the batch export, and the export for outside report and
// chart tools, which writes the extended file of the ledger's account set into
// the statement-data folder beside the chart of accounts.
#pragma once
#include "recfile/record_file.h"

namespace orb::ledger {

// The list's exchange over the unit's open ledger.
void ImportLedgerDbf(recfile::TRecordFile* file);
void ExportLedgerDbf(recfile::TRecordFile* file);
// The batch action: opens the ledger, exports the records of one book type
// (the ledger's level 1..17, walked by its index), closes it.
void ExportGeneralLedgerDbf(int bookType = 1);
// The export for report tools: the ledger records of the ledger's account
// set in the extended structure, then the chart of accounts, into the
// statement-data folder. An account missing in the chart goes out with the
// name "??? text ???"; the stored chart is not changed.
bool ExportLedgerForReports();

}  // namespace orb::ledger
