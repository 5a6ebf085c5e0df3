/*
 * Gives access to the annual archive among the asset lists and turns its records into dBASE rows
 * and back. Opening, closing and both buffers go to the one list entry kArchive, so callers share
 * the same file and the same buffers. The export and import hand the field definition, with the
 * row writer or the row reader, to the general exchange routines. Definition, writer and reader
 * name the same twelve fields, so a field changed in one has to change in the other two.
 */
#include "assets/core/annual_depreciation.h"

#include <cstdlib>

#include "assets/core/asset_code_lists.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/codelists/code_list.h"

namespace orb::assets {

namespace {

constexpr TAssetListId kArchive = TAssetListId::AnnualArchive;
constexpr const char* kAmountFields[6] = {"CUCENA", "CDCENA", "UOKPR", "DOKPR", "UOOPR", "DOOPR"};

// Paired by index with kAmountFields: entry i must be the member that belongs to name i. A changed
// order in one array alone would still compile and put amounts under the wrong names.
constexpr TReal48 TAnnualDepreciation::*kAmounts[6] = {&TAnnualDepreciation::CUCENA, &TAnnualDepreciation::CDCENA,
                                                       &TAnnualDepreciation::UOKPR,  &TAnnualDepreciation::DOKPR,
                                                       &TAnnualDepreciation::UOOPR,  &TAnnualDepreciation::DOOPR};

// A whole number right-aligned in the width.
std::string NumberIn(long value, int width) { return common::RealToDecimalText(double(value), width, 0); }

// The whole trimmed text must be a number: "12" gives 12, while an empty text, "12a" or "1.5"
// gives 0.
long NumberOf(exchange::TDbfFile& dbf, const char* field) {
  const std::string text = common::TrimText(dbf.DbfGetFieldText(field));
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != 0 ? 0 : v;
}

}  // namespace

void OpenAnnualDepreciation() { OpenAssetList(kArchive); }
void CloseAnnualDepreciation() { CloseAssetList(kArchive); }
bool AnnualDepreciationOpen() { return IsAssetListOpen(kArchive); }
recfile::TRecordFile* AnnualDepreciationFile() { return AssetList(kArchive).File; }
TAnnualDepreciation& AnnualDepreciationRecord() { return AssetList(kArchive).As<TAnnualDepreciation>(); }
// A view into the bytes of the list's own buffer, not a copy; writing through it changes what the
// list holds.
TAnnualDepreciation& AnnualDepreciationSearch() {
  return *reinterpret_cast<TAnnualDepreciation*>(AssetList(kArchive).Saved.data());
}

void DefineAnnualDepreciationDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("INVCIS", 'C', 8, 0);
  dbf.DbfAddField("ROKODP", 'C', 4, 0);
  dbf.DbfAddField("TYPUO", 'C', 1, 0);
  dbf.DbfAddField("TYPDO", 'C', 1, 0);
  dbf.DbfAddField("ROKYUO", 'C', 2, 0);
  dbf.DbfAddField("ROKYDO", 'C', 2, 0);
  for (const char* name : kAmountFields) dbf.DbfAddField(name, 'N', 13, 2);
}

void WriteAnnualDepreciationToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const auto& r = *reinterpret_cast<const TAnnualDepreciation*>(record);
  dbf.DbfSetFieldText("INVCIS", r.INVCIS.view());
  dbf.DbfSetFieldText("ROKODP", NumberIn(r.ROKODP, 4));
  dbf.DbfSetFieldText("TYPUO", NumberIn(r.TYPUO, 1));
  dbf.DbfSetFieldText("TYPDO", NumberIn(r.TYPDO, 1));
  dbf.DbfSetFieldText("ROKYUO", NumberIn(r.ROKYUO, 2));
  dbf.DbfSetFieldText("ROKYDO", NumberIn(r.ROKYDO, 2));
  for (int i = 0; i < 6; ++i)
    dbf.DbfSetFieldText(kAmountFields[i], common::RealToDecimalText((r.*kAmounts[i]).ToDouble(), 13, 2));
}

// Sets just the twelve exchanged fields; other bytes of the record stay as the caller left them.
void ReadAnnualDepreciationFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TAnnualDepreciation*>(record);
  r.INVCIS = codelists::Cut(dbf.DbfGetFieldText("INVCIS"), 8);
  r.ROKODP = int16_t(NumberOf(dbf, "ROKODP"));
  r.TYPUO = uint8_t(NumberOf(dbf, "TYPUO"));
  r.TYPDO = uint8_t(NumberOf(dbf, "TYPDO"));
  r.ROKYUO = uint8_t(NumberOf(dbf, "ROKYUO"));
  r.ROKYDO = uint8_t(NumberOf(dbf, "ROKYDO"));
  for (int i = 0; i < 6; ++i)
    r.*kAmounts[i] = common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(kAmountFields[i])));
}

void ExportAnnualDepreciationDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "ArchMaj.DBF", "majetku", "00000000", DefineAnnualDepreciationDbfFields,
                        WriteAnnualDepreciationToDbf);
}

// The callbacks stand in the opposite order to the export: first the reader, then the definition.
void ImportAnnualDepreciationDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "ArchMaj.DBF", "majetku", "00000000", ReadAnnualDepreciationFromDbf,
                          DefineAnnualDepreciationDbfFields);
}

}  // namespace orb::assets
