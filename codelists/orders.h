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
#include "codelists/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

#pragma pack(push, 1)
struct TOrderRecord {
  uint8_t Link[4];     // 0
  uint8_t Reserved;    // 4
  TStr<4> CisZakaz;    // 5: right-aligned, "0" last when empty
  TStr<20> NazZakaz;   // 10: blank-padded
  TStr<5> CisStred;    // 31: cost centre
  TStr<4> CisVykon;    // 37: performance
  TStr<80> PopZakaz;   // 42: description, blank-padded
};
#pragma pack(pop)
static_assert(sizeof(TOrderRecord) == 123);
static_assert(offsetof(TOrderRecord, CisZakaz) == 5);
static_assert(offsetof(TOrderRecord, NazZakaz) == 10);
static_assert(offsetof(TOrderRecord, CisStred) == 31);
static_assert(offsetof(TOrderRecord, CisVykon) == 37);
static_assert(offsetof(TOrderRecord, PopZakaz) == 42);

inline constexpr uint16_t kOrderRecordLength = 123;
inline constexpr uint16_t kOrderAccessCommand = 437;
inline constexpr uint8_t kOrderFileCode = 105;
inline constexpr size_t kOrderDescriptionKeyLength = 45;

using TOrderListState = TDimensionListState<TOrderRecord>;
TOrderListState& OrderList();

void NormalizeOrderRecord(TOrderRecord& r);
bool ConvertOrderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeOrderKeys(recfile::TKeyDescriptors& keys);
void BuildOrderKey(std::string& result, const uint8_t* record, int keyNumber);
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
