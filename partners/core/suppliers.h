// The supplier file DODAVATE: one 404-byte record per supplier with its
// five indexes, the normalisation every save passes through, the conversion
// of records written by older versions, and the lookups other modules call
// (by number and DIČ).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/partners/suppliers.h"

namespace orb::partners {

using TSupplierFileState = TListState<TSupplierRecord>;
TSupplierFileState& SupplierFile();

// The module procedures of the supplier table that the register installs.
struct TSupplierTableHooks {
  recfile::TAfterMarkProc AfterMark = nullptr;
  recfile::TPlainProc ResetMarks = nullptr;
  recfile::TTableProc TaxIdConversion = nullptr;  // "Konverze DIČ pro EU"
  recfile::TRecordTestProc TextFilter = nullptr;
  recfile::TTableProc DbfImport = nullptr;
  recfile::TTableProc DbfExport = nullptr;
  recfile::TPlainProc Report = nullptr;  // the list's print command
};
TSupplierTableHooks& SupplierTableHooks();

void NormalizeSupplierRecord(TSupplierRecord& r);
void BuildSupplierKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeSupplierKeys(recfile::TKeyDescriptors& keys);
bool ConvertSupplierRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupSupplierFile(recfile::PRecordFile& file);
// The customs-office test of converted records: both name lines joined,
// without diacritics, upper case, contain "CELNICE" or both "CELNI" and
// "URAD".
bool LooksLikeCustomsOffice(std::string_view name1, std::string_view name2);

// Opens DODAVATE; a failed open ends the program with 501.
bool OpenSupplierFile();
void CloseSupplierFile();
bool IsSupplierFileOpen();

// A new supplier in the current buffer: the next free number, "P", type 1.
void InitNewSupplierRecord();

// The lookups read into the current buffer; 25 blanks when not found.
std::string GetSupplierName(std::string_view number);
std::string GetSupplierNameByVatId(std::string_view taxId);

// The selection file of suppliers the stock-data export marks: "_DOD" and
// the station number in the temporary folder, 21-byte selection records.
// A file that cannot be created ends the program with 503; the drop closes
// and deletes it.
recfile::PRecordFile& SupplierWorkFile();
std::string SupplierWorkFileName();
void CreateSupplierWorkFile();
void DropSupplierWorkFile();

}  // namespace orb::partners
