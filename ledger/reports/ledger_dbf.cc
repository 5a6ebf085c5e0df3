/*
 * Converts general ledger records to DBF records and back. Defining, writing and reading share the
 * field names, the amounts and quantities through two tables that pair a name with a record
 * member, so a new amount needs just a table row and a matching record field. The fields are
 * defined before any record is written, and the extended structure must be on or off for both
 * steps alike, because each asks for it anew. Reading takes the plain fields alone, as the
 * extended ones are derived from the account and the balance.
 */
#include "ledger/reports/ledger_dbf.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/user_dbf.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/ledger_report_run.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::ledger {

namespace {

bool gReportExport = false;

// Pairs a DBF field name with the record member it carries. dBASE III allows names of ten
// characters at most, which PSR_MADATI already fills.
struct TAmountField {
  const char* name;
  TReal48 TLedgerRecord::*field;
};
constexpr TAmountField kAmounts[] = {
    {"PS_MADATI", &TLedgerRecord::PS_MADATI},   {"PS_DAL", &TLedgerRecord::PS_DAL},
    {"MO_MADATI", &TLedgerRecord::MO_MADATI},   {"MO_DAL", &TLedgerRecord::MO_DAL},
    {"CO_MADATI", &TLedgerRecord::CO_MADATI},   {"CO_DAL", &TLedgerRecord::CO_DAL},
    {"PSR_MADATI", &TLedgerRecord::PSR_MADATI}, {"PSR_DAL", &TLedgerRecord::PSR_DAL},
};
constexpr TAmountField kQuantities[] = {
    {"PS_MNOZS", &TLedgerRecord::PS_MNOZS},
    {"MO_MNOZS", &TLedgerRecord::MO_MNOZS},
    {"PS_KUSY", &TLedgerRecord::PS_KUSY},
    {"MO_KUSY", &TLedgerRecord::MO_KUSY},
};

// The 13 and 2 are the width and decimals the amount and quantity fields are defined with; they
// have to change together.
std::string Amount(const TReal48& x) { return common::RealToDecimalText(x.ToDouble(), 13, 2); }
// The first n characters of the account, filled with blanks to the field's width of 6: account
// 221100 with n = 3 gives "221" and three blanks.
std::string Prefix(std::string_view account, size_t n) { return PadRight(account.substr(0, n), 6); }

// Undoes the right alignment of the numeric fields: "   12" read from the file is stored as "12".
// Text longer than the part is cut to its N characters.
template <size_t N>
void SetPart(TStr<N>& part, const std::string& text) {
  part = common::TrimText(text).substr(0, N);
}

}  // namespace

void SetLedgerDbfForReports(bool on) { gReportExport = on; }

// Either source is enough. The answer must not change between defining the fields and writing the
// records, or the records would set fields the file does not have, or leave defined ones unset.
bool LedgerDbfExtended() { return gReportExport || exchange::DbfSettings().DbfExtendedStructure; }

void DefineDimensionDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("XZAVSTRED", 'N', 5, 0);
  dbf.DbfAddField("XVYKON", 'N', 4, 0);
  dbf.DbfAddField("XSTROJ", 'N', 4, 0);
  dbf.DbfAddField("XZAKAZ", 'N', 4, 0);
  dbf.DbfAddField("XPOZEM", 'N', 5, 0);
  dbf.DbfAddField("XOJ2", 'N', 6, 0);
}

void DefineLedgerDbfFields(exchange::TDbfFile& dbf) {
  const bool x = LedgerDbfExtended();
  dbf.DbfAddField("OBDOBI", 'C', 5, 0);
  if (x) {
    for (const char* n : {"UCET_X", "UCET_XX", "UCET_XXX", "UCET_XXXX"}) dbf.DbfAddField(n, 'C', 6, 0);
    for (const char* n : {"ZU_MADATI", "ZU_DAL", "ZUSTATEK"}) dbf.DbfAddField(n, 'N', 13, 2);
  }
  dbf.DbfAddField("PS_UCET", 'C', 6, 0);
  if (x) dbf.DbfAddField("PS_UCETXT", 'C', 50, 0);
  for (const TAmountField& f : kAmounts) dbf.DbfAddField(f.name, 'N', 13, 2);
  DefineDimensionDbfFields(dbf);
  dbf.DbfAddField("TYPMATSOUB", 'N', 2, 0);
  for (const TAmountField& f : kQuantities) dbf.DbfAddField(f.name, 'N', 13, 2);
  dbf.DbfAddField("TECHNOL", 'C', 15, 0);
}

void WriteLedgerDbfRecord(exchange::TDbfFile& dbf, const TLedgerRecord& r, std::string_view accountName) {
  const std::string account = r.PS_UCET.str();
  // The period comes from the current period settings and not from the record, so it is the same
  // throughout one export; reading does not take it back.
  dbf.DbfSetFieldText("OBDOBI", common::PeriodSettings.ucetniObdobi);
  dbf.DbfSetFieldText("PS_UCET", account);
  if (LedgerDbfExtended()) {
    dbf.DbfSetFieldText("PS_UCETXT", accountName);
    dbf.DbfSetFieldText("UCET_X", Prefix(account, 1));
    dbf.DbfSetFieldText("UCET_XX", Prefix(account, 2));
    dbf.DbfSetFieldText("UCET_XXX", Prefix(account, 3));
    dbf.DbfSetFieldText("UCET_XXXX", Prefix(account, 4));
    double md = 0, dal = 0;
    ComputeAccountBalance(r, md, dal);
    dbf.DbfSetFieldText("ZU_MADATI", common::RealToDecimalText(md, 13, 2));
    dbf.DbfSetFieldText("ZU_DAL", common::RealToDecimalText(dal, 13, 2));
    dbf.DbfSetFieldText("ZUSTATEK", common::RealToDecimalText(md + dal, 13, 2));
  }
  for (const TAmountField& f : kAmounts) dbf.DbfSetFieldText(f.name, Amount(r.*f.field));
  for (const TAmountField& f : kQuantities) dbf.DbfSetFieldText(f.name, Amount(r.*f.field));
  WriteDimensionDbfFields(dbf, r);
  dbf.DbfSetFieldText("TYPMATSOUB", common::RightAlignNumber(std::to_string(int(r.TYPMATSOUB)), 2));
  dbf.DbfSetFieldText("TECHNOL", r.TECHNOL.view());
}

void ReadLedgerDbfRecord(exchange::TDbfFile& dbf, TLedgerRecord& r) {
  // Members that have no DBF field stay zero. The cast to void* tells the compiler that
  // overwriting the bytes of a class type is meant.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.PS_UCET = common::TrimText(dbf.DbfGetFieldText("PS_UCET")).substr(0, 6);
  for (const TAmountField& f : kAmounts)
    r.*f.field = common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(f.name)));
  for (const TAmountField& f : kQuantities)
    r.*f.field = common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(f.name)));
  SetPart(r.XZAVSTRED, dbf.DbfGetFieldText("XZAVSTRED"));
  SetPart(r.XVYKON, dbf.DbfGetFieldText("XVYKON"));
  SetPart(r.XSTROJ, dbf.DbfGetFieldText("XSTROJ"));
  SetPart(r.XZAKAZ, dbf.DbfGetFieldText("XZAKAZ"));
  SetPart(r.XPOZEM, dbf.DbfGetFieldText("XPOZEM"));
  SetPart(r.XOJ2, dbf.DbfGetFieldText("XOJ2"));
  // Only the low byte fits the member, so "12" gives 12 and a value of 258 would give 2.
  r.TYPMATSOUB = uint8_t(common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText("TYPMATSOUB"))) & 0xFF);
  r.TECHNOL = std::string_view(dbf.DbfGetFieldText("TECHNOL")).substr(0, 15);
  // Comes last, because normalising works on the parts and amounts set above.
  NormalizeLedgerKey(r);
}

std::string LedgerDbfKeyText(const TLedgerRecord& r) { return r.PS_UCET.str(); }

}  // namespace orb::ledger
