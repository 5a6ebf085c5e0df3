// MSALDO.DBF: the dBASE form of the mikrosaldo, one DBF record per entry,
// exported from and imported into the open mikrosaldo file through the
// exchange engine (key 1, ranged by the account).
#pragma once
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "ledger/screens/micro_saldo.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr std::string_view kMicroSaldoDbfName = "MSALDO.DBF";

void DefineMicroSaldoDbfFields(exchange::TDbfFile& dbf);
void WriteMicroSaldoToDbf(exchange::TDbfFile& dbf, const TMicroSaldoRecord& r);
// Clears the record (the engine's word kept), fills it from the fields and
// normalises it.
void ReadMicroSaldoFromDbf(exchange::TDbfFile& dbf, TMicroSaldoRecord& r);

void ExportMicroSaldoDbf(recfile::TRecordFile* file);
void ImportMicroSaldoDbf(recfile::TRecordFile* file);

}  // namespace orb::ledger
