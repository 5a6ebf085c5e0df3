// The editor of a trade document: a new one, a correction of the stored one
// or a copy made from it, on the entry screen of its kind; F2 saves through
// the store chain with every check, F9 saves and prints, a new document's
// editor stays open for the next one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "shell/main/command_files.h"
#include "trade/core/document_header.h"
#include "ui/entry/entry_screen.h"

namespace orb::trade {

enum TTradeEditorMode : uint8_t { temNew = 1, temEdit = 2, temCopy = 3 };

// The code lists and stock files a document's entry or a run over documents
// reads, opened for its time when they are not open yet.
struct TEditorFiles {
  bool Warehouses = false, MovementKinds = false, Units = false, Customers = false, Packaging = false;
  shell::TFileSetList StockSets;
  void Open();
  void Close();
};

// "PRN-FAKT" for codes 0, 1, 3 and 27, "PRN-PENA" 7, "PRN-DODL" 11,
// "PRN-OBJE" 15, "PRN-OBJV" 19, "PRN-PROD" 23, "PRN-NBKY" 28, "PRN-KALK" 29.
std::string DocumentPrintFormName(uint8_t moduleCode);
// Every line's VAT rate is one of the rates in force.
bool AllLineVatRatesAllowed();
// Issued invoices and cash sales in a period closed by the accounting or
// the VAT closing: refused with strict protection, otherwise asked.
bool CheckDocumentPeriod(uint8_t moduleCode, std::string_view period);
// The save of F2 and Ctrl+F2 (exit 48 writes stock off now): the number,
// the lines, the dry run, the posting and date checks, then the store.
bool SaveDocumentFromEditor(ui::TEntryScreen& s, uint8_t& exit, bool newDocument);
// A correction of a document with stock items that was stored without its
// write-off, where late write-offs are allowed: asks whether to write the
// items off now (the save then runs as Ctrl+F2).
bool AskLateStockWriteOff(uint8_t moduleCode, bool writeOffMode);
// The history of the saved document (event 1001 new, 1003 changed) as the
// kind's switches ask for it; before is the document as it was loaded.
void WriteEditorDocumentLog(recfile::TRecordFile* file, const TTradeDocumentHeader& before, bool newDocument);
// The cursor on the field of a faulty line by its status.
void MoveCursorToLineError(ui::TEntryScreen& s, int line, int status);

// The editor over the current file pair (the current record of the header
// file for a correction or a copy). True when it was left after a save.
bool TradeDocumentEditor(uint8_t moduleCode, uint8_t mode);
// F4 of the lists over a selected document: a document another station
// edits is refused, otherwise it is marked in use for the time of the
// editor. True (go on) only when the editor was left after a save.
bool EditSelectedDocument(recfile::TRecordFile* file, int32_t record, uint8_t moduleCode);

}  // namespace orb::trade
