/*
 * Carries supplier records to and from a dBASE file by means of a table that gives each text
 * field's name, offset and capacity in the record. Writing and reading loop over that table and
 * handle the type and the natural-person flag separately, as these are not texts. The exchange
 * module is given the functions here as callbacks and drives them itself. Reading ends with the
 * normalisation, so imported suppliers take the same form as those entered by hand.
 */
#include "partners/core/suppliers_dbf.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "exchange/core/dbf_exchange.h"
#include "common/enum_names.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

// A text field starts with its length byte, so its capacity is one less than its size in the
// record.
#define ORB_SUPPLIER_TEXT(name, member) \
  TSupplierText { name, offsetof(TSupplierRecord, member), uint8_t(sizeof(TSupplierRecord::member) - 1) }

// Names here have to match names in kDbfColumns, because the writer and the reader address the DBF
// fields by them.
const std::vector<TSupplierText> kTexts = {
    ORB_SUPPLIER_TEXT("CIS_DODA", CisDoda),    ORB_SUPPLIER_TEXT("SUAU_DODA", SuAuDoda),
    ORB_SUPPLIER_TEXT("ICO_DODA", IcoDoda),    ORB_SUPPLIER_TEXT("DIC_DODA", DicDoda),
    ORB_SUPPLIER_TEXT("ZEME", Zeme),           ORB_SUPPLIER_TEXT("NAZDODA1", NazDoda1),
    ORB_SUPPLIER_TEXT("NAZDODA2", NazDoda2),   ORB_SUPPLIER_TEXT("ADRESA1", Adresa1),
    ORB_SUPPLIER_TEXT("ADRESA2", Adresa2),     ORB_SUPPLIER_TEXT("PSC", Psc),
    ORB_SUPPLIER_TEXT("FORMAUHR", FormaUhr),   ORB_SUPPLIER_TEXT("OBLAST", Oblast),
    ORB_SUPPLIER_TEXT("FINURAD", FinUrad),     ORB_SUPPLIER_TEXT("UCETBA", UcetBa),
    ORB_SUPPLIER_TEXT("KODBANKY", KodBanky),   ORB_SUPPLIER_TEXT("SPECSYMB", SpecSymb),
    ORB_SUPPLIER_TEXT("NAZBANKY", NazBanky),   ORB_SUPPLIER_TEXT("OBECBANKY", ObecBanky),
    ORB_SUPPLIER_TEXT("SZASTUPCE", SZastupce), ORB_SUPPLIER_TEXT("STELEFON", STelefon),
    ORB_SUPPLIER_TEXT("SFAX", SFax),           ORB_SUPPLIER_TEXT("OZASTUPCE", OZastupce),
    ORB_SUPPLIER_TEXT("OTELEFON", OTelefon),   ORB_SUPPLIER_TEXT("OFAX", OFax),
};

#undef ORB_SUPPLIER_TEXT

// The exchange file's fields in their order: a text field by its name, or
// the three computed ones.
struct TDbfColumn {
  std::string_view name;
  char type;
  uint8_t length;
};
// The order is the field order of the created file. The 24 texts of kTexts and TYP, TYP_POPIS and
// FYZOSOBA make up the 27 columns; a new text field needs an entry in both tables.
constexpr TDbfColumn kDbfColumns[] = {
    {"CIS_DODA", 'N', 6},   {"SUAU_DODA", 'C', 6},  {"ICO_DODA", 'C', 8},   {"DIC_DODA", 'C', 16},
    {"ZEME", 'C', 2},       {"TYP", 'N', 1},        {"TYP_POPIS", 'C', 18}, {"NAZDODA1", 'C', 25},
    {"NAZDODA2", 'C', 25},  {"ADRESA1", 'C', 25},   {"ADRESA2", 'C', 25},   {"PSC", 'C', 5},
    {"FORMAUHR", 'C', 1},   {"OBLAST", 'C', 5},     {"FINURAD", 'C', 25},   {"FYZOSOBA", 'C', 1},
    {"UCETBA", 'C', 16},    {"KODBANKY", 'C', 4},   {"SPECSYMB", 'C', 16},  {"NAZBANKY", 'C', 25},
    {"OBECBANKY", 'C', 25}, {"SZASTUPCE", 'C', 25}, {"STELEFON", 'C', 15},  {"SFAX", 'C', 15},
    {"OZASTUPCE", 'C', 25}, {"OTELEFON", 'C', 15},  {"OFAX", 'C', 15},
};

}  // namespace

const std::vector<TSupplierText>& SupplierTexts() { return kTexts; }

// The comparison is exact, upper case included; an unknown name gives nullptr, which the caller
// has to test.
const TSupplierText* FindSupplierText(std::string_view name) {
  for (const TSupplierText& t : kTexts)
    if (t.name == name) return &t;
  return nullptr;
}

// The stored length is limited to the capacity, so a damaged length byte cannot make the view run
// into the next field. The view points into the record and holds only while the record stays in
// place.
std::string_view SupplierTextValue(const TSupplierRecord& r, const TSupplierText& field) {
  const auto* p = reinterpret_cast<const char*>(&r) + field.offset;
  return std::string_view(p + 1, std::min<size_t>(uint8_t(p[0]), field.capacity));
}

// Bytes behind the new text keep their old content; the length byte alone says where the text
// ends.
void SetSupplierTextValue(TSupplierRecord& r, const TSupplierText& field, std::string_view value) {
  auto* p = reinterpret_cast<char*>(&r) + field.offset;
  const size_t n = std::min<size_t>(value.size(), field.capacity);
  p[0] = char(n);
  std::copy_n(value.data(), n, p + 1);
}

// The 18 characters equal the width of the TYP_POPIS column.
std::string SupplierKindText(uint8_t kind) {
  const std::string_view t = common::VatPayerKindName(kind);
  return t.empty() ? std::string() : codelists::Pad(t, 18);
}

void DefineSupplierDbfFields(exchange::TDbfFile& dbf) {
  for (const TDbfColumn& c : kDbfColumns) dbf.DbfAddField(c.name, c.type, c.length, 0);
}

void WriteSupplierToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TSupplierRecord& r = RecordAt<TSupplierRecord>(record);
  for (const TSupplierText& t : kTexts) dbf.DbfSetFieldText(t.name, SupplierTextValue(r, t));
  dbf.DbfSetFieldText("TYP", std::to_string(r.Typ));
  dbf.DbfSetFieldText("TYP_POPIS", SupplierKindText(r.Typ));
  dbf.DbfSetFieldText("FYZOSOBA", r.FyzOsoba != 0 ? "T" : "F");
}

void ReadSupplierFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  TSupplierRecord& r = *reinterpret_cast<TSupplierRecord*>(record);
  // A text longer than its record field is cut here without a message.
  for (const TSupplierText& t : kTexts) SetSupplierTextValue(r, t, dbf.DbfGetFieldText(t.name));
  // The numbers that do not fit a byte are clamped before the byte is kept.
  r.Typ = uint8_t(std::clamp<int32_t>(common::TextToLongInt(dbf.DbfGetFieldText("TYP")), 0, 255));
  const std::string person = common::TrimText(dbf.DbfGetFieldText("FYZOSOBA"));
  // Only the first character counts, in either case: "T", "true" and "a" give 1, while "F", "N"
  // and a blank field give 0.
  const char first = person.empty() ? ' ' : char(common::KamUpCase(person[0]));
  r.FyzOsoba = first == 'A' || first == 'T' ? 1 : 0;
  NormalizeSupplierRecord(r);
}

void ExportSuppliersDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, kSupplierDbfName, "dodavatele", "999999", DefineSupplierDbfFields, WriteSupplierToDbf);
}

void ImportSuppliersDbf(recfile::TRecordFile* file) {
  // Uses the same file name and list arguments as the export, so the import looks for the file
  // which the export writes.
  exchange::ImportFromDbf(file, 1, kSupplierDbfName, "dodavatele", "999999", ReadSupplierFromDbf);
}

}  // namespace orb::partners
