// The conversion bridge: the file of the period's year, the pair lines and
// their findings, the overlap check of the old masks, the conversion of
// single accounts, and the carry of period 13's balance-sheet closing
// records into period 14 with a valid bridge, a faulty one and none.
#include "closing_fixture.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The rule is appended character by character because "─" takes several bytes in UTF-8, so the
// fill constructor of std::string cannot repeat it.
std::string Rule80() {
  std::string r;
  for (int i = 0; i < 80; ++i) r += "─";
  return r;
}

// The current period is 14-24, so the bridge file name resolves to the year 2024 and the period
// before it is 13-24, whose closing file WriteClosing13 fills.
class ConversionBridgeTest : public TClosingTest {
 protected:
  void SetUp() override {
    TClosingTest::SetUp();
    SetCurrentPeriod("14-24");
  }
  // The bridge file of the current year, from UTF-8 lines.
  static void WriteBridge(const std::vector<std::string>& lines) {
    std::string bytes;
    // The file holds Kamenický bytes with CRLF line ends. Its name comes from the current period,
    // so the period must be set before this is called.
    for (const std::string& l : lines) bytes += Utf8ToKamenicky(l) + "\r\n";
    ASSERT_EQ(platform::ReplaceFileContents(ConversionBridgeFileName(), bytes), 0);
  }
  TBridgeProtocol Collect() {
    // Lines pile up over successive calls, so a test that compares the whole list clears it
    // between steps.
    return [this](std::string_view line) { lines.push_back(KamenickyToUtf8(line)); };
  }
  // The pair lines of the protocol (between the header and the last rule).
  std::vector<std::string> PairLines() const {
    std::vector<std::string> out;
    // Four header lines precede the pairs. Writing i + 1 < size() drops the last rule and also
    // holds for an empty list, where size() - 1 would wrap round.
    for (size_t i = 4; i + 1 < lines.size(); ++i) out.push_back(lines[i]);
    return out;
  }
  // Opens the run's protocol in the list folder.
  void OpenProtocol() {
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = dir.path() + "/BRIDGE.TXT";
    ASSERT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
  }
  // Period 13's balance-sheet closing file with the records given.
  static void WriteClosing13(const std::vector<std::pair<std::string, double>>& accounts) {
    // The scope directs the file name to period 13 only until the helper returns; the test then
    // goes on in 14-24.
    shell::TPeriodScope scope("13-24");
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfClosingBalance));
    for (const auto& [account, dal] : accounts) {
      TLinkRecord r;
      ledger::ClearLinkRecord(r);
      ledger::SetLinkRecordField(r, 1, account);
      ledger::SetLinkRecordField(r, 2, "702000");
      ledger::SetLinkRecordField(r, 3, "UZ+");
      r.DAL = dal;
      ASSERT_TRUE(ledger::AppendLinkRecordPair(f, r));
    }
    ledger::CloseLinkFile(f);
  }

  std::vector<std::string> lines;
};

TEST_F(ConversionBridgeTest, TheFileIsNamedAfterTheFourDigitYearOfThePeriod) {
  // Two-digit years up to 49 belong to 20xx and from 50 to 19xx. The closing periods 13 and 14 use
  // the file of their own year.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"14-24", "PREV2024.FRM"}, {"01-49", "PREV2049.FRM"}, {"01-50", "PREV1950.FRM"}, {"13-99", "PREV1999.FRM"}};
  for (const auto& [period, name] : cases) {
    shell::TPeriodScope scope(period);
    const std::string full = ConversionBridgeFileName();
    EXPECT_EQ(full.substr(full.size() - name.size()), name) << period;
  }
}

TEST_F(ConversionBridgeTest, PairLinesAreParsedAndTheirMasksChecked) {
  struct TCase {
    std::string line;
    std::string protocol;  // "" when the line is skipped
    bool error;
  };
  const std::vector<TCase> cases = {
      {"5????? = 6?????", " 1. 5????? => 6?????", false},
      {"   311000 == 311100; the comment goes", " 1. 311000 => 311100", false},
      {"5a???? = 6?????", " 1. 5A???? => 6?????[!] Znak mimo rozsah [0..9,?] ", true},
      {"511=5?????", " 1. 511=5????? => [!] Délka účtu není 6 znaků. [!] Délka účtu není 6 znaků. ", true},
      {"5????? = 6????? ;x", " 1. 5????? => 6????? [!] Délka účtu není 6 znaků. ", true},
      {"bez rovnítka", "", false},
      {"; = jen komentář", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The title contains an equals sign too, which shows that the first line is never read as a
    // pair.
    WriteBridge({"Převod = účtů 2024", c.line});
    lines.clear();
    TConversionBridge list;
    // Starting from true proves that the loader itself lowers the flag for lines without findings.
    bool error = true;
    ASSERT_TRUE(LoadConversionBridge(list, Collect(), error));
    EXPECT_EQ(error, c.error);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], Rule80());
    EXPECT_THAT(lines[1], HasSubstr("Načtení souboru : "));
    EXPECT_EQ(lines[2], "Výpis definice  : Převod = účtů 2024");
    EXPECT_EQ(lines.back(), Rule80());
    if (c.protocol.empty()) {
      EXPECT_THAT(PairLines(), IsEmpty());
      EXPECT_THAT(list, IsEmpty());
    } else {
      EXPECT_THAT(PairLines(), ElementsAre(c.protocol));
      ASSERT_EQ(list.size(), 1u);
      // Entries are numbered by pair, not by file line: the pair on the file's second line is
      // number 1.
      EXPECT_EQ(list[0].Line, 1);
      // The protocol shows an overlong mask in full, while the stored one is limited to the
      // account's six characters.
      EXPECT_LE(list[0].Old.size(), 6u);
    }
  }
}

TEST_F(ConversionBridgeTest, AMissingFileIsReportedAndLoadsNothing) {
  // The list starts with an entry and the flag raised, so the test sees both being reset. A
  // missing file is told by the return value, not by the error flag.
  TConversionBridge list = {{1, "5?????", "6?????"}};
  bool error = true;
  EXPECT_FALSE(LoadConversionBridge(list, Collect(), error));
  EXPECT_FALSE(error);
  EXPECT_THAT(list, IsEmpty());
  EXPECT_THAT(lines, ElementsAre("[!] Soubor nenalezen : " + KamenickyToUtf8(ConversionBridgeFileName())));
}

TEST_F(ConversionBridgeTest, OverlapsAreFoundThroughTheLowestAndHighestAccountOfEachMask) {
  // Line 1 and 2 overlap; 3 and 4 share only accounts between their probes
  // (112000), which the check does not see; 5 overlaps nothing.
  WriteBridge(
      {"Můstek", "5????? = 6?????", "50???? = 7?????", "?1???? = 8?????", "1?2??? = 9?????", "200000 = 210000"});
  TConversionBridge list;
  bool error = false;
  ASSERT_TRUE(LoadConversionBridge(list, Collect(), error));
  ASSERT_FALSE(error);
  lines.clear();
  CheckConversionBridge(list, Collect(), error);
  EXPECT_TRUE(error);
  EXPECT_THAT(lines, ElementsAre("*Chyba na řádku : [ 1/ 2]  ... průnik množin [!]",
                                 "*Chyba na řádku : [ 2/ 1]  ... průnik množin [!]",
                                 "*Chyba na řádku : [ 2/ 1]  ... průnik množin [!]", Rule80()));
  FreeConversionBridge(list);
  EXPECT_THAT(list, IsEmpty());
}

TEST_F(ConversionBridgeTest, TheFirstMatchingEntryConvertsAndAddsToTheTotals) {
  const TConversionBridge list = {
      {1, "5?????", "6?????"}, {2, "50????", "7?????"}, {3, "311000", "??????"}, {4, "3?????", "4?9???"}};
  struct TCase {
    std::string account, converted;
    std::string line;  // "" when no entry applies
  };
  const std::vector<TCase> cases = {
      {"501000", "601000", "   501000 => 601000        1.000,00          250,50 FA20240001"},
      {"311000", "311000", "   311000 => 311000        1.000,00          250,50 FA20240001"},
      {"321500", "429500", "   321500 => 429500        1.000,00          250,50 FA20240001"},
      {"211000", "211000", ""},
  };
  double t1 = 0, t2 = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.account);
    lines.clear();
    std::string account = c.account;
    // The document text has thirteen characters and the protocol line keeps the first ten.
    ConvertAccountByBridge(list, account, 1000, 250.5, t1, t2, "FA20240001XYZ", Collect());
    EXPECT_EQ(account, c.converted);
    if (c.line.empty()) {
      EXPECT_THAT(lines, IsEmpty());
    } else {
      EXPECT_THAT(lines, ElementsAre(c.line));
    }
  }
  // Three of the four accounts match, so the totals are 3 × 1000 and 3 × 250.50. 311000 counts
  // although its number stays the same; 211000 adds nothing.
  EXPECT_EQ(t1, 3000);
  EXPECT_EQ(t2, 751.5);
}

TEST_F(ConversionBridgeTest, AValidBridgeConvertsPeriod13sClosingRecordsIntoPeriod14) {
  WriteClosing13({{"311000", 4000}, {"211000", 12000}});
  WriteBridge({"Přečíslování odběratelů", "311??? = 315???"});
  std::vector<size_t> saldoCalls;
  CarrySaldoThroughBridgeHook.Set([&](const TConversionBridge& l, double& t1, double& t2) {
    saldoCalls.push_back(l.size());
    t1 += 10;
    t2 += 20;
    return true;
  });
  OpenProtocol();
  ASSERT_TRUE(CarryOverThroughBridge());
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
  EXPECT_THAT(saldoCalls, ElementsAre(1u));
  // Only the account of each record is converted, the mirror's too.
  std::vector<std::pair<std::string, std::string>> accounts;
  for (const TLinkRow& r : LinkRows("14-24", ledger::lfClosingBalance)) accounts.emplace_back(r.Account, r.Counter);
  EXPECT_THAT(accounts, ElementsAre(std::pair{"315000", "702000"}, std::pair{"702000", "311000"},
                                    std::pair{"211000", "702000"}, std::pair{"702000", "211000"}));
  const std::vector<std::string> p = Protocol();
  EXPECT_THAT(p, Contains("   311000 => 315000        4.000,00            0,00 "));
  // The total covers converted records only: the 12000 of 211000 is left out because no mask fits
  // it.
  EXPECT_THAT(p, Contains(std::string(21, ' ') + "      4.000,00            0,00 "));
  EXPECT_THAT(p, Contains(std::string(21, ' ') + "         10,00           20,00 "));
  EXPECT_THAT(MonthlyRun().Steps.back().Title, "Převodový můstek"_kam);
}

TEST_F(ConversionBridgeTest, AFaultyBridgeStopsTheOpeningAndWithoutOneTheRecordsAreCopied) {
  WriteClosing13({{"311000", 4000}});
  // Each line is well formed, but the masks share 500000. The overlap alone must stop the run,
  // even though 311000 fits neither mask.
  WriteBridge({"Chybný můstek", "5????? = 6?????", "50???? = 7?????"});
  OpenProtocol();
  EXPECT_FALSE(OpenBalanceSheetAccounts());
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  EXPECT_THAT(LinkRows("14-24", ledger::lfClosingBalance), IsEmpty());
  bool stop = false;
  for (const std::string& l : Protocol()) stop = stop || l.find("chyba při zpracování převodového můstku") != l.npos;
  EXPECT_TRUE(stop);

  // With the bridge gone, the same closing records of period 13 serve the second run.
  ASSERT_EQ(platform::DeleteFile(ConversionBridgeFileName()), 0);
  OpenProtocol();
  EXPECT_TRUE(OpenBalanceSheetAccounts());
  // The first run left this flag raised, so it must have been lowered again by now.
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
  std::vector<std::string> accounts;
  for (const TLinkRow& r : LinkRows("14-24", ledger::lfClosingBalance)) accounts.push_back(r.Account + "/" + r.Type);
  // The account keeps its number, the type UZ+ becomes OT+, and the opening account 701000 takes
  // the place of the closing account 702000.
  EXPECT_THAT(accounts, ElementsAre("311000/OT+", "701000/OT+"));
}

}  // namespace
}  // namespace orb::closing::test
