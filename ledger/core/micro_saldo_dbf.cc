#include "ledger/core/micro_saldo_dbf.h"

#include <cstring>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

struct TField {
  const char* name;
  char type;
  uint8_t length, decimals;
};
// SA_TYP is a one-character field with no decimal count: dBASE readers take
// the decimal byte of a character field as the high byte of its length, so a
// count of 1 would make it 257 characters wide and shift every field after.
constexpr TField kFields[] = {
    {"SA_UCET", 'C', 6, 0},  {"SA_OBDOBI", 'C', 5, 0},   {"SA_ICO", 'C', 8, 0},     {"SA_DOKLAD", 'N', 6, 0},
    {"SA_DATUM", 'D', 8, 0}, {"SA_CAS", 'N', 9, 0},      {"SA_MADATI", 'N', 14, 2}, {"SA_DAL", 'N', 14, 2},
    {"SA_TEXT", 'C', 50, 0}, {"SA_TYP", 'C', 1, 0},      {"SA_DRUH", 'N', 9, 0},    {"SA_RADEK", 'N', 9, 0},
    {"SA_KLIC", 'N', 10, 0}, {"SA_FAKTURA", 'N', 10, 0}, {"SA_ZDROJ", 'N', 5, 0},
};

constexpr std::string_view kDatePicture = "rrrrmmdd";

std::string DbfDate(int32_t day) { return day == 0 ? std::string(8, ' ') : common::DateToText(kDatePicture, day); }
int32_t DateOfDbf(std::string_view text) {
  return common::TrimText(text).empty() ? 0 : common::TextToDate(kDatePicture, text);
}
double NumberOf(const exchange::TDbfFile& dbf, std::string_view name) {
  return common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(name)));
}
std::string Whole(int64_t v, int width) { return common::RealToDecimalText(double(v), width, 0); }

template <size_t N>
void TakeText(TStr<N>& field, const exchange::TDbfFile& dbf, std::string_view name) {
  const std::string text = common::TrimText(dbf.DbfGetFieldText(name));
  field.Assign(std::string_view(text).substr(0, std::min(text.size(), N)));
}

}  // namespace

void DefineMicroSaldoDbfFields(exchange::TDbfFile& dbf) {
  for (const TField& f : kFields) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

void WriteMicroSaldoToDbf(exchange::TDbfFile& dbf, const TMicroSaldoRecord& r) {
  dbf.DbfSetFieldText("SA_UCET", r.SuAu.view());
  dbf.DbfSetFieldText("SA_OBDOBI", r.OBDOBI.view());
  dbf.DbfSetFieldText("SA_ICO", r.ICO.view());
  dbf.DbfSetFieldText("SA_DOKLAD", common::RightAlignNumber(common::TrimText(r.DOKLAD.view()), 6));
  dbf.DbfSetFieldText("SA_DATUM", DbfDate(r.DATUM.Get()));
  dbf.DbfSetFieldText("SA_CAS", Whole(r.CAS.Get(), 9));
  dbf.DbfSetFieldText("SA_MADATI", common::RealToDecimalText(double(r.MD), 14, 2));
  dbf.DbfSetFieldText("SA_DAL", common::RealToDecimalText(double(r.DAL), 14, 2));
  dbf.DbfSetFieldText("SA_TEXT", r.TEXT.view());
  dbf.DbfSetFieldText("SA_TYP", std::string(1, r.TYP == 0 ? ' ' : r.TYP));
  dbf.DbfSetFieldText("SA_DRUH", Whole(r.DRUH.Get(), 9));
  dbf.DbfSetFieldText("SA_RADEK", Whole(r.RADEK.Get(), 9));
  dbf.DbfSetFieldText("SA_KLIC", common::RightAlignNumber(common::TrimText(r.KLIC.view()), 10));
  dbf.DbfSetFieldText("SA_FAKTURA", common::RightAlignNumber(common::TrimText(r.FAKTURA.view()), 10));
  dbf.DbfSetFieldText("SA_ZDROJ", Whole(r.ZDROJ.Get(), 5));
}

void ReadMicroSaldoFromDbf(exchange::TDbfFile& dbf, TMicroSaldoRecord& r) {
  uint8_t link[4];
  std::memcpy(link, r.Link, sizeof link);
  ClearMicroSaldoRecord(r);
  std::memcpy(r.Link, link, sizeof link);
  TakeText(r.SuAu, dbf, "SA_UCET");
  TakeText(r.OBDOBI, dbf, "SA_OBDOBI");
  TakeText(r.ICO, dbf, "SA_ICO");
  TakeText(r.DOKLAD, dbf, "SA_DOKLAD");
  r.DATUM = DateOfDbf(dbf.DbfGetFieldText("SA_DATUM"));
  r.CAS = int32_t(NumberOf(dbf, "SA_CAS"));
  r.MD = NumberOf(dbf, "SA_MADATI");
  r.DAL = NumberOf(dbf, "SA_DAL");
  TakeText(r.TEXT, dbf, "SA_TEXT");
  const std::string type = dbf.DbfGetFieldText("SA_TYP");
  r.TYP = type.empty() ? ' ' : type[0];
  r.DRUH = int32_t(NumberOf(dbf, "SA_DRUH"));
  r.RADEK = int32_t(NumberOf(dbf, "SA_RADEK"));
  TakeText(r.KLIC, dbf, "SA_KLIC");
  TakeText(r.FAKTURA, dbf, "SA_FAKTURA");
  r.ZDROJ = int16_t(NumberOf(dbf, "SA_ZDROJ"));
  NormalizeMicroSaldoRecord(r);
}

}  // namespace orb::ledger
