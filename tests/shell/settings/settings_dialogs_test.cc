#include "shell/settings/settings_dialogs.h"

#include <gtest/gtest.h>

#include "shell/settings/settings_fixture.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/settings/desktop_settings.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "records/shell/services.h"
#include "records/shell/shell_util.h"
#include "shell/settings/settings_commands.h"
#include "ui/kit/keyboard.h"

namespace orb::shell {
namespace {

class SettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ProgramLogNameHook.Set([this] { return logFolder / "PROGRAM.LOG"; });  // not in the current folder
    ui::ResetKeyboard();
    ChoiceMenuHook.Set([this](const TChoiceMenu& m) {
      menus.push_back(m);
      return answer;
    });
  }
  void TearDown() override {
    ChoiceMenuHook.Reset();
    SettingsDialogHook.Reset();
    ProgramLogNameHook.Reset();
    ResetProgramHooks();
  }
  test::TTempFolder logFolder;
  int answer = -1;
  std::vector<TChoiceMenu> menus;
};

TEST_F(SettingsDialogsTest, EachMenuStoresTheValueOfItsItemAndEscKeepsIt) {
  TInstallationRecord& r = InstallationRecord();
  struct {
    const char* name;
    bool (*dialog)();
    uint8_t* field;
    int index;
    uint8_t value;
  } cases[] = {
      {"repeat", KeyRepeatDialog, &r.KeyRepeatRate, 4, 1},
      {"repeat first", KeyRepeatDialog, &r.KeyRepeatRate, 0, uint8_t(-3)},
      {"delay", KeyDelayDialog, &r.KeyRepeatDelay, 0, uint8_t(-1)},
      {"level", UserLevelDialog, &r.UserLevel, 3, 3},
      {"header", HeaderCharsDialog, &r.InsTypRamecku, 4, 5},
      {"resolution", ResolutionDialog, &r.InsVideoMode, 11, 12},
      {"font", FontDialog, &r.InsFonty, 2, 2},
      {"number format", NumberFormatDialog, &r.InsTypMasky, 1, 1},
      {"code page", CodePageDialog, &r.CrtVystKod, 2, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    *c.field = 77;
    answer = -1;
    EXPECT_FALSE(c.dialog());
    EXPECT_EQ(*c.field, 77);
    answer = c.index;
    EXPECT_TRUE(c.dialog());
    EXPECT_EQ(*c.field, c.value);
  }
}

TEST_F(SettingsDialogsTest, StartingItemIsTheCurrentValueExceptForTheKeyboardMenus) {
  InstallationRecord().InsTypRamecku = 4;
  InstallationRecord().KeyRepeatRate = 2;
  HeaderCharsDialog();
  KeyRepeatDialog();
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].start, 3);
  EXPECT_EQ(menus[1].start, 0);
  EXPECT_EQ(menus[0].items[4].text, "5.  " + std::string(10, '\xc4'));
}

TEST_F(SettingsDialogsTest, KeyRepeatIsSentToTheKeyboardAtOnce) {
  InstallationRecord().KeyRepeatDelay = 2;
  answer = 4;  // "5. 15.0 zn"
  ASSERT_TRUE(KeyRepeatDialog());
  EXPECT_TRUE(ui::LastTypematic().set);
}

TEST_F(SettingsDialogsTest, CodePageSwitchesTheSpecialCharacters) {
  answer = 1;
  CodePageDialog();
  EXPECT_EQ(InstallationRecord().InsUseSpecChar, 1);
  answer = 2;
  CodePageDialog();
  EXPECT_EQ(InstallationRecord().InsUseSpecChar, 0);
}

TEST_F(SettingsDialogsTest, InheritedWindowSizeOffersToEndTheProgram) {
  answer = 12;  // "Z. Zdědit rozměry"
  ScriptAnswers({false});
  EXPECT_TRUE(ResolutionDialog());
  EXPECT_EQ(InstallationRecord().InsVideoMode, 13);
  ScriptAnswers({true});
  try {
    ResolutionDialog();
    FAIL() << "no end";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 500);
  }
}

TEST_F(SettingsDialogsTest, UserLevelNameIsStoredEvenAfterEsc) {
  InstallationRecord().UserLevel = 1;
  answer = -1;
  EXPECT_FALSE(UserLevelDialog());
  EXPECT_EQ(KamenickyToUtf8(UserLevelText()), "pokročilý");
}

TEST_F(SettingsDialogsTest, SettingsCommandsReachTheDialogs) {
  RegisterSettingsDialogs();
  int saves = 0;
  THookScope<void()> save(SaveInstallationFilesHook, [&] { ++saves; });
  answer = 3;
  EXPECT_TRUE(SettingsCommand(706));
  EXPECT_EQ(InstallationRecord().InsTypMasky, 3);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(menus.back().items.size(), 4u);
}

}  // namespace
}  // namespace orb::shell

namespace orb::shell {
namespace {

TEST_F(SettingsDialogsTest, ForeignLanguageIsWrittenToTheRegistryAndEnablesTheTexts) {
  ResetNaming();
  std::string written;
  THookScope<void(std::string_view, std::string_view, std::string_view)> reg(
      WriteGlobalRegisterValueHook, [&](std::string_view section, std::string_view key, std::string_view v) {
        written = std::string(section) + "/" + std::string(key) + "=" + std::string(v);
      });
  std::vector<int> items;
  bool modeDuring = false;
  THookScope<void(int)> action(ForeignLanguageActionHook, [&](int item) {
    items.push_back(item);
    modeDuring = Naming().ForeignLanguageMode;
  });
  // "4." refused, "1." and "3. Anglicky" (EN), "4." now allowed, Esc.
  std::vector<int> script = {3, 0, 2, 3, -1};
  ChoiceMenuHook.Set([&](const TChoiceMenu& m) {
    menus.push_back(m);
    int a = script.front();
    script.erase(script.begin());
    return a;
  });
  ScriptAnswers({});
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  ForeignLanguageDialog();
  EXPECT_EQ(warnings.size(), 1u);  // "4. Definice textů" while no language is chosen
  EXPECT_EQ(written, "FGlobal/InsJazykTyp=2");
  EXPECT_EQ(Naming().ForeignLanguageCode, 2);
  EXPECT_EQ(items, (std::vector<int>{4}));
  EXPECT_TRUE(modeDuring);
  EXPECT_FALSE(Naming().ForeignLanguageMode);
  EXPECT_EQ(menus.back().items[0].text, std::string("1. Výběr jazyka : [EN]"_kam));
  ResetNaming();
}

}  // namespace
}  // namespace orb::shell

namespace orb::shell {
namespace {

TEST_F(SettingsDialogsTest, ColourSchemeCommandsChangeTheSelectedThemesPalettes) {
  RegisterSettingsDialogs();
  ResetDesktopThemes();
  InstallationRecord().ColourThemeNumber = 3;
  struct {
    uint16_t command;
    uint8_t TColourTheme::*field;
    const char* title;
  } cases[] = {{507, &TColourTheme::Paleta_Seznam, " Seznamy "},
               {508, &TColourTheme::Paleta_Sestav, " Sestavy "},
               {510, &TColourTheme::Paleta_Formul, " Formuláře "}};
  for (auto& c : cases) {
    answer = 7;
    ASSERT_TRUE(SettingsCommand(c.command));
    EXPECT_EQ(DesktopThemes().themes[2].*c.field, 7) << c.command;
    EXPECT_EQ(KamenickyToUtf8(menus.back().title), c.title);
    answer = -1;
    DesktopThemes().themes[2].*c.field = 1;
    SettingsCommand(c.command);
    EXPECT_EQ(DesktopThemes().themes[2].*c.field, 1);
  }
}

}  // namespace
}  // namespace orb::shell

// ---- The character entry on the menu line ---------------------------------

#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/hint_lines.h"

namespace orb::shell {
namespace {

class CharacterEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::ResetColorSets();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::ResetKeyTables();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
    SaveInstallationFilesHook.Set([this] { ++saves; });
    MessageLineHook.Set([this](std::string_view t) { messages.push_back(KamenickyToUtf8(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
    // The menu "Nastavení" with two items, its inner area 30 columns wide
    // from column 21, the items on rows 6 and 7.
    ui::InitMenu(menu, 20, 5, false, true);
    menu.root.width = 30;
    ui::AddMenuItem(menu, "4. Disketová mechanika"_kam, 1, 1, 526);
    ui::AddMenuItem(menu, "6. Kód místa pořízení"_kam, 2, 1, 736);
    // The entry's reader: the screen is looked at before each key.
    ui::SetEntryKeyReader([this] {
      fieldRows.push_back(Row(6, 21, 50));
      return platform::ReadKeyWord();
    });
  }
  void TearDown() override {
    ui::SetEntryKeyReader(nullptr);
    ui::SetPickKeyReader(nullptr);
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetKeyTables();
    platform::ResetConsole();
    ResetProgramHooks();
  }
  std::string Row(int row, int left = 1, int right = 80) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(left, row, right - left + 1));
  }
  // The item chosen in the menu with the key given.
  void Choose(uint16_t key, int downs = 0) {
    for (int i = 0; i < downs; ++i) console.Key(platform::kKeyDown);
    console.Key(key);
    uint8_t exit = 0;
    ASSERT_NE(ui::RunMenu(menu, exit), 0u);
  }
  platform::THeadlessConsole console{80, 25};
  ui::TMenu menu;
  int saves = 0;
  std::vector<std::string> messages, warnings, fieldRows;
};

TEST_F(CharacterEntryTest, TheFieldStandsOnTheItemsLineAndEnterPgDnOrATypedCharacterSave) {
  const std::string before = Row(6);
  struct {
    const char* name;
    std::vector<uint16_t> keys;
    char value;
  } cases[] = {
      {"typed", {'B'}, 'B'},  // one character fills the field and ends the edit
      {"enter", {platform::kKeyEnter}, 'A'},
      {"page down", {platform::kKeyPgDn}, 'A'},
      {"out of range, then typed", {'C', 'B'}, 'B'},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    char drive = 'A';
    saves = 0;
    fieldRows.clear();
    Choose(platform::kKeyEnter);
    for (uint16_t k : c.keys) console.Key(k);
    EXPECT_EQ(EditCharacterSetting(menu, 526, 'A', 'B', drive), ceConfirmed);
    EXPECT_EQ(drive, c.value);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(console.Pending(), 0u);
    ASSERT_FALSE(fieldRows.empty());
    // The item's text on its line, the value in the last column of the menu.
    EXPECT_EQ(fieldRows[0], "4. Disketová mechanika       A");
    EXPECT_EQ(Row(6), before);  // the line is given back
  }
  EXPECT_EQ(messages.front(), "F3-tabulka znaků");
  EXPECT_EQ(messages.back(), "");
  ASSERT_EQ(warnings.size(), 1u);  // 'C' is outside the range
  // An item that shows its value in brackets keeps them around the field.
  menu.itemValue = [](uint32_t command, std::string_view text) {
    std::string t(text);
    t.resize(30, ' ');
    if (command == 526) t.replace(27, 3, "[A]");
    return t;
  };
  char drive = 'A';
  fieldRows.clear();
  Choose(platform::kKeyEnter);
  console.Key(platform::kKeyEsc);
  EXPECT_EQ(EditCharacterSetting(menu, 526, 'A', 'B', drive), ceLeft);
  ASSERT_FALSE(fieldRows.empty());
  EXPECT_EQ(fieldRows[0], "4. Disketová mechanika     [A]");
  EXPECT_NE(warnings[0].find("[A] do [B]"), std::string::npos) << warnings[0];
}

// The number and text editors of the settings menus stand on the chosen
// item's line too, right-aligned to the menu's edge, and one Enter ends them.
TEST_F(CharacterEntryTest, NumberAndTextEditorsStandOnTheItemsLine) {
  const TSettingEdit word = test::MonitorWaitEdit(526);
  InstallationRecord().DobaCekaniMonitor = 5;
  const std::string before = Row(6);
  Choose(platform::kKeyEnter);
  for (char c : std::string("120")) console.Key(uint8_t(c));
  console.Key(platform::kKeyEnter);
  fieldRows.clear();
  ASSERT_TRUE(EntryLineEditor(&menu, word));
  EXPECT_EQ(uint16_t(InstallationRecord().DobaCekaniMonitor), 120);
  EXPECT_EQ(console.Pending(), 0u);  // no second Enter was wanted
  ASSERT_FALSE(fieldRows.empty());
  EXPECT_EQ(fieldRows[0].rfind("4. Disketová mechanika", 0), 0u) << fieldRows[0];
  // The four columns of the field end at the menu's right edge.
  EXPECT_EQ(fieldRows[0].substr(fieldRows[0].size() - 4), "5   ") << fieldRows[0];
  EXPECT_NE(fieldRows.back().find("120"), std::string::npos) << fieldRows.back();
  EXPECT_EQ(Row(6), before);
  // A value shown in brackets: the field takes its place between them.
  menu.itemValue = [](uint32_t command, std::string_view text) {
    std::string t(text);
    t.resize(30, ' ');
    if (command == 526) t.replace(24, 6, "[ 120]");
    return t;
  };
  Choose(platform::kKeyEnter);
  console.Key(platform::kKeyEsc);
  fieldRows.clear();
  EXPECT_FALSE(EntryLineEditor(&menu, word));
  ASSERT_FALSE(fieldRows.empty());
  EXPECT_EQ(fieldRows[0].substr(fieldRows[0].size() - 6), "[120 ]") << fieldRows[0];
}

TEST_F(CharacterEntryTest, SpaceClearsAndACharacterFromTheTableIsNotSavedAtOnce) {
  // Chosen with Space: the value starts blank. F3 opens the table of the
  // characters '0'..'Z' in ten columns; Right and Enter take '1'.
  std::vector<std::string> table;
  ui::SetPickKeyReader([&] {
    if (table.empty())
      for (int r = 1; r <= 25; ++r)
        if (Row(r).find(" Tabulka znaků ") != std::string::npos) {  // the title, not the hint
          table.push_back(Row(r));
          table.push_back(Row(r + 1));
        }
    return platform::ReadKeyWord();
  });
  char place = 'A';
  Choose(platform::kKeySpace, 1);
  console.Key(platform::KeyF(3)).Key(platform::kKeyRight).Key(platform::kKeyEnter);
  EXPECT_EQ(EditCharacterSetting(menu, 736, '0', 'Z', place), ceFromTable);
  EXPECT_EQ(place, '1');
  EXPECT_EQ(saves, 0);  // kept for the normal end of the program
  ASSERT_FALSE(fieldRows.empty());
  ASSERT_EQ(table.size(), 2u);
  EXPECT_NE(table[1].find(" 0  1  2  3  4  5  6  7  8  9 "), std::string::npos) << table[1];

  // The table left with Esc returns to the field; Esc there keeps the value.
  place = 'C';
  Choose(platform::kKeyEnter, 1);
  console.Key(platform::KeyF(3)).Key(platform::kKeyEsc).Key(platform::kKeyEsc);
  EXPECT_EQ(EditCharacterSetting(menu, 736, '0', 'Z', place), ceLeft);
  EXPECT_EQ(place, 'C');
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(console.Pending(), 0u);
}

// While an entry-line editor runs, the hint line above the bottom row shows
// its own keys instead of the menu's; the menu's come back when it ends.
TEST_F(CharacterEntryTest, TheEditorsShowTheirOwnKeysOnTheHintLine) {
  ui::ShowKeyHints(
      "\x01Tab\x02-Hist \x01"
      "F9\x02-Lístek"_kam);
  const std::string menuHints = Row(24);
  std::vector<std::string> hints;
  ui::SetEntryKeyReader([&] {
    hints.push_back(Row(24));
    return platform::ReadKeyWord();
  });
  TSettingEdit word;
  word.command = 526;
  word.kind = sekWord;
  word.offset = offsetof(TInstallationRecord, DobaCekaniMonitor);
  word.picture = "9999";
  word.min = 1;
  word.max = 9999;
  Choose(platform::kKeyEnter);
  console.Key(platform::kKeyEsc);
  EXPECT_FALSE(EntryLineEditor(&menu, word));
  console.Key(platform::kKeyEsc);
  EXPECT_FALSE(EntryLineEditor(nullptr, word));
  char place = 'C';
  Choose(platform::kKeyEnter, 1);
  console.Key(platform::kKeyEsc);
  EXPECT_EQ(EditCharacterSetting(menu, 736, '0', 'Z', place), ceLeft);
  ASSERT_EQ(hints.size(), 3u);
  const std::string number = "F1-Pomoc Enter-Potvrzení ESC-Únik beze změny";
  const std::string character = "F1-Pomoc Enter-Potvrzení F3-Tabulka znaků ESC-Únik beze změny";
  EXPECT_EQ(hints[0].substr(0, number.size()), number) << hints[0];  // on the item's line
  EXPECT_EQ(hints[1].substr(0, number.size()), number) << hints[1];  // in a box of its own
  EXPECT_EQ(hints[2].substr(0, character.size()), character) << hints[2];
  EXPECT_EQ(Row(24), menuHints);
}

TEST_F(CharacterEntryTest, AMenuWithoutTheItemChangesNothing) {
  char value = 'X';
  EXPECT_EQ(EditCharacterSetting(menu, 731, '0', 'Z', value), ceLeft);
  EXPECT_EQ(value, 'X');
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace orb::shell

// ---- The number format menu on the screen ---------------------------------

#include "common/amount_pictures.h"

namespace orb::shell {
namespace {

TEST(NumberFormatMenuTest, EachSampleShowsItsOwnFormatAndTheFormatInUseStays) {
  SetHaltThrows(true);
  ResetProgramHooks();
  ResetInstallationState();
  common::ResetAmountPictureSettings();
  platform::THeadlessConsole console{80, 25};
  platform::InitConsole(&console, 80, 25);
  ui::ResetWindows();
  ui::ResetColorSets();
  InstallationRecord().InsTypMasky = 2;
  common::AmountPictureSettings.insTypMasky = 1;  // the format applied so far
  // The menu stands at column 25, row 13: its items on rows 14..17 from
  // column 26, up to the frame. The screen is looked at when the menu waits for its key.
  std::vector<std::string> rows;
  ui::SetMenuKeyReader([&] {
    for (int r = 14; r <= 17; ++r)
      rows.push_back(platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(26, r, 19)));
    return platform::kKeyEsc;
  });
  EXPECT_FALSE(NumberFormatDialog());
  ui::SetMenuKeyReader(nullptr);
  ASSERT_GE(rows.size(), 4u);
  const std::vector<std::string> expected = {
      "1.        1.000,--│",
      "2.        1.000,00│",
      "3.         1000,--│",
      "4.         1000,00│",
  };
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4), expected);
  EXPECT_EQ(common::AmountPictureSettings.insTypMasky, 1);
  EXPECT_EQ(InstallationRecord().InsTypMasky, 2);
  ui::ResetWindows();
  platform::ResetConsole();
  ResetProgramHooks();
}

}  // namespace
}  // namespace orb::shell

// ---- The colour-scheme menu's sample ----------------------------------------

namespace orb::shell {
namespace {

TEST(ColourSchemeMenuTest, TheSampleFollowsTheCursorAndWhatLayUnderItComesBack) {
  SetHaltThrows(true);
  ResetProgramHooks();
  ResetInstallationState();
  platform::THeadlessConsole console{80, 25};
  platform::InitConsole(&console, 80, 25);
  ui::ResetWindows();
  ui::ResetColorSets();
  for (int r = 3; r <= 11; ++r) platform::FastWrite(3, r, std::string(17, 'x'), 0x07);
  // The sample's cells as the menu waits for each key: the list row's and
  // the entry field's colour, the window's title.
  struct TSeen {
    std::string title;
    uint8_t listAttr, fieldAttr;
  };
  std::vector<TSeen> seen;
  const std::vector<uint16_t> keys = {platform::kKeyDown, platform::kKeyDown, platform::kKeyEsc};
  ui::SetMenuKeyReader([&] {
    seen.push_back({platform::ReadScreenText(3, 3, 17), platform::GetCell(6, 7).attr, platform::GetCell(6, 9).attr});
    return keys[std::min(seen.size(), keys.size()) - 1];
  });
  uint8_t scheme = 2;
  EXPECT_FALSE(ColourSchemeChoice(scheme, " Menu "));
  ui::SetMenuKeyReader(nullptr);
  EXPECT_EQ(scheme, 2);
  ASSERT_EQ(seen.size(), 3u);
  auto expected = [](uint8_t s) {
    ui::TColorScheme a = s, b = s;
    ui::TBrowseColors list{};
    ui::TDialogColors dialog{};
    ui::FillBrowseColors(a, list);
    ui::FillDialogColors(b, dialog);
    return std::pair<uint8_t, uint8_t>{list[5], dialog[10]};
  };
  EXPECT_NE(seen[0].title.find(" Test "), std::string::npos);
  EXPECT_EQ(std::make_pair(seen[0].listAttr, seen[0].fieldAttr), expected(2));  // the current scheme first
  EXPECT_EQ(std::make_pair(seen[2].listAttr, seen[2].fieldAttr), expected(4));  // two items down
  EXPECT_NE(expected(2), expected(4));
  // Closed: the screen under the sample is as it was.
  for (int r = 3; r <= 11; ++r) EXPECT_EQ(platform::ReadScreenText(3, r, 17), std::string(17, 'x')) << r;
  ui::ResetWindows();
  platform::ResetConsole();
  ResetProgramHooks();
}

}  // namespace
}  // namespace orb::shell
