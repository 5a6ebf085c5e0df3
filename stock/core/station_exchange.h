// Stock data between branch stations and the central site. A station sends
// its stock files of the year with an information file that carries its
// installation record; the central site checks the item-number settings,
// then replaces the station's records in copies of its own stock files and
// puts the copies in place only when the whole merge succeeded. Transfer
// documents of the transfer stack travel in package files with the cards of
// their receiving items and become receipts at the stores that allow import;
// marker files beside the package name the stores imported.
//
// Everything here works on record files and folders it is given; the
// archiver, the media and the dialogs are the screens' (station_exchange_
// screen.cc).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

inline constexpr int kStockInfoBlockSize = 4100;
inline constexpr int kStockInfoSettingsOffset = 512;
inline constexpr uint8_t kTransferItemStation = 99;

// The two-digit year of the period ("MM-RR").
std::string StockExchangeYear();
std::string StockInfoFileName();    // "SK$SET" + yy + ".DAT"
std::string StockArchiveName();     // "SK_ARC" + yy + "." + ExtArc
std::string TransferArchiveName();  // "SK_EXP" + yy + "." + ExtArc
std::string StockFilesMask();       // prefix + "???" + yy + ".*"
std::string TransferFilesMask();    // "SK$???" + yy + ".*"
// The marker file of a store: the number without blanks + ".IMP".
std::string ImportMarkerName(std::string_view store);
// Its four lines (CR LF after each).
std::string ImportMarkerText(std::string_view store, int32_t workingDate);

// The information file: 4100 bytes, the installation record at 512. A
// write error is shown and stops the program (501).
void WriteStockInfoFile(std::string_view name);
// True when the file was read and its item-number settings (length,
// completion, completion character) equal this installation's; otherwise
// the error box or the warning "Import nelze provést" and false.
bool CheckStockInfoFile(std::string_view name);

// The kind of a stock file by the sixth character of its name: T items 1,
// R lines 2, H headers 3, anything else 0.
uint8_t StockFileKind(std::string_view fileName);
uint8_t GetRecordStation(uint8_t kind, const uint8_t* record);
void SetRecordStation(uint8_t kind, uint8_t* record, uint8_t station);
// The station owns the record; for stock items also an item marked 99.
bool RecordBelongsToStation(uint8_t kind, const uint8_t* record, uint8_t station);

// Deletes every record of the station (and, in the item file, every item
// marked 99); false at the first failed read or delete.
bool DeleteStationRecords(uint8_t station, recfile::TRecordFile* file);
// Adds the records of the station's file to the target with the station
// in their last byte (records marked 99 are left out). A key collision is
// shown and the user may go on to find further ones; the result is false
// after any collision or failure, and then the report "Chyba při importu
// zásob, ~akce byla kompletně stornována." is shown.
bool MergeStationFile(uint8_t station, recfile::TRecordFile* target, recfile::TRecordFile* source);
// Lines and headers take TYP_EXTDOK 0; true when no unique key of the
// record exists in the file (else the warning "Klíč [n] už v souboru
// existuje." with the key's name and text).
bool CheckStationRecordKeys(uint8_t kind, uint8_t* record, recfile::TRecordFile* file);

// The station number of a station's item file name ("S03MAT24.DAT" gives
// 3); 0 when characters 2 and 3 are no number.
uint8_t StationOfStockFileName(std::string_view fileName);

// The merge at the central site over a folder that holds copies of the
// local stock files and the station's files: delete the station's records
// from the copies, then merge the station's lines, items and headers into
// them. True when every step succeeded. A file that cannot be opened stops
// the program (501).
bool MergeStationIntoCopies(std::string_view folder, uint8_t station);

// ---- Transfer documents ----

// The package files (stock items, headers, lines) and the files the
// documents come from or go to.
struct TTransferPackage {
  recfile::PRecordFile Items = nullptr;
  recfile::PRecordFile Headers = nullptr;
  recfile::PRecordFile Lines = nullptr;
};
// Creates (create true) or opens the three package files in the folder; a
// file that cannot be made or opened stops the program (501).
void OpenTransferPackage(TTransferPackage& p, std::string_view folder, bool create);
void CloseTransferPackage(TTransferPackage& p);

// Copies one document of the stack (its header, its lines and, for each
// receiving item not in the package yet, the local card of the line's
// counterpart under the receiving store and number) into the package.
bool CopyTransferDocument(const TStockMovementHeader& header, recfile::TRecordFile* stackLines,
                          recfile::TRecordFile* items, const TTransferPackage& package);
// The export date of a stack header written at its record.
bool StampExportDate(recfile::TRecordFile* stackHeaders, TStockMovementHeader& header, int32_t number,
                     int32_t workingDate);

// Books the package's documents of the stores that allow import (index 3 of
// the store list) as receipts; the stores imported go to index 4 (emptied
// first). Answers the number of documents imported.
int ApplyImportedTransfers(const TTransferPackage& package, recfile::TRecordFile* headers, recfile::TRecordFile* lines,
                           recfile::TRecordFile* items);
// The marker file of each store of index 4 into the folder.
void WriteImportMarkers(std::string_view folder, int32_t workingDate);
// For each marker file in the folder whose store allows import: the
// question whether to import again ("Ne" preselected). True when there is
// none or every answer was yes.
bool ConfirmRepeatedTransferImport(std::string_view folder);
// The regular files of a folder (no links) whose names match the mask of a
// directory search, in name order.
std::vector<std::string> FilesMatching(std::string_view folder, std::string_view mask);

}  // namespace orb::stock
