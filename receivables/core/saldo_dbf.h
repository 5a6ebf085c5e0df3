// SALDO.DBF: the dBASE form of the saldokonto, one DBF record per entry:
// its fields and the conversion of an entry to and from them (the export
// and import that run the exchange engine are saldo_dbf_screen.h).
#pragma once
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "receivables/core/saldo_record.h"

namespace orb::receivables {

inline constexpr std::string_view kSaldoDbfName = "SALDO.DBF";

void DefineSaldoDbfFields(exchange::TDbfFile& dbf);
void WriteSaldoToDbf(exchange::TDbfFile& dbf, const TSaldoRecord& r);
// Clears the record (keeping nothing but the engine's word), fills it from
// the DBF fields and normalises it.
void ReadSaldoFromDbf(exchange::TDbfFile& dbf, TSaldoRecord& r);
// The value the engine compares with the account range: the entry's SuAu.
std::string SaldoRangeText(const TSaldoRecord& r);

}  // namespace orb::receivables
