// The accounting and cash documents of a file period (the two record layouts
// are in records/ledger/accounting_documents.h): their keys, the set-up of
// both control records, the opening and closing of the pair with the work
// area that lives as long as the open pair, the normalisation of both records
// before every write, and the currency of a header.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "records/ledger/accounting_documents.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The module's work area while the pair is open (one at a time).
struct TDocumentWorkArea {
  int32_t MarkedSize = 0;  // 510 per marked header plus 223 per line
  int32_t MarkedCount = 0;
  uint8_t Unused[8]{};
  double MarkedMd = 0, MarkedDal = 0;
  void* ExchangeWork = nullptr;  // kept for the document exchange engine
  void* ExchangeAux = nullptr;
  void* HeaderScreen = nullptr;  // the editor's entry screens
  void* LinesScreen = nullptr;
  void* EditorWindow = nullptr;
  uint8_t DescriptionColumn = 0;
  uint8_t BalanceResult = 0;  // the cash-balance dialog
  double BalanceHome = 0, BalanceCurrency = 0, BalanceRate = 0;
  TAccountingDocumentHeader Header{};               // the header browsed or edited
  TAccountingDocumentHeader Saved{};                // its image as read
  std::vector<TAccountingDocumentLine> SavedLines;  // its lines as read with it
  recfile::PRecordFile HeaderFile = nullptr;
  TAccountingDocumentLine Line{};  // single line reads
  recfile::PRecordFile LineFile = nullptr;
  TDocumentLines* Lines = nullptr;  // the editor's array, allocated by the editor
  std::string SeriesCode;           // the chosen number series (2)
  int32_t SeriesValue = 0;
};
// Run-time error 502 when the pair is not open.
TDocumentWorkArea& DocumentWorkArea();
bool IsDocumentWorkAreaAllocated();
// Frees the work area without closing anything (tests).
void ResetDocumentWorkArea();

// ---- Keys and set-up -----------------------------------------------------------

void BuildDocumentHeaderKey(std::string& result, const uint8_t* record, int keyNumber);
void BuildDocumentLineKey(std::string& result, const uint8_t* record, int keyNumber);

void SetupDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
void SetupDocumentLineFile(recfile::PRecordFile& file, std::string_view name);

// 0 on success, else the engine's error code (the control records stay for
// the caller's close). A second open without a close: run-time error 502.
uint8_t OpenAccountingDocumentFilesIn(std::string_view folder);
uint8_t OpenAccountingDocumentFiles();
void CloseAccountingDocumentFiles();

// The record conversions of an older stored length.
bool ConvertDocumentHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertDocumentLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The delete test of the list.
bool CanDeleteAccountingDocument(const uint8_t* record);
// Whether the header's stored bytes contain the text.
bool DocumentHeaderContainsText(const uint8_t* record, std::string_view text);
// The text search of the list, the row filter of the header file: the search
// text is the browse list's, so the screens store the routine. Default: every
// row passes.
extern THook<bool(const uint8_t* record)> DocumentHeaderSearchHook;
// The selection line on the list's frame, redrawn after every mark and
// unmark; the list screen stores its text. Default: nothing drawn.
extern THook<std::string()> MarkedDocumentsFrameTextHook;

// ---- Normalisation and small routines ----------------------------------------

void NormalizeDocumentHeader(TAccountingDocumentHeader& h);
void NormalizeDocumentLine(TAccountingDocumentLine& l);

// The normalisation of a run of records (an import) that remembers the
// record before: a field that comes as it came then takes what it became
// then, without its normaliser; the rest are normalised as above, with the
// same result. The settings the normalisers follow (amount rounding aside,
// which is kept with the memory) must not change within the run.
template <class TRecord>
struct TNormalizingMemory {
  bool known = false;
  bool rounding = false;  // the amount rounding the record was normalised with
  TRecord raw{}, normal{};
};
void NormalizeDocumentHeader(TAccountingDocumentHeader& h, TNormalizingMemory<TAccountingDocumentHeader>& memory);
void NormalizeDocumentLine(TAccountingDocumentLine& l, TNormalizingMemory<TAccountingDocumentLine>& memory);

std::string GetDocumentCurrencyCode(const TAccountingDocumentHeader& h);
void StampDocumentOrigin(TAccountingDocumentHeader& h);

}  // namespace orb::ledger
