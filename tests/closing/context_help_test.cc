// The help key over a headless screen: F1 in a pull-down menu shows the
// help file's topic of the item under the cursor (the main menu's way of
// keeping the current command) with the help's hint line, and the screen
// comes back as it was; F1 inside the help's own topic list does not open
// the help again and the pick-list settings come back; a description form
// named by the open pick list is shown instead of the help file, a missing
// one gives the missing-form message; a missing help file gives its
// warning; no current command shows nothing. The pick list and the memo
// editor reach the same procedure with F1.
#include "print/screens/viewer_screen.h"
#include "closing/screens/context_help.h"

#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "shell/settings/settings_render.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "shell/users/list_screen_fixture.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/tools/help_file_writer.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Snap() { return ui::testing::SnapText(1, 1, 80, 25); }
bool ScreenHas(const std::vector<std::string>& s, std::string_view text) {
  for (const std::string& row : s)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class ContextHelpTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    print::StoreViewerScreen();
    ui::ResetHelpState();
    ui::HelpFormName().clear();
    InstallContextHelp();
    ui::InitMenu(menu, 1, 1, true, false);
    ui::AddMenuItem(menu, "Účetnictví"_kam, 3, 1, 0);
    ui::OpenSubMenu(menu, 2, 2, 16, "");
    ui::AddMenuItem(menu, "1. Doklady"_kam, 1, 1, 301);
    ui::AddMenuItem(menu, "2. Zpracování"_kam, 2, 1, 314);
    ui::CloseSubMenu(menu);
    // The main menu's way: the command the cursor comes to is the current one.
    menu.cursorMoved = shell::RememberMenuCommand;
    shell::InstallationRecord().InsAktualniPoziceMenu = 0;
  }
  void TearDown() override {
    ui::MenuHelpHook.Reset();
    ui::PickHelpHook.Reset();
    ui::MemoHelpHook.Reset();
    ui::EntryHelpHook.Reset();
    ui::SetMenuKeyReader(nullptr);
    ui::ResetHelpState();
    ui::HelpFormName().clear();
    print::ResetViewer();
    TListScreenTest::TearDown();
  }
  // Topics 301 and 314 of a help file with a topic list.
  static void WriteProgramHelp() {
    std::vector<ui::testing::THelpTopicSpec> topics(314, {"x", "prazdne"});
    topics[300] = {"Doklady", "Zadani dokladu"};
    topics[313] = {"Zpracovani", "Mesicni zpracovani dat obdobi"};
    ui::testing::WriteHelpFile(platform::NativeFileName(shell::GetFileName(0)), topics, {301, 314});
  }
  uint32_t RunWithKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) Keys().Key(k);
    uint8_t exit = 0;
    return ui::RunMenu(menu, exit);
  }
  ui::TMenu menu;
};

TEST_F(ContextHelpTest, F1InAMenuShowsTheTopicOfTheItemUnderTheCursor) {
  WriteProgramHelp();
  std::vector<std::string> before, inHelp, after;
  int menuReads = 0;
  ui::SetMenuKeyReader([&] {
    ++menuReads;
    if (menuReads == 3) before = Snap();  // the next key is F1
    if (menuReads == 4) after = Snap();
    return platform::ReadKeyWord();
  });
  ui::HelpState().keyReader = [&] {
    if (inHelp.empty()) inHelp = Snap();
    return platform::ReadKeyWord();
  };
  RunWithKeys({platform::kKeyDown, platform::kKeyDown, platform::KeyF(1), platform::kKeyEsc, platform::kKeyEsc,
               platform::kKeyEsc});
  ASSERT_FALSE(inHelp.empty());
  EXPECT_TRUE(ScreenHas(inHelp, "Mesicni zpracovani dat obdobi"));
  EXPECT_FALSE(ScreenHas(inHelp, "Zadani dokladu"));
  EXPECT_THAT(inHelp[24], HasSubstr("F1-Seznam Alt_F1-Předchozí nápověda PageUp,PageDn-Stránky ↑↓-Výběr ESC-Zpět"));
  EXPECT_TRUE(ScreenHas(before, "2. Zpracování"));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ContextHelpTest, F1InTheHelpsTopicListOpensNoSecondHelpAndThePickListSettingsReturn) {
  WriteProgramHelp();
  int pickHelps = 0;
  ui::PickHelpHook.Set([&](uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    ++pickHelps;
    ShowContextHelp(a, b, c, d);
  });
  const ui::TKeyTable keys = ui::PickListKeyTable();
  std::vector<std::string> list;
  ui::HelpState().keyReader = [&] { return platform::ReadKeyWord(); };
  // The menu's F1, the viewer's F1 (its topic list), F1 in that list,
  // Esc out of the list, Esc out of the viewer, Esc out of the menu.
  int reads = 0;
  ui::SetPickKeyReader([&] {
    ++reads;
    return platform::ReadKeyWord();
  });
  RunWithKeys({platform::kKeyDown, platform::KeyF(1), platform::KeyF(1), platform::KeyF(1), platform::kKeyEsc,
               platform::kKeyEsc, platform::kKeyEsc, platform::kKeyEsc});
  EXPECT_EQ(pickHelps, 0);
  // The topic list read its keys with the kit's own reader, not the one set
  // for the lists of the program.
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(ui::PickListKeyTable().bytes, keys.bytes);
  EXPECT_FALSE(ui::PickHelpHook.IsDefault());
  // The reader set before the help is in force again.
  ui::TPickList p;
  p.items = 1;
  p.line = [](int) { return ui::TPickItem{"jediná"}; };
  Keys().Key(platform::kKeyEsc);
  ui::RunPickList(p);
  EXPECT_EQ(reads, 1);
  ui::SetPickKeyReader(nullptr);
}

TEST_F(ContextHelpTest, ADescriptionFormOfThePickListIsShownInsteadOfTheHelpFile) {
  WriteProgramHelp();
  shell::InstallationRecord().InsAktualniPoziceMenu = 301;
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + "DPH_TEXT.F03",
                                          Utf8ToKamenicky("Osvobozené plnění\r\nDodání zboží do EU\r\n")),
            0);
  std::vector<std::string> viewed;
  print::ViewerHooks().ViewerKey.Set([&] {
    viewed = Snap();
    return platform::kKeyEsc;
  });
  ui::HelpState().keyReader = [] {
    ADD_FAILURE() << "the help file was opened";
    return platform::kKeyEsc;
  };
  ui::HelpFormName() = "DPH_TEXT.F03";
  // F1 in a pick list: the form is shown and the list goes on.
  ui::TPickList p;
  p.items = 2;
  p.line = [](int i) { return ui::TPickItem{i == 1 ? "první" : "druhá"}; };
  Keys().Key(platform::KeyF(1));
  Keys().Key(platform::kKeyDown);
  Keys().Key(platform::kKeyEnter);
  ASSERT_TRUE(ui::RunPickList(p));
  EXPECT_EQ(p.command, ui::pkSelect);
  EXPECT_EQ(p.choice, 2);
  EXPECT_TRUE(ScreenHas(viewed, "Dodání zboží do EU"));
  // F1 in the memo editor leads to the same help.
  viewed.clear();
  char memo[40] = "poznámka";
  Keys().Key(platform::KeyF(1));
  Keys().Key(platform::kKeyEsc);
  ui::EditMemo(memo, sizeof memo, 10, 10, 40, 14, 0x1F);
  EXPECT_TRUE(ScreenHas(viewed, "Dodání zboží do EU"));
  EXPECT_TRUE(reports.empty());

  ui::HelpFormName() = "DPH_TEXT.F07";
  ShowContextHelp(0, 0, 0, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Chybí formulář"));
}

TEST_F(ContextHelpTest, AMissingHelpFileIsAWarningAndNoCommandShowsNothing) {
  shell::InstallationRecord().InsAktualniPoziceMenu = 0;
  ShowContextHelp(0, 0, 0, 0);
  EXPECT_TRUE(warnings.empty());

  shell::InstallationRecord().InsAktualniPoziceMenu = 314;
  const std::vector<std::string> before = Snap();
  ShowContextHelp(0, 0, 0, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Nápověda : "));
  EXPECT_THAT(warnings[0], HasSubstr("ORB.HLP"));
  EXPECT_THAT(warnings[0], HasSubstr("Soubor nenalezen"));
  EXPECT_EQ(Snap(), before);
}

}  // namespace
}  // namespace orb::closing::test
