#include "ledger/core/documents_dbf.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <span>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/code_list.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

enum TDbfKind : uint8_t { dkText, dkByte, dkInt, dkReal, dkDate, dkBool };

struct TDocumentDbfField {
  const char* name;
  char type;
  uint8_t width;
  uint8_t decimals;
  size_t offset;
  TDbfKind kind;
};

const TDocumentDbfField kHeaderFields[] = {
    {"TYPUNIVDOK", 'N', 2, 0, offsetof(TAccountingDocumentHeader, TYPUNIVDOK), dkByte},
    {"POCETRADKU", 'N', 3, 0, offsetof(TAccountingDocumentHeader, POCETRADKU), dkByte},
    {"DATPORIZ", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATPORIZ), dkDate},
    {"DATUZA", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUZA), dkDate},
    {"CISUZA", 'N', 3, 0, offsetof(TAccountingDocumentHeader, CISUZA), dkByte},
    {"DATUMEXPOR", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUMEXPOR), dkDate},
    {"CISLOVETY", 'N', 6, 0, offsetof(TAccountingDocumentHeader, CISLOVETY), dkText},
    {"DOKLAD", 'N', 6, 0, offsetof(TAccountingDocumentHeader, DOKLAD), dkText},
    {"EVIDOKLAD", 'N', 10, 0, offsetof(TAccountingDocumentHeader, EVIDOKLAD), dkText},
    {"DATVYST", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATVYST), dkDate},
    {"VARSYMBOL", 'N', 10, 0, offsetof(TAccountingDocumentHeader, VARSYMBOL), dkText},
    {"CISLOFA", 'N', 10, 0, offsetof(TAccountingDocumentHeader, CISLOFA), dkText},
    {"CISLOFAZAL", 'N', 10, 0, offsetof(TAccountingDocumentHeader, CISLOFAZAL), dkText},
    {"DATSPLAT", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATSPLAT), dkDate},
    {"TEXTPLATBY", 'C', 30, 0, offsetof(TAccountingDocumentHeader, TEXTPLATBY), dkText},
    {"SUAUR", 'C', 6, 0, offsetof(TAccountingDocumentHeader, SUAUR), dkText},
    {"TEXTSUAUR", 'C', 20, 0, offsetof(TAccountingDocumentHeader, TEXTSUAUR), dkText},
    {"KC_MADATI", 'N', 14, 2, offsetof(TAccountingDocumentHeader, KC_MADATI), dkReal},
    {"KC_DAL", 'N', 14, 2, offsetof(TAccountingDocumentHeader, KC_DAL), dkReal},
    {"CISUCETX1", 'C', 6, 0, offsetof(TAccountingDocumentHeader, CISUCETX1), dkText},
    {"CISUCETX2", 'C', 6, 0, offsetof(TAccountingDocumentHeader, CISUCETX2), dkText},
    {"MENAMD", 'N', 14, 2, offsetof(TAccountingDocumentHeader, MENAMD), dkReal},
    {"MENADAL", 'N', 14, 2, offsetof(TAccountingDocumentHeader, MENADAL), dkReal},
    {"HLASENIFU", 'L', 1, 0, offsetof(TAccountingDocumentHeader, HLASENIFU), dkBool},
    {"ICO_RODNE", 'C', 10, 0, offsetof(TAccountingDocumentHeader, ICO_RODNE), dkText},
    {"JMENO", 'C', 22, 0, offsetof(TAccountingDocumentHeader, JMENO), dkText},
    {"ADRESA", 'C', 40, 0, offsetof(TAccountingDocumentHeader, ADRESA), dkText},
    {"FINURAD", 'C', 20, 0, offsetof(TAccountingDocumentHeader, FINURAD), dkText},
    {"ICO", 'C', 8, 0, offsetof(TAccountingDocumentHeader, ICO), dkText},
    {"ZAKL_DPH_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_0), dkReal},
    {"ZAKL_DPH_5", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_5), dkReal},
    {"ZAKL_DPH_2", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZAKL_DPH_2), dkReal},
    {"DPH_5", 'N', 14, 2, offsetof(TAccountingDocumentHeader, DPH_5), dkReal},
    {"DPH_23", 'N', 14, 2, offsetof(TAccountingDocumentHeader, DPH_23), dkReal},
    {"PRIZNAKPLN", 'N', 3, 0, offsetof(TAccountingDocumentHeader, PRIZNAKPLN), dkByte},
    {"SUBJEKT", 'N', 6, 0, offsetof(TAccountingDocumentHeader, SUBJEKT), dkText},
    {"UCETOBDOBI", 'C', 5, 0, offsetof(TAccountingDocumentHeader, UCETOBDOBI), dkText},
    {"UZAVERKADP", 'L', 1, 0, offsetof(TAccountingDocumentHeader, UZAVERKADP), dkBool},
    {"DATUSKUTZP", 'D', 8, 0, offsetof(TAccountingDocumentHeader, DATUSKUTZP), dkDate},
    {"DIC", 'C', 16, 0, offsetof(TAccountingDocumentHeader, DIC), dkText},
    {"AUTGENER_U", 'L', 1, 0, offsetof(TAccountingDocumentHeader, AUTGENER_U), dkBool},
    {"PUVOD", 'N', 3, 0, offsetof(TAccountingDocumentHeader, PUVOD), dkByte},
    {"OPERATOR", 'N', 9, 0, offsetof(TAccountingDocumentHeader, OPERATOR), dkInt},
    {"STREDISKO", 'N', 5, 0, offsetof(TAccountingDocumentHeader, STREDISKO), dkText},
    {"KODMENY", 'C', 3, 0, offsetof(TAccountingDocumentHeader, KODMENY), dkText},
    {"KURZMENY3", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY3), dkReal},
    {"KURZMENY1", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY1), dkReal},
    {"HODNMENY1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HODNMENY1), dkReal},
    {"KRSUAUZISK", 'C', 6, 0, offsetof(TAccountingDocumentHeader, KRSUAUZISK), dkText},
    {"KRSUAUZTRA", 'C', 6, 0, offsetof(TAccountingDocumentHeader, KRSUAUZTRA), dkText},
    {"KRSTRED", 'N', 5, 0, offsetof(TAccountingDocumentHeader, KRSTRED), dkText},
    {"KRVYKON", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRVYKON), dkText},
    {"CIZIMENA", 'L', 1, 0, offsetof(TAccountingDocumentHeader, CIZIMENA), dkBool},
    {"TRETIKURZ", 'L', 1, 0, offsetof(TAccountingDocumentHeader, TRETIKURZ), dkBool},
    {"KURZMENY2", 'N', 11, 8, offsetof(TAccountingDocumentHeader, KURZMENY2), dkReal},
    {"HODNMENY2", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HODNMENY2), dkReal},
    {"KRZAKAZKA", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRZAKAZKA), dkText},
    {"KRSTROJ", 'N', 4, 0, offsetof(TAccountingDocumentHeader, KRSTROJ), dkText},
    {"KRPOZEMSTA", 'N', 5, 0, offsetof(TAccountingDocumentHeader, KRPOZEMSTA), dkText},
    {"KROJ2", 'N', 6, 0, offsetof(TAccountingDocumentHeader, KROJ2), dkText},
    {"TYPVSTDPH", 'N', 1, 0, offsetof(TAccountingDocumentHeader, TYPVSTDPH), dkByte},
    {"ZDPH_SS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_SS_0), dkReal},
    {"ZDPH_ZS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_ZS_0), dkReal},
    {"HDPH_SS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_SS_0), dkReal},
    {"HDPH_ZS_0", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_ZS_0), dkReal},
    {"ZDPH_SS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_SS_1), dkReal},
    {"ZDPH_ZS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, ZDPH_ZS_1), dkReal},
    {"HDPH_SS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_SS_1), dkReal},
    {"HDPH_ZS_1", 'N', 14, 2, offsetof(TAccountingDocumentHeader, HDPH_ZS_1), dkReal},
};
const TDocumentDbfField kLineFields[] = {
    {"RADEKCISLO", 'C', 8, 0, offsetof(TAccountingDocumentLine, RADEKCISLO), dkText},
    {"ZAKAZKA", 'N', 4, 0, offsetof(TAccountingDocumentLine, ZAKAZKA), dkText},
    {"STROJ", 'N', 4, 0, offsetof(TAccountingDocumentLine, STROJ), dkText},
    {"VYKON", 'N', 4, 0, offsetof(TAccountingDocumentLine, VYKON), dkText},
    {"POZEMSTAJ", 'N', 5, 0, offsetof(TAccountingDocumentLine, POZEMSTAJ), dkText},
    {"ZAVSTRED", 'N', 5, 0, offsetof(TAccountingDocumentLine, ZAVSTRED), dkText},
    {"SKLPOLOZKA", 'C', 15, 0, offsetof(TAccountingDocumentLine, SKLPOLOZKA), dkText},
    {"JAKOST", 'N', 2, 0, offsetof(TAccountingDocumentLine, JAKOST), dkText},
    {"ODBYTCESTA", 'N', 1, 0, offsetof(TAccountingDocumentLine, ODBYTCESTA), dkText},
    {"SUAUS", 'C', 6, 0, offsetof(TAccountingDocumentLine, SUAUS), dkText},
    {"KUSY", 'N', 14, 2, offsetof(TAccountingDocumentLine, KUSY), dkReal},
    {"MNOZSTVI", 'N', 14, 2, offsetof(TAccountingDocumentLine, MNOZSTVI), dkReal},
    {"CASTKA", 'N', 14, 2, offsetof(TAccountingDocumentLine, CASTKA), dkReal},
    {"PRACOVISTE", 'N', 6, 0, offsetof(TAccountingDocumentLine, PRACOVISTE), dkInt},
    {"AKCE", 'N', 6, 0, offsetof(TAccountingDocumentLine, AKCE), dkInt},
    {"OJ2", 'N', 6, 0, offsetof(TAccountingDocumentLine, OJ2), dkText},
    {"RCISLOFA", 'N', 10, 0, offsetof(TAccountingDocumentLine, RCISLOFA), dkText},
    {"RCISLOFAZA", 'N', 10, 0, offsetof(TAccountingDocumentLine, RCISLOFAZA), dkText},
    {"TEXTRADKU", 'C', 35, 0, offsetof(TAccountingDocumentLine, TEXTRADKU), dkText},
    {"HODNMENY", 'N', 14, 2, offsetof(TAccountingDocumentLine, HODNMENY), dkReal},
};

// The field names in table order: the key of each DBF's column table.
template <size_t N>
std::array<std::string_view, N> NamesOf(const TDocumentDbfField (&fields)[N]) {
  std::array<std::string_view, N> names;
  for (size_t i = 0; i < N; ++i) names[i] = fields[i].name;
  return names;
}
const auto kHeaderNames = NamesOf(kHeaderFields);
const auto kLineNames = NamesOf(kLineFields);

// One of the two field lists with its names.
struct TFieldList {
  const TDocumentDbfField* fields;
  size_t count;
  std::span<const std::string_view> names;

  size_t IndexOf(std::string_view name) const {
    for (size_t i = 0; i < count; ++i)
      if (names[i] == name) return i;
    return count;
  }
};
const TFieldList kHeaderList{kHeaderFields, std::size(kHeaderFields), kHeaderNames};
const TFieldList kLineList{kLineFields, std::size(kLineFields), kLineNames};
const size_t kLineCountColumn = kHeaderList.IndexOf("POCETRADKU");
const size_t kDebitColumn = kHeaderList.IndexOf("KC_MADATI");
const size_t kCreditColumn = kHeaderList.IndexOf("KC_DAL");
const size_t kAmountColumn = kLineList.IndexOf("CASTKA");

constexpr std::string_view kDatePicture = "RRRRmmdd";
constexpr double kAmountLimit = 1e11;
constexpr double kBalanceTolerance = 0.005;

// A text field of the record: length byte and characters.
std::string GetStoredText(const uint8_t* record, size_t offset) {
  return std::string(reinterpret_cast<const char*>(record + offset + 1), std::min<uint8_t>(record[offset], 255));
}
void SetStoredText(uint8_t* record, size_t offset, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  record[offset] = uint8_t(n);
  std::memset(record + offset + 1, 0, width);
  std::memcpy(record + offset + 1, text.data(), n);
}
int32_t GetInt32(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return int32_t(v);
}
void SetInt32(uint8_t* p, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
TReal48 GetReal(const uint8_t* p) {
  TReal48 r;
  std::memcpy(r.b.data(), p, 6);
  return r;
}
void SetReal(uint8_t* p, double value) {
  const TReal48 r(value);
  std::memcpy(p, r.b.data(), 6);
}

std::string RightText(long value, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*ld", width, value);
  return b;
}

void WriteFields(exchange::TDbfFile& dbf, const uint8_t* record, const TDocumentDbfField* fields, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TDocumentDbfField& f = fields[i];
    const uint8_t* p = record + f.offset;
    std::string text;
    switch (f.kind) {
      case dkText: text = GetStoredText(record, f.offset); break;
      case dkByte: text = RightText(*p, f.width); break;
      case dkInt: text = RightText(GetInt32(p), f.width); break;
      case dkReal: text = common::RealToDecimalText(GetReal(p), f.width, f.decimals); break;
      case dkDate: {
        const int32_t date = GetInt32(p);
        text = date == 0 ? std::string(8, ' ') : common::DateToText(kDatePicture, date);
        break;
      }
      case dkBool: text = *p ? "T" : "F"; break;
    }
    dbf.DbfSetFieldText(f.name, text);
  }
}

// The whole number of a trimmed text; false when it is none.
bool ParseWhole(std::string_view text, long& value) {
  const std::string t = common::TrimText(text);
  value = 0;
  if (t.empty()) return true;
  char* end = nullptr;
  value = std::strtol(t.c_str(), &end, 10);
  return end != nullptr && *end == 0;
}

void ReadFields(exchange::TDbfFile& dbf, uint8_t* record, const TFieldList& list) {
  const std::vector<const exchange::TDbfField*>& columns = dbf.DbfColumns(list.names);
  for (size_t i = 0; i < list.count; ++i) {
    const TDocumentDbfField& f = list.fields[i];
    uint8_t* p = record + f.offset;
    const std::string text = dbf.DbfGetFieldText(columns[i]);
    long whole = 0;
    switch (f.kind) {
      case dkText: SetStoredText(record, f.offset, f.width, codelists::Cut(text, f.width)); break;
      case dkByte:
        ParseWhole(text, whole);
        *p = uint8_t(std::clamp(whole, 0L, 255L));
        break;
      case dkInt:
        ParseWhole(text, whole);
        SetInt32(p, int32_t(whole));
        break;
      case dkReal: {
        bool ok = false;
        const double v = common::DecimalTextToReal(common::TrimText(text), &ok);
        SetReal(p, ok ? v : 0.0);
        break;
      }
      case dkDate: {
        int16_t d = 0, m = 0, y = 0;
        SetInt32(p, common::ParseDateText(kDatePicture, text, d, m, y) ? common::DMYToDate(d, m, y) : 0);
        break;
      }
      case dkBool: *p = text == "T" ? 1 : 0; break;
    }
  }
}

bool IsDigits(std::string_view text) {
  const std::string t = common::TrimText(text);
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAccountField(std::string_view name) {
  for (std::string_view a : {"SUAUR", "CISUCETX1", "CISUCETX2", "KRSUAUZISK", "KRSUAUZTRA", "SUAUS"})
    if (a == name) return true;
  return false;
}

// The faults of the current record of one DBF, named by its fields.
void FieldFaults(exchange::TDbfFile& dbf, const TFieldList& list, std::string_view where,
                 std::vector<std::string>& out) {
  const std::vector<const exchange::TDbfField*>& columns = dbf.DbfColumns(list.names);
  for (size_t i = 0; i < list.count; ++i) {
    const TDocumentDbfField& f = list.fields[i];
    // Only the account fields of the texts have a rule, flags none.
    if (f.kind == dkBool || (f.kind == dkText && !IsAccountField(f.name))) continue;
    const std::string text = dbf.DbfGetFieldText(columns[i]);
    const std::string trimmed = common::TrimText(text);
    bool bad = false;
    long whole = 0;
    switch (f.kind) {
      case dkText: bad = IsAccountField(f.name) && !IsDigits(text); break;
      case dkByte: bad = !ParseWhole(text, whole) || whole < 0 || whole > 255; break;
      case dkInt: bad = !ParseWhole(text, whole); break;
      case dkReal: {
        bool ok = true;
        const double v = trimmed.empty() ? 0.0 : common::DecimalTextToReal(trimmed, &ok);
        bad = !ok || std::fabs(v) > kAmountLimit;
        break;
      }
      case dkDate: {
        int16_t d = 0, m = 0, y = 0;
        bad = !trimmed.empty() && !common::ParseDateText(kDatePicture, text, d, m, y);
        break;
      }
      case dkBool: break;
    }
    if (bad) out.push_back(std::string(where) + f.name + " [" + trimmed + "]");
  }
}

}  // namespace

std::string DocumentHeaderDbfName() { return DocumentFileBareName(kDocumentHeaderFileCode) + ".DBF"; }
std::string DocumentLineDbfName() { return DocumentFileBareName(kDocumentLineFileCode) + ".DBF"; }

void DefineDocumentHeaderDbfFields(exchange::TDbfFile& dbf) {
  for (const TDocumentDbfField& f : kHeaderFields) dbf.DbfAddField(f.name, f.type, f.width, f.decimals);
}
void DefineDocumentLineDbfFields(exchange::TDbfFile& dbf) {
  for (const TDocumentDbfField& f : kLineFields) dbf.DbfAddField(f.name, f.type, f.width, f.decimals);
}

void WriteDocumentHeaderDbf(exchange::TDbfFile& dbf, const TAccountingDocumentHeader& h) {
  WriteFields(dbf, reinterpret_cast<const uint8_t*>(&h), kHeaderFields, std::size(kHeaderFields));
}
void WriteDocumentLineDbf(exchange::TDbfFile& dbf, const TAccountingDocumentLine& l) {
  WriteFields(dbf, reinterpret_cast<const uint8_t*>(&l), kLineFields, std::size(kLineFields));
}
void ReadDocumentHeaderDbf(exchange::TDbfFile& dbf, TAccountingDocumentHeader& h) {
  ReadFields(dbf, Bytes(h), kHeaderList);
}
void ReadDocumentLineDbf(exchange::TDbfFile& dbf, TAccountingDocumentLine& l) { ReadFields(dbf, Bytes(l), kLineList); }

std::vector<std::string> DocumentDbfFaults(exchange::TDbfFile& headerDbf, exchange::TDbfFile* linesDbf,
                                           int32_t firstLine, int32_t lines) {
  std::vector<std::string> out;
  FieldFaults(headerDbf, kHeaderList, "", out);
  const std::vector<const exchange::TDbfField*>& header = headerDbf.DbfColumns(kHeaderList.names);
  long count = 0;
  ParseWhole(headerDbf.DbfGetFieldText(header[kLineCountColumn]), count);
  if (count > kMaxDocumentLines) out.push_back("POCETRADKU > 99 [" + std::to_string(count) + "]");
  bool ok = true;
  const double md = common::DecimalTextToReal(common::TrimText(headerDbf.DbfGetFieldText(header[kDebitColumn])), &ok);
  const double dal = common::DecimalTextToReal(common::TrimText(headerDbf.DbfGetFieldText(header[kCreditColumn])), &ok);
  if (!common::IsZeroAmount(md) && !common::IsZeroAmount(dal)) out.push_back("KC_MADATI + KC_DAL");
  if (linesDbf == nullptr || !out.empty()) return out;
  double sum = 0;
  for (int32_t i = 0; i < lines; ++i) {
    if (i == 0) linesDbf->DbfSeek(firstLine);
    if (linesDbf->DbfAtEnd()) break;
    linesDbf->DbfReadNext();
    if (linesDbf->DbfTakeError() != 0) break;
    const std::string where = std::to_string(i + 1) + ". ";
    FieldFaults(*linesDbf, kLineList, where, out);
    sum += common::DecimalTextToReal(
        common::TrimText(linesDbf->DbfGetFieldText(linesDbf->DbfColumns(kLineList.names)[kAmountColumn])), &ok);
  }
  if (out.empty() && std::fabs(md + dal - sum) > kBalanceTolerance)
    out.push_back("KC_MADATI + KC_DAL - CASTKA [" + common::TrimText(common::RealToDecimalText(md + dal - sum, 14, 2)) +
                  "]");
  return out;
}

int32_t GetDocumentLineCount(const TAccountingDocumentHeader& h) { return h.POCETRADKU; }

std::string BuildExchangeLineKey(const TAccountingDocumentHeader& h, int32_t line) {
  return codelists::Pad(h.CISLOVETY.view(), 6) + common::IntToText2(line);
}

void SetImportedHeaderNumber(std::string_view number, TAccountingDocumentHeader& h) {
  h.CISLOVETY = codelists::Cut(number, 6);
}
void SetImportedLineNumber(std::string_view key, TAccountingDocumentLine& l) { l.RADEKCISLO = codelists::Cut(key, 8); }

bool LineBelongsToHeader(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l) {
  return codelists::Pad(h.CISLOVETY.view(), 6) == codelists::Cut(codelists::Pad(l.RADEKCISLO.view(), 8), 6);
}

}  // namespace orb::ledger
