// Trade documents in dBASE form: one pair of files per document kind, the
// header file (175 fields, or 164 without the computed ones) and the line
// file (74 fields, or 72), the same form for every kind. The export and
// import of one kind run through the header-and-lines engine of exchange/;
// the export with master data writes the documents of a list with the
// customers and stock items they name and the unit's identity into the
// statement-data folder for outside report tools.
//
// The computed fields are written when the exchange setting asks for the
// extended structure (DBF_EXIM.INI key RozsirenaStruktura, read for the
// document exchanges only) or while the master-data export runs; they are
// never read back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "exchange/core/dbf_file.h"
#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

inline constexpr int kDocumentHeaderDbfFields = 175;
inline constexpr int kDocumentHeaderDbfFieldsPlain = 164;
inline constexpr int kDocumentLineDbfFields = 74;
inline constexpr int kDocumentLineDbfFieldsPlain = 72;

// The two file names of a kind ("CHYBA" for any other kind).
std::string DocumentHeaderDbfName(uint8_t kind);
std::string DocumentLineDbfName(uint8_t kind);

// Names of the extended fields by number (headers 0..38, lines 0..21);
// empty for any other number.
std::string ExtendedHeaderFieldName(int n);
std::string ExtendedLineFieldName(int n);

// The program-wide switch of a statement-data export: the computed fields
// are written and the engine asks nothing.
bool& FullDbfExport();
// Whether the computed fields go into the files being written.
bool DocumentDbfComputedFields();

void DocumentHeaderDbfFields(exchange::TDbfFile& dbf);
void DocumentLineDbfFields(exchange::TDbfFile& dbf);
// Export of one header; it becomes the current document whose rate the
// computed fields of the following lines use.
void WriteDocumentHeaderDbf(exchange::TDbfFile& dbf, const TTradeDocumentHeader& h);
void WriteDocumentLineDbf(exchange::TDbfFile& dbf, const invoices::TDocumentLine& line);
// Import: the record is cleared first and normalised (recomputed) last.
void ReadDocumentHeaderDbf(const exchange::TDbfFile& dbf, TTradeDocumentHeader& h);
void ReadDocumentLineDbf(const exchange::TDbfFile& dbf, invoices::TDocumentLine& line);

int32_t DocumentLineCount(const TTradeDocumentHeader& h);
std::string DocumentLineKey(const TTradeDocumentHeader& h, int32_t n);
std::string DocumentHeaderKeyText(const TTradeDocumentHeader& h);
std::string DocumentLineKeyText(const invoices::TDocumentLine& line);
bool LineBelongsToDocument(const TTradeDocumentHeader& h, const invoices::TDocumentLine& line);
// Stock keeping is on and the module code is 0 or 5 to 10.
bool DocumentKindHasStock(uint8_t moduleCode);

// The open header and line files of the kind.
void ExportDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines, uint8_t kind);
void ImportDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines, uint8_t kind);
// The documents of the current pair with their master data into the
// statement-data folder; false when a file could not be written.
bool ExportDocumentsWithMasterDataDbf(uint8_t moduleCode);

// What the exchange needs of the stock items, which belong to the stock
// module (not built here): whether the stock item file is open with at
// least one item, the file that keeps the marks of one export (made fresh
// before the documents are written, closed and deleted after), the marking
// of the item of an exported line, the export of the marked items to
// MAT.DBF in a folder, and the update of the stock
// item of a stored order line (true when done). The stand-ins know no
// items and update none; the import then writes one line to the program
// log that the order lines did not update their items.
struct TDocumentExchangeStockHooks {
  THook<bool()> ItemsAvailable{[] { return false; }};
  THook<void()> OpenMarks{[] {}};
  THook<void()> CloseMarks{[] {}};
  THook<void(std::string_view storeAndItem)> MarkItem{[](std::string_view) {}};
  THook<bool(std::string_view folder)> ExportMarkedItems{[](std::string_view) { return true; }};
  THook<bool(int action, const invoices::TDocumentLine* newLine, const invoices::TDocumentLine* storedLine)>
      OrderLineStored;
  TDocumentExchangeStockHooks();
};
TDocumentExchangeStockHooks& DocumentExchangeStockHooks();
void ResetDocumentExchangeStockHooks();

}  // namespace orb::trade
