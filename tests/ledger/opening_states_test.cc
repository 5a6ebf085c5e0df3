// The opening states of the ledger: the list row and selection text, the
// accounts a level takes and the fields it lets the user edit, and the two
// builders: the opening state part-way through a year and the complete-key
// matrix file (run twice it gives what running it once gives).
#include "ledger/core/ledger_balances.h"
#include "ledger/screens/opening_states.h"

#include <set>

#include "ledger/ledger_reports_fixture.h"
#include "ledger/core/matrix_files.h"
#include "codelists/core/chart_of_accounts.h"
#include "ui/lists/browse_access.h"
#include "platform/keys.h"
#include "recfile/open_close.h"

namespace orb::ledger::test {
namespace {

using ::testing::ElementsAre;

// Opens the general ledger with the message hooks turned into lists, so that a test can tell which
// questions, warnings and reports came up, and how many.
class OpeningStatesTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    ResetOpeningStates();
    // answerWarning is read when the question comes up, not when the hook is set, so a test may
    // change the answer half-way.
    WarningQuestionHook.Set([this](std::string_view t) {
      asked.push_back(PlainMessageText(t));
      return answerWarning;
    });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    ASSERT_TRUE(OpenGeneralLedger());
  }
  void Add(const TLedgerRecord& r0) {
    // Normalised in a copy, because the caller's record is const and the keys added with it must
    // be built from the padded forms.
    TLedgerRecord r = r0;
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(GeneralLedger().File, LedgerBytes(r)));
  }
  static TLedgerRecord Rec(int level, std::string_view account, double psrMd, double moMd,
                           std::string_view centre = "0", std::string_view performance = "0") {
    // Starts from zeros, so an amount that a test does not name is 0. The level is stored in
    // TYPMATSOUB.
    TLedgerRecord r{};
    r.TYPMATSOUB = uint8_t(level);
    r.PS_UCET = account;
    r.PSR_MADATI = psrMd;
    r.MO_MADATI = moMd;
    r.XZAVSTRED = centre;
    r.XVYKON = performance;
    return r;
  }
  // The live records as images, by level.
  std::multiset<std::string> Images(int level) {
    // A multiset compares two states without regard to the order of records in the file, yet still
    // notices a record that is there twice.
    std::multiset<std::string> out;
    recfile::TRecordFile* f = GeneralLedger().File;
    // Reading begins at record 1 and ends one below the file size, so record 0 is left out.
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TLedgerRecord r;
      // A record counts as live only if its four link bytes are zero; the read is tested first, so
      // that r is looked at only after it succeeded.
      if (recfile::ReadRecordAt(f, LedgerBytes(r), n) && r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 &&
          r.Link[3] == 0 && r.TYPMATSOUB == level)
        out.insert(std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    // A read that failed on the way must not leave its status behind for the next call.
    recfile::ResetEngineStatus();
    return out;
  }
  // The order is that of the record bytes, not of the file, so a test should index the result only
  // when it expects one record or the order does not matter.
  std::vector<TLedgerRecord> Records(int level) {
    std::vector<TLedgerRecord> out;
    for (const std::string& s : Images(level)) out.push_back(*reinterpret_cast<const TLedgerRecord*>(s.data()));
    return out;
  }
  bool answerWarning = true;
  std::vector<std::string> asked, warnings, reports;
};

TEST_F(OpeningStatesTest, TheSelectionTextEndsByTheCount) {
  // The Czech noun follows the count: 1 věta, 3 věty, 5 and 12 vět. The number is left-aligned in
  // five columns and the noun filled to four, so the text keeps its length.
  EXPECT_EQ(KamenickyToUtf8(LedgerSelectionText(5)), " Vybráno : 5    vět ");
  EXPECT_EQ(KamenickyToUtf8(LedgerSelectionText(1)), " Vybráno : 1    věta");
  EXPECT_EQ(KamenickyToUtf8(LedgerSelectionText(3)), " Vybráno : 3    věty");
  EXPECT_EQ(KamenickyToUtf8(LedgerSelectionText(12)), " Vybráno : 12   vět ");
}

TEST_F(OpeningStatesTest, ALevelShowsItsPartsAndTakesItsAccounts) {
  TLedgerRecord r = Rec(5, "501000", 0, 12.5);
  r.XZAKAZ = "77";
  NormalizeLedgerKey(r);
  // Order in four columns, a blank, the account in six, then 16 blanks: 4 + 1 + 6 + 16 = 27
  // characters.
  EXPECT_EQ(FormatLedgerStateRow(r).substr(0, 27), "  77 501000" + std::string(16, ' '));
  // Level 5 keeps field 3 and none of the other five.
  for (int field = 0; field < 6; ++field) EXPECT_EQ(LedgerLevelKeepsField(5, field), field == 3) << field;
  EXPECT_TRUE(LedgerLevelKeepsField(13, 0) && LedgerLevelKeepsField(13, 1) && LedgerLevelKeepsField(13, 4));
  struct TCase {
    int level;
    const char* account;
    bool taken;
  } cases[] = {{1, "211000", true}, {2, "211000", false}, {2, "501000", true},
               {2, "602000", true}, {2, "901000", true},  {17, "343000", false}};
  // The account decides together with the level: 211000 is taken by level 1 but not by level 2,
  // which does take 501000, 602000 and 901000.
  for (const TCase& c : cases) EXPECT_EQ(LedgerLevelTakesAccount(c.level, c.account), c.taken) << c.account;
}

TEST_F(OpeningStatesTest, OpeningStatePartWayDropsTurnoverOnlyRecordsAndClearsTheRest) {
  TLedgerRecord kept = Rec(1, "211000", 100, 50);
  kept.PS_MADATI = 30;
  // A quantity beside the amounts, to show that it is cleared as well.
  kept.MO_MNOZS = 4;
  Add(kept);
  Add(Rec(1, "501000", 0, 20));  // only turnovers: deleted
  Add(Rec(2, "501000", 7, 1, "120"));
  // What decides is PSR_MADATI: 211000 has 100 and stays with its other sums cleared, 501000 on
  // level 1 has 0 and goes, and on level 2 it has 7 and stays without its turnover of 1.
  ASSERT_TRUE(CreateLedgerOpeningState(GeneralLedger().File));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_THAT(asked[0], HasSubstr("Chcete pokračovat?"));
  const std::vector<TLedgerRecord> one = Records(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].PS_UCET.str(), "211000");
  EXPECT_DOUBLE_EQ(one[0].PSR_MADATI.ToDouble(), 100);
  for (const TReal48* x : {&one[0].PS_MADATI, &one[0].MO_MADATI, &one[0].CO_MADATI, &one[0].MO_MNOZS})
    EXPECT_DOUBLE_EQ(x->ToDouble(), 0);
  ASSERT_EQ(Records(2).size(), 1u);
  EXPECT_DOUBLE_EQ(Records(2)[0].MO_MADATI.ToDouble(), 0);

  answerWarning = false;  // "Ne" changes nothing
  Add(Rec(1, "518000", 0, 9));
  EXPECT_FALSE(CreateLedgerOpeningState(GeneralLedger().File));
  // The new record holds only a turnover and would have been deleted by a run; together with
  // 211000 it makes the two.
  EXPECT_EQ(Records(1).size(), 2u);
}

TEST_F(OpeningStatesTest, CompleteKeyFileTwiceEqualsOnce) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Both switches are needed for the builder to run here; the test after this one leaves them
  // alone and is refused.
  ins.InsVyslStrVyk = 1;
  ins.InsKomplKlic = 1;
  Add(Rec(3, "501000", 0, 100, "120", "7"));
  Add(Rec(3, "518000", 5, 20, "130", "8"));
  Add(Rec(17, "602000", 0, 1));  // a stale level-17 record goes
  ASSERT_TRUE(CreateCompleteKeyOpeningState(GeneralLedger().File));
  const std::multiset<std::string> once = Images(17);
  // One level-17 record for each of the two level-3 records; the stale 602000 is not among them.
  ASSERT_EQ(once.size(), 2u);
  for (const TLedgerRecord& r : Records(17)) {
    EXPECT_NE(BuildLedgerKey(r, 17), "");
    EXPECT_EQ(r.XZAKAZ.str(), "   0");
  }
  EXPECT_THAT(reports, ElementsAre(HasSubstr("Hotovo")));
  ASSERT_TRUE(CreateCompleteKeyOpeningState(GeneralLedger().File));
  // The second run must clear the level-17 records of the first before it builds its own;
  // otherwise the multiset would hold four images instead of two.
  EXPECT_EQ(Images(17), once);
  EXPECT_EQ(Images(3).size(), 2u) << "the source level stays";
}

TEST_F(OpeningStatesTest, CompleteKeyFileNeedsAPerformanceLevel) {
  Add(Rec(3, "501000", 0, 100, "120", "7"));
  EXPECT_FALSE(CreateCompleteKeyOpeningState(GeneralLedger().File));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("MS - středisko výkon nebo výkon není nastaven."));
  // The refusal comes before the question, so the user is not asked about a run that cannot take
  // place.
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(Images(17).empty());
}

}  // namespace
}  // namespace orb::ledger::test

namespace orb::ledger::test {
namespace {

// Gives the forms a small chart of accounts, from which the names beside the account numbers and
// the accounts offered are taken.
class OpeningStatesFormTest : public TLedgerReportsTest {
 protected:
  void SetUp() override {
    TLedgerReportsTest::SetUp();
    ResetOpeningStates();
    codelists::OpenChartOfAccounts();
    for (auto [account, name] :
         {std::pair{"211000", "Pokladna"}, {"261000", "Peníze na cestě"}, {"311000", "Odběratelé"}}) {
      codelists::TAccountRecord r{};
      r.SuAu = account;
      r.Name = Utf8ToKamenicky(name);
      // The record must be normalised before it is added, since its keys are made from its fields.
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&r)));
    }
  }
  void TearDown() override {
    // The chart was opened after the base was set up, so it is closed before the base is taken
    // down.
    codelists::CloseChartOfAccounts();
    TLedgerReportsTest::TearDown();
  }
};

TEST_F(OpeningStatesFormTest, TheFormStoresTheNormalisedAccountAndItsOpeningState) {
  using namespace platform;
  AddLedger("211000", 5, 0, 0, 0);
  // The form works on the file by itself; the test closes the ledger here and opens it again
  // afterwards to read what was really stored.
  CloseGeneralLedger();
  // The keys are queued before the call, because EditLedgerInitialState returns only when the user
  // has left the list.
  L(KeyF(3));
  Keys().Type("311").Key(kKeyEnter);
  Keys().Type("10000").Key(kKeyEnter);  // the year's opening state, MD
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  EditLedgerInitialState();
  ASSERT_TRUE(OpenGeneralLedger());
  ASSERT_TRUE(FindLedgerAccount("311000"));
  const TLedgerRecord& r = GeneralLedger().Record;
  EXPECT_EQ(r.TYPMATSOUB, 1);
  EXPECT_DOUBLE_EQ(r.PSR_MADATI.ToDouble(), 10000);
  // The year's opening state does not enter CO_MADATI, unlike the month's opening state in the
  // cash form below.
  EXPECT_DOUBLE_EQ(r.CO_MADATI.ToDouble(), 0);
}

TEST_F(OpeningStatesFormTest, TheCashFormEntersTheMonthsOpeningStateOfACashAccount) {
  using namespace platform;
  // The list shows the cash accounts only (set 15 of the defaults: 211, 261).
  AddLedger("211000", 5, 0, 0, 0);
  // Present in the ledger only so that the list has an account to leave out.
  AddLedger("311000", 5, 0, 0, 0);
  CloseGeneralLedger();
  std::string shown;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    if (shown.empty()) shown = Screen();  // the list as it opened
    return true;
  });
  L(KeyF(3));
  // 261000 is in the chart but not yet in the ledger, so the form has to create its record.
  Keys().Type("261").Key(kKeyEnter);
  Keys().Type("500").Key(kKeyEnter);  // the month's opening state, MD
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  EditCashInitialState();
  // The cash form narrows the list and the account pick list through shared state; once it is
  // left, that must be back as it was, or the next list would open filtered.
  EXPECT_FALSE(OpeningStates().CashMode);
  EXPECT_FALSE(ui::BrowseAccessState.KeepFilterWhenEmpty);
  EXPECT_EQ(codelists::Chart().FilterKind, 0) << "the account pick list is restored";
  ASSERT_TRUE(OpenGeneralLedger());
  EXPECT_THAT(shown, HasSubstr(" 211000 Pokladna"));
  EXPECT_THAT(shown, ::testing::Not(HasSubstr("311000")));
  ASSERT_TRUE(FindLedgerAccount("261000"));
  EXPECT_DOUBLE_EQ(GeneralLedger().Record.PS_MADATI.ToDouble(), 500);
  EXPECT_DOUBLE_EQ(GeneralLedger().Record.CO_MADATI.ToDouble(), 500) << "CO follows PS + MO at once";
}

}  // namespace
}  // namespace orb::ledger::test
