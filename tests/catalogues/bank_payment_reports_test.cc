// The bank-payment catalogue over the period's bank-document files: the
// receipt, expense and movement columns by the payment's direction, groups
// by the payment's year and month, the text condition in the Czech order
// over padded texts, the rate's mean on sum lines, and the reset bounds.
#include "catalogues/core/bank_payment_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/column_kinds.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::catalogues {
namespace {

using bank::TBankDocumentHeader;
using bank::TBankDocumentLine;

// Column numbers of the bank-payment catalogue, used both as slots for print::CallColumn and as
// entries of a definition's lists. The uint8_t base lets them go into the std::vector<uint8_t>
// lists without a cast.
enum : uint8_t {
  sDocument = 1,
  sText = 5,
  sDate = 8,
  sReceipt = 9,
  sExpense = 10,
  sMovement = 11,
  sPeriod = 12,
  sReceiptForeign = 13,
  sExpenseForeign = 14,
  sMovementForeign = 15,
  sCurrency = 16,
  sRate = 17,
};

std::string Blanks(size_t n) { return std::string(n, ' '); }

common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

class BankPaymentReportsTest : public testing::TReportRunTest {
 protected:
  // The base comes first because it starts the record engine that the bank files are opened with.
  // The job is filled last, from the header and line files that are open by then, and the columns
  // are registered after the generator's reset.
  void SetUp() override {
    TReportRunTest::SetUp();
    ASSERT_TRUE(bank::OpenBankDocumentFilesIn(dir.path()));
    BeginBankPaymentCatalogue();
    print::ResetReportGenerator();
    RegisterBankPaymentColumns();
    FillBankPaymentJob(bank::GetBankContext().HeaderFile, bank::GetBankContext().LineFile);
  }
  // Undoes SetUp backwards: the catalogue ends and the bank files close before the base takes down
  // the generator and the engine state.
  void TearDown() override {
    EndBankPaymentCatalogue();
    bank::CloseBankDocumentFiles();
    TReportRunTest::TearDown();
  }

  // One payment line. The amount carries its own sign and the direction does not change it on
  // storing: receipts here have direction 0 and a positive amount, expenses direction 1 and a
  // negative one.
  struct TPayment {
    uint8_t direction;
    double amount;
    common::TDayNumber date;
    std::string text;
  };
  // A statement in the currency at the rate with its payments.
  static void Store(std::string_view number, std::string_view currency, double rate,
                    const std::vector<TPayment>& payments) {
    TBankDocumentHeader h{};
    h.DOKLAD = common::RightAlignNumber(number, 6);
    h.PORADOVECI = common::RightAlignNumber(number, 4);
    h.KODMENY = currency;
    h.KURZMENY = TReal48(rate);
    h.POCETVET = uint16_t(payments.size());
    // ASSERT_TRUE leaves only Store when it fails, not the calling test, and it needs the void
    // return type.
    ASSERT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < payments.size(); ++i) {
      TBankDocumentLine l{};
      // The line's key joins the statement's padded number with the payment's position counted
      // from 1, so it has to be built from h.DOKLAD after its alignment.
      l.DOKLADPORADI = bank::BankLineKey(h.DOKLAD.view(), int(i + 1));
      l.STRANA = payments[i].direction;
      l.CASTKA = TReal48(payments[i].amount);
      // The foreign amount is a fixed twenty-fifth, whatever the statement's rate: 100 stores 4
      // even at the rate 27.
      l.CASTKACM = TReal48(payments[i].amount / 25);
      l.DATUHRADY = payments[i].date;
      l.TEXTUHR = payments[i].text;
      ASSERT_TRUE(recfile::AddRecordWithKeys(bank::GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&l)));
    }
    recfile::ResetEngineStatus();
  }
};

TEST_F(BankPaymentReportsTest, TheDirectionPutsThePaymentIntoReceiptOrExpense) {
  // Expected texts are 15 characters wide: the number right-aligned in 14, then a blank. The
  // receipt column takes direction 0, the expense column takes direction 1 with the sign turned
  // (-500 prints 500.00), and the movement column prints the signed amount even for direction 2,
  // which the other two leave at zero. A zero expense must print without a minus sign.
  struct Case {
    const char* what;
    uint8_t direction;
    double amount, foreign;
    std::string receipt9, expense10, movement11, receipt13, expense14, movement15;
  } cases[] = {
      {"expense of -500", 1, -500, -20, "          0.00 ", "        500.00 ", "       -500.00 ", "          0.00 ",
       "         20.00 ", "        -20.00 "},
      {"receipt of 300", 0, 300, 12, "        300.00 ", "          0.00 ", "        300.00 ", "         12.00 ",
       "          0.00 ", "         12.00 "},
      {"direction 2", 2, 700, 28, "          0.00 ", "          0.00 ", "        700.00 ", "          0.00 ",
       "          0.00 ", "         28.00 "},
      {"an expense of zero stays zero", 1, 0, 0, "          0.00 ", "          0.00 ", "          0.00 ",
       "          0.00 ", "          0.00 ", "          0.00 "},
  };
  for (const Case& c : cases) {
    // The columns read the catalogue's current line, so filling it through this reference tests
    // them without a stored record or a printed report.
    TBankDocumentLine& l = BankCatalogueLine();
    l.STRANA = c.direction;
    l.CASTKA = TReal48(c.amount);
    l.CASTKACM = TReal48(c.foreign);
    const std::pair<uint8_t, std::string> expected[] = {
        {sReceipt, c.receipt9},         {sExpense, c.expense10},        {sMovement, c.movement11},
        {sReceiptForeign, c.receipt13}, {sExpenseForeign, c.expense14}, {sMovementForeign, c.movement15}};
    for (const auto& [slot, text] : expected) EXPECT_EQ(print::CallColumn(slot, print::crText), text) << c.what;
  }
}

// Payments of December 1999 and January 2000 grouped by "RRMM": the year
// 2000's month comes first, and a condition of its months takes January.
TEST_F(BankPaymentReportsTest, PeriodGroupsBeginWithTheTwoDigitYear) {
  Store("1", "CZK", 1, {{0, 100, D(15, 12, 1999), "A"}, {1, -40, D(20, 12, 1999), "B"}});
  Store("2", "CZK", 1, {{0, 300, D(10, 1, 2000), "C"}, {0, 50, D(11, 1, 2000), "D"}});
  EXPECT_EQ(
      Body(Definition(kBankPaymentReportCode, {sPeriod, sDate, sMovement}, {sPeriod, sDate}, {sPeriod})),
      (std::vector<std::string>{"0001 10.01.00 " + Blanks(8) + "300.00 ", "0001 11.01.00 " + Blanks(9) + "50.00 ",
                                "0001#" + std::string(16, '-') + " 350.00 ", "9912 15.12.99 " + Blanks(8) + "100.00 ",
                                "9912 20.12.99 " + Blanks(8) + "-40.00 ", "9912#" + std::string(17, '-') + " 60.00 ",
                                std::string(21, '=') + " 410.00 "}));
  // The months of 2000 typed as a condition.
  auto year2000 = [] {
    // The bounds are set in a callback because Print resets them first; set before the call, they
    // would be lost. "9912" lies above "0012", so December 1999 drops out.
    CurrentCatalogue()->bounds[sPeriod].textFrom = "0001";
    CurrentCatalogue()->bounds[sPeriod].textTo = "0012";
  };
  EXPECT_EQ(
      Body(Definition(kBankPaymentReportCode, {sPeriod, sDate, sMovement}, {sPeriod, sDate}, {}, {sPeriod}), year2000),
      (std::vector<std::string>{"0001 10.01.00 " + Blanks(8) + "300.00 ", "0001 11.01.00 " + Blanks(9) + "50.00 ",
                                std::string(21, '=') + " 350.00 "}));
}

// The text condition compares in the Czech order (Č between C and D) and
// pads the bounds and the text to 20 characters first.
TEST_F(BankPaymentReportsTest, TheTextConditionUsesTheCzechOrderOnPaddedTexts) {
  // "Dort" fails because its "o" sorts after the blank that pads the bound "D"; "Cenaa" fails
  // against "Cena" in the same way. By plain byte value Č would come after D and "Čistírna" would
  // fail.
  struct Case {
    const char* from;
    const char* to;
    const char* text;
    const char* expected;
  } cases[] = {
      {"C", "D", "Čistírna", "A"}, {"C", "D", "Cena", "A"},       {"C", "D", "Dort", "N"},
      {"C", "D", "Banka", "N"},    {"Cena", "Cena", "Cena", "A"}, {"Cena", "Cena", "Cenaa", "N"},
  };
  ResetBankPaymentConditions();
  for (const Case& c : cases) {
    TColumnBounds& b = CurrentCatalogue()->bounds[sText];
    b.textFrom = Utf8ToKamenicky(c.from);
    b.textTo = Utf8ToKamenicky(c.to);
    BankCatalogueLine().TEXTUHR = Utf8ToKamenicky(c.text);
    // Runs after the bounds and the text are set, since it pads what they hold at that moment.
    NormaliseBankPaymentConditions();
    EXPECT_EQ(BankCatalogueLine().TEXTUHR.size(), 20u);
    EXPECT_EQ(print::CallColumn(sText, print::crTestCondition), c.expected) << c.from << ".." << c.to << " " << c.text;
  }
}

TEST_F(BankPaymentReportsTest, TheRateSubtotalIsTheMeanOfItsPayments) {
  Store("1", "EUR", 25, {{0, 100, D(3, 3, 2026), "A"}});
  Store("2", "EUR", 27, {{0, 200, D(4, 3, 2026), "B"}});
  Store("3", "USD", 20, {{0, 300, D(5, 3, 2026), "C"}});
  // The EUR line is (25 + 27) / 2 = 26, not weighted by the amounts. The last line is (25 + 27 +
  // 20) / 3 = 24, the mean of the payments; the mean of the two groups would be 23. USD has no sum
  // line because Definition turns off subtotals of single records.
  EXPECT_EQ(
      Body(Definition(kBankPaymentReportCode, {sCurrency, sRate}, {sCurrency, sDocument}, {sCurrency})),
      (std::vector<std::string>{"EUR " + Blanks(3) + "25.00000000 ", "EUR " + Blanks(3) + "27.00000000 ",
                                "EUR#- p26.00000000 ", "USD " + Blanks(3) + "20.00000000 ", "===== p24.00000000 "}));
}

// After the reset every payment passes every column's condition, the
// movements included: an expense's movement keeps its negative sign.
TEST_F(BankPaymentReportsTest, AfterTheResetEveryPaymentPasses) {
  Store("1", "EUR", 25.5, {{0, 100, D(3, 3, 2026), "Příjem"}, {1, -40, D(4, 3, 2026), "Výdej"}});
  std::vector<uint8_t> conditions;
  for (uint8_t slot = 1; slot <= 17; ++slot) conditions.push_back(slot);
  // Three lines are the two payments and the total. With all 17 columns as conditions, one column
  // that refuses a payment is enough to shorten the report.
  EXPECT_EQ(Body(Definition(kBankPaymentReportCode, {sDate, sMovement}, {sDate}, {}, conditions)).size(), 3u);
  // Each movement column is tried alone, so a failure names the column. A lower bound of zero
  // would drop the expense, whose movements are -40 and -40 / 25 = -1.6.
  for (uint8_t slot : {sMovement, sMovementForeign})
    EXPECT_EQ(Body(Definition(kBankPaymentReportCode, {sDate, sMovement}, {sDate}, {}, {slot})).size(), 3u)
        << "the expense's movement of -40 passes the reset bounds of column " << int(slot);
}

}  // namespace
}  // namespace orb::catalogues
