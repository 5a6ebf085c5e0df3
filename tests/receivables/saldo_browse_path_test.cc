// The saldokonto browse driven by keys on the headless console: command 684
// through the dispatcher, the sort menu, the overwrite warning of the
// monthly data, and the corrections list recording a change and a delete.
#include <gtest/gtest.h>

#include "codelists/core/chart_of_accounts.h"
#include "records/codelists/synthetic_accounts.h"
#include "platform/keys.h"
#include "receivables/screens/receivables_init.h"
#include "receivables/screens/saldo_browse.h"
#include "receivables/saldo_fixture.h"
#include "recfile/marks.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;
using platform::KeyF;

class SaldoBrowsePathTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    ui::ResetColorSets();
    ui::InitColorSchemes();
    ResetEntryScreens();
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseRowsState();
    ui::ResetBrowseHooks();
    ui::SetStandardBrowseHooks();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ASSERT_TRUE(ui::SetBrowseKeyCommands());
    recfile::OpenSelectionFile();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    // The chart of accounts with the saldokonto accounts of the entries.
    codelists::OpenChartOfAccounts();
    for (const char* a : {"311000", "321000"}) {
      codelists::TAccountRecord r{};
      r.SuAu = a;
      r.Name = "Odběratelé";
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&r)));
    }
    codelists::CloseChartOfAccounts();
    shell::RegisterFileSet(
        "CA",
        [](const shell::TFileSetRef&) {
          codelists::OpenChartOfAccounts();
          return codelists::IsChartOpen();
        },
        [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
    shell::RegisterFileSet(
        "SA", [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
    InitSaldoBrowseUnit();
  }
  void TearDown() override {
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    recfile::CloseSelectionFile();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ui::ResetRecordForm();
    ui::ResetEntryState();
    TSaldoTest::TearDown();
  }
  platform::THeadlessConsole& Keys() { return screen.console; }
  std::string ScreenText() {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    return all;
  }
  std::vector<std::string> reports;
};

TSaldoRecord Carried(std::string_view account, std::string_view invoice, std::string_view ico, double md) {
  TSaldoRecord r = Entry(account, invoice, "1", 'O', md, 0);
  r.Prenos = 1;
  r.ICO.Assign(ico);
  r.VARSYMBOL.Assign(invoice);
  return r;
}

TEST_F(SaldoBrowsePathTest, Command684SortsByCompanyIdAndWarnsOncePerOpen) {
  WriteSaldoFile(PeriodSaldo(), {Carried("311000", "1", "22222222", 100), Carried("321000", "2", "11111111", 50)});
  WriteSaldoFile(InitialState(), {});
  // The list as the warning finds it (after the sort).
  std::string afterSort;
  ReportHook.Set([&](std::string_view t) {
    reports.push_back(PlainMessageText(t));
    afterSort = ScreenText();
  });
  // F7, item 2; F4 edit and leave twice; Esc.
  Keys().Key(KeyF(7)).Key(platform::kKeyDown).Key(platform::kKeyEnter);
  // A pause after each form: the form drops keys typed ahead.
  Keys().Key(KeyF(4)).Pause(1).Key(platform::kKeyEsc).Pause(1).Key(KeyF(4)).Pause(1).Key(platform::kKeyEsc);
  Keys().Pause(1).Key(platform::kKeyEsc);
  try {
    EXPECT_FALSE(shell::CommandDispatcher(684));
  } catch (...) {
    ADD_FAILURE() << reports.size() << " " << AskedQuestions().size() << " " << warnings.size()
                  << (warnings.empty() ? "" : warnings[0]);
  }
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_NE(afterSort.find("IČ   SUAU    FAKTURA DOKLAD T"), std::string::npos) << afterSort;
  EXPECT_NE(afterSort.find("22222222 311000          1      1  O"), std::string::npos) << afterSort;
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("bude zpracováním přepsán"), std::string::npos) << reports[0];
  EXPECT_FALSE(IsSaldoOpen());
}

TEST_F(SaldoBrowsePathTest, CorrectionListRecordsAChangeAndADelete) {
  WriteSaldoFile(PeriodSaldo(), {Carried("311000", "1", "22222222", 100), Carried("311000", "2", "22222222", 40)});
  // F4, eight fields on to MD, 90, F2 (save); then F8 on the second entry and
  // the question answered yes; Esc.
  Keys().Key(KeyF(4)).Pause(1);
  for (int i = 0; i < 8; ++i) Keys().Key(platform::kKeyEnter);
  Keys().Type("90").Key(KeyF(2)).Pause(1);
  Keys().Key(platform::kKeyDown).Pause(1).Key(KeyF(8)).Pause(1).Key(platform::kKeyEsc).Pause(1).Key(platform::kKeyEsc);
  ScriptAnswers({true});
  ShowSaldoCorrections();
  EXPECT_EQ(Keys().Pending(), 0u);
  // The correction file the list opened holds the change (the entry as it
  // was, negated, and as saved) and the delete (the entry negated), all
  // replacements.
  const auto corrections = StoredCorrections();
  ASSERT_EQ(corrections.size(), 3u) << (reports.empty() ? "" : reports.back()) << " asked " << AskedQuestions().size()
                                    << " pending " << PendingAnswers() << " w " << warnings.size()
                                    << (warnings.empty() ? "" : warnings[0]);
  for (const auto& c : corrections) EXPECT_EQ(c.kind, 2);
  EXPECT_DOUBLE_EQ(Md(corrections[0].entry), -100);
  EXPECT_DOUBLE_EQ(Md(corrections[1].entry), 90);
  EXPECT_EQ(corrections[1].entry.FAKT.str(), "         1");
  EXPECT_DOUBLE_EQ(Md(corrections[2].entry), -40);
  EXPECT_EQ(corrections[2].entry.FAKT.str(), "         2");
  // The saved entry is marked as corrected in the saldokonto.
  const std::vector<TSaldoRecord> left = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_DOUBLE_EQ(Md(left[0]), 90);
  EXPECT_EQ(left[0].Corrected, 1);
}

// The list commands of the corrections: F11 runs the period check of the
// books over the open saldokonto (here without a ledger, so it says it
// could not reach the books); the function menu offers the export of the
// open correction linking file and the completion from the invoices.
TEST_F(SaldoBrowsePathTest, CorrectionListOffersItsListCommands) {
  WriteSaldoFile(PeriodSaldo(), {Carried("311000", "1", "22222222", 100)});
  std::vector<std::string> menu;
  WarningHook.Set([&](std::string_view t) {
    warnings.push_back(PlainMessageText(t));
    for (const ui::TBrowseMenuItem& item : ui::BrowseFunctionMenuItems(SaldoFiles().File))
      if (item.command == 38 || item.command == 50 || item.command == 51) menu.push_back(KamenickyToUtf8(item.text));
  });
  Keys().Key(KeyF(11)).Pause(1).Key(platform::kKeyEsc);
  ShowSaldoCorrections();
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Bohužel jsem nemohl získat přístup k souborům hlavní knihy a saldokonta."),
            std::string::npos)
      << warnings.back();
  EXPECT_EQ(menu, (std::vector<std::string>{"9. Kontrola SALDO-KNIHA  <F11>", "A. Doplnění z faktur     <F12>",
                                            "G. Export oprav do DBF   "}));
}

// The monthly data offer the same list commands as the corrections list, in
// a list window 78 wide and 13 high at column 3, row 3; the balance-sheet-day
// differences refuse the completion from the invoices as read-only.
TEST_F(SaldoBrowsePathTest, EveryKindOffersTheListCommandsInItsWindow) {
  WriteSaldoFile(PeriodSaldo(), {Carried("311000", "1", "22222222", 100)});
  std::vector<std::string> menu;
  std::string caption51;
  int corners[4] = {};
  WarningHook.Set([&](std::string_view t) {
    warnings.push_back(PlainMessageText(t));
    recfile::TRecordFile* f = SaldoFiles().File;
    for (const ui::TBrowseMenuItem& item : ui::BrowseFunctionMenuItems(f))
      if (item.command == 38 || item.command == 48 || item.command == 50 || item.command == 51)
        menu.push_back(KamenickyToUtf8(item.text));
    caption51 = KamenickyToUtf8(f->Caption51);
    const auto* w = static_cast<const ui::TWindow*>(f->BrowseWindow);
    corners[0] = w->left, corners[1] = w->top, corners[2] = w->right, corners[3] = w->bottom;
  });
  Keys().Key(KeyF(11)).Pause(1).Key(platform::kKeyEsc);
  EditSaldo();
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_EQ(menu, (std::vector<std::string>{"9. Kontrola SALDO-KNIHA  <F11>", "A. Doplnění z faktur     <F12>",
                                            "E. Import dat ve formátu (DBF)", "G. Export oprav do DBF   "}));
  EXPECT_EQ(caption51, "Doplnění z faktur    ");
  EXPECT_EQ(corners[0], 3);
  EXPECT_EQ(corners[1], 3);
  EXPECT_EQ(corners[2] - corners[0] + 1, 78);
  EXPECT_EQ(corners[3] - corners[1] + 1, 13);

  WriteSaldoFile(shell::GetSaldoKName(), {Carried("311000", "1", "22222222", 100)});
  Keys().Key(KeyF(12)).Pause(1).Key(platform::kKeyEsc);
  EditBalanceDayExchangeDifferences();
  EXPECT_EQ(Keys().Pending(), 0u);
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Nelze upravovat záznamy kurzových rozdílů."), std::string::npos) << reports.back();
  EXPECT_FALSE(IsSaldoOpen());
}

// The source letter of the saldokonto and mikrosaldo forms: a named letter
// passes, another opens the pick list " Typ dokladu " in the order of its
// items (the fifth is "D"); Esc leaves the letter as it was.
TEST_F(SaldoBrowsePathTest, ALetterWithoutANameIsPickedFromTheList) {
  char letter = 'B';
  EXPECT_TRUE(PickSaldoSourceKindLetter(letter));
  EXPECT_EQ(Keys().Pending(), 0u);
  letter = 'W';
  for (int i = 0; i < 4; ++i) Keys().Key(platform::kKeyDown);
  Keys().Key(platform::kKeyEnter);
  EXPECT_TRUE(PickSaldoSourceKindLetter(letter));
  EXPECT_EQ(letter, 'D');
  EXPECT_EQ(Keys().Pending(), 0u);
  letter = 'W';
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(PickSaldoSourceKindLetter(letter));
  EXPECT_EQ(letter, 'W');
}

}  // namespace
}  // namespace orb::receivables
