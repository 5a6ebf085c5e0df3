// Storing a trade document as a whole: the one chain of steps that stores,
// changes or deletes the header, its up to 99 lines (renumbered in buffer
// order), their stock movements, the stock movement document, the
// mikrosaldo entries, the penalty links and the attached text lines; the
// same chain runs first as a dry run that writes nothing. Beside it: the
// validity and change tests of lines, the one builder of line keys, the
// reading of a document's lines, and the services that other units call on
// issued invoices (balance from the mikrosaldo, exchange differences, the
// settled mark of an advance invoice).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::invoices {
struct TOpenTradeDocument;
}  // namespace orb::invoices

namespace orb::trade {

using invoices::TDocumentLine;

// The key of line `order` of a document: the document number right-aligned
// in 10, then the order in two columns (a blank before a one-digit order).
// The store, the lists and the report generator build line keys here.
std::string TradeDocumentLineKey(std::string_view documentNumber, int order);

// A stored header never claims more lines than the line buffer holds: true
// when POCRADK is at most 99; otherwise the warning names the document
// (unless quiet) and the answer is false.
bool CheckTradeDocumentLineCount(const TTradeDocumentHeader& h, bool quiet = false);
// Reads lines 1 .. POCRADK of the document from the line file into lines
// (99 slots, cleared first). False when the count is refused or a line is
// missing (the record engine has reported it).
bool ReadTradeDocumentLines(recfile::TRecordFile* lineFile, const TTradeDocumentHeader& h, TDocumentLine* lines);

struct TTradeDocumentStoreRequest {
  bool PlainStore = false;
  bool MoveStock = false;
  bool MakeMovementsNow = false;
  bool TestOnly = false;
  bool Quiet = false;
  uint8_t Operation = 0;  // 1 new, 2 update, 3 delete
  uint8_t StockOperation = 0;
  bool Failed = false;
  uint8_t ResultCode = 0;  // 0 none, 1 other period, 2 stock change refused, 3 quantity reduced, 5 other stock failure
  uint8_t LineState = 0;   // 0 none, 1 add, 2 update, 3 delete
  uint8_t LineStockOperation = 0;
  uint8_t StockErrorKind = 0;
  bool StockDocumentReady = false;
  uint8_t LinesToWalk = 0;
  uint8_t LineSlot = 0;
  uint8_t MovementLines = 0;
  uint8_t LinesStored = 0;
  uint8_t FailingLine = 0;
  double MovementValue = 0;
  double StockShortfall = 0;
  // The document is being saved from its entry screen (the period check of
  // the stock runs only then).
  bool FromEditor = false;
  // A real run has written a record; a failure after it leaves the document
  // incomplete (there is no rollback).
  bool Written = false;
};

// The failure rule of every step of the chain: the message unless the run
// is quiet, and every later step does nothing.
void FailTradeStore(TTradeDocumentStoreRequest& request, std::string_view message);

// The stock side of a store, the stock's own (stock/core/document_stock.cc,
// stored at its start-up): before the lines the movement document is
// prepared (the period checked, the old one found, a new one numbered);
// for each line the ordered quantities of an order follow the line and the
// line's movement is made; after the lines the movement header is written;
// and a refusal of the stock is reported with the line's quantity or item
// put back. Without it a document is stored without stock movements.
enum TStockStoreStep : uint8_t { ssPrepare, ssOrderQuantities, ssLineMovement, ssHeader, ssReportRefusal };
extern THook<void(TStockStoreStep step, TTradeDocumentStoreRequest& request)> StockSideOfStoreHook;

// The images the chain works on: the current header (the document being
// stored), the old header (as loaded, refreshed by the chain), the current
// and the old line, with the record numbers of the stored old images.
struct TTradeStoreImages {
  TTradeDocumentHeader Current{};
  TTradeDocumentHeader Old{};
  TDocumentLine CurrentLine{};
  TDocumentLine OldLine{};
  int32_t OldHeaderRecord = 0;
  int32_t OldLineRecord = 0;
  bool OldLineFound = false;
};
TTradeStoreImages& TradeStoreImages();

// The chain over the current file pair, the images above and the line
// buffer. Afterwards Failed, ResultCode and FailingLine tell the outcome.
// A real run comes only after its dry run passed (SaveTradeDocument and the
// delete procedure make both): the chain has no rollback, and a real run
// that fails after its first write names the document left incomplete in
// the program log.
void StoreTradeDocument(TTradeDocumentStoreRequest& request);
// Dry run of storing the current header and line buffer: update when the
// header file is in update mode, else new. True when nothing failed.
bool TestTradeDocumentStore(bool makeMovementsNow, uint8_t& resultCode, uint8_t& failingLine, bool fromEditor = false);
// Stores the current header and line buffer for real after its dry run
// passed (the dry run is made here first); true when stored.
// Before the store the header is stamped (StampTradeDocumentForStore); after
// a correction of a paid document that changed the customer account a
// warning reminds of the payment documents.
bool SaveTradeDocument(uint8_t operation, bool makeMovementsNow, bool plainStore = false);
// A new document gets its creation date and time (and, with automatic
// posting, its posting mark and date), a correction its change date and
// time; the accounting-document number follows the document number unless
// they are numbered apart; the header is normalised and stamped with the
// station and operator; a cancelling document under the mikrosaldo takes
// its balance after payments as paid.
void StampTradeDocumentForStore(TTradeDocumentHeader& h, bool newDocument);
// The station (PUVOD) and the current operator (OPERATOR).
void StampHeaderStation(TTradeDocumentHeader& h);
// The delete procedure of the header files: the document in record (number
// `number`) is deleted with its lines, stock movements, mikrosaldo entries,
// penalty links and text lines, only when the dry run passed.
bool DeleteTradeDocumentHook(recfile::TRecordFile* table, uint8_t* record, int32_t number);
// Quiet dry run of one line (slot = the editor's current line) with the
// stock reaction reported afterwards.
bool TestCurrentTradeDocumentLine(uint8_t slot);
bool TradeDocumentStockChanged();

// Line tests.
int LineIsValid(const TDocumentLine& line);  // 0 valid, 5 no text, 3 no quantity, 4 no price, 6 no amount
std::string LineMissingText(const TDocumentLine& line);
bool LineIsEmpty(const TDocumentLine& line);
bool LineHasAmount(const TDocumentLine& line);
int LastValidLine(const TDocumentLine* lines);
bool HasStockLines(const TDocumentLine* lines);
bool KindKeepsMikrosaldo();
bool NewDocumentMovesStock();

// The mikrosaldo entries of an issued invoice: built from the new and the
// old header (line 0) or header and line, the difference applied with the
// operation (1 add, 2 update, 3 delete). The answer tells whether the
// mikrosaldo changed and the invoice number and account of the new and
// the old entry. The trade documents' books store their routine here
// (receivables::ApplyIssuedInvoiceMicroSaldo); the stand-in changes nothing
// and writes one line to the program log.
struct TIssuedMicroSaldoChange {
  bool Changed = false;
  std::string NewInvoice, NewAccount, OldInvoice, OldAccount;
};
extern THook<TIssuedMicroSaldoChange(const TTradeDocumentHeader* newHeader, const TDocumentLine* newLine,
                                     const TTradeDocumentHeader* oldHeader, const TDocumentLine* oldLine,
                                     int lineNumber, uint8_t operation)>
    UpdateIssuedInvoiceMicroSaldo;

// Protocol helpers of document runs.
bool CheckDuplicateKeysToProtocol(recfile::TRecordFile* file, const uint8_t* record);
std::string DocumentKindTitle();
void WriteDocumentProtocolLine(std::string_view message, const TTradeDocumentHeader& h);

// Start-up: the store's header images emptied.
void TradeDocumentStoreInit();

// One document reversed: source is the header of the document read into
// the open document, prepared the header of the reversal (its number and
// internal number). The source is marked (and, without the mikrosaldo,
// settled) in the current header file, the reversal stored with the
// negated lines. False when there is no header file, its lines cannot be
// read or the store refuses.
bool ReverseOneDocument(invoices::TOpenTradeDocument& doc, const TTradeDocumentHeaderImage& source,
                        const TTradeDocumentHeaderImage& prepared);

}  // namespace orb::trade
