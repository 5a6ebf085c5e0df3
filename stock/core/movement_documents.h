// Movement documents as the editor writes them: the buffers the editor and
// the save share (header and line with their old images, the movement kind,
// the work record), a new header and line with their defaults, the checks of
// a line and of a whole document, the store of one line (new or edited)
// through the engine's store service, the save of the document, deleting and
// renumbering lines, the document totals, the side costs spread over the
// lines, and the stock document numbers of the number series "Zásoby".
//
// The files are the movement headers, lines and stock items open in
// MovementHeaders(), MovementLines() and StockItems() (the yearly files, or
// the transfer stack opened into the same variables). Messages and
// questions go through base/program_hooks.h.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/codelists/movement_kinds.h"
#include "records/stock/movement_records.h"
#include "stock/core/transfer_documents.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

inline constexpr uint8_t kMaxDocumentLines = 99;

// The editor's work record.
struct TStockDocumentWork {
  bool LineSaved = false;
  bool BigLinesWindow = false;
  bool BackToLine = false;
  bool EditingLine = false;
  bool Leave = false;
  bool ExistingDocument = false;
  bool ProcessedValue = false;
  bool Changed = false;
  uint8_t LineIndex = 0;
  uint8_t LineTitle = 0;  // 1 new, 2 correction, 3 copy, other plain
  uint8_t State = 1;      // 1 header, 2 line, 3 lines list
  uint8_t CurrentLineNumber = 0;
  double ValueSum = 0, QuantitySum = 0, SideCostSum = 0;
  double Remaining = 0;
  double DistributionResidue = 0;
  // The number series chosen with F5 (station and owner).
  bool SeriesChosen = false;
  std::string ChosenSeriesStation;
  int32_t ChosenSeriesOwner = 0;
};

// The buffers of one document being entered.
struct TMovementDocument {
  TStockMovementHeader Header{}, OldHeader{};
  TStockMovementLine Line{}, OldLine{};
  codelists::TMovementKindRecord Kind{};
  TStockDocumentWork Work;
};
TMovementDocument& MovementDocument();
void ResetMovementDocument();

// The kind of the header's CISDRPOH read into the document's kind (zeros
// when it is missing); true when found.
bool ReadDocumentKind(TMovementDocument& d);
// The kind allows the target store or the target item: a transfer.
bool IsTransferDocument(const TMovementDocument& d);

// Before a new document: when the current period lies before the highest
// period of the stored documents or more than one period after it, the user
// is asked whether that period becomes the current one. True when the
// question was asked.
bool CheckSuspiciousPeriod();

// ---- New header and line ---------------------------------------------------------

// Defaults of a new header: the current period, the next document number
// of the line file, the working date, today as the entry date, invoice,
// partner and delivery "0", this station.
void NewMovementHeader(TMovementDocument& d, bool clear);
// The same over a bare header (not cleared first): the header of a movement
// document made from a trade document.
void NewMovementHeader(TStockMovementHeader& h);
// Defaults of a new line; an issue that kept the previous line's item
// proposes the item's whole remaining stock.
void NewMovementLine(TMovementDocument& d, bool clear);

// The price and value of an issue line from its item: the item's whole
// stock takes its exact remaining value, a part the average price times the
// quantity rounded to hundredths.
void IssueLineValues(TStockMovementLine& line, const TStockItem& item);

// ---- Checks ------------------------------------------------------------------------

// Before every change of a stored document: a closed or exported document
// is refused, another station's or a program-made document and a paired
// transfer are asked about.
bool CheckDocumentEditable(const TStockMovementHeader& h);
// The delete test of the documents list: the document's lock (closing,
// export), then CheckDocumentEditable, then the removal of its lines' stock
// movements must leave every later update of their items possible.
bool CheckDocumentDeletable(const TStockMovementHeader& h);
// The delete of the documents list: the lines with their stock movements,
// then the header.
bool DeleteMovementDocument(recfile::TRecordFile* headers, uint8_t* header, int32_t number);
// The rules a line must pass before it is stored (the document's own test
// and the posting rule not included): the message of the first rule that
// fails, empty when the line passes.
std::string MovementLineRefusal(const TStockMovementLine& line, const TStockMovementHeader& header,
                                const codelists::TMovementKindRecord& kind);
// Every rule: the document editable, the rules above ("Řádek dokladu nelze
// uložit." with the message) and the posting rule of the line.
bool CheckMovementLine(TMovementDocument& d);
// Before the document is saved: editable, and a receipt whose total comes
// from the invoice must match its lines and carry the invoice number.
bool CheckDocumentTotals(TMovementDocument& d);

// The posting rule of a line: whether a rule of the stock posting rules
// covers the kind, material group and performance (its own questions and
// messages shown). The stock posting rules store it; until then every line
// passes and the program log says the rule was not looked for.
extern THook<bool(const TStockMovementHeader& header, const TStockMovementLine& line, const TStockItem& item)>
    MovementLinePostingCheckHook;

// "Akci nelze provést." with the quantity the item would be left with.
void ReportNegativeStock(const TStockMovementLine& line, double quantity);

// ---- Lines of a document -----------------------------------------------------------

// Walks the document's lines in key order (at most 99): before, then each
// with the line read into d.Line (its old image the same), then after; with
// rewrite each line is normalised and written back. POCETPOLOZ takes the
// number of lines found; the line buffers are kept.
void ForEachDocumentLine(TMovementDocument& d, const std::function<void()>& before,
                         const std::function<void(TStockMovementLine& line)>& each, const std::function<void()>& after,
                         bool rewrite);
// The sums over the lines and the header's totals by its movement type.
void RecountDocumentTotals(TMovementDocument& d);

// ---- Writes ------------------------------------------------------------------------

// Stores the line in d.Line (new, or the edited d.OldLine when
// Work.EditingLine); true when stored.
bool SaveMovementLine(TMovementDocument& d);
// Stores the whole document: the series, processed marks, lines renumbered,
// the counterpart of a new transfer. True when saved.
bool SaveMovementDocument(TMovementDocument& d);
// Deletes the line in d.OldLine; the only line of a document is refused.
bool DeleteMovementLine(TMovementDocument& d);
// The lines numbered 1, 2, ... in key order and POCETPOLOZ recounted.
bool RenumberDocumentLines(TMovementDocument& d);
// Side costs (SUMCENA minus the lines' values) spread over the unblocked
// lines by their values, the rounding residue on the last one; each line
// applied again.
bool DistributeSideCosts(TMovementDocument& d);
// Every line's side costs zeroed and applied again.
bool ZeroSideCosts(TMovementDocument& d);

// The list's correction of a stored header (number, paired document,
// invoice, date): when the number or the date changed, the lines 1 ..
// POCETPOLOZ of the stored number take the new number and the header's
// date; then the header is written. The stock movements are not applied
// again. False when a write failed.
bool CorrectDocumentHeader(const TStockMovementHeader& stored, TStockMovementHeader& corrected);

// ---- Numbers -----------------------------------------------------------------------

// The number-series register's record of the stock series (code 5000, key
// "0"): its first number the last stock document, its second the last
// evidence document. The screens store the routines over the register.
struct TStockSeriesAccess {
  THook<bool(std::string& first, std::string& second)> Read{[](std::string&, std::string&) { return false; }};
  THook<bool(std::string_view first, std::string_view second, const TStockDocumentWork* chosen)> Write{
      [](std::string_view, std::string_view, const TStockDocumentWork*) { return false; }};
};
TStockSeriesAccess& StockSeriesAccess();

// (NextDocumentNumber and EnsureUnusedDocumentNumber: transfer_documents.h.)
// DOKLAD made a free number of key 1 of the header file (a number in use
// moves on to the first free one after it).
void ChangeNumberSeries(TStockMovementHeader& h);
// The successors of the series' numbers into DOKLAD and EV_DOKLAD, then a
// free DOKLAD.
void AssignStockDocumentNumber(TStockMovementHeader& h);
// The document's numbers written as the series' last numbers.
bool RegisterStockDocumentNumber(const TStockMovementHeader& h, const TStockDocumentWork* chosen = nullptr);
// The transfer stack opened beside the yearly files (the file set of the
// documents list that a transfer to another computer writes into).
struct TTransferStackFiles {
  recfile::PRecordFile Headers = nullptr;
  recfile::PRecordFile Lines = nullptr;
};
TTransferStackFiles& TransferStackFiles();

// PUVOD := this network station, OPERATOR := the logged-in operator.
void StampMovementHeader(TStockMovementHeader& h);
// Writes the buffered pages of the three files.
void FlushStockFiles();

}  // namespace orb::stock
