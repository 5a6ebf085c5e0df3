// The accounting documents between installations: the export of chosen
// documents with their lines into a pair of exchange files in the export
// and import folder and the import of such a pair into the period, both run
// by the data-exchange engine (cover file, diskettes, duplicates, protocol)
// that this unit binds to the document files; and the check and rebuild of
// the two document files.
//
// The exchange engine is the data-exchange module's (exchange/screens/
// document_exchange_run.h), called directly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ledger/core/accounting_documents.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint8_t kDocumentExchangeKind = 10;
inline constexpr uint16_t kImportDocumentsCommand = 112;

// What the engine receives for an export: the period's files, the openers
// of the two exchange files (set up, not opened) and the procedure the
// engine calls for each chosen document with its record number in the
// period's header file; false reports or stops.
struct TDocumentExportCall {
  uint16_t command = 0;
  recfile::TRecordFile* headers = nullptr;
  recfile::TRecordFile* lines = nullptr;
  std::function<void(recfile::PRecordFile& file)> setupExchangeHeaders;
  std::function<void(recfile::PRecordFile& file)> setupExchangeLines;
  std::function<bool(TAccountingDocumentHeader& header, int32_t number, recfile::TRecordFile* exchangeHeaders,
                     recfile::TRecordFile* exchangeLines)>
      exportOne;
  uint8_t kind = kDocumentExchangeKind;
};

// What it receives for an import: the period's files, the openers, the
// line count, the duplicate mode, the header index it numbers on and the
// line index, and the procedures that give a document and its lines their
// new numbers.
struct TDocumentImportCall {
  uint16_t command = 0;
  recfile::TRecordFile* headers = nullptr;
  recfile::TRecordFile* lines = nullptr;
  std::function<void(recfile::PRecordFile& file)> setupExchangeHeaders;
  std::function<void(recfile::PRecordFile& file)> setupExchangeLines;
  std::function<int32_t(const TAccountingDocumentHeader& header)> lineCount;
  uint8_t duplicateMode = 1;  // imported documents receive new numbers
  int headerIndex = 3;        // CISLOVETY
  int lineIndex = 1;          // RADEKCISLO
  std::function<void(std::string_view number, TAccountingDocumentHeader& header)> setHeaderNumber;
  std::function<void(std::string_view key, TAccountingDocumentLine& line)> setLineNumber;
  uint8_t kind = kDocumentExchangeKind;
  // Told of each imported line as it was stored, under its document's new
  // number (the payments of the line); empty: nothing is told.
  std::function<bool(const uint8_t* header, const uint8_t* line)> lineImported;
};

// The exchange files: the export and import folder with the period's file
// names (codes 65 and 66) without folder and extension.
void OpenExchangeDocumentHeaders(recfile::PRecordFile& file);
void OpenExchangeDocumentLines(recfile::PRecordFile& file);

// One chosen document: the header and its lines appended to the exchange
// files without keys; when all went well the header's export date becomes
// the working date in the period's file.
bool ExportOneAccountingDocument(TAccountingDocumentHeader& header, int32_t number,
                                 recfile::TRecordFile* exchangeHeaders, recfile::TRecordFile* exchangeLines);
// The calls of the documents' export and import over the open pair.
TDocumentExportCall AccountingDocumentExportCall(uint16_t command = 111);
TDocumentImportCall AccountingDocumentImportCall(uint16_t command = kImportDocumentsCommand);
void ExportSelectedAccountingDocuments(uint16_t command = 111);
void ImportAccountingDocuments(uint16_t command = kImportDocumentsCommand);

// The engine bound to the documents: the calls above turned into the
// engine's description of a kind.
void ExportAccountingDocumentsThroughEngine(const TDocumentExportCall& call);
void ImportAccountingDocumentsThroughEngine(const TDocumentImportCall& call);

// Both document files checked and rebuilt by the record engine.
void CheckAccountingDocumentFiles();

}  // namespace orb::ledger
