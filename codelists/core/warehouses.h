// The warehouses ("Sklady", SK_SKLAD): a five-digit number, a name, the cost
// centre, the storekeeper and the two switches of the stock data exchange;
// the check of a store against the user's permitted warehouses; and the
// working indexes of the stores whose transfer notes may be imported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/warehouses.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TWarehouseListState {
  recfile::PRecordFile File = nullptr;
  TWarehouseRecord Record{};
  TWarehouseRecord Saved{};
  int32_t MarkCount = 0;
};
TWarehouseListState& WarehouseList();

void SetupWarehouseFile(recfile::PRecordFile& file);
// " Vybráno : " + the count padded to 4 + " vět " / " věty" / " větů".
std::string WarehouseMarkFrameText(int32_t count);

void OpenWarehouses();
void CloseWarehouses();
bool IsWarehouseListOpen();
// The name (25 characters; blanks when missing or the list is closed).
std::string GetWarehouseName(std::string_view number);

// Whether the store is within the current user's permitted warehouses; a
// blank or zero number is not checked. When refused, message holds the
// error text the warehouse field shows (field error 11).
inline constexpr uint8_t kWarehouseRefusedError = 11;
bool CheckPermittedWarehouse(std::string_view number, std::string& message);

// The working indexes of the stock data exchange.
bool IsImportWarehouse(std::string_view number, int32_t& recordNumber);
bool AnyImportWarehouse();
void AddImportedWarehouse(std::string_view number, int32_t recordNumber);
bool AnyImportedWarehouse();
void ClearImportedWarehouses();

std::string FormatWarehouseListLine(const TWarehouseRecord& r, int order);
std::string WarehouseListHeaderText(int order);

// A new store: the next free number, cost centre "    0", update mode 0.
void ClearWarehouseRecord();
void PrintWarehouseListHeader();
bool PrintWarehouseListLine(recfile::TRecordFile* file, const uint8_t* record);
// The search text in the number, name, cost centre or storekeeper.
bool WarehouseMatchesFilter(const uint8_t* record);

// SK_SKLAD.DBF: CISSKLAD N5, NAZSKLAD C25, CISSTRED N5, SKLADNIK C25,
// IMPORT_SKL L1, CENTRA_SKL L1.
void DefineWarehouseDbfFields(exchange::TDbfFile& dbf);
void ReadWarehouseFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteWarehouseToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportWarehouseDbf(recfile::TRecordFile* file);
void ExportWarehouseDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
