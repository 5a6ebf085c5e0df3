// One whole road, headless: the main menu's remembered item "1. ORBANEX" of
// "Export spojovacího souboru" chosen with Enter reaches the closing's
// entry through the dispatcher, the period's linking file is written to the
// diskette's folder under its exchange name, and the file reads back with
// the sums it was written with.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/screens/closing_module.h"
#include "closing/core/external_link_files.h"
#include "closing/core/link_export_paths.h"
#include "ledger/core/link_files.h"
#include "ledger/link_fixture.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "records/shell/command_line.h"
#include "shell/users/access_rights.h"
#include "shell/users/station_file.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::closing {
namespace {

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B;

class LinkExportRoadTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    SetPeriod("12-24");
    platform::InitConsole(&con, 80, 25);
    ui::ResetWindows();
    ui::ResetKeyTables();
    ui::BindMenuKeys();
    shell::ResetMenuTree();
    shell::ResetDispatcher();
    shell::ResetMainLoop();
    shell::ResetStartOptions();
    shell::SetProgramDirectoryOverride(dir.path());  // the start options' reset cleared it
    shell::ResetUserRecord();
    shell::ResetRightsTable();
    shell::ResetStationFile();
    ResetTransferDrives();
    TransferDrives().Roots['A'] = dir.path() + "/disketa";
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.FrmBankyOK = 1;
    ins.PlaceOfEntryCode = 'A';
    ins.CopyDataDrive = 'A';
    ins.InsExtDrive = 0;
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    shell::InstallMainLoop();
    InitClosingModule();
  }
  void TearDown() override {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    shell::ResetMenuTree();
    shell::ResetDispatcher();
    shell::ResetMainLoop();
    shell::ResetStationFile();
    ResetTransferDrives();
    ui::ResetWindows();
    platform::ResetConsole();
    TLinkTest::TearDown();
  }
  platform::THeadlessConsole con{80, 25};
  std::vector<std::string> reports;
};

TEST_F(LinkExportRoadTest, MenuExportWritesTheOwnFileThatReadsBack) {
  recfile::PRecordFile f = nullptr;
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfPeriod));
  for (auto [account, counter, md, dal] : std::initializer_list<std::tuple<const char*, const char*, double, double>>{
           {"311000", "601000", 121.0, 0.0}, {"601000", "311000", 0.0, 121.0}, {"501000", "321000", 40.5, 0.0}}) {
    ledger::TLinkRecord r = ledger::test::Posting(account, counter, md);
    r.DAL = dal;
    ASSERT_TRUE(ledger::AppendLinkRecord(f, r));
  }
  ledger::CloseLinkFile(f);

  shell::InstallationRecord().InsAktualniPoziceMenu = 475;
  // The copy's progress window drops the keys typed ahead; the menu's keys
  // come after it.
  con.Keys({kEnter}).Pause(100).Keys({kEsc, kEsc, kEsc, kEsc});
  ScriptAnswers({true, false});  // end the work: yes; backup: no
  shell::MainLoop();

  const std::string exported = dir.path() + "/disketa/SP_A1224.DAT";
  ASSERT_TRUE(std::filesystem::exists(exported)) << ::testing::PrintToString(warnings);
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  TExternalFileSums sums;
  ASSERT_TRUE(ReadOwnLinkFile({"SP_A1224.DAT", exported, efOwnData}, sums));
  EXPECT_EQ(sums.appended, 3);
  EXPECT_DOUBLE_EQ(sums.md, 161.5);
  EXPECT_DOUBLE_EQ(sums.dal, 121.0);
}

}  // namespace
}  // namespace orb::closing
