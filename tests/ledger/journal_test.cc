// The accounting journal: the 80-column line, the totals without the
// natural accounts, summing of bookings with one journal key, a run where
// no booking passes.
#include "ledger/reports/journal.h"

#include "ledger/reports/account_cards.h"
#include "ledger/ledger_reports_fixture.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAreArray;

class JournalTest : public TLedgerReportsTest {
 protected:
  // Sorts, prints and closes in one call, so a test has to add its bookings and change the
  // installation record before it. The result is the finished report split into lines.
  std::vector<std::string> Journal() {
    SortFor(21);
    OpenReport();
    PrintAccountingJournalBody(link);
    return CloseAndRead();
  }
  static std::string Rule() {
    std::string s;
    // Appended as a string because the rule character takes several bytes in UTF-8 and no single
    // char could hold it.
    for (int i = 0; i < 81; ++i) s += "─";
    return s;
  }
};

TEST_F(JournalTest, LinesAndTotalsLeaveTheNaturalAccountsOut) {
  AddBooking("211000", "602000", 1000, 0, "1");
  AddBooking("602000", "211000", 0, 1000, "1");
  // This pair gets its own journal line, but its 55,00 is missing from the totals, which stay at
  // 1.000,00 on both sides.
  AddBooking("901000", "902000", 55, 0, "2");
  const std::vector<std::string> lines = Journal();
  const std::string z = A("0,00");
  const std::vector<std::string> want = {
      " 15.03.24       1  DA+          0 211000 " + A("1.000,00") + " " + z + "  602000",
      " 15.03.24       1  DA+          0 602000 " + z + " " + A("1.000,00") + "  211000",
      " 15.03.24       2  DA+          0 901000 " + A("55,00") + " " + z + "  902000",
      Rule(),
      std::string(39, ' ') + A("1.000,00") + " " + A("1.000,00"),
      "",
      " **** Za účty : 0..9",
  };
  EXPECT_THAT(lines, ElementsAreArray(want));
  // size() counts bytes; that equals columns here because a booking line is plain ASCII.
  EXPECT_EQ(lines[0].size(), 80u);
}

TEST_F(JournalTest, SummingJoinsBookingsOfOneKey) {
  shell::InstallationRecord().InsSouctovatDenik = 1;
  AddBooking("321000", "501000", 0, 5, "7");
  AddBooking("321000", "501000", 0, 7, "7");
  // Differs from the two above only in the counter account, so it stays a line of its own, while 5
  // and 7 merge into 12,00.
  AddBooking("321000", "518000", 0, 1, "7");
  const std::vector<std::string> lines = Journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 15.03.24       7  DA+          0 321000 " + A("0,00") + " " + A("12,00") + "  501000");
  EXPECT_EQ(lines[1], " 15.03.24       7  DA+          0 321000 " + A("0,00") + " " + A("1,00") + "  518000");
  EXPECT_EQ(lines[2], Rule());
}

TEST_F(JournalTest, NoPassingBookingWritesNoLineAndZeroTotals) {
  // Neither 211000 nor 602000 begins with 7, so the booking is dropped and just the closing block
  // remains.
  shell::InstallationRecord().UctyKartyADenik = "7";
  AddBooking("211000", "602000", 1000, 0);
  const std::vector<std::string> lines = Journal();
  const std::vector<std::string> want = {Rule(), std::string(39, ' ') + A("0,00") + " " + A("0,00"), "",
                                         " **** Za účty : 7"};
  EXPECT_THAT(lines, ElementsAreArray(want));
}

}  // namespace
}  // namespace orb::ledger::test
