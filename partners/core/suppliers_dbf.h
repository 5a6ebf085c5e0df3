// The supplier texts by name (the DODAVATE.DBF field names are the record's
// own) and the dBASE exchange of the supplier file: the 27 fields of
// DODAVATE.DBF, the writer and the reader, and the file's export and import
// procedures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/core/dbf_file.h"
#include "partners/core/suppliers.h"
#include "recfile/record_file.h"

namespace orb::partners {

// A text field of the supplier record: its name, its place and capacity.
struct TSupplierText {
  std::string_view name;
  size_t offset = 0;
  uint8_t capacity = 0;
};
// Every text field but KODFU, in the order of the exchange file.
const std::vector<TSupplierText>& SupplierTexts();
const TSupplierText* FindSupplierText(std::string_view name);
std::string_view SupplierTextValue(const TSupplierRecord& r, const TSupplierText& field);
// The value cut to the field's capacity.
void SetSupplierTextValue(TSupplierRecord& r, const TSupplierText& field, std::string_view value);

// The 18-character text of a subject type, empty for an unknown type.
std::string SupplierKindText(uint8_t kind);

inline constexpr std::string_view kSupplierDbfName = "DODAVATE.DBF";
void DefineSupplierDbfFields(exchange::TDbfFile& dbf);
void WriteSupplierToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
// The record is filled from the DBF record and normalised; TYP_POPIS is
// not read, KODFU stays as it was.
void ReadSupplierFromDbf(exchange::TDbfFile& dbf, uint8_t* record);

void ExportSuppliersDbf(recfile::TRecordFile* file);
void ImportSuppliersDbf(recfile::TRecordFile* file);

}  // namespace orb::partners
