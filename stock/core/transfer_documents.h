// Transfer documents: a transfer moves stock from one item or store to
// another as two movement documents, the stored source (an issue whose
// movement kind names a counterpart kind) and its counterpart (a receipt
// under that kind, built line by line with source and target exchanged).
// The counterpart goes into the local stock, or, when the kind exports its
// transfers, into the transfer stack for another station, which takes it
// into its own stock with ImportTransferDocument. With them the document
// number helpers both use and the copy of an item's commercial data.
//
// Both writers run inside the write sections of every file they touch and
// store each received line through the stock's store service (the item read
// again, the line applied, the item written, the line added). When a line
// cannot be stored, everything the call stored is taken back, so a transfer
// is never half received.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The files of a transfer. The stack files are needed only when the kind
// exports (CreateTransferDocument) or when a document is imported
// (ImportTransferDocument: stackItems holds the sending station's cards).
struct TTransferFiles {
  recfile::TRecordFile* headers = nullptr;
  recfile::TRecordFile* lines = nullptr;
  recfile::TRecordFile* items = nullptr;
  recfile::TRecordFile* stackHeaders = nullptr;
  recfile::TRecordFile* stackLines = nullptr;
  recfile::TRecordFile* stackItems = nullptr;
};

// The settings of the transfers: PrevodNaKonecRady (section Zasoby_AutOdpis,
// default 1: a local counterpart is numbered at the end of the series, 0: the
// first free number after the source's), ZakazOpravyKartyImpPrev (section
// Zasoby_SkladoveKarty, default 0; 1: an import keeps the commercial data of
// an existing item) and this installation's station number.
struct TTransferSettings {
  bool NumberAtEnd = true;
  bool KeepImportedItemData = false;
  uint8_t Station = 0;
};
TTransferSettings CurrentTransferSettings();

// The next document number of a file whose index 1 begins with the
// six-character number (movement headers, movement lines): the highest
// number + 1, 1 for an empty file, right-aligned in 6 with blanks.
std::string NextDocumentNumber(recfile::TRecordFile* file);
// When a line of the document `number` exists already in the line file,
// number := NextDocumentNumber(lines), so that a number taken meanwhile at
// another station is not used twice.
void EnsureUnusedDocumentNumber(std::string& number, recfile::TRecordFile* lines);
// The first number at or after `number` that index 1 of the header file
// does not hold (a number in use moves on to the first gap after it, or past
// the last one), right-aligned in 6.
std::string FirstFreeDocumentNumber(recfile::TRecordFile* headers, std::string_view number);

// Copies the commercial data of an item (unit, name, prices and mark-ups,
// posting group, VAT rates and supply kind, customs code, country, inventory
// number, excise tax, weight, volume, package, index, shelf life, expiry,
// batch, note, price levels, discount and side-cost flags); keys, state,
// analysis and station stay the target's.
void CopyItemCommercialData(const TStockItem& source, TStockItem& target);

// Creates the counterpart of the stored source document `header` (its lines
// stored and applied). Nothing is done and false answered when the kind or
// its counterpart kind is missing or the kind names no counterpart. On true
// the source header names its counterpart (CISDRPOHPR, DOKLADPREV) and
// `header` holds the counterpart header. On false after a failed line
// everything stored is taken back and `header` is as it was given.
bool CreateTransferDocument(TStockMovementHeader& header, const TTransferFiles& files,
                            const TTransferSettings& settings);
bool CreateTransferDocument(TStockMovementHeader& header, const TTransferFiles& files);

// Takes a document of the transfer stack into the local stock under a new
// number (TYP_EXTDOK 5). False, with nothing of it left stored, when the
// header, a new item or a line cannot be stored, or when the sending
// station's card of a line is missing.
bool ImportTransferDocument(const TStockMovementHeader& stackHeader, const TTransferFiles& files,
                            const TTransferSettings& settings);
bool ImportTransferDocument(const TStockMovementHeader& stackHeader, const TTransferFiles& files);

// The counterpart of a stored movement document whose kind transfers (a
// trade document's transfer), over the year's stock files; the transfer
// stack is opened for the call when the kind exports. False when the stock
// files are not open or the counterpart was not made.
bool CreateTransferCounterpart(const TStockMovementHeader& stored);

}  // namespace orb::stock
