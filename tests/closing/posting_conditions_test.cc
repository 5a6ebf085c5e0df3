// Methods, conditions and coefficients of posting forms in March 2024:
// methods read the ledger record by its offsets (a record whose opening
// state and turnovers before the month differ), the macro expansion as a
// table of texts with their results or protocol lines, "$" references to
// level-17 records of a small ledger, and conditions guarded by their
// dimension sets.
#include "closing/core/posting_conditions.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "base/tool_run.h"
#include "posting_form_fixture.h"

namespace orb::closing::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// A level-17 ledger record filled by the byte offsets of its 135-byte layout.
ledger::TLedgerRecord LedgerRecordAt(std::string_view account, const std::vector<std::pair<int, double>>& reals) {
  // Value-initialisation zeroes the record, so an amount whose offset is not listed reads as 0.
  ledger::TLedgerRecord r{};
  r.PS_UCET = account;
  r.XZAVSTRED = "100";
  r.XVYKON = "7";
  r.TYPMATSOUB = 17;
  for (const auto& [offset, value] : reals) {
    // The amounts are stored as six-byte reals, so the double is converted first and its bytes are
    // copied. An offset must leave six bytes inside the record and name the first byte of a field;
    // nothing here checks it.
    const TReal48 x(value);
    std::memcpy(ledger::LedgerBytes(r) + offset, &x, sizeof x);
  }
  return r;
}

// Supplies the two inputs shared by these tests: the form globals holding the methods, and an item
// with cost centre 100, performance 7 and account 599000. Neither refers to a stored ledger record
// until a test calls StoreLedger.
class PostingConditionsTest : public TPostingFormTest {
 protected:
  void SetUp() override {
    TPostingFormTest::SetUp();
    SetFormDefaults(work);
    // The copy must follow SetFormDefaults, otherwise the methods would be empty and a reference
    // such as 518000$1 would have nothing to evaluate. Tests then change this copy and leave
    // work.Globals alone.
    methods = work.Globals;
    item.Stred = "100";
    item.Vykon = "7";
    item.Account = "599000";
  }
  void TearDown() override {
    ledger::CloseGeneralLedger();
    TPostingFormTest::TearDown();
  }
  // The ledger of the period with records of level 17.
  void StoreLedger(const std::vector<ledger::TLedgerRecord>& records) {
    ASSERT_TRUE(ledger::OpenGeneralLedger());
    // The loop variable is a copy because the key is normalised in the record itself and the list
    // is const. Normalising has to come before the insertion, since the index keys are built from
    // the record's fields.
    for (ledger::TLedgerRecord r : records) {
      ledger::NormalizeLedgerKey(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(r)));
    }
  }
  TPostingFormGlobals methods{};
  TBaseItem item{};
};

// The amounts are chosen so that sums can be told apart. COMD is 10 + 5 = 15 and CODAL 3 + 2 = 5,
// giving BrMdDal 10; ZuMd adds the opening state, 100 + 15 = 115, and ZuDal is 40 + 5 = 45, giving
// ZuMdDal 70. KUSY is 4 + 2 and MNOZS 1.5 + 0.25, while MOKUSY and MOMNOZS take the month alone.
TEST_F(PostingConditionsTest, MethodsReadTheLedgerRecordByItsOffsets) {
  // PSR (opening state) at 47/53, PS (before the month) at 11/17, MO at
  // 23/29, CO at 35/41, quantities at 95/101 and pieces at 107/113.
  const ledger::TLedgerRecord r = LedgerRecordAt("518000", {{47, 100},
                                                            {53, 40},
                                                            {11, 10},
                                                            {17, 3},
                                                            {23, 5},
                                                            {29, 2},
                                                            {35, 15},
                                                            {41, 5},
                                                            {95, 1.5},
                                                            {101, 0.25},
                                                            {107, 4},
                                                            {113, 2}});
  struct TCase {
    std::string method;
    double value;
  };
  const std::vector<TCase> cases = {
      {"PSRMD", 100},  {"PSRDAL", 40},   {"PSMD", 10},  {"PSDAL", 3},    {"MOMD", 5},     {"MODAL", 2},
      {"COMD", 15},    {"CODAL", 5},     {"KUSY", 6},   {"MNOZS", 1.75}, {"MOKUSY", 2},   {"MOMNOZS", 0.25},
      {"BrMdDal", 10}, {"BrDalMd", -10}, {"ZuMd", 115}, {"ZuDal", 45},   {"ZuMdDal", 70}, {"PSRMD-PSMD", 90},
  };
  for (const TCase& c : cases) {
    // GM is indexed from 0 while methods are numbered from 1, so slot 6 is the method 7 passed to
    // EvaluateMethod.
    methods.GM[6] = c.method;
    // No case expects -1, so a result that was never written fails the comparison.
    double v = -1;
    EXPECT_TRUE(EvaluateMethod(work.Protocol, v, 7, methods, r, true)) << c.method;
    EXPECT_DOUBLE_EQ(v, c.value) << c.method;
  }
  // NULA evaluates to zero, which turns this method into a division by zero. The failure must
  // return false, write two protocol lines and raise the run's error flag.
  methods.GM[6] = "PSRMD/NULA";
  double v = 0;
  EXPECT_FALSE(EvaluateMethod(work.Protocol, v, 7, methods, r, true));
  EXPECT_THAT(ProtocolLines(),
              ElementsAre("[!] === Výraz [PSRMD/NULA] nelze vyhodnotit. Dělení nulou", "  Dělení nulou"));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

TEST(PostingMethodValue, FiveDecimalsWithoutTrailingZerosAndNegativesInParentheses) {
  // The fifth decimal is the rounding limit: 0.123456 becomes 0.12346, and 2.000004 becomes
  // 2.00000 and then 2. Zeros before the decimal point stay, as 100 shows. The parentheses let a
  // negative value be pasted into an expression behind another operator.
  const std::vector<std::pair<double, std::string>> cases = {
      {3, "3"},
      {0, "0"},
      {100, "100"},
      {-12.5, "(-12.5)"},
      {0.123456, "0.12346"},
      {1234.5, "1234.5"},
      {-0.00001, "(-0.00001)"},
      {2.000004, "2"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatMethodValue(value), text) << value;
}

// Python's decimal module formats the exact binary value of each amount
// with 5 places (half to even), then drops trailing zeros and the point.
TEST(PostingMethodValue, AgreesWithDecimalFormattingOfAmounts) {
  std::vector<double> values;
  // The four series give long fractions, whole cents, thirds and values around the rounding limit.
  // A tiny negative such as -0.000004 rounds to -0.00000 but keeps its sign, so the script expects
  // (-0) for it.
  for (int k = -40; k <= 40; ++k) {
    values.push_back(k * 12345.67 / 7);
    values.push_back(k * 0.01);
    values.push_back(k / 3.0);
    values.push_back(k * 1e-6);
  }
  std::string input;
  for (double v : values) {
    char b[40];
    // Seventeen significant digits are enough for Python to read back exactly the same double;
    // fewer could move a value across a rounding boundary.
    std::snprintf(b, sizeof b, "%.17g\n", v);
    input += b;
  }
  const std::string script =
      "import sys\n"
      "from decimal import Decimal, ROUND_HALF_EVEN\n"
      "for line in sys.stdin:\n"
      "    v = float(line)\n"
      "    s = format(Decimal(v).quantize(Decimal('0.00001'), rounding=ROUND_HALF_EVEN), 'f')\n"
      "    s = s.rstrip('0').rstrip('.') or '0'\n"
      "    print('(' + s + ')' if v < 0 else s)\n";
  const orb::testing::TToolResult r = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, input);
  // A missing interpreter fails the test instead of skipping it.
  ASSERT_TRUE(r.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream expected(r.out);
  // The script prints one line for one input line, so results are paired with values purely by
  // order.
  for (double v : values) {
    std::string line;
    ASSERT_TRUE(std::getline(expected, line));
    EXPECT_EQ(FormatMethodValue(v), line) << v;
  }
}

TEST_F(PostingConditionsTest, TheMacroLanguageExpandsOrFailsWithItsLine) {
  StoreLedger({LedgerRecordAt("518000", {{11, 0}, {17, 12.5}})});  // BrMdDal = -12.5
  struct TCase {
    std::string text;
    bool ok;
    std::string result;  // the expanded text, or the protocol line on failure
  };
  // MESIC gives 3 because the fixture's period is March. A, AND and NEBO become * and +, NOT and
  // NE become ~, DEJ and GET become |, and # disappears. In 518000$1 the six characters before $
  // are the account and the digit is the method; an account without a record gives 0. Fewer than
  // six characters fail silently, whereas six with a non-digit are reported.
  const std::vector<TCase> cases = {
      {"MESIC=6", true, "3=6"},
      {"mesic>2 A MESIC<6", true, "3>2 * 3<6"},
      {"1 NEBO 0", true, "1 + 0"},
      {"NOT 1 AND DEJ 5 OR NE GET 2", true, "~ 1 * | 5 + ~ | 2"},
      {"RZMESIC=12", true, "12=12"},
      {"MESIC#", true, "3"},
      {"5#+#1", true, "5+1"},
      {"518000$1<0", true, "(-12.5)<0"},
      {"599000$1+1", true, "0+1"},
      {"$1", false, ""},
      {"12345$1", false, ""},
      {"518000$0", false, "[!] Chybné číslo metody [0] ..."},
      {"518000$8", false, "[!] Metoda [8] není definována ..."},
      {"51800.$1", false, "[!] Chyba v čísle účtu [51800.] ..."},
      {"FOO>1", false, "[!] Neznámé jméno proměnné [FOO]  ..."},
      {"ZUMD>0", false, "[!] Neznámé jméno proměnné [ZUMD]  ..."},
  };
  for (const TCase& c : cases) {
    // The protocol is removed before a case, so the lines read afterwards belong to that case
    // alone.
    platform::DeleteFile(work.Protocol.Name);
    // The expansion rewrites its argument, so it gets a copy of the constant case text.
    std::string text = c.text;
    EXPECT_EQ(ExpandConditionText(work.Protocol, text, methods, item), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(text, c.result) << c.text;
      EXPECT_TRUE(ProtocolLines().empty()) << c.text;
    } else if (c.result.empty()) {
      EXPECT_TRUE(ProtocolLines().empty()) << c.text;
    } else {
      EXPECT_THAT(ProtocolLines(), ElementsAre(c.result)) << c.text;
    }
  }
  // A text that cannot be expanded leaves the run's error flag down; a method failing inside a
  // reference, tested next, raises it.
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
}

TEST_F(PostingConditionsTest, AMethodThatFailsInsideAReferenceStopsTheExpansion) {
  StoreLedger({LedgerRecordAt("518000", {{11, 5}})});
  // Slot 1 is method 2, the one that $2 selects. The syntax of the reference is valid here and
  // only its evaluation fails.
  methods.GM[1] = "PSMD/NULA";
  std::string text = "518000$2>0";
  EXPECT_FALSE(ExpandConditionText(work.Protocol, text, methods, item));
  EXPECT_THAT(ProtocolLines(), ElementsAre("[!] Metodu [PSMD/NULA] nelze vyhodnotit. Dělení nulou"));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

TEST_F(PostingConditionsTest, ConditionsAreGuardedByTheirSetsAndThenEvaluated) {
  StoreLedger({LedgerRecordAt("518000", {{11, 0}, {17, 12.5}})});
  struct TCase {
    std::string text;
    std::array<std::string, 6> sets;
    double value;
  };
  // An empty set does not restrict. The first set is matched with the item's cost centre 100 and
  // the second with its performance 7, which lies in 1..9. The last set, 5, excludes the item
  // because that dimension is not filled in. FOO is an unknown name that would fail if expanded,
  // so success with 0 proves the text was skipped.
  const std::vector<TCase> cases = {
      {"MESIC=3", {}, 1},
      {"MESIC=6", {}, 0},
      {"MESIC=6 NEBO 1", {}, 1},
      {"518000$1*2", {}, -25},
      {"599000$1+1", {}, 1},  // no record of 599000: its method value is 0
      {"MESIC", {"100", "", "", "", "", ""}, 3},
      {"MESIC", {"", "1..9", "", "", "", ""}, 3},
      // A set that excludes the item gives 0 without evaluating the text.
      {"FOO", {"200..299", "", "", "", "", ""}, 0},
      {"FOO", {"", "", "", "", "", "5"}, 0},
  };
  for (const TCase& c : cases) {
    platform::DeleteFile(work.Protocol.Name);
    std::array<std::string_view, 6> sets;
    for (size_t d = 0; d < 6; ++d) sets[d] = c.sets[d];
    // Starting from -1 shows that an excluded item really gets 0 written to it.
    double v = -1;
    EXPECT_TRUE(EvaluateCondition(work.Protocol, methods, item, c.text, sets, v)) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    EXPECT_TRUE(ProtocolLines().empty()) << c.text;
  }
}

TEST_F(PostingConditionsTest, AFailedConditionIsReportedAndSetsTheErrorFlag) {
  double v = 0;
  EXPECT_FALSE(EvaluateCondition(work.Protocol, methods, item, "1/0", {}, v));
  EXPECT_THAT(ProtocolLines(), ElementsAre("[!] === Výraz [1/0] nelze vyhodnotit. Dělení nulou", "  Dělení nulou"));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  platform::DeleteFile(work.Protocol.Name);
  // The unknown name is reported by the expansion and then again by the evaluation of the whole
  // expression, hence three lines in this order.
  EXPECT_FALSE(EvaluatePlainCondition(work.Protocol, methods, item, "FOO", v));
  EXPECT_THAT(ProtocolLines(),
              ElementsAre("[!] Neznámé jméno proměnné [FOO]  ...",
                          "[!] === Výraz [FOO] nelze vyhodnotit. Chyba v zadání výrazu", "  Chyba v zadání výrazu"));
}

TEST_F(PostingConditionsTest, DetailLevelThreeTracesTheCondition) {
  // The trace needs both detail level 3 and the protocol switch, which the fixture turns on. It
  // shows the text as written, the expanded text and the value: MESIC*2, 3*2, 6.
  methods.GPOPIS = 3;
  double v = 0;
  EXPECT_TRUE(EvaluateCondition(work.Protocol, methods, item, "MESIC*2", {}, v));
  EXPECT_DOUBLE_EQ(v, 6);
  EXPECT_THAT(ProtocolLines(), ElementsAre(StartsWith("Podmínka, koeficient := MESIC*2 := 3*2 := 6")));
  // Without the protocol switch nothing is traced.
  shell::InstallationRecord().InsAV_Prot = 0;
  platform::DeleteFile(work.Protocol.Name);
  EXPECT_TRUE(EvaluateCondition(work.Protocol, methods, item, "MESIC*2", {}, v));
  EXPECT_TRUE(ProtocolLines().empty());
}

}  // namespace
}  // namespace orb::closing::test
