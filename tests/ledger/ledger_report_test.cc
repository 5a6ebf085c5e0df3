// The general-ledger report: the filled amounts, the summary form over the
// ledger of a month (lines, total, difference, opening state, the result
// breakdown), the subtotals by synthetic account, the natural accounts
// outside the total, and the itemised form with the bookings of an account.
#include "ledger/reports/ledger_report.h"

#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/synthetic_accounts.h"
#include "common/periods.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_files.h"
#include "ledger/reports/account_cards.h"
#include "ledger/reports/journal.h"
#include "ledger/screens/report_conditions_dialogs.h"
#include "ledger/ledger_reports_fixture.h"
#include "ledger/screens/ledger_report_finish.h"
#include "platform/keys.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"

namespace orb::ledger::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

// Prints reports over ledger records and bookings built by the fixture and compares the lines of
// the written file. A test sets its switches, adds records, sorts the linking file if bookings are
// printed by index, opens a report, prints, and calls CloseAndRead, which closes the file before
// reading it. The switches and the month type are shared state read by the printing code, so they
// have to be set before the call that depends on them.
class LedgerReportTest : public TLedgerReportsTest {
 protected:
  // The month of the road: opening states, the four documents posted.
  void MonthLedger() {
    // The amounts are opening debit and credit, then the month's debit and credit. Both pairs
    // balance: 10.000 + 50.000 = 60.000 at the opening, and 1.210 + 5.000 + 105 + 500 + 3.000 =
    // 9.815 = 605 + 3.000 + 210 + 6.000 for the month. A change to one amount alone breaks the
    // zero difference line and the totals expected below.
    AddLedger("211000", 10000, 0, 1210, 605);
    AddLedger("221000", 50000, 0, 5000, 3000);
    AddLedger("343000", 0, 0, 105, 210);
    AddLedger("411000", 0, 60000, 0, 0);
    AddLedger("501000", 0, 0, 500, 0);
    AddLedger("518000", 0, 0, 3000, 0);
    AddLedger("602000", 0, 0, 0, 6000);
  }
};

TEST_F(LedgerReportTest, FilledAmountsKeepABlankAtEachEnd) {
  // Each text is 15 characters wide, and the fill takes what the number leaves, less one blank on
  // either side. 0,00 has four characters, so eleven remain: a blank, nine fills, a blank. A minus
  // sign counts as part of the number, so -9.815,00 leaves six.
  struct TCase {
    char fill;
    double amount;
    const char* text;
  } cases[] = {
      {'*', 12345.5, " **** 12.345,50"},  // six leading blanks: a blank, four fills, a blank
      {'*', 1234.5, " ***** 1.234,50"},  {'#', 0, " ######### 0,00"},     {'*', 60000, " **** 60.000,00"},
      {' ', 605, "         605,00"},     {'=', -9815, " ==== -9.815,00"},
  };
  for (const TCase& c : cases) EXPECT_EQ(KamenickyToUtf8(FormatAmountFilled(c.fill, c.amount)), c.text) << c.amount;
}

TEST_F(LedgerReportTest, SummaryOfTheMonthBalancesAndBreaksDownTheResult) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHK_XXXXXX = 1;
  // Asks for the breakdown under the difference line. The subtotals test does not set it, and its
  // expected lines end with the difference.
  ins.VysledekHK = 1;
  MonthLedger();
  // Passing a header procedure makes CloseAndRead drop the five page-header lines, so the first
  // line left is the summary's own heading.
  OpenReport(PrintLedgerSummaryHeader);
  PrintLedgerSummary();
  const std::vector<std::string> lines = CloseAndRead();

  const std::string z = A("0,00");
  // An account with an opening state has a starred line before its own; 343000, 501000, 518000 and
  // 602000 have none. The last pair is the balance on one side only: 10.000 + 1.210 - 605 = 10.605
  // debit for 211000, 105 - 210 = 105 credit for 343000. The balances add up to 66.105 on each
  // side, and the result is 6.000 - 500 - 3.000 = 2.500.
  const std::string expected[] = {
      "*211000**" + std::string(" **** 10.000,00") + " ********* 0,00 **",
      " 211000  " + z + z + " " + A("1.210,00") + A("605,00") + " " + A("1.210,00") + A("605,00") + " " +
          A("10.605,00") + z,
      "*221000**" + std::string(" **** 50.000,00") + " ********* 0,00 **",
      " 221000  " + z + z + " " + A("5.000,00") + A("3.000,00") + " " + A("5.000,00") + A("3.000,00") + " " +
          A("52.000,00") + z,
      " 343000  " + z + z + " " + A("105,00") + A("210,00") + " " + A("105,00") + A("210,00") + " " + z + A("105,00"),
      "*411000**" + std::string(" ********* 0,00 **** 60.000,00 **"),
      " 411000  " + z + z + " " + z + z + " " + z + z + " " + z + A("60.000,00"),
      " 501000  " + z + z + " " + A("500,00") + z + " " + A("500,00") + z + " " + A("500,00") + z,
      " 518000  " + z + z + " " + A("3.000,00") + z + " " + A("3.000,00") + z + " " + A("3.000,00") + z,
      " 602000  " + z + z + " " + z + A("6.000,00") + " " + z + A("6.000,00") + " " + z + A("6.000,00"),
      "Poč.stav* **** 60.000,00 **** 60.000,00",
      " Celkem # ######### 0,00 ######### 0,00  ##### 9.815,00 ##### 9.815,00  ##### 9.815,00 ##### 9.815,00 "
      " #### 66.105,00 #### 66.105,00",
      " Rozdíl: " + z + z + " " + z + z + " " + z + z + " " + z + z,
      "",
      "=== Výsledek ======== na počátku období ============== za běžné období ============== od počátku roku "
      "==============================",
      "(1) Provozní .......... " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00"),
      "(2) Finanční .......... " + z + std::string(16, ' ') + z + std::string(16, ' ') + z,
      "(3) Mimořádný ......... " + z + std::string(16, ' ') + z + std::string(16, ' ') + z,
      "(*) HV před zdaněním .. " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00"),
      "(4) Ostatní ........... " + z + std::string(16, ' ') + z + std::string(16, ' ') + z,
      "** Hospodářský výsledek " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00"),
      std::string(132, '-'),
      "Nezapočitatelné náklady " + z + std::string(16, ' ') + z + std::string(16, ' ') + z,
      "Nezapočitatelné výnosy  " + z + std::string(16, ' ') + z + std::string(16, ' ') + z,
      "***** Upravený výsledek " + z + std::string(16, ' ') + A("2.500,00") + std::string(16, ' ') + A("2.500,00"),
      std::string(132, '='),
  };
  // Has to stop the test when lines are lacking, because the headings are indexed and the
  // comparison starts at begin() + 3.
  ASSERT_GE(lines.size(), 3u);
  // The three heading lines of the summary sit under the page header.
  EXPECT_EQ(lines[0].rfind(std::string(22, ' ') + "Počáteční stav" + std::string(17, ' ') + "Měsíční obraty", 0), 0u);
  EXPECT_EQ(lines[1].rfind("  SUAU" + std::string(15, ' ') + "MD            DAL", 0), 0u);
  EXPECT_EQ(lines[2], std::string(132, '='));
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 3, lines.end()), ElementsAreArray(expected));
}

TEST_F(LedgerReportTest, SyntheticSubtotalsFollowTheirAccountsAndZeroSumsStaySilent) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHK_XXXXXX = 1;
  ins.InsSumHK_XXX = 1;
  AddLedger("501100", 0, 0, 100, 0);
  AddLedger("501200", 0, 0, 50, 0);
  AddLedger("502000", 0, 0, 7, 0);
  AddLedger("503000", 0, 0, 0, 0);    // a zero subtotal prints no line
  AddLedger("901000", 0, 0, 999, 0);  // natural: printed, not in the total
  // Without a header procedure nothing is dropped on reading, so the first line here is already an
  // account line.
  OpenReport();
  PrintLedgerSummary();
  const std::vector<std::string> lines = CloseAndRead();
  // The first nine characters of each line (UTF-8: a character is a lead
  // byte with its continuation bytes).
  std::vector<std::string> labels;
  // Cutting at nine bytes would split the rule characters, which take three bytes each in UTF-8.
  // The inner loop therefore moves past continuation bytes (10xxxxxx): "[501]────" is nine
  // characters but 5 + 4 * 3 = 17 bytes.
  for (const std::string& l : lines) {
    size_t end = 0;
    for (int n = 0; n < 9 && end < l.size(); ++n)
      for (++end; end < l.size() && (uint8_t(l[end]) & 0xC0) == 0x80;) ++end;
    labels.push_back(l.substr(0, end));
  }
  const std::string s = "───";
  const std::vector<std::string> expected = {" 501100  ",       " 501200  ", "[501]" + s + "─", " 502000  ",
                                             "[502]" + s + "─", " 503000  ", " 901000  ",       "[901]" + s + "─",
                                             " Celkem #",       " Rozdíl: "};
  EXPECT_THAT(labels, ElementsAreArray(expected));
  const std::string total =
      *std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind(" Celkem", 0) == 0; });
  // 100 + 50 + 7 = 157. The amount is searched for with its fill, so a longer number that merely
  // ends in 157,00 does not match.
  EXPECT_NE(total.find(" ####### 157,00"), std::string::npos) << total;
  EXPECT_EQ(total.find("999"), std::string::npos) << "the natural account stays out of the total";
}

TEST_F(LedgerReportTest, NamesStandAboveTheAccountsAndTheirSums) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHK_XXXXXX = 1;
  ins.InsHK_Texty = 1;
  ins.PosunNazvuHK = 1;
  ins.InsSumHK_XXX = 1;
  LedgerNamesOfSums() = 1;
  // Both lists have to be open before the records are added, since the adds go through their file
  // pointers, and they stay open while the report looks up the names.
  codelists::OpenChartOfAccounts();
  codelists::OpenSyntheticAccounts();
  codelists::TAccountRecord a{};
  a.SuAu = "501000";
  a.Name = "Spotřeba materiálu"_kam;
  codelists::NormalizeAccountRecord(a);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&a)));
  codelists::TSyntheticAccountRecord y{};
  y.Code = "501";
  y.Name = "Spotřeba"_kam;
  codelists::NormalizeSyntheticRecord(y);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::SyntheticList().File, reinterpret_cast<uint8_t*>(&y)));
  AddLedger("501000", 0, 0, 10, 0);
  // This account is left out of the chart on purpose: its name line has to show the text for an
  // unknown account instead of a name.
  AddLedger("502000", 0, 0, 20, 0);
  OpenReport();
  PrintLedgerSummary();
  const std::vector<std::string> lines = CloseAndRead();
  // The lists are closed before the line-count assertion, which would leave the test at once on
  // failure and skip the closing.
  codelists::CloseSyntheticAccounts();
  codelists::CloseChartOfAccounts();
  ASSERT_GE(lines.size(), 6u);
  const std::string indent(10, ' ');
  EXPECT_EQ(lines[0], indent + "Spotřeba materiálu");
  EXPECT_EQ(lines[1].rfind(" 501000  ", 0), 0u);
  // The subtotal of 501, its name above it, comes with the next synthetic account.
  EXPECT_EQ(lines[2], indent + "Spotřeba");
  EXPECT_EQ(lines[3].rfind("[501]───", 0), 0u);
  EXPECT_EQ(lines[4], indent + "Účet není v číselníku !");
  EXPECT_EQ(lines[5].rfind(" 502000  ", 0), 0u);
}

TEST_F(LedgerReportTest, ItemisedFormListsTheBookingsOfEachAccount) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsTextHK = 1;
  ins.InsTextUK = 1;
  // Narrows the fixture's "0..9" to accounts starting with 211. 602000 has both a ledger record
  // and a booking, so only this set keeps it out of the report.
  ins.UctyHlavniKniha = "211";
  AddLedger("211000", 10000, 0, 1210, 605);
  AddLedger("602000", 0, 0, 0, 6000);
  AddBooking("211000", "602000", 1000, 0, "1", "Tržba"_kam);
  AddBooking("211000", "501000", 0, 500, "2", "Nákup"_kam);
  AddBooking("602000", "211000", 0, 1000, "1", "Tržba"_kam);
  // Month type 22 keys the index by account and then by document number, which puts document 1
  // before document 2 under 211000. It has to follow the bookings and precede the printing, which
  // gets no walk here and so goes by the index.
  SortFor(22);
  OpenReport();
  PrintLedgerItemised(link);
  const std::vector<std::string> lines = CloseAndRead();
  ASSERT_GE(lines.size(), 13u);
  // The heading text has 32 characters, and blanks fill it up to the page width of 132.
  EXPECT_EQ(lines[0], "211000 - Účet není v číselníku !" + std::string(132 - 32, ' '));
  EXPECT_EQ(lines[1], std::string(64, '-') + " MD " + std::string(11, '-') + " DAL " + std::string(48, '-'));
  // The captions of the amount lines all end at column 52, so their indents differ with their
  // length: 21 + 31 here, 19 + 33 for the month's opening, 37 + 15 for the turnover and 43 + 9 for
  // the balance.
  EXPECT_EQ(lines[2],
            std::string(21, ' ') + "Počáteční stav na začátku roku " + A("10.000,00") + " " + A("0,00") + " ");
  EXPECT_EQ(lines[3], std::string(19, ' ') + "Počáteční stav na začátku měsíce " + A("0,00") + " " + A("0,00") + " ");
  EXPECT_EQ(lines[4], std::string(132, '-'));
  EXPECT_EQ(lines[5].rfind(" SUAU   DOKLAD    FAKTURA DATUM    OBDOBÍ  SUAU-s", 0), 0u);
  EXPECT_EQ(lines[6], " 211000      1          0 15.03.24 03-2024 602000 " + A("1.000,00") + " " + A("0,00") +
                          " DA+ Tržba" + std::string(39, ' '));
  // The first 50 characters reach through the counter account and its blank. They are all ASCII,
  // so counting bytes is right here.
  EXPECT_EQ(lines[7].substr(0, 50), " 211000      2          0 15.03.24 03-2024 501000 ");
  // The turnover is the ledger record's, not the sum of the bookings listed above it, which is
  // 1.000 and 500. The balance below follows from the same record: 10.000 + 1.210 - 605 = 10.605.
  EXPECT_EQ(lines[9], std::string(37, ' ') + "Měsíční obraty " + A("1.210,00") + " " + A("605,00") + " ");
  EXPECT_EQ(lines[11], std::string(43, ' ') + "Zůstatek " + A("10.605,00") + " " + A("0,00") + " ");
  EXPECT_EQ(lines[12], std::string(132, '='));
  // The dash matters: 602000 also appears as a counter account in a booking line, and only an
  // account heading has " - " after the number.
  EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("602000 - "))));
}

// The journal, the cards and the itemised ledger walked over the linking
// file read in record order (its index left in another order) give the
// lines they give by the index sorted in their order: among the ledger's
// accounts one without bookings and one outside the set, bookings of an
// account the ledger lacks before, between and after them, and bookings of
// one key from records far apart. Each walk carries only the bytes of the
// records its report reads: a booking with every field a report prints set
// (invoice, correction, foreign currency, cost centre) shows a byte left out.
TEST_F(LedgerReportTest, WalkedReportsGiveTheLinesOfTheSortedIndex) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsTextHK = 1;
  ins.InsTextUK = 1;
  ins.InsKarty_Total = 1;
  CardForeignCurrencyLine() = 1;
  // Takes in 211000, 311000 and 602000 and leaves out 501000, although that account has a ledger
  // record and a booking.
  ins.UctyHlavniKniha = "2..3,6";
  ReportLinkFileKind() = lfPeriod;
  AddLedger("211000", 10000, 0, 1210, 605);
  AddLedger("311000", 0, 0, 0, 0);
  AddLedger("501000", 0, 0, 500, 0);
  AddLedger("602000", 0, 0, 0, 6000);
  // The bookings are added out of account order, so record order and key order differ. 111000,
  // 401000 and 999000 have no ledger record and sort before, between and after those that do. The
  // two equal bookings of 211000, document 3, become records 2 and 8.
  AddBooking("602000", "211000", 0, 1000, "3", "Tržba"_kam);
  AddBooking("211000", "602000", 1000, 0, "3", "Tržba"_kam);
  AddBooking("111000", "211000", 7, 0, "9");
  AddBooking("501000", "211000", 500, 0, "2", "Nákup"_kam);
  AddBooking("211000", "501000", 0, 500, "2", "Nákup"_kam);
  AddBooking("401000", "602000", 0, 8, "9");
  AddBooking("999000", "211000", 3, 0, "9");
  AddBooking("211000", "602000", 1000, 0, "3", "Tržba"_kam);
  AddBooking("211000", "602000", 210, 0, "1", "Záloha"_kam, "12");
  {
    // Built by hand because AddBooking has no parameters for the correction, the foreign currency
    // and several of the numbered fields. The amounts agree with each other: 100 at a rate of
    // 25,125 gives 2.512,50.
    TLinkRecord r;
    ClearLinkRecord(r);
    SetLinkRecordField(r, 1, "211000");
    SetLinkRecordField(r, 2, "602000");
    SetLinkRecordField(r, 3, "FV+");
    SetLinkRecordField(r, 4, "     4");
    SetLinkRecordField(r, 6, "Z1");
    SetLinkRecordField(r, 10, "   77");
    SetLinkRecordField(r, 11, "OJ");
    SetLinkRecordField(r, 15, "Faktura v eurech");
    SetLinkRecordField(r, 17, "2024000123");
    r.MD = 2512.5;
    r.DATUM = common::DMYToDate(20, 3, 2024);
    r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
    r.CorrectionKind = 1;
    r.CM_KOD = "EUR";
    r.CM_KURZ = 25.125;
    r.CM_MADATI = 100;
    ASSERT_TRUE(AppendLinkRecord(link, r));
  }
  TKeyFlags flags{};
  TKeyConditionSets sets;
  const auto cards = [&](uint8_t textForm) {
    // textForm is captured by value because the returned function outlives the call that made it.
    // The form is set on every run, so the walked and the indexed report of one comparison use the
    // same one.
    return [&, textForm](TLinkKeyWalk* walk) {
      ins.InsTextUK = textForm;
      PrintAccountCardsBody(link, LowestKeyRange(), HighestKeyRange(), flags, sets, walk);
    };
  };
  // bodies, reads and types are parallel: k / 2 picks the same report in all three, so an entry
  // added or moved in one has to change in the others too.
  const std::function<void(TLinkKeyWalk*)> bodies[] = {
      [&](TLinkKeyWalk* walk) { PrintAccountingJournalBody(link, walk); }, cards(1), cards(0),
      [&](TLinkKeyWalk* walk) { PrintLedgerItemised(link, walk); }};
  const TLinkReads reads[] = {AccountingJournalReads(), AccountCardReads(true), AccountCardReads(true),
                              AccountCardReads(false)};
  const uint8_t types[] = {21, 22, 22, 22};
  // Each walk with the report's own copies of its stretches and with the
  // list copied stretch by stretch.
  for (int k = 0; k < 8; ++k) {
    // Sorting for type 1 and then only switching the month type leaves an index in the wrong order
    // for the report, so the walk has to read the records. FromIndex confirms it; otherwise the
    // comparison below could set the index against itself.
    SortFor(1);
    SetCurrentMonthType(types[k / 2]);
    // An even k passes the report's reads as they are, an odd k only their list of stretches. So k
    // = 5 is the third report, the cards with text form 0, copied stretch by stretch.
    TLinkKeyWalk walk(link, k % 2 == 0 ? reads[k / 2] : TLinkReads(reads[k / 2].stretches));
    ASSERT_TRUE(walk.Prepare());
    EXPECT_FALSE(walk.FromIndex());
    OpenReport();
    bodies[k / 2](&walk);
    const std::vector<std::string> walked = CloseAndRead();
    SortFor(types[k / 2]);
    OpenReport();
    bodies[k / 2](nullptr);
    EXPECT_EQ(walked, CloseAndRead()) << "report " << k / 2 << (k % 2 == 0 ? "" : ", stretch by stretch");
    // Two empty reports would be equal too, so a least length is required.
    EXPECT_GE(walked.size(), 9u) << "report " << k / 2;
  }
  // No sort is needed here: the last pass of the loop left the index sorted for type 22, which is
  // the ledger's order.
  OpenReport();
  PrintLedgerItemised(link);
  const std::vector<std::string> lines = CloseAndRead();
  EXPECT_THAT(lines, Contains("311000 - Účet není v číselníku !" + std::string(132 - 32, ' ')));
  EXPECT_THAT(lines, Contains(::testing::HasSubstr("602000 - ")));
  EXPECT_THAT(lines, Not(Contains(::testing::HasSubstr("501000 - "))));
  CardForeignCurrencyLine() = 0;
}

// The account tests remembered by account answer as the tests themselves,
// asked one by one or both at once, in any order, for accounts of six
// digits and others.
TEST_F(LedgerReportTest, RememberedAccountTestsAnswerAsTheTestsThemselves) {
  const std::string set = "2..6,901000";
  // The repeated accounts are there to be answered a second time by the same object, not next to
  // their first use but after others. The set holds both a range and the single account 901000,
  // and 711000 falls outside it.
  const std::vector<std::string> accounts = {"211000", "901000", "602000", "711000", "211000", "901000",
                                             "12345",  "ABCDEF", "999999", "602000", "711000"};
  for (int order = 0; order < 2; ++order) {
    // New objects for each order, so that the second pass cannot answer from what the first one
    // remembered.
    TReportAccountTests apart(set), both(set);
    for (const std::string& a : accounts) {
      const bool inSet = codelists::AccountMatchesSet(a, set), natural = codelists::IsNaturalAccount(a);
      // Starts as the opposite of the right answer, so a call that leaves it unwritten fails the
      // check below.
      bool bothNatural = !natural;
      EXPECT_EQ(both.InSet(a, bothNatural), inSet) << a;
      EXPECT_EQ(bothNatural, natural) << a;
      if (order == 0) {
        EXPECT_EQ(apart.InSet(a), inSet) << a;
        EXPECT_EQ(apart.Natural(a), natural) << a;
      } else {
        EXPECT_EQ(apart.Natural(a), natural) << a;
        EXPECT_EQ(apart.InSet(a), inSet) << a;
      }
    }
  }
}

// The page headers' remembered caption follows the period and the
// balance-sheet month it is made of.
TEST_F(LedgerReportTest, TheRememberedCaptionFollowsThePeriodAndTheBalanceMonth) {
  common::TPeriodSettings& p = common::PeriodSettings;
  const common::TPeriodSettings kept = p;
  // The steps repeat a pair, then change the month alone, the period alone, and finally both. A
  // caption remembered under only one of the two values would go stale at one of the single
  // changes.
  for (const auto& [period, month] : std::vector<std::pair<std::string, std::string>>{
           {"03-24", "12"}, {"03-24", "12"}, {"03-24", "06"}, {"08-24", "06"}, {"08-25", "12"}}) {
    p.ucetniObdobi = period;
    p.rozvahovyMesic = month;
    EXPECT_EQ(ReportFiscalYearCaption(), common::FiscalYearCaption()) << period << " " << month;
  }
  // The settings are global, so the copy goes back at the end. The checks in the loop are EXPECT,
  // which do not leave the test early and skip this.
  p = kept;
}

TEST_F(LedgerReportTest, AStoppedReportIsDeletedAndAFinishedOneShown) {
  int shown = 0;
  print::ViewerHooks().ViewerKey.Set([&shown] {
    ++shown;
    return platform::kKeyEsc;
  });
  // The stopped pass runs first because the counter is never reset: it has to be still 0 after
  // that pass and 1 after the finished one.
  for (bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "stopped" : "finished");
    ASSERT_TRUE(OpenLedgerReport(46, PrintLedgerReportHeader));
    // The name is copied before the report is finished, so the check on the file does not depend
    // on what the output state holds afterwards.
    const std::string name = print::ReportOutput().ReportFileName;
    print::WriteReportLine("x");
    ProcessingStopped() = stopped;
    Keys().Key(platform::kKeyEnter);  // the closing "press any key"
    FinishLedgerReport(0);
    platform::TDosError e{};
    EXPECT_EQ(platform::FileExists(name, e), !stopped);
    EXPECT_EQ(shown, stopped ? 0 : 1);
  }
}

}  // namespace
}  // namespace orb::ledger::test
