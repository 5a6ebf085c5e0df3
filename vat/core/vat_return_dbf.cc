/*
 * Carries VAT returns of both generations between their record files and a DBF file. For each
 * generation there is a routine that defines the fields, one that writes a return into them and
 * one that reads it back, and the Export and Import templates hand these to the general DBF
 * exchange together with the key text of a record. The identification fields are handled by shared
 * templates, and the cells go by their names from the table of the generation. Field names, widths
 * and decimals have to agree between the defining, writing and reading routines.
 */
#include "vat/core/vat_return_dbf.h"

#include <cstring>
#include <string_view>

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "records/shell/install_record.h"

namespace orb::vat {

namespace {

// Eight characters, the form a DBF date field holds; a day of 0 travels as eight blanks and comes
// back as 0.
constexpr std::string_view kDatePicture = "rrrrmmdd";
constexpr std::string_view kKeyCaption = "období"_kam;
constexpr std::string_view kKeyPicture = "0000000000";
// Both generations use this one name, so the name does not tell which of them a file holds.
constexpr std::string_view kDbfName = "PRIZ_DPH.DBF";

bool Quarterly() { return shell::InstallationRecord().CtvrtletniZO != 0; }

std::string DbfDate(int32_t day) { return day == 0 ? std::string(8, ' ') : common::DateToText(kDatePicture, day); }
int32_t DateOfDbf(std::string_view text) {
  return common::TrimText(text).empty() ? 0 : common::TextToDate(kDatePicture, text);
}
double NumberOf(const exchange::TDbfFile& dbf, std::string_view name) {
  return common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(name)));
}
// The fields read through this are defined with one or two digits, so their values up to 99 fit
// into a byte.
uint8_t ByteOf(const exchange::TDbfFile& dbf, std::string_view name) { return uint8_t(int(NumberOf(dbf, name))); }
std::string Whole(int v, int width) { return common::RealToDecimalText(double(v), width, 0); }

// The text is cut to the N characters the record field can hold, since a DBF field may be wider
// than it.
template <size_t N>
void TakeText(TStr<N>& field, const exchange::TDbfFile& dbf, std::string_view name) {
  const std::string text = dbf.DbfGetFieldText(name);
  field.Assign(std::string_view(text).substr(0, std::min(text.size(), N)));
}

struct TTextField {
  const char* name;
  uint8_t length;
};

// The identification shared by the two generations, in file order.
template <typename R>
void WriteHead(exchange::TDbfFile& dbf, const R& r) {
  dbf.DbfSetFieldText("ROK", Whole(r.ROK, 5));
  // MESIC of the record holds the quarter when the installation files quarterly. It then goes into
  // CTVRTLETI and the DBF's MESIC is 0, otherwise the other way round: the third quarter is
  // written as MESIC 0, CTVRTLETI 3.
  if (Quarterly()) {
    dbf.DbfSetFieldText("MESIC", " 0");
    dbf.DbfSetFieldText("CTVRTLETI", Whole(r.MESIC, 2));
  } else {
    dbf.DbfSetFieldText("MESIC", Whole(r.MESIC, 2));
    dbf.DbfSetFieldText("CTVRTLETI", "0");
  }
  dbf.DbfSetFieldText("TYP", Whole(r.TYP, 1));
  dbf.DbfSetFieldText("PORADI", Whole(r.PORADI, 2));
  dbf.DbfSetFieldText("DAT_DUVOD", DbfDate(r.DAT_DUVOD));
  dbf.DbfSetFieldText("DAT_ZPRAC", DbfDate(r.DAT_ZPRAC));
  dbf.DbfSetFieldText("DAT_ODESL", DbfDate(r.DAT_ODESL));
  dbf.DbfSetFieldText("DAT_UHRADY", DbfDate(r.DAT_UHRADY));
  dbf.DbfSetFieldText("DAT_PRIKAZ", DbfDate(r.DAT_PRIKAZ));
  dbf.DbfSetFieldText("DAT_STORNO", DbfDate(r.DAT_STORNO));
  dbf.DbfSetFieldText("ZADNEPLNE", r.ZADNEPLNE != 0 ? "T" : "F");
  dbf.DbfSetFieldText("POZN", r.POZN.view());
  dbf.DbfSetFieldText("DIC", r.DIC.view());
  dbf.DbfSetFieldText("FINURAD", r.FINURAD.view());
  dbf.DbfSetFieldText("OBCHJMENO1", r.OBCHJMENO1.view());
  dbf.DbfSetFieldText("OBCHJMENO2", r.OBCHJMENO2.view());
  dbf.DbfSetFieldText("OBCHJMENO3", r.OBCHJMENO3.view());
  dbf.DbfSetFieldText("PRIJMENI", r.PRIJMENI.view());
  dbf.DbfSetFieldText("JMENO", r.JMENO.view());
  dbf.DbfSetFieldText("TITUL", r.TITUL.view());
  dbf.DbfSetFieldText("HLCINNOST1", r.HLCINNOST1.view());
  dbf.DbfSetFieldText("HLCINNOST2", r.HLCINNOST2.view());
  dbf.DbfSetFieldText("PPRIJMENI", r.PPRIJMENI.view());
  dbf.DbfSetFieldText("PJMENO", r.PJMENO.view());
  dbf.DbfSetFieldText("PPOSTAVENI", r.PPOSTAVENI.view());
}

template <typename R>
void ReadHead(exchange::TDbfFile& dbf, R& r) {
  r.TYP = ByteOf(dbf, "TYP");
  r.PORADI = ByteOf(dbf, "PORADI");
  // Depends on the same setting as the export: a quarterly file read by an installation with
  // monthly periods gives period 0, because its MESIC field holds 0.
  r.MESIC = ByteOf(dbf, Quarterly() ? "CTVRTLETI" : "MESIC");
  r.ROK = uint16_t(int(NumberOf(dbf, "ROK")));
  r.DAT_DUVOD = DateOfDbf(dbf.DbfGetFieldText("DAT_DUVOD"));
  r.DAT_ZPRAC = DateOfDbf(dbf.DbfGetFieldText("DAT_ZPRAC"));
  r.DAT_ODESL = DateOfDbf(dbf.DbfGetFieldText("DAT_ODESL"));
  r.DAT_UHRADY = DateOfDbf(dbf.DbfGetFieldText("DAT_UHRADY"));
  r.DAT_PRIKAZ = DateOfDbf(dbf.DbfGetFieldText("DAT_PRIKAZ"));
  r.DAT_STORNO = DateOfDbf(dbf.DbfGetFieldText("DAT_STORNO"));
  // Only the letter T counts as set; F, a blank or another letter gives 0.
  r.ZADNEPLNE = common::TrimText(dbf.DbfGetFieldText("ZADNEPLNE")) == "T" ? 1 : 0;
  TakeText(r.POZN, dbf, "POZN");
  TakeText(r.DIC, dbf, "DIC");
  TakeText(r.FINURAD, dbf, "FINURAD");
  TakeText(r.OBCHJMENO1, dbf, "OBCHJMENO1");
  TakeText(r.OBCHJMENO2, dbf, "OBCHJMENO2");
  TakeText(r.OBCHJMENO3, dbf, "OBCHJMENO3");
  TakeText(r.PRIJMENI, dbf, "PRIJMENI");
  TakeText(r.JMENO, dbf, "JMENO");
  TakeText(r.TITUL, dbf, "TITUL");
  TakeText(r.HLCINNOST1, dbf, "HLCINNOST1");
  TakeText(r.HLCINNOST2, dbf, "HLCINNOST2");
  TakeText(r.PPRIJMENI, dbf, "PPRIJMENI");
  TakeText(r.PJMENO, dbf, "PJMENO");
  TakeText(r.PPOSTAVENI, dbf, "PPOSTAVENI");
}

// Cells with four decimals: R360A in the first generation; R325A and the
// coefficients R550B, R560B in the second (the return shows the
// coefficients with four, so they travel with four).
bool FourDecimalsPdph(int cell) { return cell == 38; }
// These are positions in the cell name table, so they have to be adjusted when cells are inserted
// before them. The definition and the writing both ask here; if they differed, a coefficient such
// as 0.8512 would not fit the decimals of its field.
bool FourDecimalsDph2(int cell) { return cell == 38 || cell == 80 || cell == 82; }

void AddDates(exchange::TDbfFile& dbf) {
  for (const char* d : {"DAT_DUVOD", "DAT_ZPRAC", "DAT_ODESL", "DAT_UHRADY", "DAT_PRIKAZ", "DAT_STORNO"})
    dbf.DbfAddField(d, 'D', 8, 0);
}

// The order of the calls is the order of the fields in the file. ADRESA belongs between TITUL and
// HLCINNOST1 and exists only in the first generation, which is why the list is in two parts.
void AddTexts(exchange::TDbfFile& dbf, bool address) {
  const TTextField before[] = {{"POZN", 40},       {"DIC", 15},        {"FINURAD", 30},
                               {"OBCHJMENO1", 37}, {"OBCHJMENO2", 25}, {"OBCHJMENO3", 11},
                               {"PRIJMENI", 21},   {"JMENO", 10},      {"TITUL", 4}};
  for (const TTextField& f : before) dbf.DbfAddField(f.name, 'C', f.length, 0);
  if (address) dbf.DbfAddField("ADRESA", 'C', 37, 0);
  const TTextField after[] = {
      {"HLCINNOST1", 37}, {"HLCINNOST2", 37}, {"PPRIJMENI", 21}, {"PJMENO", 10}, {"PPOSTAVENI", 37}};
  for (const TTextField& f : after) dbf.DbfAddField(f.name, 'C', f.length, 0);
}

void AddNumbers(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("ROK", 'N', 5, 0);
  dbf.DbfAddField("MESIC", 'N', 2, 0);
  dbf.DbfAddField("CTVRTLETI", 'N', 2, 0);
  dbf.DbfAddField("TYP", 'N', 1, 0);
  dbf.DbfAddField("PORADI", 'N', 2, 0);
}

// R, the routines and g have to name the same generation: the raw record bytes are taken as an R,
// and g alone selects how the key is built. Without an open file nothing is done.
template <typename R>
void Export(recfile::TRecordFile* file, const exchange::TDbfDefineFieldsProc& define,
            void (*write)(exchange::TDbfFile&, const R&), TVatGeneration g) {
  if (file == nullptr) return;
  exchange::ExportToDbfEx(
      file, 1, 1, kDbfName, kKeyCaption, kKeyPicture, define,
      [write](exchange::TDbfFile& dbf, const uint8_t* record) { write(dbf, *reinterpret_cast<const R*>(record)); },
      [g](const uint8_t* record, std::string& text) { text = VatReturnKeyText(record, g); });
}

// The layout routine is the same one the export defines its fields with. The merge routine may be
// null; it is given when parts of a stored return must outlast its replacement.
template <typename R>
void Import(recfile::TRecordFile* file, void (*read)(exchange::TDbfFile&, R&), TVatGeneration g,
            const exchange::TDbfMergeProc& merge, const exchange::TDbfDefineFieldsProc& layout) {
  if (file == nullptr) return;
  exchange::ImportFromDbfEx(
      file, 1, kDbfName, kKeyCaption, kKeyPicture,
      [read](exchange::TDbfFile& dbf, uint8_t* record) { read(dbf, *reinterpret_cast<R*>(record)); },
      [g](const uint8_t* record, std::string& text) { text = VatReturnKeyText(record, g); }, merge, layout);
}

}  // namespace

std::string VatDbfFieldName(int number) {
  static const char* const kHead[28] = {
      "TYP",       "PORADI",    "MESIC",      "CTVRTLETI",  "",           "ROK",        "DAT_DUVOD",
      "DAT_ZPRAC", "DAT_ODESL", "DAT_UHRADY", "DAT_PRIKAZ", "DAT_STORNO", "ZADNEPLNE",  "POZN",
      "DIC",       "DICZASTUP", "FINURAD",    "OBCHJMENO1", "OBCHJMENO2", "OBCHJMENO3", "PRIJMENI",
      "JMENO",     "TITUL",     "HLCINNOST1", "HLCINNOST2", "PPRIJMENI",  "PJMENO",     "PPOSTAVENI"};
  // Numbers 0 to 27 are the identification fields and 28 is the first cell, so 27 + kDph2Cells is
  // the last valid number. The result is empty outside this range, and also for number 4, which
  // has no field name.
  if (number < 0 || number > 27 + kDph2Cells) return {};
  if (number < 28) return kHead[number];
  return kDph2CellNames[number - 28];
}

void DefineVatReturnDbfPdph(exchange::TDbfFile& dbf) {
  AddNumbers(dbf);
  dbf.DbfAddField("PLNENI_EU", 'L', 1, 0);
  AddDates(dbf);
  dbf.DbfAddField("ZADNEPLNE", 'L', 1, 0);
  AddTexts(dbf, true);
  // A width of 14 with two decimals leaves 11 characters before the point, sign included; with
  // four decimals it leaves 9. The writing routine formats to the same width.
  for (int c = 1; c <= kPdphCells; ++c) dbf.DbfAddField(kPdphCellNames[c - 1], 'N', 14, FourDecimalsPdph(c) ? 4 : 2);
}

void WriteVatReturnDbfPdph(exchange::TDbfFile& dbf, const TVatReturnPdph& r) {
  WriteHead(dbf, r);
  dbf.DbfSetFieldText("PLNENI_EU", r.PLNENI_EU != 0 ? "T" : "F");
  dbf.DbfSetFieldText("ADRESA", r.ADRESA.view());
  for (int c = 1; c <= kPdphCells; ++c)
    dbf.DbfSetFieldText(kPdphCellNames[c - 1],
                        common::RealToDecimalText(CellValue(r, c), 14, FourDecimalsPdph(c) ? 4 : 2));
}

// Fills the identification, the two fields only this generation has and then the cells;
// normalizing comes last, when the record is complete.
void ReadVatReturnDbfPdph(exchange::TDbfFile& dbf, TVatReturnPdph& r) {
  ReadHead(dbf, r);
  r.PLNENI_EU = common::TrimText(dbf.DbfGetFieldText("PLNENI_EU")) == "T" ? 1 : 0;
  TakeText(r.ADRESA, dbf, "ADRESA");
  for (int c = 1; c <= kPdphCells; ++c) Cell(r, c) = NumberOf(dbf, kPdphCellNames[c - 1]);
  NormalizeVatReturnPdph(r);
}

void DefineVatReturnDbfFields(exchange::TDbfFile& dbf) {
  AddNumbers(dbf);
  AddDates(dbf);
  dbf.DbfAddField("ZADNEPLNE", 'L', 1, 0);
  AddTexts(dbf, false);
  for (int c = 1; c <= kDph2Cells; ++c) dbf.DbfAddField(kDph2CellNames[c - 1], 'N', 14, FourDecimalsDph2(c) ? 4 : 2);
}

void WriteVatReturnDbfRecord(exchange::TDbfFile& dbf, const TVatReturnDph2& r) {
  WriteHead(dbf, r);
  for (int c = 1; c <= kDph2Cells; ++c)
    dbf.DbfSetFieldText(kDph2CellNames[c - 1],
                        common::RealToDecimalText(CellValue(r, c), 14, FourDecimalsDph2(c) ? 4 : 2));
}

void ReadVatReturnDbfRecord(exchange::TDbfFile& dbf, TVatReturnDph2& r) {
  ReadHead(dbf, r);
  // The DBF has no such field, so a newly imported return starts with it empty. For a return that
  // replaces a stored one, the merge in ImportVatReturnsDbf puts the stored value back.
  r.DICZASTUP = "";
  for (int c = 1; c <= kDph2Cells; ++c) Cell(r, c) = NumberOf(dbf, kDph2CellNames[c - 1]);
  NormalizeVatReturnDph2(r);
}

// Builds the text of key 1 by the routine of the given generation. Export and import both use it,
// so a return has the same key text in either direction.
std::string VatReturnKeyText(const uint8_t* record, TVatGeneration g) {
  std::string key;
  if (g == TVatGeneration::Pdph) VatReturnPdphKey(key, record, 1);
  else VatReturnDph2Key(key, record, 1);
  return key;
}

void ExportVatReturnsDbfPdph() {
  Export<TVatReturnPdph>(VatReturnFiles().Pdph, DefineVatReturnDbfPdph, WriteVatReturnDbfPdph, TVatGeneration::Pdph);
}

// No merge routine is passed here; only the second generation has a field to carry over from the
// stored return.
void ImportVatReturnsDbfPdph() {
  Import<TVatReturnPdph>(VatReturnFiles().Pdph, ReadVatReturnDbfPdph, TVatGeneration::Pdph, nullptr,
                         DefineVatReturnDbfPdph);
}

void ExportVatReturnsDbf() {
  Export<TVatReturnDph2>(VatReturnFiles().Dph2, DefineVatReturnDbfFields, WriteVatReturnDbfRecord,
                         TVatGeneration::Dph2);
}

void ImportVatReturnsDbf() {
  // The representative's VAT number does not travel: a replaced return keeps it.
  Import<TVatReturnDph2>(
      VatReturnFiles().Dph2, ReadVatReturnDbfRecord, TVatGeneration::Dph2,
      [](const uint8_t* imported, uint8_t* copy, uint16_t length) {
        auto& stored = *reinterpret_cast<TVatReturnDph2*>(copy);
        // A copy, not a view: the next statement overwrites the field in the stored record, and a
        // view would then show the imported value.
        const TStr<12> representative = stored.DICZASTUP;
        // The first four bytes of the stored record keep their content and the rest comes from the
        // import. The length has to be at least 4, because the subtraction is unsigned and would
        // wrap to a huge count.
        std::memcpy(copy + 4, imported + 4, size_t(length) - 4);
        stored.DICZASTUP = representative.view();
      },
      DefineVatReturnDbfFields);
}

}  // namespace orb::vat
