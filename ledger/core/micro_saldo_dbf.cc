/*
 * Carries a mikrosaldo entry into the fields of a DBF record and back, both directions addressing
 * the columns by their names in kFields. The writer gives every numeric column text of that
 * column's width, so a width changed in the table has to be changed in the writer as well. The
 * reader starts from a cleared record and ends in the normaliser, so what the DBF text held
 * reaches the caller in the record's own forms.
 */
#include "ledger/core/micro_saldo_dbf.h"

#include <cstring>

#include "base/kamenicky.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

// SA_TYP is a one-character field with no decimal count: dBASE readers take
// the decimal byte of a character field as the high byte of its length, so a
// count of 1 would make it 257 characters wide and shift every field after.
constexpr exchange::TDbfColumnSpec kFields[] = {
    {"SA_UCET", 'C', 6, 0},  {"SA_OBDOBI", 'C', 5, 0},   {"SA_ICO", 'C', 8, 0},     {"SA_DOKLAD", 'N', 6, 0},
    {"SA_DATUM", 'D', 8, 0}, {"SA_CAS", 'N', 9, 0},      {"SA_MADATI", 'N', 14, 2}, {"SA_DAL", 'N', 14, 2},
    {"SA_TEXT", 'C', 50, 0}, {"SA_TYP", 'C', 1, 0},      {"SA_DRUH", 'N', 9, 0},    {"SA_RADEK", 'N', 9, 0},
    {"SA_KLIC", 'N', 10, 0}, {"SA_FAKTURA", 'N', 10, 0}, {"SA_ZDROJ", 'N', 5, 0},
};

// Callers pass the record's integer fields, small enough for a double to hold exactly, and the
// width of the target column.
std::string Whole(int64_t v, int width) { return common::RealToDecimalText(double(v), width, 0); }

}  // namespace

void DefineMicroSaldoDbfFields(exchange::TDbfFile& dbf) { exchange::DefineDbfColumns(dbf, kFields); }

void WriteMicroSaldoToDbf(exchange::TDbfFile& dbf, const TMicroSaldoRecord& r) {
  dbf.DbfSetFieldText("SA_UCET", r.SuAu.view());
  dbf.DbfSetFieldText("SA_OBDOBI", r.OBDOBI.view());
  dbf.DbfSetFieldText("SA_ICO", r.ICO.view());
  // DOKLAD is text in the record but a numeric column here, so surrounding blanks go first and the
  // rest is aligned to the right of the 6 characters; KLIC and FAKTURA below do the same in 10.
  dbf.DbfSetFieldText("SA_DOKLAD", common::RightAlignNumber(common::TrimText(r.DOKLAD.view()), 6));
  dbf.DbfSetFieldText("SA_DATUM", exchange::DbfDateText(r.DATUM.Get()));
  dbf.DbfSetFieldText("SA_CAS", Whole(r.CAS.Get(), 9));
  dbf.DbfSetFieldText("SA_MADATI", common::RealToDecimalText(double(r.MD), 14, 2));
  dbf.DbfSetFieldText("SA_DAL", common::RealToDecimalText(double(r.DAL), 14, 2));
  dbf.DbfSetFieldText("SA_TEXT", r.TEXT.view());
  // A zero type byte would put a NUL character into the DBF, so a blank stands for it. The reader
  // also takes an empty field as a blank, so a zero type does not come back as zero.
  dbf.DbfSetFieldText("SA_TYP", std::string(1, r.TYP == 0 ? ' ' : r.TYP));
  dbf.DbfSetFieldText("SA_DRUH", Whole(r.DRUH.Get(), 9));
  dbf.DbfSetFieldText("SA_RADEK", Whole(r.RADEK.Get(), 9));
  dbf.DbfSetFieldText("SA_KLIC", common::RightAlignNumber(common::TrimText(r.KLIC.view()), 10));
  dbf.DbfSetFieldText("SA_FAKTURA", common::RightAlignNumber(common::TrimText(r.FAKTURA.view()), 10));
  dbf.DbfSetFieldText("SA_ZDROJ", Whole(r.ZDROJ.Get(), 5));
}

void ReadMicroSaldoFromDbf(exchange::TDbfFile& dbf, TMicroSaldoRecord& r) {
  uint8_t link[4];
  // The clear below covers the whole record, so the four bytes of Link are set aside before it and
  // put back before the fields are read.
  std::memcpy(link, r.Link, sizeof link);
  ClearMicroSaldoRecord(r);
  std::memcpy(r.Link, link, sizeof link);
  exchange::TakeDbfText(r.SuAu, dbf, "SA_UCET", true);
  exchange::TakeDbfText(r.OBDOBI, dbf, "SA_OBDOBI", true);
  exchange::TakeDbfText(r.ICO, dbf, "SA_ICO", true);
  exchange::TakeDbfText(r.DOKLAD, dbf, "SA_DOKLAD", true);
  r.DATUM = exchange::DbfDateValue(dbf.DbfGetFieldText("SA_DATUM"));
  r.CAS = int32_t(exchange::DbfNumber(dbf, "SA_CAS"));
  r.MD = exchange::DbfNumber(dbf, "SA_MADATI");
  r.DAL = exchange::DbfNumber(dbf, "SA_DAL");
  exchange::TakeDbfText(r.TEXT, dbf, "SA_TEXT", true);
  const std::string type = dbf.DbfGetFieldText("SA_TYP");
  r.TYP = type.empty() ? ' ' : type[0];
  r.DRUH = int32_t(exchange::DbfNumber(dbf, "SA_DRUH"));
  r.RADEK = int32_t(exchange::DbfNumber(dbf, "SA_RADEK"));
  exchange::TakeDbfText(r.KLIC, dbf, "SA_KLIC", true);
  exchange::TakeDbfText(r.FAKTURA, dbf, "SA_FAKTURA", true);
  r.ZDROJ = int16_t(exchange::DbfNumber(dbf, "SA_ZDROJ"));
  // Has to come last: it works on the fields filled above.
  NormalizeMicroSaldoRecord(r);
}

}  // namespace orb::ledger
