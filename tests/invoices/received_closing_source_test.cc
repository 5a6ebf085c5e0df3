// The received invoices as a source of the external-accounting closing:
// the posting lines read by their keys become items with the line's
// workplace, the invoice of the period is marked, and a paid invoice of any
// period gets its payment mark.
#include "invoices/core/received_closing_source.h"

#include <fstream>
#include <utility>
#include <iterator>

#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "runs/external_closing.h"
#include "closing/core/period_closing.h"
#include "runs/closing_marks.h"
#include "invoices/core/received_changes.h"
#include "invoices/screens/received_invoice_access.h"
#include "invoices/core/received_invoice_kind.h"
#include "records/shell/global_settings.h"
#include "ui/entry/period_checks.h"
#include "closing/external_closing_setup.h"
#include "closing/core/link_export_paths.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "received_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::invoices::test {
namespace {

class ReceivedClosingSourceTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    common::PeriodSettings.ucetniObdobi = "03-06";
    shell::Naming().UcetniObdobi = "03-06";
    closing::test::SetUpExternalClosing(dir.path(), "UI2ORB??.???", D(31, 3, 2006), true);
    InstallReceivedClosingSource();
  }
  void TearDown() override {
    closing::test::TearDownExternalClosing();
    TReceivedTest::TearDown();
  }
};

TEST_F(ReceivedClosingSourceTest, PostingLinesBecomeItemsAndTheInvoiceIsMarked) {
  OpenTables();
  TReceivedInvoiceHeader h = Invoice("2006007", 150);
  h.VETYB141 = 1;
  h.DOKLA141 = "    33";
  StoreHeader(h);
  TReceivedInvoiceHeader paid = Invoice("2006001", 80);
  paid.OBDOBI = "02-06";  // another period: only its payment mark
  paid.DATUHRAD = D(10, 3, 2006);
  StoreHeader(paid);
  TReceivedInvoiceLine l{};
  l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), 1);
  l.SUAUB = "501000";
  l.KCS = 150.0;
  l.PRACOVISTE = 42;
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  CloseReceivedInvoiceFiles();

  ScriptAnswers({false});
  ASSERT_TRUE(closing::ExternalClosing(closing::ecmExtraordinary)) << closing::LastExternalClosing().Error;
  EXPECT_EQ(closing::LastExternalClosing().Received, 1);
  std::ifstream in(closing::LastExternalClosing().TextFile, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("\r\n141,7,33,1503,321000,2006007,290306,-15000\r\n1000042,0,0,0,501000,0,0,15000\r\n"),
            std::string::npos)
      << text;
  OpenTables();
  TReceivedInvoiceHeader stored{};
  ASSERT_TRUE(ReadStored("2006007", stored));
  EXPECT_EQ(int(stored.CISUZ141), 1);
  EXPECT_EQ(int32_t(stored.DATUZ141), D(31, 3, 2006));
  ASSERT_TRUE(ReadStored("2006001", stored));
  EXPECT_EQ(int(stored.CISUZ141), 0);
  EXPECT_EQ(int(stored.CISUZ147), 1);
}

// The period closing marks the invoices of the closed period: their
// deletion and the change of their period are refused with the closing's
// messages and the form keeps their posted fields protected; cancelling the
// closing clears the marks and allows the deletion and the change again. An invoice of
// another period is not marked.
TEST_F(ReceivedClosingSourceTest, TheClosingLocksTheInvoicesOfItsPeriodUntilItIsCancelled) {
  std::vector<std::string> warnings;
  closing::test::SetUpClosingMarks("03-06", warnings);
  shell::InstallationRecord().UctovatDofa = 1;
  common::PeriodCheckHooks().InsOznacVetyUcetUza.Set([] { return true; });
  OpenTables();
  const int32_t at = StoreHeader(Invoice("2006007", 150));
  TReceivedInvoiceHeader other = Invoice("2006001", 80);
  other.OBDOBI = "02-06";
  StoreHeader(other);
  CloseReceivedInvoiceFiles();
  auto stored = [&](std::string_view number) {
    OpenTables();
    TReceivedInvoiceHeader h{};
    EXPECT_TRUE(ReadStored(number, h));
    CloseReceivedInvoiceFiles();
    return h;
  };
  // The deletion test and the change of the period to 04-06, as the list
  // runs them on the current invoice.
  auto refusals = [&](std::string_view number) {
    warnings.clear();
    OpenTables();
    TReceivedInvoiceHeader h{};
    EXPECT_TRUE(ReadStored(number, h));
    ReceivedInvoiceFiles().Header->CurrentRecord = at;  // the list's current record
    const bool deletable = CanDeleteReceivedInvoice(reinterpret_cast<const uint8_t*>(&h));
    ChangeInvoicePeriodTo(ReceivedInvoiceFiles().Header, h, "04-06");
    CloseReceivedInvoiceFiles();
    return std::make_pair(deletable, warnings);
  };

  ASSERT_TRUE(closing::UpdateClosingMarks(false, true));
  const TReceivedInvoiceHeader locked = stored("2006007");
  EXPECT_EQ(int(locked.CISUZ141), 255);
  EXPECT_EQ(int32_t(locked.DATUZ141), D(31, 3, 2006));
  EXPECT_EQ(int(stored("2006001").CISUZ141), 0);
  // The form keeps the posted fields (the supplier's SuAu among them).
  EXPECT_EQ(ReceivedInvoiceFieldStates(TReceivedInvoiceKind{}, locked)[13], faProtected);
  const auto [deletable, said] = refusals("2006007");
  EXPECT_FALSE(deletable);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("] je uzamčen."_kam), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(" účetní uzávěrkou."_kam), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("Zákaz změny období"_kam), std::string::npos) << said[1];
  EXPECT_NE(said[1].find("Faktura je uzavřena daňovou nebo účetní uzávěrkou."_kam), std::string::npos) << said[1];
  EXPECT_EQ(stored("2006007").OBDOBI.view(), "03-06");

  ASSERT_TRUE(closing::UpdateClosingMarks(true, true));
  const TReceivedInvoiceHeader open = stored("2006007");
  EXPECT_EQ(int(open.CISUZ141), 0);
  EXPECT_EQ(int32_t(open.DATUZ141), 0);
  const auto [deletableAgain, saidAgain] = refusals("2006007");
  EXPECT_TRUE(deletableAgain);
  EXPECT_TRUE(saidAgain.empty()) << (saidAgain.empty() ? "" : saidAgain[0]);
  EXPECT_EQ(stored("2006007").OBDOBI.view(), "04-06");
  common::PeriodCheckHooks().InsOznacVetyUcetUza.Reset();
}

// Cancelling the closing of a range clears the marks of the invoices of
// every period in it, over the one book; the period before the range is
// closed again on the way and marks its own; an invoice after the range
// keeps its marks.
TEST_F(ReceivedClosingSourceTest, CancellingARangeClearsItsInvoicesAndTheClosingBeforeItMarksItsOwn) {
  std::vector<std::string> warnings, reports;
  closing::test::SetUpClosingMarks("06-06", warnings);
  shell::InstallationRecord().UctovatDofa = 1;
  closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = "03-06";
    r.last = "05-06";
    return true;
  });
  ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  const int32_t earlier = D(31, 1, 2006);
  OpenTables();
  for (int month = 2; month <= 6; ++month) {
    TReceivedInvoiceHeader h = Invoice("200600" + std::to_string(month), 100);
    h.OBDOBI = "0" + std::to_string(month) + "-06";
    h.CISUZ141 = closing::kClosedFlag;
    h.DATUZ141 = earlier;
    StoreHeader(h);
  }
  CloseReceivedInvoiceFiles();

  ASSERT_TRUE(closing::UpdateClosingMarks(true, false));
  OpenTables();
  std::vector<std::pair<int, int32_t>> marks;
  for (int month = 2; month <= 6; ++month) {
    TReceivedInvoiceHeader h{};
    EXPECT_TRUE(ReadStored("200600" + std::to_string(month), h));
    marks.emplace_back(int(h.CISUZ141), int32_t(h.DATUZ141));
  }
  CloseReceivedInvoiceFiles();
  const int32_t closed = D(31, 3, 2006);  // the working date
  EXPECT_EQ(marks, (std::vector<std::pair<int, int32_t>>{{255, closed}, {0, 0}, {0, 0}, {0, 0}, {255, earlier}}));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "03-06");
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Zrušení příznaku uzávěrky provedeno pro [3] vět."), std::string::npos)
      << reports.back();
}

}  // namespace
}  // namespace orb::invoices::test

#include <filesystem>

#include "closing/core/data_merge.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"

namespace orb::invoices::test {
namespace {

// The archive merge: the per-year archives go into the common one, an
// invoice already there and a line that is missing are reported, and an
// archive that does not open is passed over.
class ReceivedArchiveMergeTest : public ReceivedClosingSourceTest {
 protected:
  void Archive(const std::string& year, const std::vector<std::pair<std::string, int>>& invoices, int linesStored) {
    recfile::PRecordFile h = nullptr, l = nullptr;
    InitReceivedInvoiceHeaderFile(h, shell::GetWorkingFolder() + "DOFA" + year + "H");
    InitReceivedInvoiceLineFile(l, shell::GetWorkingFolder() + "DOFA" + year + "R");
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(h));
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(l));
    for (const auto& [number, lines] : invoices) {
      TReceivedInvoiceHeader r = Invoice(number, 10);
      r.VETYB141 = uint8_t(lines);
      ASSERT_TRUE(recfile::AddRecordWithKeys(h, Bytes(r)));
      for (int j = 1; j <= std::min(lines, linesStored); ++j) {
        TReceivedInvoiceLine line{};
        line.CISRADKU = common::MakeCodeWithSuffix(r.CISLOFA.view(), j);
        line.KCS = 10.0;
        ASSERT_TRUE(recfile::AddRecordWithKeys(l, reinterpret_cast<uint8_t*>(&line)));
      }
    }
    recfile::CloseRecordFile(h);
    recfile::CloseRecordFile(l);
    recfile::DisposeRecordFile(h);
    recfile::DisposeRecordFile(l);
  }
};

TEST_F(ReceivedArchiveMergeTest, PerYearArchivesGoIntoTheCommonOne) {
  Archive("##", {{"1", 1}}, 1);
  Archive("05", {{"1", 1}, {"2", 2}}, 1);
  Archive("06", {{"3", 1}}, 1);
  std::ofstream(dir.path() + "/DOFA04H.DAT", std::ios::binary) << "not a record file";
  std::string protocol;
  closing::LoadYearArchive(protocol);
  const std::string text = KamenickyToUtf8(protocol);
  EXPECT_NE(text.find("Soubor archívu  : <"), std::string::npos) << text;
  EXPECT_NE(text.find("[!] Archív nelze otevřít : "), std::string::npos) << text;
  EXPECT_NE(text.find("Záznam [         1] už v archívu existuje ..."), std::string::npos) << text;
  EXPECT_NE(text.find("Záznam [         2] : chybí řádek [2] ..."), std::string::npos) << text;
  EXPECT_NE(text.find("Načteno záznamů : <2>"), std::string::npos) << text;
  recfile::PRecordFile h = nullptr;
  InitReceivedInvoiceHeaderFile(h, shell::GetWorkingFolder() + "DOFA##H");
  ASSERT_TRUE(recfile::OpenRecordFile(h));
  EXPECT_EQ(recfile::UsedRecordCount(h), 3);
  recfile::CloseRecordFile(h);
  recfile::DisposeRecordFile(h);
}

}  // namespace
}  // namespace orb::invoices::test
