#include "ledger/screens/documents_exchange.h"

#include "base/kamenicky.h"
#include "recfile/engine_status.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "ledger/core/documents_dbf.h"

namespace orb::ledger {

namespace {

constexpr uint8_t kDataExchangeSubsystem = 18;

std::string InFolder(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + std::string(name);
}

void ExchangeNotAvailable(uint16_t command) {
  shell::ReportModuleNotAvailable(shell::ModuleNameOf(kDataExchangeSubsystem), command);
}

}  // namespace

TDocumentExchangeEngineHooks::TDocumentExchangeEngineHooks()
    : ExportDocuments([](const TDocumentExportCall& c) { ExchangeNotAvailable(c.command); },
                      TStandIn{"DocumentExchangeEngine.ExportDocuments", "servicetools"}),
      ImportDocuments([](const TDocumentImportCall& c) { ExchangeNotAvailable(c.command); },
                      TStandIn{"DocumentExchangeEngine.ImportDocuments", "servicetools"}),
      OpenImportPaymentFiles(
          [] {
            orb::WriteProgramLogLine(
                std::string("Import dokladů: platby importovaných řádků nebyly zapsány do mikrosalda."_kam));
            return false;
          },
          TStandIn{"DocumentExchangeEngine.OpenImportPaymentFiles", "receivables"}),
      CloseImportPaymentFiles([] {}, TStandIn{"DocumentExchangeEngine.CloseImportPaymentFiles", "receivables"}) {}

TDocumentExchangeEngineHooks DocumentExchangeEngine;
void ResetDocumentExchangeEngine() { DocumentExchangeEngine = TDocumentExchangeEngineHooks{}; }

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
    line = TAccountingDocumentLine{};
    line.RADEKCISLO = DocumentLineKey(header.CISLOVETY.view(), i);
    if (!recfile::ReadRecordByMainKeyOrReport(w.LineFile, Bytes(line))) return false;
    if (!recfile::AddRecordOnly(exchangeLines, Bytes(line), added)) return false;
  }
  header.DATUMEXPOR = common::WorkingDate();
  return recfile::WriteRecordAt(w.HeaderFile, Bytes(header), number);
}

void ExportSelectedAccountingDocuments(uint16_t command) {
  TDocumentWorkArea& w = DocumentWorkArea();
  TDocumentExportCall c;
  c.command = command;
  c.headers = w.HeaderFile;
  c.lines = w.LineFile;
  c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
  c.setupExchangeLines = OpenExchangeDocumentLines;
  c.exportOne = ExportOneAccountingDocument;
  DocumentExchangeEngine.ExportDocuments(c);
}

void ImportAccountingDocuments(uint16_t command) {
  TDocumentWorkArea& w = DocumentWorkArea();
  const bool payments = shell::InstallationRecord().InsMSaldo != 0;
  const bool paymentFilesOpen = payments && DocumentExchangeEngine.OpenImportPaymentFiles();
  TDocumentImportCall c;
  c.command = command;
  c.headers = w.HeaderFile;
  c.lines = w.LineFile;
  c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
  c.setupExchangeLines = OpenExchangeDocumentLines;
  c.lineCount = GetDocumentLineCount;
  c.setHeaderNumber = SetImportedHeaderNumber;
  c.setLineNumber = SetImportedLineNumber;
  DocumentExchangeEngine.ImportDocuments(c);
  if (paymentFilesOpen) DocumentExchangeEngine.CloseImportPaymentFiles();
}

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
