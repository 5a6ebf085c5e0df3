// The two builders of the opening-state list: the opening state part-way
// through a year (records without a year's opening state go, the others
// lose their turnovers) and the complete-key matrix file (level 17 made
// anew from the cost-centre-and-performance or the performance level).
#pragma once
#include "recfile/record_file.h"

namespace orb::ledger {

// "Počáteční stav MS-HK ."; false when nothing was done.
bool CreateLedgerOpeningState(recfile::TRecordFile* file);
// "Počáteční stav MS-KK ."; false when refused, cancelled or failed.
bool CreateCompleteKeyOpeningState(recfile::TRecordFile* file);

}  // namespace orb::ledger
