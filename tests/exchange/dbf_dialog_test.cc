// The dBASE exchange dialog on the headless console, driven by keys.
#include <gtest/gtest.h>

#include <vector>

#include "base/kamenicky.h"
#include "exchange/core/dbf_file.h"
#include "exchange/screens/dbf_settings_dialog.h"
#include "exchange/exchange_util.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_fixture.h"
#include "common/ini_file.h"

namespace orb::exchange {
namespace {

using namespace platform;

class DbfDialogTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::InitColorSchemes();
    ASSERT_TRUE(dir.ok());
    ResetDbfSettings();
    ResetDbfCodePageState();
    ExchangeCodePage() = common::cpWindows;
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::SetProgramDirectoryOverride(dir.path());
    DbfExchangeDialogHook.Set(RunDbfExchangeDialog);
  }
  void TearDown() override {
    common::IniProgramDirectoryHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetDbfSettings();
    ResetDbfCodePageState();
    EntryTest::TearDown();
  }
  std::string Ini(std::string_view section, std::string_view key) {
    common::TIniFile ini;
    common::LoadIniFile(ini, dir.path() + "/DBF_EXIM.INI");
    return common::ReadIniValue(ini, section, key, "<none>");
  }
  bool Run(bool isExport, bool allOnly = false) {
    return EditDbfExchangeSettings(title, caption, from, to, "999999", file, lines, folder, mode, isExport, allOnly);
  }

  orb::testing::TTempDir dir;
  std::string title = std::string("Odběratelé"_kam), caption = std::string("odběratele"_kam);
  std::string from, to, file = "ODBERATE.DBF", lines, folder;
  TImportMode mode = imUpdate;
};

TEST_F(DbfDialogTest, ConfirmingTheProposalWritesTheSection) {
  // The first key read sees the dialog; Enter presses the first button, "Export".
  std::vector<std::string> shown;
  ui::SetEntryKeyReader([&] {
    if (shown.empty())
      for (int r = 1; r <= 25; ++r) {
        std::string row = Row(r, 1, 80);
        if (row.find_first_not_of(' ') != std::string::npos) shown.push_back(row);
      }
    return uint16_t(kKeyEnter);
  });
  ASSERT_TRUE(Run(true));
  ASSERT_GE(shown.size(), 6u);
  EXPECT_NE(shown[0].find(" Odběratelé "), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("Od čísla odběratele :      0  do : 999999"), std::string::npos) << shown[1];
  EXPECT_NE(shown[2].find("Jméno souboru : ODBERATE.DBF"), std::string::npos) << shown[2];
  EXPECT_NE(shown[3].find("Adresář       : " + dir.path()), std::string::npos) << shown[3];
  EXPECT_NE(shown[4].find("Výstupní kód  : Windows"), std::string::npos) << shown[4];
  EXPECT_NE(shown[6].find("Export"), std::string::npos) << shown[6];
  EXPECT_NE(shown[6].find("Nastavení"), std::string::npos) << shown[6];
  EXPECT_NE(shown[6].find("Zpět"), std::string::npos) << shown[6];
  EXPECT_EQ(from, "     0");
  EXPECT_EQ(to, "999999");
  EXPECT_EQ(file, "ODBERATE.DBF");
  EXPECT_EQ(folder, "");
  EXPECT_EQ(Ini(title + "-Export", "Soubor"), "ODBERATE.DBF");
  EXPECT_EQ(Ini(title + "-Export", "Kód"_kam), "Windows");
}

TEST_F(DbfDialogTest, SpaceStepsTheCodePageAndTheImportMode) {
  // From the first button back to the import mode, a step to "add new ones";
  // back once more to the code page, a step from Windows to ASCII; then to
  // the buttons and "Import".
  Keys().Key(kKeyShiftTab).Key(kKeySpace).Key(kKeyShiftTab).Key(kKeySpace);
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  ASSERT_TRUE(Run(false));
  EXPECT_EQ(mode, imAddNew);
  EXPECT_EQ(ExchangeCodePage(), common::cpAscii);
  EXPECT_EQ(Ini(title + "-Import", "Import"), "Přidávat"_kam);
  EXPECT_EQ(Ini(title + "-Import", "Kód"_kam), "ASCII");
}

// The hint line names the field; on the import mode the " Popis importu "
// window explains the mode and follows its change; a range end left empty
// takes its default as soon as the cursor leaves it.
TEST_F(DbfDialogTest, HintsTheImportDescriptionAndTheRangeDefaultsOnLeavingAField) {
  auto screen = [&] {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Row(r, 1, 80) + "\n";
    return all;
  };
  std::vector<std::string> looks;  // the screen at each key read
  ui::SetEntryKeyReader([&] {
    looks.push_back(screen());
    return platform::ReadKeyWord();
  });
  Keys().Key(kKeyShiftTab).Key(kKeySpace);
  Keys().Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeyShiftTab);
  for (int i = 0; i < 6; ++i) Keys().Key(kKeyDel);
  Keys().Key(kKeyShiftTab).Key(kKeyEsc);
  EXPECT_FALSE(Run(false));
  auto first = [&](size_t from, const std::string& text) {
    for (size_t i = from; i < looks.size(); ++i)
      if (looks[i].find(text) != std::string::npos) return i;
    return looks.size();
  };
  auto has = [&](size_t i, const std::string& text) {
    return i < looks.size() && looks[i].find(text) != std::string::npos;
  };
  // The import mode: its hint and description.
  const size_t onMode = first(0, " Popis importu ");
  ASSERT_LT(onMode, looks.size());
  EXPECT_TRUE(has(onMode, "Změna mezerníkem")) << looks[onMode];
  EXPECT_TRUE(has(onMode, "Záznam bude importován bez ohledu na to, zda číslo odběratele")) << looks[onMode];
  // Space: the description follows the new mode.
  EXPECT_LT(first(onMode, "Záznam bude importován pouze v případě, kdy číslo odběratele"), looks.size());
  // The range end: its hint, no description.
  const size_t onTo = first(onMode, "Hodnota DO");
  ASSERT_LT(onTo, looks.size());
  EXPECT_FALSE(has(onTo, " Popis importu ")) << looks[onTo];
  // Emptied and left: its default is back at once.
  ASSERT_FALSE(looks.empty());
  EXPECT_TRUE(has(looks.size() - 1, "Hodnota OD")) << looks.back();
  EXPECT_TRUE(has(looks.size() - 1, "do : 999999")) << looks.back();
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(DbfDialogTest, AddAllOnlyCannotBeChangedAndEscapeCancels) {
  Keys().Key(kKeyShiftTab).Key(kKeySpace).Key(kKeyTab).Key(kKeyEnter);
  ASSERT_TRUE(Run(false, true));
  EXPECT_EQ(mode, imAddAll);

  Keys().Key(kKeyEsc);
  from = to = "";
  EXPECT_FALSE(Run(true));
  EXPECT_EQ(from, "");
}

}  // namespace
}  // namespace orb::exchange
