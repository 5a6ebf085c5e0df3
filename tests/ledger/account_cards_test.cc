// The account cards: the card lines with the subtotal per account and the
// total, summing of bookings with one sort key and its compression, the
// natural accounts outside the total, the empty report, the dimension
// conditions, and the foreign-currency line.
#include "ledger/reports/account_cards.h"

#include "ledger/ledger_reports_fixture.h"
#include "ledger/screens/report_conditions_dialogs.h"

namespace orb::ledger::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

class AccountCardsTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    ReportLinkFileKind() = lfPeriod;
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.InsTextUK = 1;
    ins.InsKarty_Total = 1;
  }
  std::vector<std::string> Cards() {
    SortFor(22);
    OpenReport();
    PrintAccountCardsBody(link, LowestKeyRange(), HighestKeyRange(), flags, sets);
    return CloseAndRead();
  }
  TKeyFlags flags{};
  TKeyConditionSets sets;
};

const std::string kDashes48(48, '-');

TEST_F(AccountCardsTest, CardsListEachAccountWithItsSubtotalAndTheTotal) {
  AddBooking("211000", "602000", 1000, 0, "1", "Tržba"_kam);
  AddBooking("211000", "501000", 0, 500, "2", "Nákup"_kam);
  AddBooking("602000", "211000", 0, 1000, "1", "Tržba"_kam);
  AddBooking("901000", "902000", 77, 0, "3");  // natural: listed, not in the total
  const std::vector<std::string> lines = Cards();
  const std::string z = A("0,00");
  std::string doubleLine;
  for (int i = 0; i < 132; ++i) doubleLine += "═";
  const std::vector<std::string> want = {
      " 211000      1          0 15.03.24 03-2024 602000 " + A("1.000,00") + " " + z + " DA+ Tržba" +
          std::string(39, ' '),
      " 211000      2          0 15.03.24 03-2024 501000 " + z + " " + A("500,00") + " DA+ Nákup" +
          std::string(39, ' '),
      "[211000] " + std::string(40, '-') + "------- 1.000,00 -------- 500,00 " + kDashes48,
      "",
      " 602000      1          0 15.03.24 03-2024 211000 " + z + " " + A("1.000,00") + " DA+ Tržba" +
          std::string(39, ' '),
      "[602000] " + std::string(40, '-') + "----------- 0,00 ------ 1.000,00 " + kDashes48,
      "",
      " 901000      3          0 15.03.24 03-2024 902000 " + A("77,00") + " " + z + " DA+ " + std::string(44, ' '),
      "[901000] " + std::string(40, '-') + "---------- 77,00 ---------- 0,00 " + kDashes48,
      "",
      doubleLine,
      "Celkem za výpis" + std::string(35, ' ') + A("1.000,00") + " " + A("1.500,00"),
      "Celkový počet položek : 4",
      "",
  };
  EXPECT_THAT(lines, ElementsAreArray(want));
}

TEST_F(AccountCardsTest, SummingFoldsBookingsOfOneKeyAndReportsTheCompression) {
  shell::InstallationRecord().InsSouctovatKarty = 1;
  // Four keys: 3, 3, 2 and 2 bookings (10 passing, 4 printed lines).
  for (double md : {10.0, 20.0, 30.0}) AddBooking("211000", "602000", md, 0, "1");
  for (double md : {1.0, 2.0, 3.0}) AddBooking("211000", "602000", md, 0, "2");
  for (double md : {4.0, 5.0}) AddBooking("211000", "604000", md, 0, "2");
  for (double md : {6.0, 7.0}) AddBooking("221000", "602000", md, 0, "2");
  const std::vector<std::string> lines = Cards();
  std::vector<std::string> bookings;
  for (const std::string& l : lines)
    if (l.rfind(" 2", 0) == 0) bookings.push_back(l.substr(0, 81));
  auto line = [](std::string account, char doc, std::string counter, std::string_view md) {
    return " " + account + "      " + doc + "          0 15.03.24 03-2024 " + counter + " " + A(md) + " " + A("0,00");
  };
  const std::vector<std::string> want = {line("211000", '1', "602000", "60,00"), line("211000", '2', "602000", "6,00"),
                                         line("211000", '2', "604000", "9,00"), line("221000", '2', "602000", "13,00")};
  EXPECT_THAT(bookings, ElementsAreArray(want));
  EXPECT_THAT(lines, Contains("Celkový počet položek : 10"));
  EXPECT_EQ(lines.back(), "Výpis proveden součtováním položek, stupeň komprese :  60,00%");
}

TEST_F(AccountCardsTest, NoPassingBookingGivesTheEmptyNoteAndNoTotals) {
  shell::InstallationRecord().UctyKartyADenik = "3";
  AddBooking("211000", "602000", 1000, 0);
  const std::vector<std::string> lines = Cards();
  const std::vector<std::string> want = {"", "[!] Prázdný výpis [!]", "",
                                         "Žádný záznam nevyhovoval podmínkám zadání výpisu ..."};
  EXPECT_THAT(lines, ElementsAreArray(want));
}

TEST_F(AccountCardsTest, RangeConditionsOfTheCostCentreFilterTheBookings) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsPodminkyKarty = 1;
  flags[kpCostCentre] = true;
  AddBooking("501000", "211000", 1, 0, "1", "", "100");
  AddBooking("501000", "211000", 2, 0, "1", "", "150");
  AddBooking("501000", "211000", 4, 0, "1", "", "300");
  SortFor(22);
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  from.part[kpCostCentre] = "  100";
  to.part[kpCostCentre] = "  200";
  OpenReport();
  PrintAccountCardsBody(link, from, to, flags, sets);
  const std::vector<std::string> lines = CloseAndRead();
  // The total holds the passing bookings; the item count is the file's.
  EXPECT_THAT(lines, Contains("Celkový počet položek : 3"));
  EXPECT_THAT(lines, Contains("Celkem za výpis" + std::string(35, ' ') + A("3,00") + " " + A("0,00")));
}

TEST_F(AccountCardsTest, MultiYearCardsSubtotalEachYearBeforeTheAccount) {
  ReportLinkFileKind() = lfAllYears;
  shell::InstallationRecord().InsKarty_Total = 0;
  AddBooking("211000", "602000", 1, 0, "1", "", "", "11-23");
  AddBooking("211000", "602000", 2, 0, "1", "", "", "03-24");
  AddBooking("221000", "602000", 4, 0, "1", "", "", "03-24");
  SortFor(24);
  OpenReport();
  PrintAccountCardsBody(link, LowestKeyRange(), HighestKeyRange(), flags, sets);
  std::vector<std::string> shown;
  for (const std::string& l : CloseAndRead())
    if (!l.empty()) shown.push_back(l.substr(0, 22));
  const std::vector<std::string> want = {" 211000 11-2023      1", "[211000_2023] --------", " 211000 03-2024      1",
                                         "[211000_2024] --------", "[211000] -------------", " 221000 03-2024      1",
                                         "[221000_2024] --------", "[221000] -------------"};
  EXPECT_THAT(shown, ElementsAreArray(want));
}

TEST_F(AccountCardsTest, OnlyAForeignCurrencyGetsItsSecondLine) {
  CardForeignCurrencyLine() = 1;
  TLinkRecord r;
  ClearLinkRecord(r);
  SetLinkRecordField(r, 1, "221000");
  r.CM_MADATI = 40;
  r.CM_KURZ = 25.125;
  for (const char* code : {"", "CZK"}) {
    r.CM_KOD = code;
    EXPECT_EQ(FormatForeignCurrencyText(r), "") << code;
  }
  r.CM_KOD = "EUR";
  EXPECT_EQ(FormatForeignCurrencyText(r), " ******" + std::string(15, ' ') + "(EUR) Kurz: 25.12500000" +
                                              std::string(5, ' ') + A("40,00") + " " + A("0,00") + " EUR");
  CardForeignCurrencyLine() = 0;
  EXPECT_EQ(FormatForeignCurrencyText(r), "");
}

}  // namespace
}  // namespace orb::ledger::test
