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
#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/orders.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

using TOrderListState = TDimensionListState<TOrderRecord>;
TOrderListState& OrderList();
// The current order of the list: index 1, 2 or 3 (1 when none is set).
int OrderListOrder(const recfile::TRecordFile* file);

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
void PrintOrderListHeader();
bool PrintOrderListLine(recfile::TRecordFile* file, const uint8_t* record);

// ZAKAZKA.DBF: CISZAKAZ N4, NAZZAKAZ C20, POPZAKAZ C80, CISSTRED N5, CISVYKON N4.
void DefineOrderDbfFields(exchange::TDbfFile& dbf);
void ReadOrderFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteOrderToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportOrderDbf(recfile::TRecordFile* file);
void ExportOrderDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
