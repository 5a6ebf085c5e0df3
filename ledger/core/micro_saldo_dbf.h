// MSALDO.DBF: the dBASE form of the mikrosaldo, one DBF record per entry:
// its columns and the conversion of an entry to and from a DBF record (the
// list's export and import are in micro_saldo_dbf_exchange.h).
#pragma once
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "ledger/core/micro_saldo.h"

namespace orb::ledger {

inline constexpr std::string_view kMicroSaldoDbfName = "MSALDO.DBF";

void DefineMicroSaldoDbfFields(exchange::TDbfFile& dbf);
void WriteMicroSaldoToDbf(exchange::TDbfFile& dbf, const TMicroSaldoRecord& r);
// Clears the record (the engine's word kept), fills it from the fields and
// normalises it.
void ReadMicroSaldoFromDbf(exchange::TDbfFile& dbf, TMicroSaldoRecord& r);

}  // namespace orb::ledger
