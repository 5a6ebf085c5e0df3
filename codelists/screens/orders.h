// The orders (dimension level 5), kept in ZAKAZKY (ZAKAZK + the year's two
// digits while yearly company code lists apply) with three indexes: the
// number, the upper-cased name and the upper-cased beginning of the free
// description; each order names a cost centre and a performance. The
// browse lets the user pick one of the three sort orders from a menu.
// Exchanged as ZAKAZKA.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "codelists/screens/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/orders.h"
#include "ui/entry/entry_screen.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

using TOrderListState = TDimensionListState<TOrderRecord>;
TOrderListState& OrderList();

void SetupOrderFile(recfile::PRecordFile& file);

void OpenOrderList();
void CloseOrderList();
bool IsOrderListOpen();
// The name (20) and the description (80); blanks when missing or closed.
std::string GetOrderName(std::string_view number);
std::string GetOrderDescription(std::string_view number);
void ClearOrderRecord();
void SetOrderLookupKey(std::string_view value, uint8_t* record);

std::string FormatOrderRow(const TOrderRecord& r, int order);
std::string OrderHeading(int order);
// The " Klíč třídění " menu of the browse: the chosen index becomes the
// current one (Esc keeps it).
void SelectOrderSortOrder(recfile::TRecordFile* file);
void PrintOrderListHeader();
bool PrintOrderListLine(recfile::TRecordFile* file, const uint8_t* record);

bool BrowseOrderList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditOrderRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateOrderCode(ui::TEntryField& field, uint8_t& code, std::string& message);

// ZAKAZKA.DBF: CISZAKAZ N4, NAZZAKAZ C20, POPZAKAZ C80, CISSTRED N5, CISVYKON N4.
void DefineOrderDbfFields(exchange::TDbfFile& dbf);
void ReadOrderFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteOrderToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportOrderDbf(recfile::TRecordFile* file);
void ExportOrderDbf(recfile::TRecordFile* file);

// Menu command 437.
void RunOrderListCommand();

}  // namespace orb::codelists
