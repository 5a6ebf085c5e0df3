// The processing overview of command 314 driven by keys on the headless
// console: the current period processed through the dispatcher, its
// protocol written and the period marked processed; a whole year run
// through the period closing with the periods that had errors offered; the
// head of the overview; the closing settings stored in their form and
// refused when they do not pass their check or the user may not change
// them.
#include "closing/screens/processing_overview.h"

#include <filesystem>

#include "closing/screens/closing_module.h"
#include "closing/screens/closing_settings.h"
#include "closing/core/processing_state.h"
#include "codelists/core/chart_of_accounts.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "run_fixture.h"
#include "shell/main/dispatcher.h"
#include "records/shell/services.h"
#include "shell/users/access_rights.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class ProcessingOverviewTest : public MonthlyProcessingTest {
 protected:
  void SetUp() override {
    MonthlyProcessingTest::SetUp();
    shell::ClearModuleEntries();
    InitClosingModule();
  }
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetRightsTable();
    StatusLineHook.Reset();
    ResetClosingSettingsHooks();
    SetCurrentPeriod("03-24");
    MonthlyProcessingTest::TearDown();
  }
  // The period closing runs between the runs of several periods and moves
  // the current period on: the closings are counted as the moves of the
  // period the runs see.
  void CountClosings() {
    seen_.clear();
    clock_.onReading = [this] {
      if (seen_.empty() || seen_.back() != common::PeriodSettings.ucetniObdobi)
        seen_.push_back(common::PeriodSettings.ucetniObdobi);
    };
  }
  int Closings() const { return seen_.empty() ? 0 : int(seen_.size()) - 1; }
  // A closing into the period fails: its folder's name is taken by a file.
  static std::string BlockPeriodFolder(std::string_view period) {
    shell::TPeriodScope scope(period);
    const std::string folder = shell::GetPeriodDataFolder();
    EXPECT_EQ(platform::ReplaceFileContents(folder, "x"), 0);
    return folder;
  }
  std::vector<std::string> seen_;
};

TEST_F(ProcessingOverviewTest, Command314ProcessesTheCurrentPeriodAndMarksIt) {
  // The first choice; the finished run waits for a key (the run's windows
  // drop keys typed ahead, so the key comes when it is asked for), then Esc.
  bool waited = false;
  std::string window;
  StatusLineHook.Set([&](std::string_view t) {
    if (KamenickyToUtf8(t) != "Stiskněte jakoukoliv klávesu ... ") return;
    waited = true;
    window = Screen();
    Keys().Key(' ').Key(platform::kKeyEsc);
  });
  Keys().Key(platform::kKeyEnter);
  EXPECT_FALSE(shell::CommandDispatcher(314));
  EXPECT_TRUE(waited);
  // The run's window lists its steps and the total.
  for (const char* row : {" Průběh zpracování dat ", "-- Od --  -- Do --   Celkem", "Vytvoření spojovací souboru ->",
                          "Vytvoření hlavní knihy", "Výsledovka - středisko", "Celková doba zpracování :"})
    EXPECT_THAT(window, HasSubstr(row));
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_TRUE(reports.empty()) << reports[0];
  const std::vector<std::string> p = RunProtocol();
  ASSERT_FALSE(p.empty());
  EXPECT_THAT(p[0], HasSubstr("* Měsíční zpracování   │ 03-2024 │ "));
  platform::TDosError e{};
  EXPECT_TRUE(platform::FileExists(ProcessedStampName(), e));
  EXPECT_FALSE(ErrorMarkExists());
  EXPECT_FALSE(ProcessingWindowOpen());
  // The head now shows March with data.
  const TOverviewPeriods o = BuildOverviewPeriods();
  EXPECT_TRUE(o.HasData[2]);
  EXPECT_EQ(o.Newest, "03-24");
  bool errors = false;
  EXPECT_THAT(KamenickyToUtf8(ProcessingStateRowText(ProcessingStateInitialRow(), errors)), HasSubstr(" [OK]  "));
}

TEST_F(ProcessingOverviewTest, AWholeYearRunsThroughTheClosingsAndOffersTheProtocolsOfItsErrors) {
  shell::InstallationRecord().InsSaldo = 1;
  CountClosings();
  // The saldokonto step fails in February only (it has no opening state):
  // an error, no stop.
  for (int month = 1; month <= 12; ++month)
    if (month != 2) WriteEmptySaldoInitialState((month < 10 ? "0" : "") + std::to_string(month) + "-24");
  // January's closing cannot copy February's opening state: the name of
  // its index is taken by a folder.
  {
    shell::TPeriodScope scope("02-24");
    ASSERT_TRUE(shell::EnsurePeriodDataFolder());
    ASSERT_TRUE(std::filesystem::create_directory(platform::NativeFileName(shell::GetPeriodSaldoCopyName() + ".IX")));
  }
  // Yes to the year, no to the protocols.
  std::vector<bool> answers = {true, false};
  std::vector<std::string> asked;
  QuestionHook.Set([&](std::string_view t) {
    asked.push_back(KamenickyToUtf8(t));
    const bool a = !answers.empty() && answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    if (answers.empty()) Keys().Key(platform::kKeyEsc);  // back in the overview: leave
    return a;
  });
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  shell::CommandDispatcher(314);
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(Closings(), 13);
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "14-24");
  ASSERT_EQ(asked.size(), 2u);
  const std::string confirm = asked[0];
  EXPECT_THAT(confirm, HasSubstr("za období [\x01"
                                 "01-24\x01] až [\x01"
                                 "14-24\x01]?"));
  const std::string offer = asked[1];
  EXPECT_THAT(offer, HasSubstr("Chyba při zpracování více období"));
  EXPECT_THAT(offer, HasSubstr("Měsíc : \x01"
                               "2~"));
  EXPECT_THAT(offer, HasSubstr("Chcete nabídnout protokoly?"));
  for (const std::string& r : reports) EXPECT_THAT(r, ::testing::Not(HasSubstr("Hotovo")));
}

// A range without errors ends with "Hotovo"; one that stopped at a closing
// that failed says nothing more (the runs already done stay done).
TEST_F(ProcessingOverviewTest, ARangeReportsDoneOnlyWhenEveryPeriodRan) {
  // The failing closing is the one into the blocked period.
  struct TCase {
    const char* blocked;  // nullptr: every closing passes
    bool done;
    const char* end;
  } const cases[] = {{"05-24", false, "04-24"}, {nullptr, true, "05-24"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.blocked != nullptr ? c.blocked : "none");
    SetCurrentPeriod("03-24");
    const std::string blocked = c.blocked != nullptr ? BlockPeriodFolder(c.blocked) : "";
    reports.clear();
    questions.clear();
    ledger::TPeriodTable table;
    ledger::ListPeriodsForMerge(table);
    ProcessPeriodRange(table, 3);
    if (!blocked.empty()) {
      EXPECT_EQ(platform::DeleteFile(blocked), 0);
    }
    EXPECT_EQ(common::PeriodSettings.ucetniObdobi, c.end);
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(reports.size(), c.done ? 1u : 0u);
    if (c.done) {
      EXPECT_THAT(reports[0], HasSubstr("Zpracování proběhlo bez chyb."));
    }
  }
}

TEST_F(ProcessingOverviewTest, TheHeadShowsEachPeriodOfTheYearWithItsData) {
  // The fixture made March's linking file.
  TOverviewPeriods o = BuildOverviewPeriods();
  EXPECT_EQ(o.Newest, "03-24");
  EXPECT_EQ(std::count(o.HasData.begin(), o.HasData.end(), true), 1);
  o.HasData[13] = true;
  const std::vector<std::string> lines = OverviewHeadLines(o);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(KamenickyToUtf8(lines[1]), "          Přehled o zpracování dat podle období           ");
  EXPECT_EQ(lines[3], "  01  02  03  04  05  06  07  08  09  10  11  12  13  14  ");
  EXPECT_EQ(KamenickyToUtf8(lines[4]), "  ▒▒▒▒▒▒▒▒████▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒████");
  EXPECT_EQ(lines[5], "  24  24  24  24  24  24  24  24  24  24  24  24  24  24  ");
  TPeriodErrors errors{};
  errors[0] = errors[1] = errors[11] = true;
  EXPECT_EQ(ErrorPositionsText(errors), "1, 2, 12");
  EXPECT_EQ(OverviewFindings(1 | 2 | 4), shell::kOverviewSaldoDataMissing | shell::kOverviewForeignCurrencyMissing);
  EXPECT_EQ(OverviewFindings(2), 0u);
}

// From the overview: "4. Nastavení", "3. Roční uzávěrka", "5. Doklad pro
// 13. měsíc", typed on the item's row and confirmed with Enter; the value is
// stored right-aligned and the installation files are saved; the menu stays
// open, and the space bar on item 6 edits that value, which Esc leaves as
// it was.
TEST_F(ProcessingOverviewTest, ASettingIsEditedOnItsMenuRow) {
  shell::InstallationRecord().InsDokladPro13Mesc = "";
  shell::InstallationRecord().InsDokladPro14Mesc = "    14";
  int saved = 0;
  std::string duringEdit;  // the screen when the edited value is saved
  shell::SaveInstallationFilesHook.Set([&] {
    ++saved;
    duringEdit = Screen();
  });
  // Menus and forms drop keys typed ahead: each key comes after a pause.
  for (uint16_t key : {uint16_t('4'), uint16_t('3'), uint16_t('5'), uint16_t('1'), uint16_t('3'), platform::kKeyEnter,
                       platform::kKeyDown, platform::kKeySpace, uint16_t('9'), platform::kKeyEsc, platform::kKeyEsc,
                       platform::kKeyEsc, platform::kKeyEsc})
    L(key);
  try {
    shell::CommandDispatcher(314);
  } catch (...) {
    shell::SaveInstallationFilesHook.Reset();
    FAIL() << Screen();
  }
  shell::SaveInstallationFilesHook.Reset();
  EXPECT_LE(Keys().Pending(), 1u);  // the pause after the last key
  EXPECT_EQ(shell::InstallationRecord().InsDokladPro13Mesc.str(), "    13");
  EXPECT_EQ(shell::InstallationRecord().InsDokladPro14Mesc.str(), "    14");
  EXPECT_EQ(saved, 1);
  // The edit stands on the menu row: the pull-down is still drawn, with the
  // typed value after the caption of item 5 and item 6 below it.
  EXPECT_THAT(duringEdit, HasSubstr("5. Doklad pro 13. měsíc"));
  EXPECT_THAT(duringEdit, ::testing::ContainsRegex("5\\. Doklad pro 13\\. měsíc +\\[13"));
  EXPECT_THAT(duringEdit, HasSubstr("6. Doklad pro 14. měsíc"));
}

TEST_F(ProcessingOverviewTest, ClosingSettingsAreStoredInTheirFormAfterTheirCheck) {
  codelists::OpenChartOfAccounts();
  codelists::TAccountRecord a{};
  a.SuAu = "663000";
  a.Name = "Kurzové zisky";
  codelists::NormalizeAccountRecord(a);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&a)));
  codelists::CloseChartOfAccounts();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.ClosingAccount935 = "000000";
  const std::vector<TClosingValue> exchange = ExchangeSettingValues();
  const std::vector<TClosingValue> yearEnd = YearEndSettingValues();
  ASSERT_GE(exchange.size(), 4u);
  ASSERT_EQ(yearEnd.size(), 6u);
  EXPECT_EQ(KamenickyToUtf8(yearEnd[4].Caption), "5. Doklad pro 13. měsíc");

  struct TCase {
    const char* name;
    const TClosingValue& value;
    const char* typed;
    bool stored;
    const char* after;
  } const cases[] = {
      {"document right-aligned", exchange[0], "9001", true, "  9001"},
      {"account of the chart", exchange[1], "663000", true, "663000"},
      {"account not in the chart", exchange[1], "699999", false, "663000"},
      {"period-13 document", yearEnd[4], "13", true, "    13"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplyClosingValue(c.value, c.typed), c.stored);
    EXPECT_EQ(c.value.Get(), c.after);
  }
  EXPECT_EQ(ins.ClosingAccount928.str(), "  9001");
  EXPECT_EQ(ins.InsDokladPro13Mesc.str(), "    13");

  // A user with read access to the overview changes nothing.
  shell::SetRightsTableSize(shell::kMenuCommands);
  shell::AllocRightsTable();
  std::vector<uint8_t> rights(shell::kMenuCommands, shell::atFullAccess);
  rights[314 - 1] = shell::atReadOnly;
  shell::LoadRightsTable(rights.data());
  EXPECT_FALSE(ApplyClosingValue(exchange[0], "7"));
  EXPECT_EQ(ins.ClosingAccount928.str(), "  9001");
}

}  // namespace
}  // namespace orb::closing::test
