#include "shell/settings/settings_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/source_tree.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/file.h"
#include "shell/settings/apply_settings.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "shell/install/install_protocol.h"
#include "records/shell/install_record.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/print_helper.h"
#include "shell/settings/settings_commands.h"
#include "records/shell/shell_util.h"
#include "common/amount_pictures.h"
#include "ui/lists/browse_commands.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "common/paths.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"

namespace orb::shell {
namespace {

std::string Fixture(const std::string& name) {
  const char* dir = orb::test_folders::SourceDir();
  return std::string(dir) + "/tests/shell/install/fixtures/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Padded(std::string_view text, size_t width) {
  std::string t(text);
  t.resize(width, ' ');
  return t;
}

const std::string kLeader(1, char(0xFA));  // "·" in the fixtures
std::string Dots(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += kLeader;
  return s;
}

class SettingsRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitConsole(&con, 80, 25);
    ResetProgramHooks();
    ResetInstallationState();
    ResetGlobalSettings();
    ResetDesktopThemes();
    ResetAppliedSettings();
    ResetPrintHelper();
    ResetSettingsRender();
    ResetMenuTree();
    ResetStartOptions();
    common::ResetAmountPictureSettings();
    common::ResetDateTextSettings();
    common::ResetReportHooks();
    ui::ResetBrowseCommands();
    ui::ResetColorSets();
    ui::DialogState().GraphicMarks = false;
    common::ProgramDirectoryOptionHook.Set([] { return std::string("C:\\UCTO"); });
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
  }
  void TearDown() override {
    common::ProgramDirectoryOptionHook.Reset();
    ResetProgramHooks();
    ResetInstallationState();
    ResetSettingsRender();
    ResetMenuTree();
    common::ResetReportHooks();
    ui::ResetBrowseCommands();
    platform::ResetConsole();
  }

  // The record a station gets on its first start (15 March 2026).
  void LoadNewRecord() {
    const std::string bytes = ReadAll(Fixture("install_record_new.bin"));
    ASSERT_EQ(bytes.size(), kInstallationRecordSize);
    std::memcpy(&InstallationRecord(), bytes.data(), bytes.size());
    // The number format as the applied record gives it to the common utilities.
    common::AmountPictureSettings.insTypMasky = InstallationRecord().InsTypMasky;
  }

  platform::THeadlessConsole con{80, 25};
  std::vector<std::string> log;
};

TEST_F(SettingsRenderTest, FormsPutTheirValueAtTheEndBehindTheDottedLeader) {
  const std::string item = Padded("2. Kusy", 30);
  // Check box: the leader runs left from the sixth-last position.
  EXPECT_EQ(WithCheckBox(item, true), "2. Kusy" + Dots(18) + "  [X]");
  EXPECT_EQ(WithCheckBox(item, false), "2. Kusy" + Dots(18) + "  [ ]");
  // It stops at the first non-blank going left and never reaches position 1.
  EXPECT_EQ(WithCheckBox(Padded("", 12), true), " " + Dots(6) + "  [X]");
  // A bracket value is cut to 40 inside the brackets.
  const std::string wide = Padded("2. Formuláře"_kam, 60);
  EXPECT_EQ(WithBracketValue(wide, std::string(50, 'A')),
            std::string("2. Formuláře"_kam) + Dots(6) + "[" + std::string(40, 'A') + "]");
  EXPECT_EQ(WithParenthesisValue(item, "DD-MM-RR"), "2. Kusy" + Dots(12) + " (DD-MM-RR)");
  // A mark replaces one character and draws no leader.
  EXPECT_EQ(WithMark(item, 2, '#'), "2. Kusy" + std::string(21, ' ') + "# ");
}

// The current folder (738) longer than the room after its label keeps its
// end, so that the label stays in its box; a folder that fits is shown whole.
TEST_F(SettingsRenderTest, ALongValueLeavesTheLabelInItsBox) {
  const std::string label(std::string_view("1. Aktuální adresář"_kam));  // 19 characters
  const std::string item = Padded(label, 33);                            // room for 11 inside the brackets
  common::ProgramDirectoryOptionHook.Set([] { return std::string("/home/ucetni/jednotky/firma_novak"); });
  EXPECT_EQ(SettingValueText(item, 738), label + Dots(1) + "[..rma_novak]");
  common::ProgramDirectoryOptionHook.Set([] { return std::string("/data/u1"); });
  EXPECT_EQ(SettingValueText(item, 738), label + Dots(4) + "[/data/u1]");
}

// Every kind of value, on a record with chosen settings, byte for byte.
TEST_F(SettingsRenderTest, EveryKindOfValue) {
  LoadNewRecord();
  TInstallationRecord& r = InstallationRecord();
  r.KusyZvirat = 1;
  r.ZakazSignalizace = 1;
  r.KeyRepeatRate = 254;
  r.KeyRepeatDelay = 2;
  r.ZaokrouhleniHS = 1;
  r.VystupniSoubor = 3;
  r.VystupSestavy = 2;
  r.SetupPrnName[1] = "Laser v kanceláři"_kam;
  r.PrinterSlots[1].LptVystKod = 2;
  r.PrinterSlots[2].LptReakce = 7;
  r.AttrProZhasnuti = 0x4E;
  r.InsKlavQWERTZ = 1;
  r.FnDelimit = "  UI2.TXT  ";
  r.InsPathFrm = std::string(25, 'F');
  r.FormatDatumu = 2;
  r.FormatCasu = 3;
  r.TrideniPrikazu = 1;
  r.UserLevel = 3;
  r.InsFonty = 2;
  PrintHelper().WindowsPrinterNames[1] = "HP LaserJet";
  GlobalSettings().ExtPrgSestav = "C:\\NASTROJE\\PROHLIZ.EXE";
  const std::string item = Padded("x", 40);
  struct {
    uint32_t command;
    std::string tail;  // UTF-8, the end of the rendered item
  } const cases[] = {
      // Check boxes: a switch, one shown as its opposite, a byte without a name.
      {559, "·  [X]"},
      {762, "·  [ ]"},
      {769, "·  [X]"},
      {753, "·  [X]"},
      {569, "·  [ ]"},
      {513, "·  [ ]"},
      // Choice groups in their command order.
      {889, "·  [X]"},
      {888, "·  [ ]"},
      {900, "·  [X]"},
      {548, "·  [X]"},
      {546, "·  [ ]"},
      {616, "·  [X]"},
      {618, "·  [ ]"},
      {840, "·  [X]"},
      {857, "·  [ ]"},
      {859, "·  [X]"},
      // Bracket values as stored, trimmed, as numbers, cut to 40.
      {739, "[" + std::string(25, 'F') + "]"},
      {623, "·[UI2.TXT]"},
      {501, "· [64]"},
      {527, "· [20]"},
      {850, "· [05]"},
      {872, "· [07]"},
      {520, "·  [3]"},
      {903, "[999902]"},
      {851, "·   []"},
      // Bracket values with their own texts.
      {390, "[03-2026]"},
      {502, "[LPT2]"},
      {512, "[Kamenický]"},
      {515, "[$4E]"},
      {518, "[25x80]"},
      {525, "[klávesnice QWERTZ]"},
      {526, "·  [A]"},
      {736, "·  [A]"},
      {530, "[samostatná řada]"},
      {534, "[      1000.00]"},
      {562, "[podle var. symbolu]"},
      {563, "[doklad = faktura]"},
      {570, "[základní cena]"},
      {576, "[       1.000,--]"},
      {581, "[ 0.050 %]"},
      {671, "[S?_?????.DAT]"},
      {688, "[ponechat]"},
      {705, "[vymazat]"},
      {689, "·  [-]"},
      {694, "[znaménka částky řádku dokladu ]"},
      {698, "[±10.00%]"},
      {704, "[na diskety]"},
      {706, "[####.###.###,&&]"},
      {707, "·  [·]"},
      {708, "[poměrem]"},
      {731, "·  [D]"},
      {734, "·  [P]"},
      {735, "·  [U]"},
      {738, "[C:\\UCTO]"},
      {773, "[expert]"},
      {780, "[5.0]"},
      {790, "[  .  .  ]"},
      {791, "[31.12.99]"},
      {853, "[Výchozí tiskárna Windows]"},
      {864, "[HP LaserJet]"},
      // Parenthesis values.
      {523, " (7.5/sec)"},
      {524, " (1000 ms)"},
      {784, " (DD-MM-RR)"},
      {792, " (?)"},
      {536, " (čísla faktury)"},
      {615, " (DBF 1)"},
      {506, " (3)"},
      {507, " (7)"},
      {508, " (1)"},
      {510, " (5)"},
      {884, "·   ()"},
      {885, " (PROHLIZ.EXE)"},
      {843, " (PN_EPSON, ASCII)"},
      {856, " (Latin 2)"},
      {878, " (ASCII)"},
  };
  for (const auto& c : cases) {
    const std::string r = SettingValueText(item, c.command);
    const std::string tail = Utf8ToKamenicky(c.tail);
    EXPECT_EQ(r.size(), item.size()) << c.command;  // every value keeps the item's width
    ASSERT_GE(r.size(), tail.size()) << c.command;
    EXPECT_EQ(r.substr(r.size() - tail.size()), tail) << c.command << ": " << KamenickyToUtf8(r);
  }
  // The printer choice shows the slot's description in place of the text.
  EXPECT_EQ(SettingValueText(item, 840), std::string("    Laser v kanceláři"_kam) + Dots(14) + "  [X]");
  // Unknown codes show the unit alone; other commands stay as they are.
  r.KeyRepeatRate = 9;
  EXPECT_EQ(SettingValueText(item, 523).substr(33), " (/sec)");
  EXPECT_EQ(SettingValueText(item, 3), item);
}

TEST_F(SettingsRenderTest, MarksOfSubmenusAndOfAssetPeriodsNotClosed) {
  LoadNewRecord();
  const std::string item = Padded("3. Nastavení výstupů"_kam, 30);
  std::string r = SettingValueText(item, 503);
  EXPECT_EQ(r.substr(0, 29), item.substr(0, 29));
  EXPECT_EQ(r.back(), char(0xAF));  // the register's submenu character
  GlobalSettings().MenuMarkSubmenu = '>';
  EXPECT_EQ(SettingValueText(item, 296).back(), '>');

  // The asset modules hold the period "12-35": no item is marked.
  EXPECT_EQ(SettingValueText(item, 191), item);
  EXPECT_EQ(SettingValueText(item, 250), item);
  // A module behind the current period marks its items in the second-last position.
  const int before = common::PeriodNumber("02-26");
  FixedAssetsPeriodNumberHook.Set([before] { return before; });
  for (uint32_t c : {191u, 217u, 219u, 242u, 243u}) EXPECT_EQ(SettingValueText(item, c)[28], '#') << c;
  EXPECT_EQ(SettingValueText(item, 218), item);
  EXPECT_EQ(SettingValueText(item, 250), item);
  SmallAssetsPeriodNumberHook.Set([] { return int(common::PeriodNumber("03-26")); });
  EXPECT_EQ(SettingValueText(item, 250), item);  // the same period is not behind
  SmallAssetsPeriodNumberHook.Set([before] { return before; });
  EXPECT_EQ(SettingValueText(item, 261)[28], '#');
  EXPECT_EQ(SettingValueText(item, 262), item);
}

TEST_F(SettingsRenderTest, KeySoundFollowsTheRenderedSwitch) {
  LoadNewRecord();
  std::vector<bool> sound;
  SetKeySoundHook.Set([&](bool on) { sound.push_back(on); });
  SettingValueText(Padded("x", 30), 763);
  InstallationRecord().Zvuk = 0;
  SettingValueText(Padded("x", 30), 763);
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
}

TEST_F(SettingsRenderTest, LogSuffixIsTheValueAlone) {
  LoadNewRecord();
  EXPECT_EQ(SettingValueSuffix(762, "1. Zvuková signalizace"_kam), "[X]");
  EXPECT_EQ(SettingValueSuffix(739, "x"), "[\\FRM]");
  EXPECT_EQ(SettingValueSuffix(784, "x"), std::string(" (DD") + char(249) + "MM" + char(249) + "RR)");
  EXPECT_EQ(SettingValueSuffix(503, "x"), "");
  EXPECT_EQ(SettingValueSuffix(3, "x"), "");
}

// The protocol of a new installation record over the full menu tree,
// against the lines written out by hand (fixtures/install_protocol_new.txt).
TEST_F(SettingsRenderTest, ProtocolOfANewRecord) {
  LoadNewRecord();
  SetMenuEdition(meFull);
  BuildMainMenu();
  const std::vector<std::string> lines = InstallProtocolLines(MainMenu());
  std::istringstream golden(ReadAll(Fixture("install_protocol_new.txt")));
  std::vector<std::string> expected;
  for (std::string l; std::getline(golden, l);) expected.push_back(Utf8ToKamenicky(l));
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << i << ": " << KamenickyToUtf8(lines[i]) << " | " << KamenickyToUtf8(expected[i]);
}

TEST_F(SettingsRenderTest, ProtocolGoesThroughTheReportOutputAndTheViewer) {
  LoadNewRecord();
  std::string opened, viewed;
  std::vector<std::string> written;
  ui::ListReportHooks.Open.Set([&](std::string_view name, recfile::TPlainProc header) {
    opened = std::string(name);
    if (header) header();  // the page header goes out as title lines
    return true;
  });
  ui::ListReportHooks.View.Set([&](std::string_view name) { viewed = std::string(name); });
  common::WriteReportLineHook.Set([&](std::string_view t) { written.push_back(std::string(t)); });
  std::vector<std::string> titles;
  common::WriteReportTitleLineHook.Set([&](std::string_view t) { titles.push_back(KamenickyToUtf8(t)); });
  common::PrintFailedHook.Set([] { return false; });
  PrintInstallProtocol();
  EXPECT_EQ(opened, GetInstallProtocolName());
  EXPECT_EQ(viewed, opened);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written, InstallProtocolLines(MainMenu()));
  bool titled = false;
  for (const auto& t : titles) titled = titled || t.find("Instalace programu Orbanex") != std::string::npos;
  EXPECT_TRUE(titled);
}

TEST_F(SettingsRenderTest, ProtocolCancelledOrWithoutOutput) {
  LoadNewRecord();
  // Without a report output: nothing is printed, the log says so.
  bool viewed = false;
  ui::ListReportHooks.View.Set([&](std::string_view) { viewed = true; });
  SettingsDialogHook.Reset();
  RegisterInstallProtocol();
  SettingsDialogHook(754);
  EXPECT_FALSE(viewed);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Instalační protokol - neprovedeno: výstup sestavy nelze otevřít");

  // A failed or cancelled output: the file it left is deleted, not shown.
  test::TTempFolder dir;
  common::ProgramDirectoryOptionHook.Set([&] { return dir.path(); });
  const std::string file = GetInstallProtocolName();
  platform::TFileHandle h;
  ASSERT_EQ(platform::CreateFile(file, h), platform::TDosError(0));
  platform::CloseFile(h);
  std::string opened;
  ui::ListReportHooks.Open.Set([&](std::string_view name, recfile::TPlainProc) {
    opened = std::string(name);
    return true;
  });
  common::PrintFailedHook.Set([] { return true; });
  PrintInstallProtocol();
  EXPECT_EQ(opened, file);
  EXPECT_FALSE(viewed);
  EXPECT_NE(platform::OpenFile(file, true, true, h), platform::TDosError(0));

  // A unit folder deep in the tree: the protocol keeps its whole name.
  test::TTempFolder deep;
  const std::string longFolder = deep / std::string(70, 'd');
  std::filesystem::create_directories(longFolder);
  common::ProgramDirectoryOptionHook.Set([longFolder] { return longFolder; });
  ASSERT_GT(GetInstallProtocolName().size(), 67u);
  PrintInstallProtocol();
  EXPECT_EQ(opened, GetInstallProtocolName());

  // Other commands still reach the routine stored before.
  bool before = false;
  SettingsDialogHook.Set([&](uint16_t c) {
    before = c == 515;
    return true;
  });
  RegisterInstallProtocol();
  EXPECT_TRUE(SettingsDialogHook(515));
  EXPECT_TRUE(before);
  SettingsDialogHook.Reset();
}

TEST_F(SettingsRenderTest, TitleMarkAndRememberedCommand) {
  StartOptions().ProgramTitle = " Orbanex 17.00";
  BuildMainMenu();
  ShowProgramTitleMark();
  EXPECT_EQ(platform::ReadScreenText(1, 2, 15), "Orbanex 17.00p ");
  EXPECT_EQ(platform::GetCell(1, 2).attr, MainMenu().colors[2]);
  EXPECT_EQ(platform::GetCell(15, 2).attr, MainMenu().colors[2]);

  TInstallationRecord& r = InstallationRecord();
  RememberMenuCommand(739);
  EXPECT_EQ(uint16_t(r.InsAktualniPoziceMenu), 739);
  RememberMenuCommand(777);  // the change of the accounting unit is never returned to
  EXPECT_EQ(uint16_t(r.InsAktualniPoziceMenu), 739);
  RememberMenuCommand(2);
  EXPECT_EQ(uint16_t(r.InsAktualniPoziceMenu), 2);
}

}  // namespace
}  // namespace orb::shell
