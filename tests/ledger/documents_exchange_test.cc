// The document exchange's calls (the export of one document into the
// exchange files and its export stamp, what the import hands the engine and
// how it renumbers), the payment files around the import, and the
// dispatcher's commands of the documents.
#include <filesystem>

#include "documents_fixture.h"
#include "ledger/screens/accounting_documents_init.h"
#include "ledger/core/documents_dbf.h"
#include "records/ledger/micro_saldo.h"
#include "recfile/rebuild.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "common/dates.h"
#include "exchange/document_exchange_fixture.h"

namespace orb::ledger::test {
namespace {

class DocumentsExchangeTest : public TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
  }
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    TDocumentsTest::TearDown();
  }
};

TEST_F(DocumentsExchangeTest, ExportOfOneDocumentFillsTheExchangeFilesAndStampsIt) {
  OpenPair();
  AddDocument(Header(7, "120", 0, 30.0, 2), {10.0, 20.0});
  AddDocument(Header(8, "121", 0, 5.0, 0), {});
  ASSERT_TRUE(std::filesystem::is_directory(shell::NativePath(shell::GetExportImportFolder())));  // made by its setting
  recfile::PRecordFile xh = nullptr, xl = nullptr;
  std::vector<bool> results;
  const TDocumentExportCall c = AccountingDocumentExportCall();
  EXPECT_EQ(c.command, 111);
  EXPECT_EQ(c.kind, 10);
  EXPECT_EQ(c.headers, DocumentWorkArea().HeaderFile);
  c.setupExchangeHeaders(xh);
  c.setupExchangeLines(xl);
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(xh));
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(xl));
  // The engine walks the chosen documents with their record numbers.
  std::string key;
  int32_t at = 0;
  recfile::ClearKeyPosition(c.headers, 3);
  TAccountingDocumentHeader walked{};
  while (recfile::ReadNextByKey(c.headers, Bytes(walked), 3, at, key))
    results.push_back(c.exportOne(walked, at, xh, xl));
  ASSERT_NE(xh, nullptr);
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(xh->Name, shell::GetExportImportFolder() + "DOK0324H");
  EXPECT_EQ(recfile::UsedRecordCount(xh), 2);
  EXPECT_EQ(recfile::UsedRecordCount(xl), 2);
  for (const auto& h : Headers()) EXPECT_EQ(h.DATUMEXPOR, common::DMYToDate(20, 3, 2024));

  // A line missing from the period's file ends that document's export
  // unstamped.
  TAccountingDocumentHeader broken = Header(9, "122", 0, 1.0, 1);
  ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(broken)));
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(DocumentWorkArea().HeaderFile, "     9", number, 3));
  EXPECT_FALSE(ExportOneAccountingDocument(broken, number, xh, xl));
  recfile::ResetEngineStatus();
  EXPECT_EQ(Headers()[2].DATUMEXPOR, 0);
  recfile::CloseRecordFile(xh);
  recfile::CloseRecordFile(xl);
  recfile::DisposeRecordFile(xh);
  recfile::DisposeRecordFile(xl);
}

TEST_F(DocumentsExchangeTest, ImportHandsTheEngineTheRenumberingAndPaymentFilesFollowTheSetting) {
  OpenPair();
  const TDocumentImportCall seen = AccountingDocumentImportCall();
  EXPECT_EQ(seen.command, 112);
  // The diskette question comes while the import runs: whether the
  // mikrosaldo's payment files are open then, and its "no" ends the import.
  exchange::test::UseExchangeDiskette(dir / "disketa");
  std::vector<bool> paymentFilesOpen;
  QuestionHook.Set([&](std::string_view) {
    paymentFilesOpen.push_back(IsMicroSaldoOpen());
    return false;
  });

  shell::InstallationRecord().InsMSaldo = 0;
  ImportAccountingDocuments();
  EXPECT_EQ(paymentFilesOpen, std::vector<bool>{false});
  EXPECT_EQ(seen.duplicateMode, 1);
  EXPECT_EQ(seen.headerIndex, 3);
  EXPECT_EQ(seen.lineIndex, 1);
  EXPECT_EQ(seen.kind, 10);
  EXPECT_EQ(seen.lines, DocumentWorkArea().LineFile);
  TAccountingDocumentHeader h = Header(3, "5", 0, 1.0, 4);
  EXPECT_EQ(seen.lineCount(h), 4);
  seen.setHeaderNumber(exchange::NextFreeNumber(DocumentWorkArea().HeaderFile, 3), h);
  EXPECT_EQ(Text(h.CISLOVETY), "     1");
  TAccountingDocumentLine l{};
  seen.setLineNumber(BuildExchangeLineKey(h, 4), l);
  EXPECT_EQ(Text(l.RADEKCISLO), "     1 4");
  EXPECT_TRUE(LineBelongsToHeader(h, l));

  shell::InstallationRecord().InsMSaldo = 1;
  ImportAccountingDocuments();
  exchange::TransferDriveFolderHook.Reset();
  EXPECT_EQ(paymentFilesOpen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(IsMicroSaldoOpen());
}

TEST_F(DocumentsExchangeTest, CommandsReachTheirEntriesThroughTheDispatcher) {
  InitAccountingDocumentsModule();
  // 112 runs the exchange's import with the pair open around it: the
  // question for the diskette comes while the pair is open, and its "no"
  // ends the import.
  exchange::test::UseExchangeDiskette(dir / "disketa");
  bool pairOpen = false;
  answer = false;
  questions.clear();
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    pairOpen = IsDocumentWorkAreaAllocated();
    return answer;
  });
  shell::CommandDispatcher(112);
  exchange::TransferDriveFolderHook.Reset();
  EXPECT_FALSE(questions.empty());
  EXPECT_TRUE(pairOpen);
  EXPECT_FALSE(IsDocumentWorkAreaAllocated());

  // 113 writes the pair's DBF files.
  shell::CommandDispatcher(113);
  EXPECT_TRUE(Has("DOK0324H.DBF"));
  EXPECT_TRUE(Has("DOK0324R.DBF"));

  // 470 checks and rebuilds both files after the question: their lost
  // indexes are built again from the data.
  OpenPair();
  AddDocument(Header(7, "120", 0, 30.0, 2), {10.0, 20.0});
  CloseAccountingDocumentFiles();
  for (const char* ix : {"DOK0324H.IX", "DOK0324R.IX"}) ASSERT_TRUE(std::filesystem::remove(dir / ix)) << ix;
  answer = true;
  questions.clear();
  shell::CommandDispatcher(470);
  EXPECT_FALSE(questions.empty());
  EXPECT_FALSE(IsDocumentWorkAreaAllocated());
  EXPECT_TRUE(Has("DOK0324H.IX"));
  EXPECT_TRUE(Has("DOK0324R.IX"));
  OpenPair();
  int32_t number = 0;
  EXPECT_TRUE(recfile::FindKeyExact(DocumentWorkArea().HeaderFile, "     7", number, 3));
  EXPECT_TRUE(recfile::FindKeyExact(DocumentWorkArea().LineFile, "     7 2", number, 1));
  CloseAccountingDocumentFiles();
}

}  // namespace
}  // namespace orb::ledger::test
