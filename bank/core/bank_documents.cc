/*
 * Sets up the header and line tables of the bank documents for the statement list.
 * OpenBankDocumentList passes the two set-up procedures to the opening of the working folder's
 * files. From then on the header table calls back here to count the selection and to delete a
 * statement. The count lives in the shared bank context.
 */
#include "bank/core/bank_documents.h"

#include "bank/core/bank_list_hooks.h"
#include "bank/core/statement_save.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::bank {

namespace {

const TBankDocumentHeader& AsHeader(const uint8_t* p) { return *reinterpret_cast<const TBankDocumentHeader*>(p); }

// The count is kept in the context of the open files, so without them there is nothing to update.
// The frame is redrawn only while a list window exists.
void OnBankDocumentMarked(bool marked) {
  if (!BankDocumentFilesOpen()) return;
  TBankContext& c = GetBankContext();
  c.SelectionCount += marked ? 1 : -1;
  if (c.HeaderFile != nullptr && c.HeaderFile->BrowseWindow != nullptr)
    BankListHooks().ShowFrameInfo(c.HeaderFile, BankSelectionText(c.SelectionCount), c.SelectionCount > 0);
}

void OnBankSelectionCleared() {
  if (BankDocumentFilesOpen()) GetBankContext().SelectionCount = 0;
}

bool DeleteBankDocument(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  // The lines' effects on invoices, accounting documents, the mikrosaldo
  // and payment orders are undone and the line records deleted first.
  if (!ReverseBankDocumentLines(AsHeader(record), rmAutomatic)) return false;
  return recfile::DeleteRecordWithKeys(table, record, number);
}

}  // namespace

// The default asks the code lists' hook at each call, so colours stored there later are still
// picked up.
THook<std::array<uint8_t, 17>()> BankDocumentListColoursHook{[] { return codelists::CodeListBrowseColoursHook(); }};

// ---- The tables of the lists ----------------------------------------------------

void InitBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Doklady banky - hlavičky"_kam);
  c.fileName = std::string(name);
  c.keyCount = 2;
  c.recordLength = kBankHeaderLength;
  c.keyBuilder = BuildBankHeaderKey;
  c.describeKeys = DescribeBankHeaderKeys;
  c.markCounter = OnBankDocumentMarked;
  c.markCounterReset = OnBankSelectionCleared;
  c.convert = ConvertBankHeaderRecord;
  codelists::SetupCodeListFile(file, c);
  // These members are set after SetupCodeListFile, since file has to point to a set-up object
  // first. The colours are fetched once, so a hook changed later affects only tables set up after
  // that.
  file->Colours = BankDocumentListColoursHook();
  file->CanDelete = CheckBankDocumentDeletion;
  file->DeleteMethod = DeleteBankDocument;
}

void InitBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Doklady banky - řádky"_kam);
  c.fileName = std::string(name);
  c.keyCount = 2;
  c.recordLength = kBankLineLength;
  c.keyBuilder = BuildBankLineKey;
  c.describeKeys = DescribeBankLineKeys;
  c.convert = ConvertBankLineRecord;
  // The lines have no list of their own, so they get no mark counter, colours or delete procedure.
  c.browsed = false;
  codelists::SetupCodeListFile(file, c);
}

// Both tables must be set up through the procedures above; otherwise deleting a statement in the
// list would not take its lines back.
bool OpenBankDocumentList() {
  return OpenBankDocumentFilesWith(shell::GetWorkingFolder(), InitBankDocumentHeaderFile, InitBankDocumentLineFile);
}

}  // namespace orb::bank
