// The mikrosaldo browse driven by keys on the headless console: command 400
// through the dispatcher shows the entries of _MSALDO, the sort menu
// switches to the document order, the list and header lines by order.
#include "ledger/screens/micro_saldo_browse.h"

#include <gtest/gtest.h>

#include "codelists/core/chart_of_accounts.h"
#include "ledger/micro_saldo_fixture.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "common/codepage.h"
#include "common/shell_values.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/mouse.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_browser.h"
#include "ui/lists/record_form.h"

namespace orb::ledger {
namespace {

using namespace orb::ledger::test;

// Each test scripts its keys on the headless console first and then runs command 400, which
// returns only when the browse has ended. What the list showed is therefore captured from inside
// QuestionHook, while the browse is still on the screen.
class MicroSaldoBrowseTest : public TMicroSaldoTest {
 protected:
  void SetUp() override {
    TMicroSaldoTest::SetUp();
    ui::ResetColorSets();
    ui::InitColorSchemes();
    common::ResetCodePageSettings();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetDialogState();
    ui::ResetMouse();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    ui::ResetBrowseAccess();
    ui::ResetRecordForm();
    ui::ResetBrowseRowsState();
    // The reset has to come before the standard hooks are set, or it would drop them again.
    ui::ResetBrowseHooks();
    ui::SetStandardBrowseHooks();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ASSERT_TRUE(ui::SetBrowseKeyCommands());
    recfile::OpenSelectionFile();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    codelists::OpenChartOfAccounts();
    codelists::CloseChartOfAccounts();
    // The opener's result is read back from IsChartOpen, so a chart that did not open is reported
    // to the shell as a failure.
    shell::RegisterFileSet(
        "CA",
        [](const shell::TFileSetRef&) {
          codelists::OpenChartOfAccounts();
          return codelists::IsChartOpen();
        },
        [](const shell::TFileSetRef&) { codelists::CloseChartOfAccounts(); });
    // The mikrosaldo is switched on in two places, the installation record and the hook; TearDown
    // here resets the hook.
    shell::InstallationRecord().InsMSaldo = 1;
    common::InsMSaldoHook.Set([] { return true; });
    InitMicroSaldoUnit();
  }
  void TearDown() override {
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    recfile::CloseSelectionFile();
    ui::ResetBrowseLoop();
    ui::ResetBrowseCommands();
    ui::ResetRecordForm();
    ui::ResetEntryState();
    common::InsMSaldoHook.Reset();
    // The base goes last: it closes the mikrosaldo file and resets the windows that the browse
    // state cleared above worked with.
    TMicroSaldoTest::TearDown();
  }
  // Joins the 25 rows of 80 columns with a line break after each, so a searched text matches only
  // within one row.
  std::string ScreenText() {
    std::string all;
    for (const std::string& l : ui::testing::SnapText(0, 0, 79, 24)) all += l + "\n";
    return all;
  }
};

TEST_F(MicroSaldoBrowseTest, Command400ShowsTheEntries) {
  AddEntries({MsEntry("2024001", "321000", 'D', common::DMYToDate(1, 3, 2024), 0, 1000, "41"),
              MsEntry("2024001", "321000", 'B', common::DMYToDate(16, 3, 2024), 400, 0, "7")});
  // The file is closed so that the command has to open it itself; the IsMicroSaldoOpen check after
  // the run then shows that it also closed it.
  CloseMicroSaldoFile();
  // F11 asks the zeroing question over the list: the screen is read there
  // and the question answered no; Esc leaves the browse.
  std::string shown;
  QuestionHook.Set([&](std::string_view) {
    shown = ScreenText();
    return false;
  });
  screen.console.Key(platform::KeyF(11)).Pause(1).Key(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(400));
  // Nothing pending means the browse took every scripted key and did not end early.
  EXPECT_EQ(screen.console.Pending(), 0u);
  EXPECT_FALSE(IsMicroSaldoOpen());
  EXPECT_NE(shown.find("Mikrosaldo"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2024001 321000 16.03.24      7 B"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2024001 321000 01.03.24     41 D"), std::string::npos) << shown;
}

// F7 offers the orders: in the whole mikrosaldo the document order can be
// chosen; while the browse shows one invoice only the invoice order is
// offered.
TEST_F(MicroSaldoBrowseTest, TheSortMenuOffersTheOtherOrdersOutsideAnInvoice) {
  AddEntries({MsEntry("2024001", "321000", 'D', common::DMYToDate(1, 3, 2024), 0, 1000, "41")});
  CloseMicroSaldoFile();
  std::vector<std::string> shown;
  QuestionHook.Set([&](std::string_view) {
    shown.push_back(ScreenText());
    return false;
  });
  // Three steps down and Enter choose the document order, whose columns ListLinesByOrder checks as
  // order 4.
  screen.console.Key(platform::KeyF(7)).Pause(1).Key(platform::kKeyDown).Key(platform::kKeyDown);
  screen.console.Key(platform::kKeyDown).Key(platform::kKeyEnter).Pause(1).Key(platform::KeyF(11));
  screen.console.Pause(1).Key(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(400));
  EXPECT_EQ(screen.console.Pending(), 0u);
  // One entry proves the question came up exactly once, and the assertion guards the shown[0]
  // below.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("DOKLAD T    FAKTURA"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("    41 D    2024001 321000"), std::string::npos) << shown[0];
}

TEST_F(MicroSaldoBrowseTest, ListLinesByOrder) {
  TMicroSaldoRecord r = MsEntry("2024001", "321000", 'B', common::DMYToDate(16, 3, 2024), 400, 0, "7");
  // AddEntries normalises for the other tests; this record never passes through the file, so it is
  // done here.
  NormalizeMicroSaldoRecord(r);
  const std::string tail = "        400.00           0.00 " + r.TEXT.str();
  EXPECT_EQ(MicroSaldoListLine(r, 1), "    2024001 321000 16.03.24      7 B " + tail);
  EXPECT_EQ(MicroSaldoListLine(r, 4), "      7 B    2024001 321000 16.03.24 " + tail);
  // The first 37 columns end where the amounts begin: in order 4 a blank and the document take 7,
  // the type 2, the invoice 11, the account 7, the date 9 and a blank 1. The _kam literal holds
  // one byte per letter, so Ú and Č do not shift the count.
  EXPECT_EQ(MicroSaldoColumnHeader(4).substr(0, 37), std::string(" DOKLAD T    FAKTURA   ÚČET    DATUM "_kam));
}

}  // namespace
}  // namespace orb::ledger
