// The mikrosaldo list's export to and import from MSALDO.DBF through the
// exchange engine (key 1, ranged by the account).
#pragma once
#include "recfile/record_file.h"

namespace orb::ledger {

void ExportMicroSaldoDbf(recfile::TRecordFile* file);
void ImportMicroSaldoDbf(recfile::TRecordFile* file);

}  // namespace orb::ledger
