// The stock items in dBASE form: MAT.DBF with its 177 columns, the stock
// item's own fields and the analysis measures computed for the export, the
// reader that brings an imported row to the stored form, the update of an
// existing item from an imported one, and the export and import commands.
// The same columns serve the master-data export of the trade documents,
// which marks the items its lines use and exports only those.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

inline constexpr int kStockItemDbfColumns = 177;
inline constexpr std::string_view kStockItemDbfName = "MAT.DBF";

// Writes the plain columns of a stock record (the Own ones are the
// caller's); a code kept as text in a numeric column goes right-aligned in
// the column's width, as the stock files store their codes.
void WriteStockRecordColumns(exchange::TDbfFile& dbf, std::span<const exchange::TRecordColumn> columns,
                             const uint8_t* record);

// The names of the columns by their index (0..125); empty for any other.
std::string StockItemColumnName(int index);

void DefineStockItemColumns(exchange::TDbfFile& dbf);
void WriteStockItemToDbf(exchange::TDbfFile& dbf, const TStockItem& item);
// The record is cleared first and normalised last.
void ReadStockItemFromDbf(const exchange::TDbfFile& dbf, TStockItem& item);
// Copies the imported item's exchangeable data over the stored one; keys,
// quantities, values, counters and the analysis state stay the stored item's.
void UpdateStockItemFromDbf(const TStockItem& imported, TStockItem& stored);
// The store as the engine's range compares it (right-aligned in 5).
std::string StockItemStoreKeyText(const TStockItem& item);

// The marker of a measure that cannot be computed is 0 while the object
// lives (an export writes 0 there, never the marker), and put back after.
class TStockMeasureMarkerOff {
 public:
  TStockMeasureMarkerOff();
  ~TStockMeasureMarkerOff();
  TStockMeasureMarkerOff(const TStockMeasureMarkerOff&) = delete;
  TStockMeasureMarkerOff& operator=(const TStockMeasureMarkerOff&) = delete;

 private:
  double kept_;
};

// Commands 153 and 154 over the open stock item file (index 2).
void ExportStockItemsDbf();
void ImportStockItemsDbf();

// The selection file of the stock items an export of documents marks:
// "KARTY_" and the station suffix in the work-file folder. The open makes
// it fresh (a file that cannot be made ends the program with 503); the
// close closes and deletes it.
recfile::PRecordFile& StockCardsExportFile();
std::string StockCardsExportFileName();
void OpenStockCardsExportFile();
void CloseStockCardsExportFile();
// Marks the item of a document line once: the store zero-padded to 5
// followed by the item number, as the line's SKLDSKLPOL gives it. An
// unknown item, or no open selection file, marks nothing.
void MarkStockItemForExport(std::string_view storeAndItem);
// Writes the marked items to MAT.DBF in the folder in store and item
// order; false after the file-error box. The marks stay until the close.
bool ExportMarkedStockItems(std::string_view folder);

// Stores the routines above into the trade documents' exchange hooks.
void StoreDocumentExchangeStockRoutines();

}  // namespace orb::stock
