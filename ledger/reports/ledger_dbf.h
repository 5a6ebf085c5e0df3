// The general ledger in dBASE III form, HL_KNIHA.DBF: one DBF record per
// ledger record, 22 fields in the plain structure and 30 in the extended
// one (the account's class, group, synthetic and four-digit parts, the
// closing balances and the account's name): the fields and the conversion
// of a ledger record in both directions. The exports and the import are in
// ledger_dbf_exchange.h.
#pragma once
#include <string>

#include "exchange/core/dbf_file.h"
#include "records/ledger/general_ledger.h"
#include "common/number_text.h"

namespace orb::ledger {

inline constexpr std::string_view kLedgerDbfName = "HL_KNIHA.DBF";

// Whether the extended fields are written: while the export for report
// tools runs, or when the exchange setting asks for the extended structure.
bool LedgerDbfExtended();
// Set while the export for report tools runs.
void SetLedgerDbfForReports(bool on);
void DefineLedgerDbfFields(exchange::TDbfFile& dbf);
// accountName: the extended PS_UCETXT (the account's own number when the
// chart does not know it).
void WriteLedgerDbfRecord(exchange::TDbfFile& dbf, const TLedgerRecord& r, std::string_view accountName = {});
// The record is cleared first; it is normalised, so CO follows PS + MO.
void ReadLedgerDbfRecord(exchange::TDbfFile& dbf, TLedgerRecord& r);
std::string LedgerDbfKeyText(const TLedgerRecord& r);

// The six dimension fields XZAVSTRED .. XOJ2 (numbers of their widths), as
// the ledger's and the yearly ledger's files write them.
void DefineDimensionDbfFields(exchange::TDbfFile& dbf);
template <class TRecord>
void WriteDimensionDbfFields(exchange::TDbfFile& dbf, const TRecord& r) {
  dbf.DbfSetFieldText("XZAVSTRED", common::RightAlignNumber(r.XZAVSTRED.view(), 5));
  dbf.DbfSetFieldText("XVYKON", common::RightAlignNumber(r.XVYKON.view(), 4));
  dbf.DbfSetFieldText("XSTROJ", common::RightAlignNumber(r.XSTROJ.view(), 4));
  dbf.DbfSetFieldText("XZAKAZ", common::RightAlignNumber(r.XZAKAZ.view(), 4));
  dbf.DbfSetFieldText("XPOZEM", common::RightAlignNumber(r.XPOZEM.view(), 5));
  dbf.DbfSetFieldText("XOJ2", common::RightAlignNumber(r.XOJ2.view(), 6));
}

}  // namespace orb::ledger
