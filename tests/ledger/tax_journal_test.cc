// The cash journal of a small year in both layouts, written by hand from
// the report's rules: the opening states, two days of two document groups
// each (a statement paying an issued invoice and a fee, a cash purchase, a
// transfer from the bank to the cash on the transit account), the month
// line with the balances, the totals and the recapitulation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ledger/core/ledger_balances.h"
#include "ledger/tax_records_fixture.h"

namespace orb::ledger::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Headings and expected lines are UTF-8, because ListLines converts the list before returning it.
// They are compared as whole lines, so each blank in them counts.
const std::string kDetailedHeading =
    "Datum    Doklad    Faktura Text             Obraty za             Příjem        Výdaj Z toho na rozčlenění "
    "příjmů a výdajů      Účet";
const std::string kSimpleHeading1 =
    "                                                   Pohyby         Pohyby       Průběžné       Nedaňové  "
    "       Daňové         Daňové";
const std::string kSimpleHeading2 =
    "Datum    Doklad    Faktura Popis platby    {+/-} Pokladna    {+/-} Banka  {+/-} polozky   {+/-} pohyby  "
    "       Příjmy         Výdaje";

std::string S(size_t n, char c = ' ') { return std::string(n, c); }

// The six column groups of the simplified layout.
std::string C(std::string_view cash, std::string_view bank, std::string_view transit, std::string_view nonTax,
              std::string_view income, std::string_view expense) {
  // A15 right-aligns each amount in 15 characters and cuts nothing, so the six groups take 90
  // characters as long as no amount is longer, its sign included.
  return A15(cash) + A15(bank) + A15(transit) + A15(nonTax) + A15(income) + A15(expense);
}

// The states of the cash and bank accounts.
std::vector<std::string> States(std::string_view caption, std::string_view cash, std::string_view bank,
                                std::string_view sum, bool leadingBlank) {
  // The block is 44 characters wide: account 6, blank, name 20, blank, amount 16. The label of the
  // sum line takes 28, so its amount ends in the same column and the rules below are 44 long.
  std::vector<std::string> l;
  // The balances after a month have an empty line before them. The opening states start the list
  // and have none.
  if (leadingBlank) l.push_back("");
  l.push_back("Účet   Název účtu             " + std::string(caption));
  l.push_back("211000 " + PadU("Pokladna", 20) + " " + H16(cash));
  l.push_back("221000 " + PadU("Běžný účet", 20) + " " + H16(bank));
  l.push_back(S(44, '-'));
  l.push_back("                    Celkem :" + H16(sum));
  l.push_back(S(44, '='));
  l.push_back("");
  return l;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

class TaxJournalTest : public TTaxRecordsTest {
 protected:
  // Call this after Run, which closes the journal's files. The five header lines of each page and
  // the empty lines at the end are already gone from the result, so expected lists leave them out.
  std::vector<std::string> Journal() { return ListLines(shell::GetTaxRecordsExportName(1)); }
};

TEST_F(TaxJournalTest, TheDetailedLayoutOfAYear) {
  FixtureYear(true);
  Run(tmCashJournal);
  // The account column shows the name cut to 8 characters: "Běžný účet" becomes "Běžný úč", while
  // "Pokladna" just fits. The ten blanks fill the invoice column of a line that pays no invoice.
  const std::string bank = " 221000 Běžný úč", cash = " 211000 Pokladna", blank10 = S(10);
  // The text before the amounts is 59 characters long, 8 + 8 + 43 with a six-character key in the
  // brackets. The day line reaches the same column with 47 blanks, the date and " :".
  auto group = [](std::string_view key, std::string_view in, std::string_view out) {
    return S(8, '-') + "[" + std::string(key) + "]" + S(43, '-') + A13(in) + A13(out) + " " + S(46, '-');
  };
  auto day = [](std::string_view date, std::string_view in, std::string_view out) {
    return S(47) + std::string(date) + " :" + A13(in) + A13(out) + " " + S(46);
  };
  std::vector<std::string> expected = States("Počáteční stav", "1.000,00", "5.000,00", "6.000,00", false);
  // The date stands only on the first line of a day; later lines begin with blanks. The statement
  // line itself names 311000, yet 602000 is expected, the account on the line of the paid invoice
  // 2401. The day sums its groups: 1000 + 0 received, 300 + 200 paid.
  Append(expected,
         {kDetailedHeading,
          "10.01.24" + S(7) + "1" + " " + "      2401" + " " + PadU("Úhrada FA 2401", 16) + bank + A13("1.000,00") +
              A13("0,00") + A13("1.000,00") + " " + Caption("Tržby z prodeje služeb", "+", "602000"),
          S(15) + "1 " + blank10 + " " + PadU("Poplatky", 16) + bank + A13("0,00") + A13("300,00") + A13("300,00") +
              " " + Caption("Ostatní služby", "+", "518000"),
          group("     1", "1.000,00", "300,00"),
          S(15) + "2 " + blank10 + " " + PadU("Nákup materiálu", 16) + cash + A13("0,00") + A13("200,00") +
              A13("200,00") + " " + Caption("Spotřeba materiálu", "+", "501000"),
          group("     2", "0,00", "200,00"), day("10.01.2024", "1.000,00", "500,00"), "",
          // The end of January: the month line (empty in this layout) and
          // the balances.
          ""});
  // Cash 1000 - 200 = 800, bank 5000 + 1000 - 300 = 5700, together 6500.
  Append(expected, States("      Zůstatek", "800,00", "5.700,00", "6.500,00", true));
  // Both halves of the transfer carry the letter p and count in the day's sums, but not in income
  // or expenses. The transit items therefore come to 500 - 500 = 0, and the last line keeps 1000 -
  // 500 = 500 from January alone.
  Append(expected,
         {kDetailedHeading,
          "05.02.24" + S(7) + "3 " + blank10 + " " + "Převod do poklad" + bank + A13("0,00") + A13("500,00") +
              A13("500,00") + " " + Caption("Vnitřní zúčtování", "p", "395000"),
          group("     3", "0,00", "500,00"),
          S(15) + "4 " + blank10 + " " + PadU("Příjem z banky", 16) + cash + A13("500,00") + A13("0,00") +
              A13("500,00") + " " + Caption("Vnitřní zúčtování", "p", "395000"),
          group("     4", "500,00", "0,00"), day("05.02.2024", "500,00", "500,00"), "", "",
          S(34, '*') + " Průběžné položky celkem:" + A13("500,00") + A13("500,00") + " " + S(20, '*') +
              "> Zůstatek : " + A13("0,00"),
          S(59, '=') + A13("1.000,00") + A13("500,00") + " " + S(9, '=') + "> Příjmy mínus výdaje : " + A13("500,00")});
  // The transfer moves 500 from the bank to the cash, 800 + 500 and 5700 - 500, so the sum stays
  // at 6500.
  Append(expected, States("      Zůstatek", "1.300,00", "5.200,00", "6.500,00", true));
  // This line holds one blank and is not empty; the exact comparison tells the two apart.
  expected.push_back(" ");
  // The recapitulation on a page of its own (whose header repeats the
  // column heading).
  const std::string in30 = S(30);
  // With labels of 40 characters, the amount of 15 and five blanks fill the 60 characters of the #
  // rules.
  auto amount = [&in30](std::string_view label, std::string_view v) {
    return in30 + std::string(label) + A15(v) + "     ";
  };
  Append(expected, {kDetailedHeading, "", "", in30 + S(60, '#'), in30 + "  Příjmy",
                    amount("   - PZ - zahrnované   do základu daně :", "1.000,00"),
                    amount("   - PN - nezahrnované do základu daně :", "0,00"),
                    amount("                         Příjmy celkem :", "1.000,00"), in30 + "  Výdaje",
                    amount("   - VZ - zahrnované   do základu daně :", "500,00"),
                    amount("   - VN - nezahrnované do základu daně :", "0,00"),
                    amount("                         Výdaje celkem :", "500,00"), in30 + "  Průběžné položky",
                    amount("   - PP - průběžné položky .... příjem :", "500,00"),
                    amount("   - PV - průběžné položky ..... výdej :", "500,00"),
                    amount("               Průběžné položky rozdíl :", "0,00"),
                    in30 + "----------------------------------------------------------",
                    amount("                 * Příjmy mínus výdaje :", "500,00"), in30 + S(60, '#')});
  const std::vector<std::string> lines = Journal();
  EXPECT_EQ(lines, expected);
  // Names each differing line, as the comparison above only shows both lists whole. It stops at
  // the shorter list, so a missing last line is caught by that comparison alone.
  for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
    if (lines[i] != expected[i])
      ADD_FAILURE() << "line " << i << "\n got: [" << lines[i] << "]\nwant: [" << expected[i] << "]";
  EXPECT_TRUE(reports.empty());  // no difference between the totals
  EXPECT_EQ(viewed, 1);          // the journal, no protocol
  // The period ledger is only read: its running fields stay as they were.
  ASSERT_TRUE(OpenGeneralLedger());
  ASSERT_TRUE(FindLedgerAccount("211000"));
  // The journal closes the cash at 1300; the ledger must still hold the 1000 that FixtureYear gave
  // it.
  EXPECT_EQ(GeneralLedger().Record.CO_MADATI.ToDouble(), 1000);
  EXPECT_EQ(GeneralLedger().Record.CO_DAL.ToDouble(), 0);
}

TEST_F(TaxJournalTest, TheSimplifiedLayoutOfAYear) {
  // Selects the simplified layout and must be set before the run. SetUp puts it back to 0 for each
  // test.
  shell::InstallationRecord().JU_Special = 1;
  FixtureYear(true);
  Run(tmCashJournal);
  const std::string blank10 = S(10);
  // Here 42 characters stand before the columns in detail, group, day, month and total lines
  // alike, which makes lines of 132 with the 90 of C.
  auto group = [](std::string_view key, const std::string& columns) {
    return S(8, '.') + "[" + std::string(key) + "]" + S(25, '.') + " " + columns;
  };
  std::vector<std::string> expected = States("Počáteční stav", "1.000,00", "5.000,00", "6.000,00", false);
  // Cash plus bank equals transit plus non-tax plus income minus expenses: -200 + 700 = 1000 -
  // 500. Each month has a single day with documents, so the same columns serve its day line and
  // its month line.
  const std::string jan = C("-200,00", "700,00", "0,00", "0,00", "1.000,00", "500,00");
  const std::string feb = C("500,00", "-500,00", "0,00", "0,00", "0,00", "0,00");
  // Unlike the detailed layout, the date is repeated on each document line, the text is cut to 15
  // characters and no account is shown.
  Append(expected, {kSimpleHeading1, kSimpleHeading2,
                    "10.01.24" + S(6) + "1" + " " + "      2401" + " " + PadU("Úhrada FA 2401", 15) +
                        C("0,00", "1.000,00", "0,00", "0,00", "1.000,00", "0,00"),
                    "10.01.24" + S(6) + "1 " + blank10 + " " + PadU("Poplatky", 15) +
                        C("0,00", "-300,00", "0,00", "0,00", "0,00", "300,00"),
                    group("     1", C("0,00", "700,00", "0,00", "0,00", "1.000,00", "300,00")),
                    "10.01.24" + S(6) + "2 " + blank10 + " " + PadU("Nákup materiálu", 15) +
                        C("-200,00", "0,00", "0,00", "0,00", "0,00", "200,00"),
                    group("     2", C("-200,00", "0,00", "0,00", "0,00", "0,00", "200,00")),
                    S(30) + "10.01.2024 :" + jan, "", S(30) + "za 01.2024 :" + jan, ""});
  Append(expected, States("      Zůstatek", "800,00", "5.700,00", "6.500,00", true));
  // The transit column takes the sign of the money movement, -500 at the bank and 500 at the cash,
  // and ends at zero. The total line adds both months: cash -200 + 500 = 300, bank 700 - 500 =
  // 200.
  Append(expected,
         {kSimpleHeading1, kSimpleHeading2,
          "05.02.24" + S(6) + "3 " + blank10 + " " + "Převod do pokla" +
              C("0,00", "-500,00", "-500,00", "0,00", "0,00", "0,00"),
          group("     3", C("0,00", "-500,00", "-500,00", "0,00", "0,00", "0,00")),
          "05.02.24" + S(6) + "4 " + blank10 + " " + PadU("Příjem z banky", 15) +
              C("500,00", "0,00", "500,00", "0,00", "0,00", "0,00"),
          group("     4", C("500,00", "0,00", "500,00", "0,00", "0,00", "0,00")), S(30) + "05.02.2024 :" + feb, "",
          S(30) + "za 02.2024 :" + feb, "",
          "== Celkem za výpis " + S(22, '=') + " " + C("300,00", "200,00", "0,00", "0,00", "1.000,00", "500,00")});
  Append(expected, States("      Zůstatek", "1.300,00", "5.200,00", "6.500,00", true));
  // Receipts and payments are summed apart here, not netted: the bank paid 300 + 500 = 800 against
  // 1000 received. The cash and bank differences, 300 + 200, match the 500 of the tax row.
  Append(expected, {"Rekapitulace  :         Příjmy         Výdaje         Rozdíl", S(60, '*'),
                    "Pokladna      :" + A15("500,00") + A15("200,00") + A15("300,00"),
                    "Banka         :" + A15("1.000,00") + A15("800,00") + A15("200,00"),
                    "Průbežné pol. :" + A15("500,00") + A15("500,00") + A15("0,00"),
                    "Nedaňové      :" + A15("0,00") + A15("0,00") + A15("0,00"),
                    "Daňové        :" + A15("1.000,00") + A15("500,00") + A15("500,00"), S(60, '*')});
  const std::vector<std::string> lines = Journal();
  EXPECT_EQ(lines, expected);
  for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
    if (lines[i] != expected[i])
      ADD_FAILURE() << "line " << i << "\n got: [" << lines[i] << "]\nwant: [" << expected[i] << "]";
}

TEST_F(TaxJournalTest, AJournalNotFromTheFirstOfJanuaryHasNoStatesNoMonthsNoBalances) {
  // One day later than the fixture's default start, but still before the first document of 10
  // January, so no document falls out of the period.
  shell::InstallationRecord().ReportDateFrom = common::DMYToDate(2, 1, 2024);
  // The opening states are in the ledger, so their absence from the list comes from the start date
  // and not from missing data.
  FixtureYear(true);
  Run(tmCashJournal);
  const std::vector<std::string> lines = Journal();
  // Must stop the test here, because the next check reads the first line.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], kDetailedHeading);
  // Opening states and month balances share this caption, so one check rules out both.
  EXPECT_THAT(lines, Not(Contains(HasSubstr("Účet   Název účtu"))));
  EXPECT_THAT(lines, Contains(HasSubstr(" Průběžné položky celkem:")));
}

TEST_F(TaxJournalTest, DifferentTotalsAreReportedAndAnInterruptedJournalIsDeleted) {
  // A cash expense on an account outside every set: the expense total and
  // the classified expenses differ.
  AddCashDocument(2, "2", common::DMYToDate(10, 1, 2024), 0, 75, {{"311000", 75}}, "Záloha");
  Run(tmCashJournal);
  // Stops the test unless there is exactly one report, since the next checks index it.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Výdaje celkem jsou jiné než součet výdajů zahrnovaných a nezahrnovaných do "
                                    "základu daně."));
  // The expense total is 75 and the classified expenses are 0, so the difference is 75 too.
  EXPECT_THAT(reports[0], HasSubstr("75,00"));
  EXPECT_THAT(ProtocolLines(), Contains(HasSubstr("účet nezařazen : 311000")));

  // A run the user broke off: its journal is deleted, not shown.
  viewed = 0;
  // Run leaves its work state allocated for inspection; it is freed and allocated anew so that
  // nothing of the first run carries over.
  FreeTaxJournalWork();
  AllocTaxJournalWork();
  // The steps are called one by one here because Run goes straight through and leaves no point at
  // which to set the abort flag.
  ASSERT_TRUE(OpenTaxJournalFiles());
  ASSERT_TRUE(OpenCashJournalOutput());
  // Set after the output is open and before it is finished, as finishing is the step that has to
  // see it.
  TaxWork().abort = true;
  FinishCashJournalOutput();
  CloseTaxJournalFiles();
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(shell::GetTaxRecordsExportName(1), e));
  EXPECT_EQ(viewed, 0);
}

}  // namespace
}  // namespace orb::ledger::test
