// The dialogs of the yearly result statements' definitions
// (result_definition.h): the settings dialog, the list "Seznam výsledovek"
// and the export parameters. The dialog refuses export names that the
// shared-name checks refuse.
#pragma once

#include "ledger/reports/result_definition.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The settings dialog: mode 0 a new statement of the level, 1 run a stored
// definition (short form), 2 edit a stored definition (full form). True
// when the statement is to run.
bool EditStatementDefinition(TStatementDefinition& d, int level, recfile::TRecordFile* file, int mode);
// The list "Seznam výsledovek"; true with d filled when one is to run.
bool ChooseStoredStatement(recfile::TRecordFile* file, TStatementDefinition& d);
// The export parameters " Export sestavy "; false when cancelled.
bool EditExportParameters(TStatementDefinition& d);

// The last choice of the period menu while the program runs (tests).
void ResetDefinitionDialogs();

}  // namespace orb::ledger
