// SALDO.DBF: the dBASE form of the saldokonto, one DBF record per entry:
// its fields, the conversion of an entry to and from them, and the export
// and import of the open saldokonto file through the exchange engine and its
// dialogs (matched by key 1, ranged by the account).
#pragma once
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"

namespace orb::receivables {

inline constexpr std::string_view kSaldoDbfName = "SALDO.DBF";

void DefineSaldoDbfFields(exchange::TDbfFile& dbf);
void WriteSaldoToDbf(exchange::TDbfFile& dbf, const TSaldoRecord& r);
// Clears the record (keeping nothing but the engine's word), fills it from
// the DBF fields and normalises it.
void ReadSaldoFromDbf(exchange::TDbfFile& dbf, TSaldoRecord& r);
// The value the engine compares with the account range: the entry's SuAu.
std::string SaldoRangeText(const TSaldoRecord& r);

// The file's export and import procedures (list commands of the browse).
void ExportSaldoDbf(recfile::TRecordFile* file);
void ImportSaldoDbf(recfile::TRecordFile* file);

}  // namespace orb::receivables
