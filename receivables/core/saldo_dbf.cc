/*
 * Converts saldokonto entries to and from the records of SALDO.DBF and starts the export and
 * import of the open file. The exchange engine gets the column definition, a converter of one
 * record image and a range text as callbacks, so the code here handles one entry at a time. Writer
 * and reader address the columns by name, so a name has to stay the same in the definition, the
 * writer and the reader.
 */
#include "receivables/core/saldo_dbf.h"

#include <cstring>

#include "base/kamenicky.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::receivables {

namespace {

// Name, type, width and decimals of each column. The width includes the decimal point: 13 with 2
// decimals leaves 10 places before it, a minus sign included, and CM_KURZ with 8 decimals leaves
// 4, so the whole part of a rate can go up to 9999.
constexpr exchange::TDbfColumnSpec kFields[] = {
    {"OBDOBI", 'C', 5, 0},     {"DOKLAD", 'N', 6, 0},   {"SUAU", 'C', 6, 0},       {"FAKT", 'N', 10, 0},
    {"VARSYMBOL", 'N', 10, 0}, {"ICO", 'C', 8, 0},      {"DATUM", 'D', 8, 0},      {"DATUM_EVID", 'D', 8, 0},
    {"MD", 'N', 13, 2},        {"DAL", 'N', 13, 2},     {"TYP", 'C', 1, 0},        {"POC_STAV", 'L', 1, 0},
    {"TEXT", 'C', 50, 0},      {"CM_KOD", 'C', 3, 0},   {"CM_MADATI", 'N', 13, 2}, {"CM_DAL", 'N', 13, 2},
    {"CM_KURZ", 'N', 13, 8},   {"CM_ZDOKL", 'L', 1, 0},
};

std::string Logical(uint8_t flag) { return flag != 0 ? "T" : "F"; }

}  // namespace

void DefineSaldoDbfFields(exchange::TDbfFile& dbf) { exchange::DefineDbfColumns(dbf, kFields); }

void WriteSaldoToDbf(exchange::TDbfFile& dbf, const TSaldoRecord& r) {
  dbf.DbfSetFieldText("OBDOBI", r.OBDOBI.view());
  dbf.DbfSetFieldText("DOKLAD", r.DOKLAD.view());
  dbf.DbfSetFieldText("SUAU", r.SuAu.view());
  dbf.DbfSetFieldText("FAKT", r.FAKT.view());
  dbf.DbfSetFieldText("VARSYMBOL", r.VARSYMBOL.view());
  dbf.DbfSetFieldText("ICO", r.ICO.view());
  dbf.DbfSetFieldText("DATUM", exchange::DbfDateText(r.DATUM.Get()));
  dbf.DbfSetFieldText("DATUM_EVID", exchange::DbfDateText(r.DATUM_EVID.Get()));
  dbf.DbfSetFieldText("MD", common::RealToDecimalText(double(r.MD), 13, 2));
  dbf.DbfSetFieldText("DAL", common::RealToDecimalText(double(r.DAL), 13, 2));
  dbf.DbfSetFieldText("TYP", std::string(1, r.TYP));
  // POC_STAV carries the Prenos mark: any value but 0 goes out as T, and the reader turns T back
  // into 1.
  dbf.DbfSetFieldText("POC_STAV", Logical(r.Prenos));
  dbf.DbfSetFieldText("TEXT", r.TEXT.view());
  dbf.DbfSetFieldText("CM_KOD", r.CM_KOD.view());
  dbf.DbfSetFieldText("CM_MADATI", common::RealToDecimalText(double(r.CM_MADATI), 13, 2));
  dbf.DbfSetFieldText("CM_DAL", common::RealToDecimalText(double(r.CM_DAL), 13, 2));
  dbf.DbfSetFieldText("CM_KURZ", common::RealToDecimalText(double(r.CM_KURZ), 13, 8));
  dbf.DbfSetFieldText("CM_ZDOKL", Logical(r.CM_ZDOKL));
}

void ReadSaldoFromDbf(exchange::TDbfFile& dbf, TSaldoRecord& r) {
  uint8_t link[4];
  // The link belongs to the engine and not to the entry's data, so it is carried over the
  // clearing. EntryCount, Correction and Corrected have no column; after an import they are as the
  // clearing and the normalising leave them.
  std::memcpy(link, r.Link, sizeof link);
  ClearSaldoRecord(r);
  std::memcpy(r.Link, link, sizeof link);
  exchange::TakeDbfText(r.OBDOBI, dbf, "OBDOBI", false);
  exchange::TakeDbfText(r.DOKLAD, dbf, "DOKLAD", false);
  exchange::TakeDbfText(r.SuAu, dbf, "SUAU", false);
  exchange::TakeDbfText(r.FAKT, dbf, "FAKT", false);
  exchange::TakeDbfText(r.VARSYMBOL, dbf, "VARSYMBOL", false);
  exchange::TakeDbfText(r.ICO, dbf, "ICO", false);
  r.DATUM = exchange::DbfDateValue(dbf.DbfGetFieldText("DATUM"));
  r.DATUM_EVID = exchange::DbfDateValue(dbf.DbfGetFieldText("DATUM_EVID"));
  r.MD = exchange::DbfNumber(dbf, "MD");
  r.DAL = exchange::DbfNumber(dbf, "DAL");
  const std::string type = dbf.DbfGetFieldText("TYP");
  // An empty text has no first character to take, so the type becomes a blank.
  r.TYP = type.empty() ? ' ' : type[0];
  // Just an exact T counts as set; F, a blank or another text gives 0.
  r.Prenos = dbf.DbfGetFieldText("POC_STAV") == "T" ? 1 : 0;
  exchange::TakeDbfText(r.TEXT, dbf, "TEXT", false);
  exchange::TakeDbfText(r.CM_KOD, dbf, "CM_KOD", false);
  r.CM_MADATI = exchange::DbfNumber(dbf, "CM_MADATI");
  r.CM_DAL = exchange::DbfNumber(dbf, "CM_DAL");
  r.CM_KURZ = exchange::DbfNumber(dbf, "CM_KURZ");
  r.CM_ZDOKL = dbf.DbfGetFieldText("CM_ZDOKL") == "T" ? 1 : 0;
  // Comes last, because it has to see all the fields taken from the DBF.
  NormalizeSaldoRecord(r);
}

std::string SaldoRangeText(const TSaldoRecord& r) { return r.SuAu.str(); }

// ---- The exchange engine over the open saldokonto file ----

namespace {

// Fits SaldoRangeText to the engine's callback, which hands over a raw record image instead of a
// typed entry.
void SaldoImageRangeText(const uint8_t* image, std::string& text) { text = SaldoRangeText(AsSaldoRecord(image)); }

}  // namespace

void ExportSaldoDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(file, 1, 1, kSaldoDbfName, std::string("účtu"_kam), "000000", DefineSaldoDbfFields,
                          exchange::FillDbfFromImage<TSaldoRecord, WriteSaldoToDbf>, SaldoImageRangeText);
}

void ImportSaldoDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(file, 1, kSaldoDbfName, std::string("účtu"_kam), "000000",
                            exchange::ReadDbfIntoImage<TSaldoRecord, ReadSaldoFromDbf>, SaldoImageRangeText, nullptr,
                            DefineSaldoDbfFields);
}

}  // namespace orb::receivables
