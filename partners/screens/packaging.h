// The packaging file CENIKOBA: the kinds of packages an item of the price
// list or a stock item of a store is sold in, each with the quantity one
// package holds (80-byte records, one index ordered by that quantity); the
// packages of a document line loaded into a table of at most 25 rows, a
// quantity split into numbers of packages, the text naming them, and the
// dialog " Obaly " where the user adjusts the numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/partners/packaging.h"

namespace orb::partners {

struct TPackagingRow {
  int32_t Slot = 0;
  double PerPackage = 0;
  double Packages = 0;
};

struct TPackagingState : TListState<TPackagingRecord> {
  std::string ItemName;  // 32
  uint8_t RowCount = 0;
  double Requested = 0;
  double Total = 0;
  TPackagingRow Rows[kMaxPackagingRows];
};
TPackagingState& Packaging();

void NormalizePackagingRecord(TPackagingRecord& r);
void BuildPackagingKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePackagingKeys(recfile::TKeyDescriptors& keys);
bool ConvertPackagingRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupPackagingFile(recfile::PRecordFile& file);

// Opens CENIKOBA of the working folder; a failed open ends with 501.
void OpenPackagingFiles();
void ClosePackagingFiles();
bool IsPackagingFileOpen();
void NewPackagingRecord();

// The packages of an item (or of a store's stock item) into the table, in
// ascending order of their size; the number of rows.
int LoadItemPackaging(std::string_view item, std::string_view store, std::string_view stockItem);
// The split of a quantity over the loaded rows, largest package first; a
// remainder adds one smallest package. The total quantity.
double SetPackagingQuantities(double requested);
// "2 x <name>, 3 x <name>": the rows with packages, largest first, cut to 76.
std::string FormatPackagingSummary();
// The dialog over the loaded rows: the accepted total, 0 for Esc or no rows.
double EditPackagingQuantities(std::string_view title);

// The list row and heading.
std::string PackagingListRow(const TPackagingRecord& r, std::string_view itemName);
std::string PackagingListHeader();
// The name of a row's item: the price-list item's, or the stock item's.
std::string PackagingItemName(TPackagingRecord& r);

bool BrowsePackagingTypes(recfile::TRecordFile* file, bool selectMode);
// The form " Typ obalu " over the open file: below the list's rows (pane)
// or centred.
void OpenPackagingForm(recfile::TRecordFile* table, bool paneMode);

}  // namespace orb::partners
