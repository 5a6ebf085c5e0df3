// The monthly result statement over a small ledger, written by hand from
// the rules of the statement: the company level in net columns, the cost
// centre level with one result per centre, and the levels' group keys, sum
// kinds, selection and order states.
#include "ledger/screens/result_statement.h"

#include <gmock/gmock.h>

#include "ledger/result_statement_fixture.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/screens/ledger_module.h"
#include "print/core/variables_file.h"
#include "records/shell/folders.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"

namespace orb::ledger::test {
namespace {

using ::testing::_;
using ::testing::ElementsAreArray;
using ::testing::Matcher;

// Runs the statement end to end: Add fills the period's ledger, Statement prints it through the
// report file, and the finished lines are compared with text built by the helpers below. The
// ledger has to be filled first, because Statement hands over GeneralLedger().File, which Add
// opens on its first call.
class ResultStatementTest : public TResultStatementTest {
 protected:
  // The road fixture: a balance-sheet account and three profit-and-loss
  // accounts at the company level.
  void RoadLedger() {
    // The four records balance, 9500 on each side. The 2500 left on 211000 equals revenues 6000
    // less costs 3500, and the account itself must not appear among the statement's lines.
    Add(1, "211000", "", 6000, 3500);
    Add(1, "501000", "", 500, 0);
    Add(1, "518000", "", 3000, 0);
    Add(1, "602000", "", 0, 6000);
  }
  std::vector<std::string> Statement(int level, const TMonthlyStatementSettings& s) {
    // The level is global state read outside this call, so it is set before the header is printed
    // and the statement is built.
    SetCurrentMonthType(uint8_t(level));
    OpenReport(PrintMonthlyStatementHeader);
    BuildMonthlyStatement(GeneralLedger().File, s);
    return CloseAndRead();
  }
  static TMonthlyStatementSettings Settings() {
    TMonthlyStatementSettings s;
    // The widest range leaves the choice of records to the level and the kind of account.
    // mdDalColumns is not set here; a test that wants that layout turns it on in its own copy.
    s.from = LowestKeyRange();
    s.to = HighestKeyRange();
    s.sets.individualAccounts = true;
    s.sets.sumsByClass = true;
    return s;
  }
};

// Padded to width characters (the texts are UTF-8).
std::string Padded(std::string text, size_t width) {
  size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Á", two bytes long,
  // counts as one character. Text already at or over the width comes back uncut.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  if (chars < width) text += std::string(width - chars, ' ');
  return text;
}
// The account line: label of 58, then the three net columns.
std::string AccountLine(std::string_view account, std::string_view a, std::string_view b, std::string_view c) {
  const std::string sep(8, ' ');
  // The label adds up as 1 + 6 + 4 + 46 + 1 = 58 characters, given a six-character account.
  return " " + std::string(account) + " ???" + std::string(46, ' ') + " " + A(a) + sep + A(b) + sep + A(c);
}
std::string Total(std::string_view caption, std::string_view a, std::string_view b, std::string_view c) {
  const std::string sep(8, ' ');
  // 37 blanks, a caption of 20 and one blank give the same 58 as an account line, so totals stand
  // under the amounts. Both result captions are exactly 20 characters long.
  return std::string(37, ' ') + Padded(std::string(caption), 20) + " " + A(a) + sep + A(b) + sep + A(c);
}
std::string ColumnHeading(std::string_view title) {
  // The title field ends at 55 and "Celkem" at 119; the outer padding adds the 13 blanks up to the
  // full 132.
  return Padded(Padded(" " + std::string(title), 55) + " Na počátku období" + std::string(8, ' ') + "Za běžné období" +
                    std::string(17, ' ') + "Celkem",
                132);
}

TEST_F(ResultStatementTest, CompanyLevelInNetColumnsClosesWithTheResult) {
  RoadLedger();
  const std::vector<std::string> lines = Statement(1, Settings());
  // Matched in full, line by line, so an extra line for 211000 would fail. The opening column is
  // zero since RoadLedger gives only month amounts, which makes the month and total columns equal.
  const std::vector<Matcher<std::string>> expected = {
      _,  // the group heading of the company
      _,  // the separator line
      ColumnHeading("N Á K L A D Y"),
      AccountLine("501000", "0,00", "500,00", "500,00"),
      AccountLine("518000", "0,00", "3.000,00", "3.000,00"),
      std::string(132, '='),
      Total("NÁKLADY CELKEM", "0,00", "3.500,00", "3.500,00"),
      "",
      ColumnHeading("V Ý N O S Y"),
      AccountLine("602000", "0,00", "6.000,00", "6.000,00"),
      std::string(132, '='),
      Total("VÝNOSY CELKEM", "0,00", "6.000,00", "6.000,00"),
      "",
      Total("HOSPODÁŘSKÝ VÝSLEDEK", "0,00", "2.500,00", "2.500,00"),
      "",
  };
  EXPECT_THAT(lines, ElementsAreArray(expected));
}

TEST_F(ResultStatementTest, OnAFreshVariablesFileThePageHeaderFixesTheResultCaption) {
  // The key VyVyslHosp carries two defaults; the page header, printed
  // first, creates it.
  RoadLedger();
  // The mode is set before the variables files are opened and the statement is printed. It is put
  // back afterwards, together with the variables, because both are shared with the other tests.
  shell::Naming().ForeignLanguageMode = true;
  ASSERT_TRUE(print::OpenVariablesFiles());
  const std::vector<std::string> lines = Statement(1, Settings());
  print::CloseVariablesFiles();
  print::ResetVariablesFiles();
  shell::Naming().ForeignLanguageMode = false;
  // Guards the index below: size() is unsigned, and size() - 2 would wrap on a shorter report. The
  // last line is blank, so the result is the one before it.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], Total("VÝSLEDEK HOSPODAŘENÍ", "0,00", "2.500,00", "2.500,00"));
}

TEST_F(ResultStatementTest, CentreLevelPrintsOneResultPerCentre) {
  // Centre 1 gives 2000 - 500 = 1500 and centre 2 gives 4000 - 3000 = 1000. The 100 on 211000 in
  // centre 2 must not change its result, and one result for both centres would read 2500.
  Add(2, "501000", "1", 500, 0);
  Add(2, "602000", "1", 0, 2000);
  Add(2, "518000", "2", 3000, 0);
  Add(2, "602000", "2", 0, 4000);
  Add(2, "211000", "2", 100, 0);
  const std::vector<std::string> lines = Statement(2, Settings());
  std::vector<std::string> results;
  // rfind with position 0 tests only the start of the line, so just the lines with 37 blanks and
  // the result caption are collected, in printed order.
  for (const std::string& l : lines)
    if (l.rfind(std::string(37, ' ') + "HOSPODÁŘSKÝ VÝSLEDEK", 0) == 0) results.push_back(l);
  EXPECT_THAT(results, ElementsAreArray({Total("HOSPODÁŘSKÝ VÝSLEDEK", "0,00", "1.500,00", "1.500,00"),
                                         Total("HOSPODÁŘSKÝ VÝSLEDEK", "0,00", "1.000,00", "1.000,00")}));
}

TEST_F(ResultStatementTest, TotalMdAndDalModeSumsCostsAndRevenues) {
  RoadLedger();
  TMonthlyStatementSettings s = Settings();
  s.sets.individualAccounts = false;
  s.sets.mdDalColumns = true;
  const std::vector<std::string> lines = Statement(1, s);
  const std::string blanks35(35, ' '), blanks17(17, ' ');
  // Only the three totals and two closing blanks are compared, which leaves the lines above them
  // open. Costs are 500 + 3000 = 3500, and the result is 6000 - 3500 = 2500.
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_THAT(tail, ElementsAreArray({
                        blanks35 + "NÁKLADY CELKEM       : " + A("3.500,00") + blanks17 + A("3.500,00"),
                        blanks35 + "VÝNOSY CELKEM        : " + A("6.000,00") + blanks17 + A("6.000,00"),
                        blanks35 + "HOSPODÁŘSKÝ VÝSLEDEK : " + A("2.500,00") + blanks17 + A("2.500,00"),
                        std::string(""),
                        std::string(""),
                    }));
}

TEST_F(ResultStatementTest, AnEmptyLevelPrintsTheEmptyReportNoteOnly) {
  // Every record here is of level 1, so a statement of level 2 finds nothing to sum. The word
  // searched for below is part of both result captions.
  RoadLedger();
  const std::vector<std::string> lines = Statement(2, Settings());
  for (const std::string& l : lines) EXPECT_EQ(l.find("VÝSLEDEK"), std::string::npos) << l;
  EXPECT_FALSE(lines.empty());
}

TEST_F(ResultStatementTest, MenuCommandAsksTheConditionsAndShowsTheStatement) {
  RoadLedger();
  // The command has to open the ledger by itself; the last check of this test expects it closed
  // again.
  CloseGeneralLedger();
  shell::ClearModuleEntries();
  InitLedgerModule();
  int shown = 0;
  // The hook counts the viewer's requests for a key and answers Esc, so a count of 1 means the
  // statement was shown and left at once.
  print::ViewerHooks().ViewerKey.Set([this, &shown] {
    // Queued only now, so that the progress of the run does not take it:
    // the closing "press any key".
    if (shown++ == 0) Keys().Key(platform::kKeyEnter);
    return platform::kKeyEsc;
  });
  // Queued before the dispatcher is called, because that call returns only when the whole run is
  // over.
  Keys().Key(platform::KeyF(2));  // the conditions confirmed
  shell::CommandDispatcher(319);
  EXPECT_EQ(shown, 1);
  const std::vector<std::string> lines = ReportFileLines(shell::GetFileName(49), false);
  bool header = false, result = false;
  // The header is found by part of its text, while the result must match a whole line, amounts
  // included.
  for (const std::string& l : lines) {
    header = header || l.find("VÝSLEDEK HOSPODAŘENÍ - ") != std::string::npos;
    result = result || l == Total("HOSPODÁŘSKÝ VÝSLEDEK", "0,00", "2.500,00", "2.500,00");
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(result);
  EXPECT_EQ(GeneralLedger().File, nullptr);
}

TEST(ResultStatementLevels, GroupKeysAreTheKeyWithoutAccountAndLevel) {
  const std::string key = "12345 678  42XYZ";  // centre, performance, order of level 11
  struct {
    int level;
    std::string group;
  } cases[] = {{1, ""}, {2, "12345"}, {3, "12345 678"}, {11, "12345 678  42"}, {16, "1"}, {14, "12"}, {18, ""}};
  // The key's last byte stays 11 in every case, so the cut must follow the level argument. Level 3
  // takes centre and performance, 5 + 4 characters; level 11 takes 13 and leaves out XYZ.
  for (const auto& c : cases) EXPECT_EQ(GroupKeyOf(key + "501000" + "\x0b", c.level), c.group) << c.level;
  // Level 3 keeps just the centre of its group key. A level 4 key holds no centre, so its page key
  // is empty.
  EXPECT_EQ(CentrePageKey("12345 678", 3), "12345");
  EXPECT_EQ(CentrePageKey("3", 16), "3");
  EXPECT_EQ(CentrePageKey(" 678", 4), "");
}

TEST(ResultStatementLevels, SumKindsTakeTheMonthOrTheTotalFromEitherSide) {
  TLedgerRecord r{};
  r.PSR_MADATI = 100;
  r.PSR_DAL = 10;
  r.PS_MADATI = 20;
  r.PS_DAL = 5;
  r.MO_MADATI = 7.5;
  r.MO_DAL = 2.25;
  // The month is 7.5 - 2.25 = 5.25. The total is (100 + 20 + 7.5) - (10 + 5 + 2.25) = 110.25. Dal
  // less Md only turns the sign.
  EXPECT_DOUBLE_EQ(TurnoverBySumKind(r, moMdDal), 5.25);
  EXPECT_DOUBLE_EQ(TurnoverBySumKind(r, moDalMd), -5.25);
  EXPECT_DOUBLE_EQ(TurnoverBySumKind(r, coMdDal), 110.25);
  EXPECT_DOUBLE_EQ(TurnoverBySumKind(r, coDalMd), -110.25);
}

TEST_F(ResultStatementTest, SelectionComparesCodeValuesOrSetExpressions) {
  SetCurrentMonthType(2);
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  TKeyFlags flags{};
  flags[kpCostCentre] = true;
  TKeyConditionSets sets;
  // Both bounds are written with zeros and the record without them, yet "12" has to pass: the
  // values count, not the characters. The call also right-aligns the field in the record it is
  // given.
  from.part[kpCostCentre] = "00012";
  to.part[kpCostCentre] = "00012";
  TLedgerRecord r{};
  r.TYPMATSOUB = 2;
  r.XZAVSTRED = "12";
  EXPECT_TRUE(RecordPassesListingConditions(r, from, to, flags, sets));
  EXPECT_EQ(r.XZAVSTRED.str(), "   12");
  r.XZAVSTRED = "13";
  EXPECT_FALSE(RecordPassesListingConditions(r, from, to, flags, sets));
  // From here on the set decides instead of the range. In "12,14" the comma lists single values
  // and is no span, so 13 is refused.
  shell::InstallationRecord().InsPodmVyslMnoziny = 1;
  sets.part[kpCostCentre] = "";
  EXPECT_TRUE(RecordPassesListingConditions(r, from, to, flags, sets));
  sets.part[kpCostCentre] = "12,14";
  EXPECT_FALSE(RecordPassesListingConditions(r, from, to, flags, sets));
  shell::InstallationRecord().InsPodmVyslMnoziny = 0;
}

TEST_F(ResultStatementTest, OrderStateByBalanceAndByCompletionDocument) {
  shell::InstallationRecord().InsSuAuUkonceniZakaz = "799000";
  // Order 1: no profit-and-loss record. Order 2: revenues already before
  // the month. Order 3: a completion posting in the month.
  Add(5, "211000", "", 10, 0, 0, 0, "1");
  Add(5, "602000", "", 0, 0, 0, 50, "2");
  Add(5, "501000", "", 100, 0, 0, 0, "3");
  Add(5, "799000", "", 1, 0, 0, 0, "3");
  // The record only names the group by level and order. Order 1 has no posting on 501000 and is
  // still judged. Normalizing gives the order the same form as in the stored keys.
  auto record = [](std::string_view order) {
    TLedgerRecord r{};
    r.TYPMATSOUB = 5;
    r.PS_UCET = "501000";
    r.XZAKAZ = order;
    NormalizeLedgerKey(r);
    return r;
  };
  recfile::TRecordFile* f = GeneralLedger().File;
  struct {
    std::string order;
    bool byDocument, inPeriod, completed;
  } cases[] = {
      {"1", false, false, true},  {"1", false, true, true}, {"2", false, false, true}, {"2", false, true, false},
      {"3", false, false, false}, {"3", true, false, true}, {"3", true, true, true},   {"1", true, false, false},
  };
  // The table lists byDocument before inPeriod, but the call takes them the other way round. Order
  // 2 is completed, though not in the period, as its revenue of 50 came before the month. Order 3
  // counts only by document, through its posting on 799000.
  for (const auto& c : cases)
    EXPECT_EQ(IsOrderGroupCompleted(f, record(c.order), 5, c.inPeriod, c.byDocument), c.completed)
        << c.order << " " << c.byDocument << c.inPeriod;
}

TEST(PostingKey, PartsAreRightAlignedAndCompanyRangesNormalised) {
  // Each part has its own width: stred 5, vykon and zakaz 4, oj2 6. Leading zeros are dropped
  // before aligning, so "007" becomes "     7".
  TPostingKey k{"", "12", "", "3", "", "007"};
  NormalizePostingKey(k);
  EXPECT_EQ(k.stred, "    0");
  EXPECT_EQ(k.vykon, "  12");
  EXPECT_EQ(k.zakaz, "   0");
  EXPECT_EQ(k.oj2, "     7");
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  struct {
    std::string from, to, wantFrom, wantTo;
  } cases[] = {{"", "", "00000000", "99999999"},
               {"123", "45", "00000123", "00000123"},
               {"12", "0", "00000012", "99999999"},
               {"1", "2", "00000001", "00000002"}};
  // The range is normalized in place in the installation record. An upper bound below the lower
  // one is raised to it, so 123..45 becomes 123..123, while an upper bound of 0 means no limit.
  for (const auto& c : cases) {
    ins.InsIcoOd = c.from;
    ins.InsIcoDo = c.to;
    NormalizeEightCharRange();
    EXPECT_EQ(ins.InsIcoOd.str(), c.wantFrom) << c.from << ".." << c.to;
    EXPECT_EQ(ins.InsIcoDo.str(), c.wantTo) << c.from << ".." << c.to;
  }
}

}  // namespace
}  // namespace orb::ledger::test
