// The fixed asset reports: the conditions block's ranges and the variant
// remembered in PODM_MAJ.INI, the report files of the state, depreciation,
// general-ledger and posting reports over a small unit (their lines as the
// layouts give them), and the card print's field procedure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/core/asset_posting.h"
#include "asset_posting_fixture.h"
#include "assets/core/asset_card_print.h"
#include "assets/core/asset_report_lines.h"
#include "assets/core/asset_reports.h"
#include "assets/core/depreciation.h"
#include "common/amount_pictures.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/marks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"

namespace orb::assets::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The source literals are UTF-8 while the report files hold Kamenický text, one byte per
// character. An expected line with accents has to pass through here first, or neither its bytes
// nor its length would match the file.
std::string K(std::string_view utf8) { return Utf8ToKamenicky(utf8); }
// Expected amounts take their format from the shared picture code, so a comparison made with A
// checks the value and the column width. The decimal comma and the digits themselves are pinned by
// the literals in the group lines, such as "160000,00".
std::string A(double v, int width) { return common::FormatNumberPicture(common::AmountPrintPictureWidth(width), v); }
std::string Blanks(size_t n) { return std::string(n, ' '); }

class AssetReportsTest : public AssetPostingFixture {
 protected:
  // The base fixture comes first because the rest builds on its environment. The classification
  // list stays open for the whole test, and TearDown closes it.
  void SetUp() override {
    AssetPostingFixture::SetUp();
    print::ResetReportOutput();
    // Instead of showing a report, the viewer's hook records the file name, so a test can check
    // which file was offered or that none was. The lambda holds this, so TearDown must reset the
    // hook before the fixture object is destroyed.
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
    OpenAssetList(TAssetListId::Classification);
  }
  // Undoes SetUp in reverse, with the base fixture last, so that nothing set here outlives the
  // environment it was set in.
  void TearDown() override {
    CloseAssetList(TAssetListId::Classification);
    print::ViewerScreen().Show.Reset();
    print::ResetReportOutput();
    AssetPostingFixture::TearDown();
  }
  // Takes the fixture's MachineCard and overrides the fields the reports print or group by. The
  // inventory number may be given short: "1" becomes "       1", eight wide. The account and
  // dimension codes below are written at full width already.
  static TAssetCard Card(std::string_view inventory, std::string_view name, std::string_view skp, std::string_view os,
                         double price) {
    TAssetCard c = MachineCard();
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    c.MANAZEV = name;
    c.MASKP = skp;
    c.MAOS = os;
    // All four prices get one value, so the accounting and tax prices never differ on these cards.
    // The general-ledger test depends on that: a difference would bring a further account into its
    // lines.
    c.MACELKUCEN = c.MACELKDCEN = c.MAUPORICEN = c.MADPORICEN = price;
    c.MASTREDISK = "    1";
    c.MAVYKON = "   2";
    c.MASTROJ = "   3";
    c.MAUCETST = "022000";
    // Normalising comes last so that it sees the overridden fields and not those of MachineCard.
    NormalizeAssetCard(c);
    return c;
  }
  // The report file's lines without their printer codes (the page header's
  // block of firm, date and time goes out through the shell's title hooks,
  // which these tests leave unset).
  static std::vector<std::string> Body(const std::string& dosName) {
    // Splits the file at CR LF and strips the codes from each line separately. Empty lines are
    // kept, because the layouts use them as spacers: "a\r\n\r\nb" gives "a", "" and "b". A file
    // that ends in CR LF gives no extra empty line at the end.
    std::string text = ReadFile(dosName);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      // A last line without CR LF runs to the end of the text. Position at then lands two past the
      // end, which stops the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      print::StripPrintCodes(line);
      lines.push_back(line);
      at = end + 2;
    }
    return lines;
  }
  // The report run over the open state table.
  template <class Run>
  void WithState(Run run) {
    // A failed ASSERT returns from this helper only: the report is not run, the failure is
    // recorded, and the calling test carries on. The table is closed before the caller reads the
    // report file.
    ASSERT_TRUE(OpenAssetState(0, false, 0));
    run();
    CloseAssetState();
  }
  // Builds the block that closes a report run with the default card ranges: two empty lines, the
  // heading, then one line for each range. Reports that print ranges of their own above these take
  // the list from its fourth entry, skipping the first three. stateAccount is true for the state
  // report alone.
  static std::vector<std::string> CardConditions(bool stateAccount) {
    std::vector<std::string> l = {"", "", K(" Podmínky výpisu ")};
    // Labels end at column 18, with blanks in front making up the difference: 7 + 11 for the asset
    // type, 2 + 16 for the inventory number. Lower bounds are right-aligned in 10 characters,
    // upper bounds are printed without padding.
    l.push_back("       Typ majetku od : " + Blanks(9) + "0  do : 9");
    l.push_back(K("  Inventární číslo od : ") + Blanks(9) + "0  do : 99999999");
    // The classification bounds go through the mask of the code. The default "     0" becomes "  -
    // - 0", which two more blanks bring to 10 characters, and "999999" becomes "99-99-99".
    l.push_back("               SKP od : " + Blanks(4) + "-  - 0  do : 99-99-99");
    l.push_back(K("          Umístění od : ") + Blanks(9) + "0  do : 999999");
    if (stateAccount) l.push_back(K("        Účet stavu od : ") + "    000000  do : 999999");
    // Dimension names come from the program's settings and not from a literal, so the expected
    // line follows them. The widths 9 and 5 go with 9 and 13 leading blanks to reach the same
    // label column of 18.
    l.push_back(Blanks(9) + DimensionColumnText(3, 9) + " od : " + Blanks(9) + "0  do : 99999");
    l.push_back(Blanks(13) + DimensionColumnText(4, 5) + " od : " + Blanks(9) + "0  do : 9999");
    l.push_back(Blanks(13) + DimensionColumnText(6, 5) + " od : " + Blanks(9) + "0  do : 9999");
    return l;
  }

  // The straight-line card of 100000 (group 1, 20 000 a year): its tax months
  // as the decimal oracle gives them (fixtures/depreciation_expected.txt).
  static TAssetCard StraightLineCard() {
    TAssetCard c = MachineCard();
    // Eight months of 1667 and four of 1666 make 13336 + 6664 = 20000, the exact yearly amount.
    // The higher months come first, so the year to date in January is 1667 and in December 20000.
    const double months[12] = {1667, 1667, 1667, 1667, 1667, 1667, 1667, 1667, 1666, 1666, 1666, 1666};
    for (int i = 0; i < 12; ++i) c.MADOOPR[i] = months[i];
    c.MADODPISU = common::DMYToDate(31, 1, 2025);
    return c;
  }

  // File names passed to the viewer, in order. Tests that run a report several times clear it
  // before each run, so the count covers that run alone.
  std::vector<std::string> viewed;
};

// ---- The conditions block --------------------------------------------------------------

TEST_F(AssetReportsTest, EveryRunStartsFromTheFullDefaultRangesOfItsReport) {
  // Default bounds are padded to the width of their field: 8 for the inventory number, 6 for the
  // classification, 5 for the cost centre, 4 for the machine. The state account is the exception
  // that starts with zeros and not blanks. A range the report does not have must come out empty at
  // both ends.
  const struct {
    TAssetReportKind kind;
    TAssetRange range;
    const char *from, *to;
  } cases[] = {
      {arkState, arType, "0", "9"},
      {arkState, arInventory, "       0", "99999999"},
      {arkState, arSkp, "     0", "999999"},
      {arkState, arStateAccount, "000000", "999999"},
      {arkState, arCostCentre, "    0", "99999"},
      {arkState, arMachine, "   0", "9999"},
      {arkInventory, arStateAccount, "", ""},  // no state-account range there
      {arkRetired, arPeriod, "01-25", "01-25"},
      {arkRetired, arKind, " 0", "99"},
      {arkRetired, arDocument, "     0", "999999"},
      {arkMovements, arPeriod, "01-25", "01-25"},
      {arkPosting, arInventory, "       0", "99999999"},
      {arkPosting, arPerformance, "   0", "9999"},
      {arkPosting, arType, "", ""},
  };
  for (const auto& t : cases) {
    TAssetReportConditions c = NewAssetReportConditions(t.kind, 'U');
    // Both ends are filled first, so a range that the reset merely skipped would still read
    // "typed" and fail, including those expected to be empty.
    c[t.range] = {"typed", "typed"};
    ResetAssetReportRanges(c);
    EXPECT_EQ(c[t.range].From, t.from) << int(t.kind) << "/" << int(t.range);
    EXPECT_EQ(c[t.range].To, t.to) << int(t.kind) << "/" << int(t.range);
  }
}

TEST_F(AssetReportsTest, EditedCodeRangesAreRightAlignedTheTypeClassificationAndAccountStayAsTyped) {
  TAssetReportConditions c = NewAssetReportConditions(arkState, 'U');
  ResetAssetReportRanges(c);
  // Leading zeros go before the alignment: "0045" becomes "      45", the form in which card
  // numbers are stored.
  c[arInventory] = {"12", "0045"};
  c[arLocation].From = "7";
  // These three work as prefixes, so padding would change their meaning. "31" covers "310000", but
  // "    31" would sort below it, since a blank comes before the digits.
  c[arSkp].From = "31";
  c[arStateAccount].From = "022";
  c[arType].From = "1";
  NormalizeAssetReportRanges(c);
  EXPECT_EQ(c[arInventory].From, "      12");
  EXPECT_EQ(c[arInventory].To, "      45");
  EXPECT_EQ(c[arLocation].From, "     7");
  EXPECT_EQ(c[arSkp].From, "31");
  EXPECT_EQ(c[arStateAccount].From, "022");
  EXPECT_EQ(c[arType].From, "1");
}

TEST_F(AssetReportsTest, TheRememberedVariantIsReadClampedAndWrittenBack) {
  const std::string ini = AssetFileName(0);
  // Missing: variant 0, and the key is added.
  EXPECT_EQ(ReadAssetReportType(arkState), 0);
  // Reading has a side effect: a missing key is written to the file with its default.
  EXPECT_THAT(ReadFile(ini), HasSubstr("TypSestavyStav=0"));
  // Reading and clamping are separate steps. The reader returns the stored number as it is, even 7
  // or -2, and text that is no number gives 0. The clamp then brings it into the report's
  // variants: 7 becomes 5 for the state report, 4 becomes 2 for the inventory, and -2 becomes 0.
  const struct {
    TAssetReportKind kind;
    const char* stored;
    int8_t read, used;
  } cases[] = {
      {arkState, "7", 7, 5},     {arkState, "3", 3, 3},     {arkState, "x", 0, 0},        {arkState, "-2", -2, 0},
      {arkInventory, "4", 4, 2}, {arkMovements, "1", 1, 1}, {arkDepreciation, "9", 9, 4}, {arkPosting, "3", 3, 3},
  };
  for (const auto& t : cases) {
    common::TIniFile f;
    // The file is loaded anew on every pass, so the change is made to what is on disk at that
    // moment, and the value is then read back through the reports' own reader.
    common::LoadIniFile(f, ini);
    common::WriteIniValue(f, AssetReportSpec(t.kind).Section, AssetReportSpec(t.kind).Key, t.stored);
    common::SaveIniFile(f);
    const int8_t read = ReadAssetReportType(t.kind);
    EXPECT_EQ(read, t.read) << t.stored;
    EXPECT_EQ(ClampAssetReportType(t.kind, read), t.used) << t.stored;
  }
  // Stored as "1".."last", anything else as "0"; the ledger keeps none.
  WriteAssetReportType(arkState, 4);
  EXPECT_EQ(ReadAssetReportType(arkState), 4);
  // Writing does not clamp as reading does: 7 lies above the last variant 5 and is stored as 0,
  // not as 5.
  WriteAssetReportType(arkState, 7);
  EXPECT_EQ(ReadAssetReportType(arkState), 0);
  // The snapshot is compared after both a write and a read, so it also shows that reading the
  // ledger's variant adds no key, unlike the state report above.
  const std::string before = ReadFile(ini);
  WriteAssetReportType(arkLedger, 3);
  EXPECT_EQ(ReadAssetReportType(arkLedger), 0);
  EXPECT_EQ(ReadFile(ini), before);
}

TEST_F(AssetReportsTest, RangesCompareTheValuesFirstCharactersAndEmptyBoundsSetNoLimit) {
  // The value is compared over the length of the bound. "310000" counts as "31" and fits 31 to 31,
  // "320000" counts as "32" and does not. Periods compare as plain text: "03-23" lies between
  // "01-24" and "06-24" because the months 01, 03 and 06 already decide, so the earlier year has
  // no effect.
  const struct {
    const char *value, *from, *to;
    bool in;
  } cases[] = {
      {"     5", "     0", "999999", true},
      {"", "     0", "999999", false},  // empty below every "from"
      {"310000", "31", "31", true},
      {"320000", "31", "31", false},
      {"03-23", "01-24", "06-24", true},  // month first
      {"abc", "", "", true},
  };
  for (const auto& t : cases) EXPECT_EQ(InAssetRange(t.value, {t.from, t.to}), t.in) << t.value;
}

// ---- Report files ----------------------------------------------------------------------

TEST_F(AssetReportsTest, StateReportListsTheCardsOfThePeriodWithGroupLinesTotalAndConditions) {
  TAssetCard a = Card("1", "Soustruh", "310000", "1 ", 100000);
  // The residual value is the price less both depreciation columns: 100000 - 0 - 1667 = 98333.
  a.MAUOOPR[0] = 1667.0;
  TAssetCard b = Card("2", "Frezka", "310000", "1 ", 60000);
  // With depreciation from earlier years as well: 60000 - 12000 - 1000 = 47000. Together with the
  // first card the totals are 160000, 12000, 2667 and 145333, and the retired card's 300000 must
  // not appear in any of them.
  b.MAUOKPR = 12000.0;
  b.MAUOOPR[0] = 1000.0;
  TAssetCard retired = Card("3", "Auto", "420000", "2 ", 300000);
  retired.MAZRUSEN = 1;
  retired.MAOBDOBIDO = 202501;  // out of the register in 01-25
  for (const TAssetCard& c : {a, b, retired}) PutCard(c);
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkState, 'U');
    ResetAssetReportRanges(c);
    EXPECT_TRUE(RunAssetStateReport(c));
  });
  ASSERT_EQ(viewed, std::vector<std::string>{AssetFileName(9)});
  // The whole file is compared, so the order counts: header, cards, the line closing the group,
  // the line closing the section, an empty line, the total and the conditions. Group lines fill
  // their amount columns with the rule character but keep one blank before the number: "---
  // 160000,00" is 3 + 1 + 9 = 13 characters, as wide as the amount above it.
  const std::string dims = "    1  " + std::string("   2  ") + "   3";
  std::vector<std::string> expected = {
      K(" S K P - OS Inv.číslo  Název                        Pořízení  Pořizov.cena   Oprávky KPR  Odpisy OPR   "
        "Zůstat.cena ") +
          L5(3) + " " + L5(4) + " " + L5(6),
      std::string(132, '-'),
      " 31-00-00 1  " + std::string("       1") + "  " + FixedText("Soustruh", 28) + " 02.01.25 " + A(100000, 13) +
          " " + A(0, 13) + " " + A(1667, 11) + " " + A(98333, 13) + " " + dims,
      " 31-00-00 1  " + std::string("       2") + "  " + FixedText("Frezka", 28) + " 02.01.25 " + A(60000, 13) + " " +
          A(12000, 13) + " " + A(1000, 11) + " " + A(47000, 13) + " " + dims,
      "-31-00-00 1  " + K("Nezařazeno ") + std::string(37, '-') +
          "--- 160000,00 ---- 12000,00 --- 2667,00 --- 145333,00 " + std::string(17, '-'),
      K("==== Za oddíl SKP : 31 Nezařazeno ") + std::string(27, '=') +
          "=== 160000,00 ==== 12000,00 === 2667,00 === 145333,00 " + std::string(17, '='),
      "",
      std::string(132, '='),
      K("   Součet za sestavu") + Blanks(41) + A(160000, 13) + " " + A(12000, 13) + A(2667, 12) + " " + A(145333, 13),
  };
  // The state report is the one whose conditions include the state account.
  for (const std::string& l : CardConditions(true)) expected.push_back(l);
  EXPECT_THAT(Body(AssetFileName(9)), ElementsAreArray(expected));
}

TEST_F(AssetReportsTest, RetiredReportListsTheCardsRetiredInThePeriodRangeButNotSplitOriginals) {
  // The cards differ only in name, number, last period and split flag, so each one that is left
  // out is left out for a single reason. MAOBDOBIDO holds the year before the month: 202501 stands
  // for the period 01-25.
  auto retired = [](std::string_view inventory, std::string_view name, int32_t lastPeriod, uint8_t split) {
    TAssetCard c = Card(inventory, name, "420000", "2 ", 300000);
    c.MAUOOPR[0] = 5000.0;
    c.MAZRUSEN = 1;
    c.R = split;
    c.MAOBDOBIDO = lastPeriod;
    c.MADVYRAZEN = common::DMYToDate(31, 1, 2025);
    c.PDP = "65";
    c.PDOKL = "     7";
    return c;
  };
  PutCard(retired("1", "Auto", 202501, 0));
  PutCard(retired("2", "Lis", 202412, 0));               // retired before the range
  PutCard(retired("3", "Deleny", 202501, 1));            // split original
  PutCard(Card("4", "Soustruh", "310000", "1 ", 1000));  // in the register
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkRetired, 'U');
    ResetAssetReportRanges(c);
    // Variant 4 has no group lines, so the total follows the single card directly: 300000 - 0 -
    // 5000 = 295000.
    c.ReportType = 4;
    EXPECT_TRUE(RunRetiredAssetReport(c));
  });
  std::vector<std::string> expected = {
      K("Inv.číslo  Název                     S K P -  OS Pořízení  Pořizov.cena  Oprávky KPR  Odpisy OPR   "
        "Zůstat.cena  "
        "Vyřazení  DP Doklad"),
      std::string(132, '-'),
      " " + std::string("       1") + "  " + FixedText("Auto", 25) + " 42-00-00 2  02.01.25 " + A(300000, 13) + " " +
          A(0, 12) + " " + A(5000, 11) + " " + A(295000, 13) + "  31.01.25  65      7",
      std::string(132, '='),
      K("   Součet za sestavu") + Blanks(38) + A(300000, 13) + A(0, 13) + A(5000, 12) + " " + A(295000, 13),
      "",
      "",
      K(" Podmínky výpisu "),
      "            " + K("Období od : ") + "     01-25  do : 01-25",
      "       Druh pohybu od : " + Blanks(9) + "0  do : 99",
      "     Doklad pohybu od : " + Blanks(9) + "0  do : 999999",
  };
  // Period, kind and document stand first under the common heading, so the two empty lines and the
  // heading of the card block are skipped here. Without the + 3 they would be expected twice.
  const std::vector<std::string> cards = CardConditions(false);
  expected.insert(expected.end(), cards.begin() + 3, cards.end());
  EXPECT_THAT(Body(AssetFileName(27)), ElementsAreArray(expected));
}

// Variant 3 of the retired report closes the section, then the cost
// centre, whose line shows the code as stored (right-aligned in 5).
TEST_F(AssetReportsTest, RetiredReportByCostCentreShowsTheCentreAsStored) {
  TAssetCard c = Card("1", "Auto", "420000", "2 ", 300000);
  c.MAUOOPR[0] = 5000.0;
  c.MAZRUSEN = 1;
  c.MAOBDOBIDO = 202501;
  c.MADVYRAZEN = common::DMYToDate(31, 1, 2025);
  c.PDP = "65";
  c.PDOKL = "     7";
  PutCard(c);
  std::string centreName;
  WithState([&] {
    TAssetReportConditions r = NewAssetReportConditions(arkRetired, 'U');
    ResetAssetReportRanges(r);
    r.ReportType = 3;
    EXPECT_TRUE(RunRetiredAssetReport(r));
    centreName = codelists::GetCostCentreName("    1");
  });
  const std::vector<std::string> body = Body(AssetFileName(27));
  // The same amounts close both levels. Only the fill character differs, "-" for the section and
  // "=" for the cost centre.
  const std::string fills = "--- 300000,00 ------- 0,00 --- 5000,00 --- 295000,00 ";
  // The centre's name is cut to 30 characters, followed by one blank and filled with "=" to 32. An
  // empty name gives a blank and 31 "=", a name of 30 characters or more leaves room for one "=".
  std::string name = centreName.substr(0, std::min<size_t>(centreName.size(), 30)) + " ";
  name += std::string(name.size() < 32 ? 32 - name.size() : 0, '=');
  const std::vector<std::string> tail = {
      K("---- Za oddíl SKP : 42 Nezařazeno ") + std::string(24, '-') + fills + std::string(21, '-'),
      "==== Za " + DimensionColumnText(3, 9) + " :     1 " + name +
          "=== 300000,00 ======= 0,00 === 5000,00 === 295000,00 " + std::string(21, '='),
      "",
      std::string(132, '='),
  };
  // Entries 0 to 2 are the header, its rule and the card, and 3 to 6 are the lines under test. The
  // size is asserted first because the iterators below would otherwise run past the end.
  ASSERT_GE(body.size(), 7u);
  EXPECT_THAT(std::vector<std::string>(body.begin() + 3, body.begin() + 7), ElementsAreArray(tail));
}

TEST_F(AssetReportsTest, DepreciationReportGivesTheMonthAndTheYearToDateOfThePeriod) {
  PutCard(StraightLineCard());
  // The same card is reported for two periods. The December row adds up all twelve months, 8 *
  // 1667 + 4 * 1666 = 20000, while its own month is 1666.
  const struct {
    const char* period;
    double month, year;
  } cases[] = {{"01-25", 1667, 1667}, {"12-25", 1666, 20000}};
  for (const auto& t : cases) {
    SetPeriod(t.period);
    viewed.clear();
    WithState([&] {
      // The amounts expected with 'D' are the MADOOPR months of StraightLineCard. The other
      // reports in these tests are run with 'U'.
      TAssetReportConditions c = NewAssetReportConditions(arkDepreciation, 'D');
      ResetAssetReportRanges(c);
      c.ReportType = 4;
      EXPECT_TRUE(RunAssetDepreciationReport(c));
    });
    ASSERT_EQ(viewed.size(), 1u) << t.period;
    // Both passes write the same file name, so the fixed positions checked below also show that
    // the second run replaced the first run's lines and did not append to them.
    const std::vector<std::string> body = Body(AssetFileName(13));
    ASSERT_GE(body.size(), 5u);
    EXPECT_EQ(body[1], std::string(124, '-'));
    EXPECT_EQ(body[2], "         1  31-00-00 1   " + FixedText("Soustruh", 30) + "     1   31.01.25  " +
                           A(t.month, 13) + "  " + A(t.year, 13) + "      0      0      0")
        << t.period;
    EXPECT_EQ(body[3], std::string(124, '='));
    EXPECT_EQ(body[4], K("   Součet za sestavu") + Blanks(54) + A(t.month, 13) + "  " + A(t.year, 13)) << t.period;
  }
}

TEST_F(AssetReportsTest, DepreciationVariantsWithNoCardPassingCloseTheirGroupsUnclassifiedWithZeros) {
  PutCard(StraightLineCard());
  const std::string nz = K("Nezařazeno ");
  // Zero amounts with their fill, named by their width: eight "-", a blank and "0,00" make 13. The
  // variants use different widths for the year column, which is why 13, 14 and 15 all occur.
  const std::string zero13 = "-------- 0,00", zero14 = "--------- 0,00";
  const std::string eq13 = "======== 0,00", eq14 = "========= 0,00", eq15 = "========== 0,00";
  // The line of a centre with an empty code: a blank and five "=" take the six places that "   12
  // " has in a line with a code. The name is cut to 40 characters, followed by a blank and filled
  // to 47.
  const std::string centre = "=== Celkem za " + DimensionColumnText(3, 9) + " : " +
                             " =====" + ReportPad(ReportCut(codelists::GetCostCentreName(""), 40) + " ", '=', 47) +
                             eq13 + " " + eq15 + " " + std::string(15, '=');
  // A group is closed even when no card was printed in it, so the variants still give their group
  // lines, with zeros. Variant 2 has a single level and no spacer after it, and variant 4 has no
  // groups at all.
  const struct {
    int variant;
    std::vector<std::string> groups;
  } cases[] = {
      {0,
       {"--  ------" + nz + std::string(52, '-') + zero13 + " " + zero14 + " " + std::string(22, '-'),
        K("====Za oddíl SKP :  ==") + nz + std::string(40, '=') + eq13 + " " + eq14 + " " + std::string(22, '='), ""}},
      {1,
       {" -  -    " + Blanks(4) + nz + Blanks(49) + "         0,00" + " " + "          0,00",
        K("==== Za oddíl SKP :    ") + nz + std::string(39, '=') + eq13 + " " + eq14 + " " + "===", ""}},
      {2, {"    " + nz + Blanks(41) + "         0,00" + " " + "         0,00"}},
      {3,
       {K("=== Za oddíl SKP :    ") + nz + std::string(46, '=') + eq13 + " " + eq15 + " " + std::string(15, '='),
        centre, ""}},
      {4, {}},
  };
  for (const auto& t : cases) {
    viewed.clear();
    WithState([&] {
      TAssetReportConditions c = NewAssetReportConditions(arkDepreciation, 'D');
      ResetAssetReportRanges(c);
      c[arInventory].From = "       9";  // above every card
      c.ReportType = int8_t(t.variant);
      EXPECT_TRUE(RunAssetDepreciationReport(c));
    });
    const std::vector<std::string> body = Body(AssetFileName(13));
    // Two header lines, the group lines, the closing rule and the total are the least the file can
    // hold. Everything indexed below lies within that.
    ASSERT_GE(body.size(), 2 + t.groups.size() + 2) << t.variant;
    const std::vector<std::string> groups(body.begin() + 2, body.begin() + 2 + long(t.groups.size()));
    EXPECT_THAT(groups, ElementsAreArray(t.groups)) << t.variant;
    // The rule must stand directly after the expected group lines, so an additional group line
    // would fail here. For variant 4 that means straight after the header. Its length follows the
    // variant's layout: 105 for variant 1, 85 for variant 2, otherwise 124.
    EXPECT_EQ(body[2 + t.groups.size()], std::string(size_t(t.variant == 1   ? 105
                                                            : t.variant == 2 ? 85
                                                                             : 124),
                                                     '='))
        << t.variant;
  }
}

// By cost centre: the centre's line carries the code as stored (right-aligned
// in 5) and one blank before its name, with the month and the year to date.
TEST_F(AssetReportsTest, DepreciationByCostCentreShowsTheCentreAsStored) {
  TAssetCard k = StraightLineCard();
  k.MASTREDISK = "   12";
  PutCard(k);
  // In the second period the month and the year to date differ: 1667 against 2 * 1667 = 3334. In
  // January both columns would show the same number and a mix-up would go unnoticed.
  SetPeriod("02-25");
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkDepreciation, 'D');
    ResetAssetReportRanges(c);
    c.ReportType = 3;
    EXPECT_TRUE(RunAssetDepreciationReport(c));
  });
  const std::vector<std::string> body = Body(AssetFileName(13));
  // The month is filled to 13 characters and the year to date to 15: "===== 1667,00" and "=======
  // 3334,00".
  const std::string centre = "=== Celkem za " + DimensionColumnText(3, 9) + " :    12 " +
                             ReportPad(ReportCut(codelists::GetCostCentreName("   12"), 40) + " ", '=', 47) +
                             "===== 1667,00 ======= 3334,00 " + std::string(15, '=');
  EXPECT_THAT(body, ::testing::Contains(centre));
}

TEST_F(AssetReportsTest, InventoryByLocationCountsTheItemsOfEachLocationAndLeavesRetiredCardsOut) {
  TAssetCard c = Card("1", "Soustruh", "310000", "1 ", 100000);
  c.MAUMISTENI = "     5";
  c.MAVYRCISLO = "SN-1";
  PutCard(c);
  // Put at the same location on purpose: if it were counted, the location would show 2 items and
  // 105000,00. Its last period alone, 12-24, takes it out of a report for 01-25.
  TAssetCard gone = Card("2", "Frezka", "310000", "1 ", 5000);
  gone.MAUMISTENI = "     5";
  gone.MAOBDOBIDO = 202412;  // out of the register
  PutCard(gone);
  WithState([&] {
    TAssetReportConditions r = NewAssetReportConditions(arkInventory, 'U');
    ResetAssetReportRanges(r);
    EXPECT_TRUE(RunAssetInventoryReport(r));
  });
  std::vector<std::string> expected = {
      K(" Inv.číslo  Název                 S K P -  OS Zařazení Pořizovací cena  Výrobní číslo  ") + L5(3) + "  " +
          L5(4) + "  " + L5(6) + K("  P o z n á m k a"),
      std::string(132, '-'),
      "         1  " + FixedText("Soustruh", 20) + "  31-00-00 1  02.01.25   " + A(100000, 13) + " " +
          FixedText("SN-1", 14) + "      1      2      3  " + std::string(24, '_'),
      K("--- Za umístění :      5 Neumístěno ") + std::string(19, '-') + "----- 100000,00" + std::string(42, '-') +
          K(" Počet položek ") + "    1",
      "",
      std::string(132, '='),
      Blanks(55) + "      100000,00" + Blanks(38) + K("Položek za sestavu ") + "    1",
  };
  // This report has no ranges of its own before the card ranges, so the block is taken whole, with
  // its empty lines and heading.
  const std::vector<std::string> cards = CardConditions(false);
  expected.insert(expected.end(), cards.begin(), cards.end());
  EXPECT_THAT(Body(AssetFileName(11)), ElementsAreArray(expected));
}

TEST_F(AssetReportsTest, GeneralLedgerPrintsAccountsBelow500000BeforeTheTotalAndTheOthersAfterIt) {
  TAssetCard low = Card("1", "Soustruh", "310000", "1 ", 1000);
  TAssetCard high = Card("2", "Frezka", "310000", "1 ", 2000);
  // The two accounts lie directly on either side of the limit: 499999 still belongs above the
  // total, 500000 is the first one below it.
  low.MAUCETST = "499999";
  high.MAUCETST = "500000";
  // The remaining accounts are all different from the two above, so an unexpected amount on one of
  // them would show as a line of its own and not disappear into an expected one.
  for (TAssetCard* c : {&low, &high}) {
    c->MAUCETKST = "081000";  // accounting and tax prices equal: nothing there
    c->MAUCETOP = "082000";   // no depreciation yet
    c->MAUCETKOP = "083000";
    PutCard(*c);
  }
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkLedger, 'U');
    ResetAssetReportRanges(c);
    EXPECT_TRUE(RunAssetGeneralLedger(c));
  });
  const std::vector<std::string> body = Body(AssetFileName(10));
  // The ledger uses a picture with grouped thousands in a column of 17, unlike the amounts of the
  // other reports, so A cannot be used here.
  auto amount = [](double v) { return ReportLeftPad(common::FormatNumberPicture("#,###,###,###.##", v), 17); };
  auto line = [&](const std::string& account, double debit) {
    return account + "   " + FixedText(codelists::GetAccountName(account), 35) + amount(debit) + amount(0);
  };
  // The total is 1000 and not 3000: the amount on account 500000 is printed after it and is not
  // part of it.
  const std::vector<std::string> expected = {
      K("  Účet   Název účtu                                   Má dáti              Dal"),
      std::string(80, '-'),
      line("499999", 1000),
      std::string(80, '-'),
      Blanks(9) + "C e l k e m" + Blanks(24) + amount(1000) + amount(0),
      std::string(80, '='),
      "",
      line("500000", 2000),
  };
  ASSERT_GE(body.size(), expected.size());
  EXPECT_THAT(std::vector<std::string>(body.begin(), body.begin() + long(expected.size())), ElementsAreArray(expected));
  // Taking the rest of the file up to its end proves that nothing stands between the last account
  // and the conditions, and nothing after them.
  std::vector<std::string> conditions = CardConditions(false);
  EXPECT_THAT(std::vector<std::string>(body.begin() + long(expected.size()), body.end()), ElementsAreArray(conditions));
}

TEST_F(AssetReportsTest, PostingReportOverAnEmptyLinkingFileGivesHeaderZeroTotalAndConditions) {
  recfile::PRecordFile links = nullptr;
  // The linking file is created and closed again without a record, so the run finds an existing
  // but empty file.
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(links, ledger::lfFixedAssets));
  ledger::CloseLinkFile(links);
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkPosting, 'U');
    ResetAssetReportRanges(c);
    EXPECT_TRUE(RunAssetPostingReport(c));
  });
  // viewed holds the name formed during the run, so MAJET32 in it shows which report number the
  // run used. The number is set here before AssetFileName(7) is asked again, both in the next line
  // and for Body below.
  AssetReportNumber() = 32;
  ASSERT_EQ(viewed, std::vector<std::string>{AssetFileName(7)});
  EXPECT_THAT(viewed[0], HasSubstr("MAJET32"));
  // With nothing to list, the closing rule follows the header's rule at once and both sums are
  // zero. The conditions have kind and document in front, but from the card ranges only the
  // inventory number and dimensions 3 and 4.
  const std::vector<std::string> expected = {
      K(" DP  Doklad    Faktura       Datum Inv.číslo  SuAuMD SuAuDAL    Částka MD    Částka DAL  ") + L5(3) + " " +
          L5(4) + " " + L5(6) + " " + L5(7),
      std::string(113, '-'),
      std::string(113, '='),
      Blanks(60) + "         0,00          0,00",
      "",
      "",
      K(" Podmínky výpisu "),
      "       Druh pohybu od : " + Blanks(9) + "0  do : 99",
      "     Doklad pohybu od : " + Blanks(9) + "0  do : 999999",
      K("  Inventární číslo od : ") + Blanks(9) + "0  do : 99999999",
      Blanks(9) + DimensionColumnText(3, 9) + " od : " + Blanks(9) + "0  do : 99999",
      Blanks(13) + DimensionColumnText(4, 5) + " od : " + Blanks(9) + "0  do : 9999",
  };
  EXPECT_THAT(Body(AssetFileName(7)), ElementsAreArray(expected));
}

TEST_F(AssetReportsTest, AReportFileThatCannotBeCreatedIsReportedAndNothingIsShown) {
  PutCard(StraightLineCard());
  // The list folder's report name taken by a folder: the file cannot be made.
  std::filesystem::create_directories(platform::NativeFileName(AssetFileName(13)));
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkDepreciation, 'D');
    ResetAssetReportRanges(c);
    EXPECT_FALSE(RunAssetDepreciationReport(c));
  });
  // The failure must not reach the viewer, which would otherwise be handed a name with no report
  // behind it. The message may arrive through either of the fixture's two lists, and one of them
  // having an entry is enough.
  EXPECT_TRUE(viewed.empty());
  EXPECT_FALSE(warnings.empty() && reports.empty());
}

TEST_F(AssetReportsTest, MovementReportGroupsTheDocumentsOfThePeriodByKindWithinThePeriod) {
  TAssetCard one = Card("1", "Soustruh", "310000", "1 ", 100000);
  one.MAUOOPR[0] = 1667.0;
  TAssetCard two = Card("2", "Frezka", "310000", "1 ", 60000);
  two.MAUOKPR = 12000.0;
  two.MAUOOPR[0] = 1000.0;
  TAssetCard three = Card("3", "Auto", "420000", "2 ", 300000);
  for (const TAssetCard& c : {one, two, three}) PutCard(c);
  // The same card after its disposal: only the disposal price differs, so its document is expected
  // with the same month and residual value as the earlier one.
  TAssetCard sold = two;
  sold.MAVYSTCENA = 5000.0;
  struct TDocument {
    const char *period, *kind, *number;
    const TAssetCard* after;
  };
  const TDocument documents[] = {{"01-25", "10", "     1", &one},
                                 {"01-25", "10", "     2", &two},
                                 {"01-25", "65", "     3", &sold},
                                 {"12-24", "10", "     4", &three}};  // before the period: out of the range
  // The stored documents are kept because the expected lines print their number, kind and invoice,
  // the last of which comes from MovementDocument.
  std::vector<TAssetMovement> stored;
  // The movement file is opened before the documents are added and stays open through the report.
  // It is closed only after WithState has returned.
  OpenAssetMovements();
  for (const TDocument& d : documents) {
    TAssetMovement m = MovementDocument(d.kind, d.number, *d.after);
    m.Period = d.period;
    EXPECT_TRUE(recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
    stored.push_back(m);
  }
  WithState([&] {
    TAssetReportConditions c = NewAssetReportConditions(arkMovements, 'U');
    ResetAssetReportRanges(c);
    EXPECT_TRUE(RunAssetMovementReport(c));
  });
  CloseAssetMovements();
  ASSERT_EQ(viewed, std::vector<std::string>{AssetFileName(12)});
  EXPECT_THAT(viewed[0], HasSubstr("MA_POHY"));
  // Builds one document line from the movement and the card state it belongs to. Month, residual
  // and disposal are passed in as worked numbers, so the expectation does not repeat the report's
  // own calculation.
  auto item = [&](const TAssetMovement& m, const TAssetCard& k, double month, double residual, double disposal) {
    return " " + m.Number.str() + " " + m.Kind.str() + " " + m.Invoice.str() + " 31-00-00 1   " + k.MAINVCIS.str() +
           " " + FixedText(k.MANAZEV.view(), 12) + "     1     2     3 " + A(double(k.MAUPORICEN), 13) + " " +
           A(month, 13) + " " + A(residual, 13) + " " + A(disposal, 13);
  };
  // Sums are taken over documents, not over cards. The second card has a document of kind 10 and
  // one of kind 65, so its 60000 counts twice: 160000 + 60000 = 220000, and likewise 2667 + 1000 =
  // 3667 and 145333 + 47000 = 192333. The disposal price comes from the second kind alone.
  std::vector<std::string> expected = {
      K(" Doklad DP    Faktura S K P -  OS Inv.číslo Název        ") + L5(3) + " " + L5(4) + " " + L5(6) +
          K("  Pořizov.cena Měsíční odpis   Zůstat.cena Výstupní cena"),
      std::string(132, '-'),
      item(stored[0], one, 1667, 98333, 0),
      item(stored[1], two, 1000, 47000, 0),
      "-- Celkem za DP : 10 Druh " + std::string(49, '-') + "--- 160000,00 ----- 2667,00 --- 145333,00 -------- 0,00 -",
      item(stored[2], two, 1000, 47000, 5000),
      "-- Celkem za DP : 65 Druh " + std::string(49, '-') + "---- 60000,00 ----- 1000,00 ---- 47000,00 ----- 5000,00 -",
      "== Celkem za obdobi : 01-25  " + std::string(46, '=') +
          "=== 220000,00 ===== 3667,00 === 192333,00 ===== 5000,00 =",
      "",
      std::string(132, '='),
      K("   Součet za sestavu") + Blanks(55) + A(220000, 13) + " " + A(3667, 13) + " " + A(192333, 13) + " " +
          A(5000, 13),
      "",
      "",
      K(" Podmínky výpisu "),
      "            " + K("Období od : ") + "     01-25  do : 01-25",
      "       Druh pohybu od : " + Blanks(9) + "0  do : 99",
      "     Doklad pohybu od : " + Blanks(9) + "0  do : 999999",
  };
  // As in the retired report, the movement ranges come first, so the card block joins in without
  // its heading.
  const std::vector<std::string> cards = CardConditions(false);
  expected.insert(expected.end(), cards.begin() + 3, cards.end());
  EXPECT_THAT(Body(AssetFileName(12)), ElementsAreArray(expected));
}

// ---- The card print ---------------------------------------------------------------------

TEST_F(AssetReportsTest, CardPrintFieldsFollowTheirListsAndFormats) {
  TAssetCard card = Card("1", "Soustruh", "310000", "1 ", 100000);
  // One of the two yes/no fields below is thereby expected as "A", while @ZAST stays "N".
  card.MADANOPRER = 1;
  PutCard(card);
  SaveReceipt(card, "     5");
  // The text is longer than the print limit and its end mark comes after 300 characters, so here
  // it is the limit that cuts the note and not the mark.
  std::string note(300, 'x');
  note += '\x1A';
  // The hook refers to the local note, so it is reset at the end of the test. It answers only for
  // the padded number "       1", which shows that the stored form of the number is passed to it.
  AssetCardNoteTextHook.Set([&](std::string_view inventory) { return inventory == "       1" ? note : std::string(); });
  ASSERT_TRUE(OpenAssetState(0, false, 0));
  OpenAssetMovements();
  OpenAssetMovementKinds();
  // Starts from a value no card can have, so a count that was never written would be noticed.
  int32_t lines = -1;
  ASSERT_TRUE(ReadAssetCardForPrint(1, lines));
  EXPECT_EQ(lines, 1);  // the receipt
  // The line number says what a field belongs to: 0 for the card itself, -1 for the note, 1 and up
  // for the item lines. An unknown name is no failure: it gives an empty text and the call still
  // returns true. A picture of three characters does not shorten the five-character cost centre.
  const struct {
    const char* name;
    int32_t line;
    const char* picture;
    std::string value;
  } cases[] = {
      {"@INVCIS", 0, "", "       1"},
      {"@SKP", 0, "XXXXXXXX", "31-00-00"},  // the form's picture is not used
      {"@SKP", 0, "", "31-00-00"},
      {"@PRER", 0, "", "A"},
      {"@ZAST", 0, "", "N"},
      {"@TDO", 0, "", "1"},
      {"@STRE", 0, "XXX", "    1"},  // as stored
      {"@NEZNAME", 0, "", ""},
      {"@POZNAMKA", -1, "", std::string(kMaxPrintedNote, 'x')},
      {"@DOKLA", 1, "", "     5"},
      {"@X", 1, "", "10"},
      {"@INVCISxxxxxxxxxxxxxxxxxxx", 0, "", ""},  // only 20 characters are matched
  };
  for (const auto& t : cases) {
    // Starts as "?" so that a call which leaves the value alone cannot pass for one that returns
    // an empty text.
    std::string value = "?";
    EXPECT_TRUE(AssetCardFieldValue(t.name, t.line, t.picture, value)) << t.name;
    EXPECT_EQ(value, t.value) << t.name;
  }
  // An item line whose movement is missing: empty and false.
  std::string value = "?";
  EXPECT_FALSE(AssetCardFieldValue("@DOKLA", 2, "", value));
  EXPECT_EQ(value, "");
  // A card without applied documents has no item lines.
  TAssetCard bare = Card("2", "Frezka", "310000", "1 ", 5000);
  // The card is added straight to the open state table, with its document count set to 0, so no
  // item lines may be announced for it.
  bare.MAPOCETDOK = 0;
  EXPECT_TRUE(recfile::AddRecordWithKeys(AssetState().File, reinterpret_cast<const uint8_t*>(&bare)));
  // Records count from 1, as the first card read above shows, and the file size includes one more,
  // so size - 1 is the record just added.
  EXPECT_TRUE(ReadAssetCardForPrint(recfile::FileSizeInRecords(AssetState().File) - 1, lines));
  EXPECT_EQ(lines, 0);
  // A record number beyond the file returns false and leaves the line count at 0, so nothing would
  // be printed for it.
  EXPECT_FALSE(ReadAssetCardForPrint(999, lines));
  EXPECT_EQ(lines, 0);
  CloseAssetMovementKinds();
  CloseAssetMovements();
  CloseAssetState();
  AssetCardNoteTextHook.Reset();
}

TEST_F(AssetReportsTest, ANoteIsCutAtItsEndMarkOrAt254Characters) {
  // The literal is split on purpose: a hex escape takes every hex digit that follows, so "\x1Adef"
  // would be read as a single character and not as the end mark followed by "def".
  EXPECT_EQ(PrintedNoteText(std::string("abc\x1A"
                                        "def")),
            "abc");
  // Without an end mark the length limit alone applies, and 400 characters come back as
  // kMaxPrintedNote.
  EXPECT_EQ(PrintedNoteText(std::string(400, 'y')).size(), kMaxPrintedNote);
  EXPECT_EQ(PrintedNoteText(""), "");
}

}  // namespace
}  // namespace orb::assets::test
