/*
 * Exports and imports accounting documents through the general exchange engine, which sees records
 * only as raw bytes. A call record collects the open files and the document-specific functions;
 * ExchangeKind and the two ThroughEngine functions wrap these in callbacks that cast the bytes to
 * headers and lines. The exchange files have the same bare names as the ledger's codes give, but
 * lie in the export and import folder. The work area's header and line files must be set before a
 * call record is built, because it takes their pointers at that moment.
 */
#include "ledger/screens/documents_exchange.h"

#include "base/kamenicky.h"
#include "recfile/engine_status.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ledger/core/documents_dbf.h"
#include "ledger/documents/document_import.h"
#include "exchange/screens/document_exchange_run.h"

namespace orb::ledger {

namespace {

std::string InFolder(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + std::string(name);
}

}  // namespace

void OpenExchangeDocumentHeaders(recfile::PRecordFile& file) {
  SetupDocumentHeaderFile(file,
                          InFolder(shell::GetExportImportFolder(), DocumentFileBareName(kDocumentHeaderFileCode)));
}

void OpenExchangeDocumentLines(recfile::PRecordFile& file) {
  SetupDocumentLineFile(file, InFolder(shell::GetExportImportFolder(), DocumentFileBareName(kDocumentLineFileCode)));
}

bool ExportOneAccountingDocument(TAccountingDocumentHeader& header, int32_t number,
                                 recfile::TRecordFile* exchangeHeaders, recfile::TRecordFile* exchangeLines) {
  TDocumentWorkArea& w = DocumentWorkArea();
  int32_t added = 0;
  if (!recfile::AddRecordOnly(exchangeHeaders, Bytes(header), added)) return false;
  for (int i = 1; i <= header.POCETRADKU; ++i) {
    TAccountingDocumentLine& line = w.Line;
    // The shared line buffer is cleared and given just the key, which the read uses to find the
    // record. Whatever the work area's Line held before is lost.
    line = TAccountingDocumentLine{};
    line.RADEKCISLO = DocumentLineKey(header.CISLOVETY.view(), i);
    if (!recfile::ReadRecordByMainKeyOrReport(w.LineFile, Bytes(line))) return false;
    if (!recfile::AddRecordOnly(exchangeLines, Bytes(line), added)) return false;
  }
  // The export date is set only after all lines are copied, so a document that failed halfway is
  // not marked as exported. The exchange file's header was added earlier and carries the date from
  // before this export.
  header.DATUMEXPOR = common::WorkingDate();
  return recfile::WriteRecordAt(w.HeaderFile, Bytes(header), number);
}

TDocumentExportCall AccountingDocumentExportCall(uint16_t command) {
  TDocumentWorkArea& w = DocumentWorkArea();
  TDocumentExportCall c;
  c.command = command;
  c.headers = w.HeaderFile;
  c.lines = w.LineFile;
  c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
  c.setupExchangeLines = OpenExchangeDocumentLines;
  c.exportOne = ExportOneAccountingDocument;
  return c;
}

void ExportSelectedAccountingDocuments(uint16_t command) {
  ExportAccountingDocumentsThroughEngine(AccountingDocumentExportCall(command));
}

// Fields not set here, such as duplicateMode, headerIndex and lineImported, keep the defaults of
// TDocumentImportCall.
TDocumentImportCall AccountingDocumentImportCall(uint16_t command) {
  TDocumentWorkArea& w = DocumentWorkArea();
  TDocumentImportCall c;
  c.command = command;
  c.headers = w.HeaderFile;
  c.lines = w.LineFile;
  c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
  c.setupExchangeLines = OpenExchangeDocumentLines;
  c.lineCount = GetDocumentLineCount;
  c.setHeaderNumber = SetImportedHeaderNumber;
  c.setLineNumber = SetImportedLineNumber;
  return c;
}

void ImportAccountingDocuments(uint16_t command) {
  // The call is built inside the callback because the recorder exists only there; it has to be
  // attached before the engine starts importing lines.
  ImportWithPaymentFiles([command](const TImportedLineRecorder& record) {
    TDocumentImportCall c = AccountingDocumentImportCall(command);
    c.lineImported = record;
    ImportAccountingDocumentsThroughEngine(c);
  });
}

namespace {

// These casts reinterpret the engine's buffer in place without copying, so a change through the
// reference changes the record itself. The buffer must hold a complete record of that type.
TAccountingDocumentHeader& HeaderOf(uint8_t* r) { return *reinterpret_cast<TAccountingDocumentHeader*>(r); }
const TAccountingDocumentHeader& HeaderOf(const uint8_t* r) {
  return *reinterpret_cast<const TAccountingDocumentHeader*>(r);
}
TAccountingDocumentLine& LineOf(uint8_t* r) { return *reinterpret_cast<TAccountingDocumentLine*>(r); }
const TAccountingDocumentLine& LineOf(const uint8_t* r) { return *reinterpret_cast<const TAccountingDocumentLine*>(r); }

exchange::TDocumentExchangeKind ExchangeKind(uint16_t command, recfile::TRecordFile* headers,
                                             recfile::TRecordFile* lines,
                                             const std::function<void(recfile::PRecordFile&)>& setupHeaders,
                                             const std::function<void(recfile::PRecordFile&)>& setupLines,
                                             uint8_t kind) {
  exchange::TDocumentExchangeKind k;
  k.command = command;
  k.headers = headers;
  k.lines = lines;
  k.setupHeaders = setupHeaders;
  k.setupLines = setupLines;
  k.deviceKind = kind;
  // These defaults capture nothing and serve both directions; the import replaces the line count
  // and the line key setter with those of its call.
  k.lineCount = [](const uint8_t* h) { return GetDocumentLineCount(HeaderOf(h)); };
  k.lineKey = [](const uint8_t* h, int32_t n) { return BuildExchangeLineKey(HeaderOf(h), n); };
  k.setLineKey = [](uint8_t* l, std::string_view key) { SetImportedLineNumber(key, LineOf(l)); };
  k.lineBelongs = [](const uint8_t* h, const uint8_t* l) { return LineBelongsToHeader(HeaderOf(h), LineOf(l)); };
  return k;
}

}  // namespace

void ExportAccountingDocumentsThroughEngine(const TDocumentExportCall& c) {
  exchange::TDocumentExchangeKind k =
      ExchangeKind(c.command, c.headers, c.lines, c.setupExchangeHeaders, c.setupExchangeLines, c.kind);
  // Captures the call by reference, so it must live until ExportDocuments returns. A false result
  // from exportOne is handed on to the engine.
  k.copyDocument = [&c](uint8_t* h, int32_t number, exchange::TExchangeTables& x) {
    return c.exportOne(HeaderOf(h), number, x.headers, x.lines);
  };
  exchange::ExportDocuments(k);
}

void ImportAccountingDocumentsThroughEngine(const TDocumentImportCall& c) {
  exchange::TDocumentExchangeKind k =
      ExchangeKind(c.command, c.headers, c.lines, c.setupExchangeHeaders, c.setupExchangeLines, c.kind);
  k.lineCount = [&c](const uint8_t* h) { return c.lineCount(HeaderOf(h)); };
  // The engine passes the record first and the number second, while the call's functions take them
  // the other way round.
  k.setHeaderNumber = [&c](uint8_t* h, std::string_view number) { c.setHeaderNumber(number, HeaderOf(h)); };
  k.setLineKey = [&c](uint8_t* l, std::string_view key) { c.setLineNumber(key, LineOf(l)); };
  // Documents are renumbered only in duplicate mode 1; any other value leaves this off.
  k.renumber = c.duplicateMode == 1;
  k.headerKeyNo = c.headerIndex;
  // Without a recorder no callback is set. With one, only reports of kind 1 that carry a line are
  // passed on; a report with a null line is dropped.
  if (c.lineImported)
    k.afterImport = [&c](int kind, const uint8_t* h, const uint8_t* l, int32_t) {
      if (kind == 1 && l != nullptr) c.lineImported(h, l);
    };
  exchange::ImportDocuments(k);
}

// Rebuilds the ledger's own files, not those in the exchange folder. One pointer serves both in
// turn, so the header file must be disposed of before the line file is set up.
void CheckAccountingDocumentFiles() {
  recfile::PRecordFile file = nullptr;
  SetupDocumentHeaderFile(file, shell::GetFileName(kDocumentHeaderFileCode));
  recfile::RebuildRecordFile(file);
  recfile::DisposeRecordFile(file);
  SetupDocumentLineFile(file, shell::GetFileName(kDocumentLineFileCode));
  recfile::RebuildRecordFile(file);
  recfile::DisposeRecordFile(file);
}

}  // namespace orb::ledger
