// The whole road: a form file over the period's documents, the monthly run
// with the complete calculation key on, and the automatic postings read
// back from the month's linking file and the ledger's full-key level.
#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "closing/core/automatic_posting.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "run_fixture.h"
#include "common/group_totals.h"
#include "runs/monthly_processing.h"

namespace orb::closing::test {
namespace {

class AutomaticPostingRunTest : public MonthlyProcessingTest {
 protected:
  void SetUp() override {
    MonthlyProcessingTest::SetUp();
    shell::InstallationRecord().InsKomplKlic = 1;
    shell::InstallationRecord().InsAV_Prot = 1;
    // The full-key level keeps the cost, revenue and clearing accounts.
    keptSet_ = common::GetCachedString(22);
    StoreSet22("5,6,9");
  }
  void TearDown() override {
    StoreSet22(keptSet_);
    MonthlyProcessingTest::TearDown();
  }
  static void StoreSet22(std::string_view text) {
    common::StringCacheState.loading = true;
    common::StoreCachedString(22, text);
    common::StringCacheState.loading = false;
  }
  std::string keptSet_;
  static void WriteForm(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += Utf8ToKamenicky(l) + "\r\n";
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + "U2024A03.F01", text), 0);
  }
  // The automatic postings (type "GA…") of the month's linking file.
  static std::vector<std::string> Postings() {
    recfile::PRecordFile f = nullptr;
    std::vector<std::string> out;
    EXPECT_TRUE(ledger::OpenLinkFile(f, ledger::lfPeriod));
    if (f == nullptr) return out;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLinkRecord r;
      if (!recfile::ReadRecordAt(f, ledger::LinkBytes(r), n) || r.Link[0] != 0 || r.TYP[0] != 'G') continue;
      char b[120];
      std::snprintf(b, sizeof b, "%.3s %.6s>%.6s %s %.2f %.2f", r.TYP, r.SUAU_R, r.SUAU_S,
                    common::TrimText(ledger::FieldView(r.STREDISKO)).c_str(), double(r.MD), double(r.DAL));
      out.push_back(b);
    }
    ledger::CloseLinkFile(f);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(AutomaticPostingRunTest, TheRunPostsTheFormIntoTheLinkingFileAndTheFullKeyLevel) {
  // The 1000.00 on 518000 (its credit balance in the fixture's documents)
  // goes to 518900 by the 300.00 on 604000 of centre 120, the only output.
  WriteForm({"[ZACATEK]", "@GM1 MODAL-MOMD", "@GM2 MODAL-MOMD", "@GM3 MOMD", "@GM4 MOMD-MODAL", "[VSTUP]",
             "@ISUAUF 518000", "@ISUAUR 599000", "@ISUAUS 518900", "[VYSTUP]", "@OSUAUF 604000", "[KONEC]"});
  ASSERT_TRUE(MonthlyProcessing(true));
  const std::vector<std::string> expected = {"GAI 599000>518900 0 0.00 1000.00", "GAO 518900>599000 120 1000.00 0.00"};
  EXPECT_EQ(Postings(), expected);
  double md = 0, dal = 0;
  for (const ledger::TLedgerRecord& r : Ledger())
    if (r.TYPMATSOUB == 17 && (r.PS_UCET.str() == "599000" || r.PS_UCET.str() == "518900")) {
      md += double(r.MO_MADATI);
      dal += double(r.MO_DAL);
    }
  EXPECT_DOUBLE_EQ(md, 1000.0);
  EXPECT_DOUBLE_EQ(dal, 1000.0);
  const std::vector<std::string> p = RunProtocol();
  EXPECT_THAT(p, ::testing::Contains("^28[Automatické účtování]^29"));
  EXPECT_FALSE(ErrorMarkExists());
  // The step shows its own time among the run's steps.
  std::vector<std::string> steps;
  for (const TMonthlyRunState::TStepRow& r : MonthlyRun().Steps) steps.push_back(KamenickyToUtf8(r.Title));
  EXPECT_THAT(steps, ::testing::Contains("Automatické účtování ")) << ::testing::PrintToString(steps);

  // A second run builds the linking file anew and posts the same.
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_EQ(Postings(), expected);
}

}  // namespace
}  // namespace orb::closing::test
