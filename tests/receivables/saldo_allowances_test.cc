// The allowances to receivables listing: the bands an age takes, the
// booked allowances checked against the receivable and against the
// computed ones, and the order of the entries of an invoice.
#include "receivables/core/saldo_allowances.h"

#include <gtest/gtest.h>

#include <map>

#include "ledger/core/account_links.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "receivables/listing_report_fixture.h"
#include "receivables/saldo_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/report_hooks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// Each pair is an age in months and the percentage that may be booked beyond it. The months do not
// rise throughout: the sixth pair starts at 36, ahead of the fifth at 60, and the age cases below
// depend on that.
void DefaultBands(TSaldoListingConditions& c) {
  const TAllowanceBand bands[6] = {{6, 20}, {12, 33}, {18, 50}, {24, 66}, {60, 80}, {36, 100}};
  for (int i = 0; i < 6; ++i) c.allowanceBands[i] = bands[i];
}

TEST(SaldoAllowanceBandsTest, BandOfAnAge) {
  TSaldoListingConditions c;
  DefaultBands(c);
  // Bands are numbered from 1, and 0 stands for no band. The rows sit around the limits: 12 months
  // and 0 days is expected to give 0, one day more gives 2. At 35 months and 10 days the 36-month
  // limit is not reached, so band 4 (24 months) still holds.
  const struct {
    int32_t months, days;
    int band;
  } cases[] = {{40, 1, 6},
               {12, 0, 0},
               {12, 1, 2},
               {5, 30, 0},
               {6, 1, 1},
               // band 5 (60 months) is never met while band 6 has fewer
               {59, 3, 6},
               {70, 1, 6},
               {35, 10, 4}};
  for (const auto& k : cases) EXPECT_EQ(AllowanceBandOfAge(c, k.months, k.days), k.band) << k.months << "/" << k.days;
}

class SaldoAllowancesTest : public TListingReportTest {
 protected:
  void SetUp() override {
    TListingReportTest::SetUp();
    ledger::OpenAccountLinks();
  }
  void TearDown() override {
    ledger::CloseAccountLinks();
    TListingReportTest::TearDown();
  }
  // Stores the links and the entries, runs the allowance listing and returns its lines. A test has
  // to fill links before the call, because the listing is produced within it.
  std::vector<std::string> Run(std::vector<TSaldoRecord> entries) {
    // The account links of the listed accounts, with their types.
    for (const auto& [account, type] : links) {
      ledger::TAccountLink link{};
      link.SUAU = account;
      link.TYP_SUAU = type;
      ledger::NormalizeAccountLink(link);
      // A fatal assertion cannot stand in a function that returns a value, so a failed insert is
      // reported and the listing still runs.
      EXPECT_TRUE(recfile::AddRecordWithKeys(ledger::GetAccountLinks().File, reinterpret_cast<uint8_t*>(&link)));
    }
    WriteSaldoFile(PeriodSaldo(), std::move(entries));
    TSaldoListing l(slsAllowances, sllAllowances);
    l.conditions.receivableAccounts = "311";
    l.conditions.allowanceAccounts = "391";
    l.conditions.invoiceNumbers = "1..9999999999";
    // Ages count up to this day: 30.11.2020 gives 40 months and 1 day, 15.12.2022 gives 15 months
    // and 16 days.
    l.conditions.listingDate = D(31, 3, 2024);
    l.conditions.amountColumns = true;
    DefaultBands(l.conditions);
    BeginListingReport(l, "OPRAVY.TXT");
    WriteAllowanceListing(l);
    return EndListingReport(l);
  }
  std::map<std::string, uint8_t> links;
};

TEST_F(SaldoAllowancesTest, BookedAllowancesAreCheckedPerInvoice) {
  links = {{"391100", 2}, {"391300", 3}};
  const std::vector<std::string> lines = Run(
      {// 1: 1000 due, 1200 booked as accounting allowance: more than the receivable.
       Entry("311000", "1", "10", 'O', 1000, 0, D(1, 1, 2023)), Entry("391300", "1", "20", 'I', 0, 1200, D(1, 3, 2024)),
       // 2: 40 months and a day old, 100 % may be booked: 100 is fine.
       Entry("311000", "2", "11", 'O', 500, 0, D(30, 11, 2020)), Entry("391100", "2", "21", 'I', 0, 100, D(1, 3, 2024)),
       // 3: 15 months old, 33 % of 1000 may be booked, 500 is.
       Entry("391100", "3", "22", 'I', 0, 500, D(1, 3, 2024)),
       Entry("311000", "3", "12", 'O', 1000, 0, D(15, 12, 2022)),
       // 4: no allowance entry, not listed.
       Entry("311000", "4", "13", 'O', 700, 0, D(15, 12, 2022))});
  const std::string all = JoinedLines(lines);
  // Builds the complete error block of an invoice, from heading to closing rule. It is searched
  // for as one string, so a missing, added or reordered row fails the test.
  auto block = [](const std::string& invoice, std::initializer_list<std::string> rows) {
    std::string s = "\n[!]  FAKTURA [" + invoice + "] - chyba účtování\n";
    for (const std::string& r : rows) s += r + "\n";
    return s + "     " + std::string(127, '=') + "\n";
  };
  EXPECT_NE(
      all.find(block("1", {"     Zůstatek pohledávky :        1.000,00", "     Opravné položky ... :        1.200,00",
                           "     Rozdíl ............ :         -200,00",
                           " === Hodnota opravných položek je větší, než zůstatek pohledávky ==="})),
      std::string::npos)
      << all;
  // 500 is below the receivable of 1000, so the first comparison passes; the second takes 33 % of
  // 1000, which is 330, and reports 500 - 330 = 170.
  EXPECT_NE(
      all.find(block("3", {"     Zůstatek pohledávky :        1.000,00", "     Opravné položky UCT :          500,00",
                           "     Opravné položky PRG :          330,00", "     Rozdíl ............ :          170,00",
                           " === Hodnota účtovaných opravných položek je větší, než hodnota vypočítaných "
                           "opravných položek ==="})),
      std::string::npos)
      << all;
  // Invoice 2 has no error block, but its 500 and 100 still count in the totals below.
  EXPECT_EQ(all.find("FAKTURA [2]"), std::string::npos) << all;
  EXPECT_EQ(all.find("         4  311000"), std::string::npos) << all;
  // The receivable entry of an invoice comes before its allowance entry.
  const size_t receivable = all.find("         3  311000"), allowance = all.find("         3  391100");
  // Invoice 3 was handed in with its allowance first, so this order is not that of the input.
  ASSERT_NE(receivable, std::string::npos) << all;
  EXPECT_LT(receivable, allowance);
  EXPECT_NE(all.find("=========[3][391]==========================            0,00          500,00         -500,00 "
                     "CELKEM za opravné položky ..."),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("CELKEM za opravné položky =================            0,00        1.800,00       -1.800,00\n"),
            std::string::npos)
      << all;
  // 2500 is 1000 + 500 + 1000 from invoices 1 to 3, so invoice 4 is left out of the sums too; the
  // 700 in the last column is 2500 - 1800.
  EXPECT_NE(all.find("CELKEM za sestavu *************************        2.500,00        1.800,00          700,00\n"),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace orb::receivables
