// The stock movement documents in dBASE form: SK_POH.DBF (headers, 25
// columns) and SK_POR.DBF (lines, 40 columns), the export of the documents
// and the import of stock movements from such files. The import reads the
// files into work files of the exchange folder, tests every header and line
// (all errors go to the protocol IMPORZAS in the list folder), and only when
// all pass books the documents into the stock through the movement engine
// one by one: a document whose line cannot be booked is taken back whole,
// the others stay booked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "recfile/record_file.h"
#include "records/stock/movement_records.h"

namespace orb::stock {

inline constexpr int kMovementHeaderDbfColumns = 25;
inline constexpr int kMovementLineDbfColumns = 40;
inline constexpr std::string_view kMovementHeaderDbfName = "SK_POH.DBF";
inline constexpr std::string_view kMovementLineDbfName = "SK_POR.DBF";

// Column names by index: headers 0..24 in file order, lines 0..39 in the
// numbering of the line procedure; empty for any other index.
std::string MovementHeaderColumnName(int index);
std::string MovementLineColumnName(int index);

void DefineMovementHeaderColumns(exchange::TDbfFile& dbf);
void DefineMovementLineColumns(exchange::TDbfFile& dbf);
void WriteMovementHeaderToDbf(exchange::TDbfFile& dbf, const TStockMovementHeader& h);
void WriteMovementLineToDbf(exchange::TDbfFile& dbf, const TStockMovementLine& l);
// The record is cleared first and normalised last.
void ReadMovementHeaderFromDbf(const exchange::TDbfFile& dbf, TStockMovementHeader& h);
void ReadMovementLineFromDbf(const exchange::TDbfFile& dbf, TStockMovementLine& l);

int32_t DocumentLineCount(const TStockMovementHeader& h);
std::string DocumentLineKey(const TStockMovementHeader& h, int32_t n);
bool LineBelongsToDocument(const TStockMovementHeader& h, const TStockMovementLine& l);

// Command 151 over the open movement files (index 1 of both).
void ExportStockDocumentsDbf();
// The documents for outside statistics, into the statement-data folder in
// its code table with no dialog: every document (SK_POH.DBF, SK_POR.DBF),
// the stock items its lines name (MAT.DBF), the partners its headers name
// (DODAVATE.DBF), one report of the series, and the unit's UZIVATEL.DBF.
void ExportStockStatisticsDbf();
// The engine's import of the two files into the header and line files.
void ImportStockDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines);

// The outcome of an import of stock movements, for the callers and tests.
struct TMovementImportResult {
  bool Error = false;
  bool Cancelled = false;
  bool ProtocolShown = false;
  int Booked = 0;  // documents booked
  int Failed = 0;  // documents taken back
};
// Imports the movements of SK_POH.DBF and SK_POR.DBF into the open
// movement and stock item files. asNew false: the documents keep their
// numbers, which must not exist yet; true: each gets the next number of the
// stock series, and its number in the file goes to EV_DOKLAD and FAKTURA.
TMovementImportResult ImportStockMovements(bool asNew);
// Command 152: the three files used exclusively and locked around it.
void ImportStockMovementsCommand();
// The documents list's import (Ctrl+F6).
void ImportStockMovementsAsNew();

// The protocol's name: IMPORZAS with the period's list extension in the
// list folder.
std::string MovementImportProtocolName();

}  // namespace orb::stock
