// The export and import of SALDO.DBF: the open saldokonto file written to
// and read from the dBASE form through the exchange engine and its dialogs
// (matched by key 1, ranged by the account).
#pragma once
#include "receivables/core/saldo_dbf.h"
#include "recfile/record_file.h"

namespace orb::receivables {

// The file's export and import procedures (list commands of the browse).
void ExportSaldoDbf(recfile::TRecordFile* file);
void ImportSaldoDbf(recfile::TRecordFile* file);

}  // namespace orb::receivables
