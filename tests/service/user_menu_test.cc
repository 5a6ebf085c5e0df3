// The user menu: the count of a command's starts, the orders of last use
// and of frequency, the switch that stops the counting, the file of each
// station, and a command started from the menu going through the dispatcher.
#include "service/core/user_menu.h"

#include <gtest/gtest.h>

#include <map>

#include "common/dates.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "service/screens/service_init.h"
#include "service/screens/user_menu_screen.h"
#include "shell/main/menu_tree.h"
#include "shell/users/access_rights.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class UserMenuTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 64), 8);
    shell::InstallationRecord().InsAutZapisNabidky = 1;
    SetClock(9, 0, 0);
  }
  void TearDown() override {
    CloseUserMenuFile();
    recfile::ResetEngineState();
    common::SystemClockHook.Reset();
    ServiceTest::TearDown();
  }
  static void SetClock(int h, int m, int s) {
    common::SystemClockHook.Set([h, m, s] { return common::TClockReading{2024, 3, 10, h, m, s}; });
  }
  // The commands in the order of an index.
  static std::vector<uint16_t> InOrder(int index) {
    std::vector<uint16_t> commands;
    std::string key;
    int32_t number = 0;
    TUserMenuRecord r{};
    recfile::ClearKeyPosition(UserMenu().File, index);
    while (recfile::ReadNextByKey(UserMenu().File, reinterpret_cast<uint8_t*>(&r), index, number, key))
      commands.push_back(r.Akce);
    recfile::ResetEngineStatus();
    return commands;
  }
  static TUserMenuRecord Read(uint16_t command) {
    TUserMenuRecord r{};
    r.Akce = command;
    EXPECT_TRUE(recfile::ReadRecordByMainKey(UserMenu().File, reinterpret_cast<uint8_t*>(&r)));
    return r;
  }
};

TEST_F(UserMenuTest, TheFreshFileOfTheStation) {
  shell::StartOptions().StationSuffix = "07";
  OpenUserMenuFile();
  EXPECT_EQ(UserMenu().File->Name, shell::GetEnvironmentFolder() + "MNU15_07");
  EXPECT_EQ(UserMenu().File->CurrentKey, 2);
  CloseUserMenuFile();
  const std::string bytes = Bytes(shell::GetEnvironmentFolder() + "MNU15_07.DAT");
  ASSERT_GE(bytes.size(), 21u);
  EXPECT_EQ(uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, 155);
  EXPECT_EQ(uint8_t(bytes[16]), 4);
}

TEST_F(UserMenuTest, ASecondStartCountsTwoAndComesFirstByLastUse) {
  OpenUserMenuFile();
  ASSERT_TRUE(RecordMenuItemUse(96, "Vstupy, Účetní doklady"));
  SetClock(9, 5, 0);
  ASSERT_TRUE(RecordMenuItemUse(88, "Vstupy, Banka"));
  EXPECT_EQ(+Read(96).Pocet, 1);
  EXPECT_EQ(InOrder(2), (std::vector<uint16_t>{88, 96}));
  SetClock(9, 10, 0);
  ASSERT_TRUE(RecordMenuItemUse(96, "jiný popis"));
  const TUserMenuRecord r = Read(96);
  EXPECT_EQ(+r.Pocet, 2);
  EXPECT_EQ(+r.Cas, common::HMSToTime(9, 10, 0));
  EXPECT_EQ(common::TrimText(r.Popis.view()), "Vstupy, Účetní doklady");  // the first description stays
  EXPECT_EQ(InOrder(2), (std::vector<uint16_t>{96, 88}));
}

TEST_F(UserMenuTest, FrequencyOrdersEqualCountsByDescendingCommandAndTakesTheLow16Bits) {
  OpenUserMenuFile();
  const std::map<uint16_t, int32_t> counts = {{10, 3}, {20, 3}, {30, 5}, {40, 65536 + 1}, {50, 2}};
  for (const auto& [command, count] : counts) {
    TUserMenuRecord r{};
    r.Akce = command;
    r.Pocet = count;
    r.Popis = std::string(50, ' ');
    ASSERT_TRUE(recfile::AddRecordWithKeys(UserMenu().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // 65537 sorts as 1.
  EXPECT_EQ(InOrder(3), (std::vector<uint16_t>{30, 20, 10, 50, 40}));
}

TEST_F(UserMenuTest, WithTheSwitchOffNothingIsCounted) {
  shell::InstallationRecord().InsAutZapisNabidky = 0;
  OpenUserMenuFile();
  EXPECT_TRUE(RecordMenuItemUse(96, "Vstupy"));
  EXPECT_TRUE(InOrder(1).empty());
  EXPECT_TRUE(IsUserMenuFileOpen());  // the menu still opens
}

TEST_F(UserMenuTest, TwoStationsKeepSeparateFiles) {
  shell::StartOptions().StationSuffix = "01";
  OpenUserMenuFile();
  RecordMenuItemUse(96, "Vstupy");
  CloseUserMenuFile();
  shell::StartOptions().StationSuffix = "02";
  OpenUserMenuFile();
  RecordMenuItemUse(88, "Banka");
  RecordMenuItemUse(88, "Banka");
  EXPECT_EQ(InOrder(1), (std::vector<uint16_t>{88}));
  CloseUserMenuFile();
  shell::StartOptions().StationSuffix = "01";
  OpenUserMenuFile();
  EXPECT_EQ(InOrder(1), (std::vector<uint16_t>{96}));
  EXPECT_EQ(+Read(96).Pocet, 1);
}

TEST_F(UserMenuTest, ACommandStartedThroughTheDispatcherIsCounted) {
  InitServiceModule();
  OpenUserMenuFile();
  int ran = 0;
  shell::RegisterModuleEntry("RunDiskSpeedTest", [&](const shell::TCommandCall&) { ++ran; });
  shell::LogMenuCommandHook.Set([](uint16_t command) {
    shell::RecordMenuItemUseHook(command, "Servis, Test disku");
    return false;
  });
  shell::CommandDispatcher(493);
  shell::CommandDispatcher(493);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(+Read(493).Pocet, 2);
  shell::LogMenuCommandHook.Reset();
  shell::RecordMenuItemUseHook.Reset();
  shell::ClearModuleEntries();
}

// A command picked in the quick start of the user menu runs only when the
// logged-in user may run it, as the menu item would: a denied command shows
// the refusal and is not dispatched; allowed again, it runs.
TEST_F(UserMenuTest, AQuickStartRefusesACommandTheUserMayNotRun) {
  ui::ResetBrowseAccess();
  ui::ResetRecordForm();
  ui::ResetBrowseRowsState();
  ui::ResetBrowseHooks();
  ui::SetStandardBrowseHooks();
  ui::ResetBrowseLoop();
  ui::ResetBrowseCommands();
  ASSERT_TRUE(ui::SetBrowseKeyCommands());
  InitServiceModule();
  OpenUserMenuFile();
  shell::RecordMenuItemUseHook(493, "Servis, Test disku");
  int ran = 0;
  shell::RegisterModuleEntry("RunDiskSpeedTest", [&](const shell::TCommandCall&) { ++ran; });
  shell::AllocRightsTable();
  uint8_t rights[shell::kUserRightsBytes] = {};
  rights[493 - 1] = shell::atDenied;
  shell::LoadRightsTable(rights);
  Keys().Key(platform::kKeyEnter);
  EXPECT_FALSE(QuickStartFromUserMenu());
  EXPECT_EQ(ran, 0);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Pro provedení akce nemáte oprávnění"), std::string::npos);
  shell::ClearRightsTable();
  Keys().Key(platform::kKeyEnter);
  EXPECT_TRUE(QuickStartFromUserMenu());
  EXPECT_EQ(ran, 1);
  shell::ResetRightsTable();
  shell::RecordMenuItemUseHook.Reset();
  shell::ClearModuleEntries();
  ui::ResetBrowseAccess();
  ui::ResetRecordForm();
  ui::ResetBrowseLoop();
  ui::ResetBrowseCommands();
  ui::ResetBrowseHooks();
}

// The command field of the form " Akce ": the number of an item that starts
// a command is taken as typed; an empty field, a submenu's number or a
// disabled item's offers the menu tree " MENU " (from the typed item's row)
// and takes the chosen item's number, or refuses when the tree is left or its
// choice starts no command.
TEST_F(UserMenuTest, TheCommandFieldTakesACommandItemOrOffersTheMenuTree) {
  ui::TMenu& m = shell::MainMenu();
  ui::InitMenu(m, 1, 1, true, false);
  ui::AddMenuItem(m, "1. Servis", 1, 1, 1);
  ui::OpenSubMenu(m, 2, 2, 20, "Servis");
  ui::AddMenuItem(m, "1. Test disku", 1, 1, 2);
  ui::AddMenuItem(m, "2. Zakázaná"_kam, 2, 1, 3).enabled = false;
  ui::AddMenuItem(m, "3. Správa"_kam, 3, 1, 4);
  ui::OpenSubMenu(m, 4, 4, 20, "Správa"_kam);
  ui::AddMenuItem(m, "1. Informace", 1, 1, 5);
  ui::CloseSubMenu(m);
  ui::CloseSubMenu(m);
  // The field as the form makes it.
  ui::TEntryScreen screen;
  Init(screen);
  uint16_t command = 0;
  ui::AddWordField(screen, "  Akce : ", 1, 1, "###", 1, 10, 0, 1, 600, command);
  ui::TEntryField& field = *ui::FieldByNumber(screen, 0);
  struct {
    const char* typed;
    std::vector<uint16_t> keys;
    bool accepted;
    const char* text;
  } cases[] = {
      {"  2", {}, true, "  2"},
      {"  4", {platform::kKeyDown, platform::kKeyEnter}, true, "  5"},
      {"", {platform::kKeyEnter}, true, "  2"},
      {"  3", {platform::kKeyEnter}, false, "  3"},
      {"999", {platform::kKeyEsc}, false, "999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field.text = c.typed;
    for (uint16_t k : c.keys) Keys().Key(k);
    uint8_t code = 0;
    std::string message;
    EXPECT_EQ(ValidateUserMenuCommand(field, code, message), c.accepted);
    EXPECT_EQ(common::TrimText(field.text), common::TrimText(c.accepted ? c.text : c.typed));
    EXPECT_EQ(Keys().Pending(), 0u);
    if (!c.accepted) {
      EXPECT_EQ(message, std::string("Číslo položky nabídky"_kam));
    }
  }
  ui::DisposeEntryScreen(screen);
  shell::ResetMenuTree();
}

}  // namespace
}  // namespace orb::service::test
