/*
 * Keeps one context for the whole program, holding the linked header and line tables of the bank
 * documents. A null context pointer means closed: opening builds the context, sets up, links and
 * opens both tables, and a failure takes all of it down again. TBankFilesScope lets a function
 * borrow files that are already open or open them just for its own run, as BankDocumentHeaderCount
 * does.
 */
#include "records/bank/bank_document_files.h"

#include <memory>

#include "base/halt.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/ledger/accounting_documents.h"
#include "records/shell/folders.h"

namespace orb::bank {

namespace {

std::unique_ptr<TBankContext>& ContextPtr() {
  static std::unique_ptr<TBankContext> p;
  return p;
}

std::string WithSeparator(std::string_view folder) {
  std::string f(folder);
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

// Accepts a null handle and a table that is not open, so it also serves an opening that failed
// half way.
void DisposeFile(recfile::PRecordFile& f) {
  if (f == nullptr) return;
  if (!recfile::IsRecordFileClosed(f)) recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
}

}  // namespace

void SetupBankDocumentHeaderTable(recfile::PRecordFile& file, std::string_view name) {
  SetupBankDocumentHeaderFile(file, name);
  file->ConvertRecord = ConvertBankHeaderRecord;
  file->CanDelete = CheckBankDocumentDeletion;
}

void SetupBankDocumentLineTable(recfile::PRecordFile& file, std::string_view name) {
  SetupBankDocumentLineFile(file, name);
  file->ConvertRecord = ConvertBankLineRecord;
}

bool OpenBankDocumentFilesWith(std::string_view directory, TBankTableSetup headers, TBankTableSetup lines) {
  // An open context is replaced, so references taken earlier from GetBankContext no longer hold.
  if (ContextPtr()) CloseBankDocumentFiles();
  ContextPtr() = std::make_unique<TBankContext>();
  TBankContext& c = *ContextPtr();
  const std::string base = WithSeparator(directory);
  lines(c.LineFile, base + ledger::DocumentFileBareName(kBankLineFileCode));
  headers(c.HeaderFile, base + ledger::DocumentFileBareName(kBankHeaderFileCode));
  // Both sides carry a separator here, so a folder given without its trailing one still matches.
  if (WithSeparator(shell::GetWorkingFolder()) == base) {
    c.HeaderFile->DirectoryList = shell::GetArchiveFolder();
    c.LineFile->DirectoryList = shell::GetArchiveFolder();
  }
  recfile::LinkRecordFiles(c.LineFile, c.HeaderFile);
  if (!recfile::OpenRecordFile(c.HeaderFile) || !recfile::OpenRecordFile(c.LineFile)) {
    DisposeFile(c.HeaderFile);
    DisposeFile(c.LineFile);
    ContextPtr().reset();
    return false;
  }
  return true;
}

bool OpenBankDocumentFilesIn(std::string_view directory) {
  return OpenBankDocumentFilesWith(directory, SetupBankDocumentHeaderTable, SetupBankDocumentLineTable);
}

bool OpenBankDocumentFiles() { return OpenBankDocumentFilesIn(shell::GetWorkingFolder()); }

void CloseBankDocumentFiles() {
  if (!ContextPtr()) return;
  DisposeFile(ContextPtr()->HeaderFile);
  DisposeFile(ContextPtr()->LineFile);
  ContextPtr().reset();
}

bool BankDocumentFilesOpen() { return bool(ContextPtr()); }

TBankContext& GetBankContext() {
  if (!ContextPtr()) Halt(502);
  return *ContextPtr();
}

TBankFilesScope::TBankFilesScope() : opened_(!BankDocumentFilesOpen()) {
  if (opened_) ok_ = OpenBankDocumentFiles();
}

TBankFilesScope::~TBankFilesScope() {
  // After a failed opening the context is already gone and the close returns at once.
  if (opened_) CloseBankDocumentFiles();
}

bool ReadBankLine(const TBankDocumentHeader& h, int n, TBankDocumentLine& line) {
  line = TBankDocumentLine{};
  line.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), n);
  const bool found = recfile::ReadRecordByKey(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&line), 1);
  // The status is cleared so that a missing line, an ordinary result here, does not linger as an
  // engine error.
  recfile::ResetEngineStatus();
  return found;
}

uint32_t BankDocumentHeaderCount() {
  const TBankFilesScope files;
  if (!files.ok()) return 0;
  // One slot of the size is not counted: a size of 5 gives 4, and a size of 1 or 0 gives 0 instead
  // of wrapping in the unsigned result.
  const int32_t n = recfile::FileSizeInRecords(GetBankContext().HeaderFile) - 1;
  return n > 0 ? uint32_t(n) : 0u;
}

}  // namespace orb::bank
