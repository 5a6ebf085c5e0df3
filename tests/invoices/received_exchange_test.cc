// The received invoices between two units through the exchange on the
// transfer diskette: F6 of the export mode sends the marked invoices with
// their lines (each stamped with its export date), command 19 of the other
// unit takes them in under their numbers, and one whose number is already
// there stops the import before anything is written.
#include <filesystem>

#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/core/document_exchange.h"
#include "exchange/core/file_utils.h"
#include "invoices/core/received_dbf.h"
#include "invoices/core/received_invoice.h"
#include "invoices/received_fixture.h"
#include "invoices/screens/received_exchange.h"
#include "invoices/screens/received_module.h"
#include "recfile/header_check.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "exchange/document_exchange_fixture.h"

namespace orb::invoices::test {
namespace {

namespace fs = std::filesystem;

class ReceivedExchangeTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    // This is the date the export must stamp into DATEXPRT, so the expected value does not depend
    // on the day of the run.
    common::SetWorkingDate(D(20, 3, 2006));
    transfer = fs::path(dir.path()) / "disketa";
    // Each unit has a folder of its own, with tables of the same names in both. The diskette is a
    // third folder, the one thing the units share.
    for (const char* u : {"A", "B"}) fs::create_directories(fs::path(dir.path()) / u);
    fs::create_directories(transfer);
    exchange::test::UseExchangeDiskette(transfer);
    // Renumbering is switched off, as the tests look for the invoices under the numbers they were
    // sent with.
    shell::InstallationRecord().PrecislovatDofa = 0;
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    RegisterReceivedInvoiceExchange();
  }
  void TearDown() override {
    // The tables are closed, and their marks dropped, before the base fixture takes its own state
    // down.
    Unit(nullptr);
    exchange::TransferDriveFolderHook.Reset();
    TReceivedTest::TearDown();
  }
  // Changes from one unit to another: whatever is open is closed first, as both units use the same
  // global pair of tables. With nullptr it only closes.
  void Unit(const char* name) {
    if (ReceivedInvoiceFiles().Header != nullptr) {
      // The selection belongs to the header table, so it is emptied while that table is still
      // open. Marks from unit A would otherwise be left when unit B opens.
      recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);
      CloseReceivedInvoiceFiles();
    }
    if (name == nullptr) return;
    const std::string base = dir.path() + "/" + name + "/";
    OpenReceivedInvoiceFiles(base + "DOFAKTUH", base + "DOFAKTUR");
  }
  void StoreWithLines(TReceivedInvoiceHeader h, const std::vector<double>& amounts) {
    // The header announces as many lines as there are amounts. An empty list gives an invoice
    // without lines.
    h.VETYB141 = uint8_t(amounts.size());
    StoreHeader(h);
    for (size_t i = 0; i < amounts.size(); ++i) {
      TReceivedInvoiceLine l{};
      // The index runs from 0 and line numbers from 1: the second amount of 4711 is stored under "
      // 4711 2".
      l.CISRADKU = ReceivedDbfLineKey(h, int32_t(i + 1));
      l.SUAUB = "501";
      l.KCS = amounts[i];
      l.TEXTRADKU = "Material";
      l.VERZE = 1;
      NormalizeReceivedInvoiceLine(l);
      // A failure here ends the helper but not the test that called it.
      ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  // Leaves unit A open with both invoices exported. The caller changes to unit B by itself, and
  // may look at A's records before that.
  void ExportBothFromA() {
    Unit("A");
    StoreWithLines(Invoice("      4711", 1210.0), {1000.0, 210.0});
    StoreWithLines(Invoice("      4712", 55.5), {55.5});
    // The invoices are the first two records of a new table, so their record numbers are 1 and 2.
    // The export sends what is marked, so both need a mark.
    for (int32_t n = 1; n <= 2; ++n)
      recfile::ToggleRecordMark(ReceivedInvoiceFiles().Header, n, recfile::SelectionState.Selection);
    ExportReceivedInvoices(ReceivedInvoiceFiles().Header);
  }
  fs::path transfer;
  std::vector<std::string> warnings;
};

TEST_F(ReceivedExchangeTest, InvoicesExportedAtOneUnitArriveAtAnotherWithTheirLines) {
  ExportBothFromA();
  // Checked before the import, so that a failed export is reported as such, together with its last
  // warning.
  ASSERT_TRUE(fs::exists(transfer / "DOFAKTUH.IDF")) << (warnings.empty() ? "" : warnings.back());
  TReceivedInvoiceHeader sent{};
  ASSERT_TRUE(ReadStored("      4711", sent));
  // Read from unit A: the stamp goes into the sender's own record.
  EXPECT_EQ(int32_t(sent.DATEXPRT), D(20, 3, 2006));

  Unit("B");
  ImportReceivedInvoices();
  TReceivedInvoiceHeader got{};
  ASSERT_TRUE(ReadStored("      4711", got)) << (warnings.empty() ? "" : warnings.back());
  // In hundredths: 1210.00 is 121000, which avoids comparing fractions.
  EXPECT_EQ(Cents(got.FAKTKCS), 121000);
  EXPECT_EQ(common::TrimText(got.VARSYMB.view()), "2006001");
  ASSERT_TRUE(ReadStored("      4712", got));
  const auto lines = StoredLines();
  // Two lines of 4711 and one of 4712, in the order of their keys, so index 1 is the second line
  // of 4711.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].CISRADKU.str(), "      4711 2");
  EXPECT_EQ(Cents(lines[1].KCS), 21000);
  EXPECT_EQ(lines[2].CISRADKU.str(), "      4712 1");
  // The browse's row stands under its heading, the amount ending under "ČÁSTKA".
  const exchange::TDocumentExchangeKind k = ReceivedInvoiceExchangeKind(ReceivedInvoiceFiles().Header, nullptr);
  ASSERT_TRUE(ReadStored("      4711", got));
  const std::string row = k.rowText(reinterpret_cast<const uint8_t*>(&got));
  EXPECT_EQ(row.size(), k.rowHeading.size());
  // Eight characters, a blank and "1210.00", reach the very end of the row. With equal lengths the
  // amount therefore ends where the heading does.
  EXPECT_EQ(row.substr(row.size() - 8), " 1210.00");
}

TEST_F(ReceivedExchangeTest, AnInvoiceNumberAlreadyThereStopsTheImportBeforeAnythingIsWritten) {
  ExportBothFromA();
  Unit("B");
  // Only the second of the two numbers is taken at unit B. An import that checked each invoice
  // just before writing it would already have stored 4711.
  StoreWithLines(Invoice("      4712", 1.0), {});
  ImportReceivedInvoices();
  TReceivedInvoiceHeader got{};
  EXPECT_FALSE(ReadStored("      4711", got));
  // The invoice put into B by hand has no lines, so any line found would come from the import.
  EXPECT_TRUE(StoredLines().empty());
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("V souboru dat existuje záznam [4712] se stejným číslem."), std::string::npos);
}

// The exchange tables carry the keys of their records: the browse of a
// diskette opens them as they came, and an index with fewer keys than the
// table has records would be offered for rebuilding first.
TEST_F(ReceivedExchangeTest, TheExchangeTablesOpenWithTheirKeysComplete) {
  Unit("A");
  StoreWithLines(Invoice("      4711", 1210.0), {1000.0, 210.0});
  TReceivedInvoiceHeader h{};
  ASSERT_TRUE(ReadStored("      4711", h));
  const exchange::TDocumentExchangeKind k =
      ReceivedInvoiceExchangeKind(ReceivedInvoiceFiles().Header, ReceivedInvoiceFiles().Lines);
  exchange::TExchangeTables x;
  k.setupHeaders(x.headers);
  k.setupLines(x.lines);
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(x.headers));
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(x.lines));
  // Copies the header and its lines from the open register into the exchange tables, which are
  // then closed so that the opening below starts from the files.
  ASSERT_TRUE(exchange::CopyDocumentToExchange(k, reinterpret_cast<const uint8_t*>(&h), x));
  recfile::CloseRecordFile(x.headers);
  recfile::CloseRecordFile(x.lines);
  std::vector<std::string> questions;
  // The question offering a rebuild would arrive here. It is answered no, so an incomplete index
  // stays as it is and is reported by the check below.
  QuestionHook.Set([&questions](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return false;
  });
  // The header check is switched on just for the two openings that it is meant to judge.
  recfile::HeaderCheckHook.Set(recfile::CheckHeaderRecord);
  EXPECT_TRUE(recfile::OpenRecordFile(x.headers));
  EXPECT_TRUE(recfile::OpenRecordFile(x.lines));
  recfile::HeaderCheckHook.Reset();
  // The hook refers to the local list of questions, so it is removed before that list goes out of
  // scope.
  QuestionHook.Reset();
  // The message is built on failure alone, when the list is not empty and front() has an element
  // to give.
  EXPECT_TRUE(questions.empty()) << questions.front();
  EXPECT_EQ(recfile::UsedRecordCount(x.lines), 2);
  // Works on the pointers themselves and closes only what is open, so it also cleans up after an
  // opening that failed.
  for (recfile::PRecordFile* t : {&x.headers, &x.lines}) {
    if (!recfile::IsRecordFileClosed(*t)) recfile::CloseRecordFile(*t);
    recfile::DisposeRecordFile(*t);
  }
}

}  // namespace
}  // namespace orb::invoices::test
