// The fixed-asset menu of the real program (edition /MAJ, headless): the
// period check of the state, processing and closing commands, the commands
// that still run beyond the asset period, the command the dispatcher
// answers, the menu state of the closing items, the settings dialog of
// command 246 with its protection by user level, a settings change of
// another station seen at the next command, and the rebuild of the state
// table (command 242) that converts cards of an older layout and moves the
// note of the oldest layouts into the asset notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/core/annual_depreciation.h"
#include "base/kamenicky.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_state.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_code_lists.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_card_exchange_screens.h"
#include "assets/screens/asset_movement_kind_screens.h"
#include "assets/screens/assets_command.h"
#include "assets/screens/depreciation_screens.h"
#include "common/number_text.h"
#include "ui/lists/browse_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/lists/code_lookup.h"
#include "codelists/core/chart_of_accounts.h"
#include "common/dates.h"
#include "common/periods.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "unit_files.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "shell/settings/settings_render.h"
#include "records/assets/asset_card.h"
#include "records/assets/asset_movements.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/kit_menu.h"
#include "ui/tools/notes.h"

namespace orb::testing {
namespace {

using namespace platform;

class FixedAssetsProgramTest : public TProgramTest {
 protected:
  void TearDown() override {
    ui::DialogState().DialogStartField = -1;
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
  // The program of the asset edition; check runs in place of the main loop.
  int RunAssets(std::function<void()> check, int station = 1) {
    apps::RegisterProgramModules(true);
    shell::AddModuleInit(shell::isMainScreen, "check", [check] { shell::MainLoopHook.Set(check); });
    std::vector<std::string> args = {"orb_32", "/L" + std::to_string(station), "/B=" + unit, "/MAJ"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return shell::RunProgram(int(argv.size()), argv.data());
  }
  static void SetPeriod(std::string_view period) {
    shell::InstallationRecord().UcetniObdobi = period;
    shell::PublishInstallationSettings();
  }
  // The asset data standing in a period, written as the settings dialog would.
  static void SetAssetPeriod(std::string_view period) {
    assets::ReadAssetPeriodSettings();
    assets::ReadAssetConfiguration();
    assets::AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(period));
    assets::WriteAssetConfiguration();
  }
  // A card added to the live state table.
  static void AddStateCard(const assets::TAssetCard& card) {
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    EXPECT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&card)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  // A record of the annual depreciation archive of 2024 (the first year,
  // straight-line): the total tax price and its depreciation before and in
  // that year.
  static void AddArchiveRecord(std::string_view inventory, double total, double before, double inYear) {
    assets::OpenAnnualDepreciation();
    assets::TAnnualDepreciation a{};
    a.INVCIS = inventory;
    a.ROKODP = 2024;
    a.TYPDO = 1;
    a.ROKYUO = a.ROKYDO = 1;
    a.CDCENA = total;
    a.DOKPR = before;
    a.DOOPR = inYear;
    assets::NormalizeAnnualDepreciation(a);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AnnualDepreciationFile(), reinterpret_cast<const uint8_t*>(&a)));
    assets::CloseAnnualDepreciation();
  }
  // A posting rule of the kind over the SKP range (asset types 0 to the last given).
  static void AddPostingRule(std::string_view kind, std::string_view skpFrom, std::string_view skpTo,
                             std::string_view debit, std::string_view credit, uint8_t lastType = 1) {
    assets::OpenAssetPostingRules();
    assets::TAssetPostingRule rule{};
    assets::NewAssetPostingRule(rule);
    rule.CISMDRPO = kind;
    rule.TYPMADO = lastType;
    rule.CISSKPOD = skpFrom;
    rule.CISSKPDO = skpTo;
    rule.SUAUMD = debit;
    rule.SUAUDAL = credit;
    assets::NormalizeAssetPostingRule(rule);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)));
    assets::CloseAssetPostingRules();
  }
  // An item of the open classification list, group "1 ".
  static void AddClassification(std::string_view skp, uint8_t type, std::string_view name) {
    assets::TProductClassification c{};
    c.Version = 2;
    c.Skp = skp;
    c.Os = "1 ";
    c.Type = type;
    c.Name = name;
    assets::NormalizeClassification(c);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                           reinterpret_cast<const uint8_t*>(&c)));
  }
  // The tax depreciation group "001" (20 % in the first year).
  static void AddMachineTaxGroup() {
    assets::OpenAssetList(assets::TAssetListId::TaxGroups);
    assets::TTaxDepreciationGroup g{};
    g.Version = 1;
    g.Number = "001";
    g.Name = "Stroje";
    g.Rates[0] = 20.0;
    assets::NormalizeTaxDepreciationGroup(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File,
                                           reinterpret_cast<const uint8_t*>(&g)));
    assets::CloseAssetList(assets::TAssetListId::TaxGroups);
  }
  std::vector<std::string> Reports(uint16_t command) {
    std::vector<std::string> reports;
    ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    shell::CommandDispatcher(command);
    ReportHook.Reset();
    return reports;
  }
  static std::string Screen() {
    std::string all;
    for (int row = 1; row <= ScreenRows(); ++row)
      all += CellBytesToUtf8(gsKamenicky, ReadScreenText(1, row, ScreenColumns())) + "\n";
    return all;
  }
  static bool Enabled(uint32_t command) {
    ui::TMenuItem* it = ui::FindMenuItem(shell::MainMenu(), command);
    EXPECT_NE(it, nullptr) << command;
    return it != nullptr && it->enabled;
  }
  // Command 246 started on a field with the keys given (the last ends it);
  // the screen as the first field's hint showed.
  std::string RunSettings(int field, std::initializer_list<uint16_t> keys, std::string_view typed = {},
                          std::initializer_list<uint16_t> after = {}) {
    std::string screen;
    MessageLineHook.Set([&screen](std::string_view t) {
      if (screen.empty() && !t.empty()) screen = Screen();
    });
    ui::DialogState().DialogStartField = int16_t(field);
    con.Keys(keys);
    if (!typed.empty()) con.Type(typed);
    con.Keys(after);
    shell::CommandDispatcher(246);
    ui::DialogState().DialogStartField = -1;
    MessageLineHook.Reset();
    return screen;
  }
};

// The hook's routine is the plain function fn.
template <typename Sig, typename F>
bool PointsAt(const THook<Sig>& hook, F* fn) {
  auto* target = hook.Get().template target<F*>();
  return target != nullptr && *target == fn;
}

TEST_F(FixedAssetsProgramTest, TheStartUpStoresTheModulesRoutinesAndTheAssetLinkFilesHaveTheirFolder) {
  const int code = RunAssets([&] {
    EXPECT_TRUE(PointsAt(shell::FixedAssetsCommandHook, &assets::FixedAssetsCommand));
    EXPECT_TRUE(PointsAt(shell::FixedAssetsMenuStateHook, &assets::FixedAssetsMenuState));
    EXPECT_TRUE(PointsAt(shell::FixedAssetsPeriodNumberHook, &assets::FixedAssetsPeriodNumber));
    SetPeriod("04-25");
    // The period's asset linking file (kind 8) lies in the period data
    // folder, which is made for it.
    const std::string name = ledger::LinkFilePath(ledger::lfFixedAssets);
    EXPECT_EQ(name, shell::GetPeriodDataFolder() + "\\MAJ_0425");
    EXPECT_TRUE(shell::FolderExists(shell::GetPeriodDataFolder()));
    // Without a unit record the asset data count as standing in the
    // current period: no "#" marks, and nothing is created for it.
    EXPECT_EQ(shell::FixedAssetsPeriodNumberHook(), common::PeriodNumber("04-25"));
    EXPECT_FALSE(shell::FolderExists(shell::ExpandPath("\\MAJ")));
  });
  EXPECT_EQ(code, 0);
}

TEST_F(FixedAssetsProgramTest, BeyondTheAssetPeriodTheStateProcessingAndClosingCommandsAreRefused) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("03-25");
    for (uint16_t command : {191, 195, 216}) {
      SCOPED_TRACE(command);
      const std::vector<std::string> r = Reports(command);
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NE(r[0].find("Kolize období"), std::string::npos) << r[0];
      EXPECT_NE(r[0].find("Aktuální účetní období [04-25] je vyšší než období v evidenci majetku [03-25]"),
                std::string::npos)
          << r[0];
      EXPECT_NE(r[0].find("V evidenci majetku lze pracovat se soubory do období [03-25]"), std::string::npos);
    }
    // The code lists, the movement kinds and the posting rules still run:
    // their lists open (left with Esc).
    for (assets::TAssetListId id :
         {assets::TAssetListId::Classification, assets::TAssetListId::TaxGroups, assets::TAssetListId::Locations,
          assets::TAssetListId::Acquisition, assets::TAssetListId::Disposal, assets::TAssetListId::Plans,
          assets::TAssetListId::MovementKinds, assets::TAssetListId::PostingRules}) {
      assets::OpenAssetList(id);
      std::vector<uint8_t> record(assets::AssetList(id).Record.size(), 0);
      record[5] = 1;
      record[6] = '1';
      if (assets::IsSimpleList(id)) {
        assets::SetCodeListName(record.data(), assets::SimpleListInfo(id).layout, "Sklad");
        assets::NormalizeCodeListRecord(record.data(), assets::SimpleListInfo(id).layout);
      } else if (id == assets::TAssetListId::Plans) {
        reinterpret_cast<assets::TAccountingDepreciationPlan*>(record.data())->Name = "Plan";
        assets::NormalizeAccountingPlan(*reinterpret_cast<assets::TAccountingDepreciationPlan*>(record.data()));
      } else if (id == assets::TAssetListId::MovementKinds) {
        reinterpret_cast<assets::TAssetMovementKind*>(record.data())->Name = "Příjem"_kam;
      }
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(id).File, record.data()));
      assets::CloseAssetList(id);
    }
    for (uint16_t command = 232; command <= 239; ++command) {
      SCOPED_TRACE(command);
      con.Key(kKeyEsc);
      const std::vector<std::string> r = Reports(command);
      EXPECT_EQ(con.Pending(), 0u);
      EXPECT_TRUE(r.empty()) << command << ::testing::PrintToString(r);
    }
    // 212 has no action: the module does not take it, the dispatcher answers.
    EXPECT_FALSE(assets::FixedAssetsCommand(212));
    const std::vector<std::string> r212 = Reports(212);
    ASSERT_EQ(r212.size(), 1u);
    EXPECT_NE(r212[0].find("Modul Majetek není v této verzi programu k dispozici."), std::string::npos);
    // The settings dialog runs.
    const std::string screen = RunSettings(1, {kKeyEsc});
    EXPECT_NE(screen.find("Majetek - nastavení provozu"), std::string::npos) << screen;
  });
  EXPECT_EQ(code, 0);
}

// The items of the asset menu tell what they do on the hint line.
TEST_F(FixedAssetsProgramTest, TheAssetMenuItemsCarryTheirHints) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    shell::BuildMainMenu();
    const std::pair<uint32_t, std::string_view> cases[] = {
        {191, "Stav majetku"_kam},
        {199, "Daňové odpisy majetku"_kam},
        {206, "Sestavy zaúčtování majetku"_kam},
        {216, "Uzavření období v souborech."_kam},
        {222, "Import do stavů ze souboru v obecném DBF formátu"_kam},
        {239, "Číselník účetních odpisových plánů"_kam},
        {246, "Nastavení podmínek pro práci modulu majetku"_kam},
    };
    for (const auto& [command, hint] : cases) {
      ui::TMenuItem* it = ui::FindMenuItem(shell::MainMenu(), command);
      ASSERT_NE(it, nullptr) << command;
      EXPECT_EQ(it->hint, hint) << command;
    }
  });
  EXPECT_EQ(code, 0);
}

TEST_F(FixedAssetsProgramTest, TheClosingItemsFollowTheClosedFlagAndTheYearClosingIsNeverOffered) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    shell::BuildMainMenu();
    shell::EnableMenuCommands();
    EXPECT_TRUE(Enabled(216));
    EXPECT_TRUE(Enabled(217));
    EXPECT_TRUE(Enabled(195));
    EXPECT_FALSE(Enabled(219));
    ASSERT_TRUE(assets::WriteAssetClosedFlag());
    shell::EnableMenuCommands();
    EXPECT_FALSE(Enabled(216));
    EXPECT_TRUE(Enabled(217));
    EXPECT_FALSE(Enabled(195));
    EXPECT_FALSE(Enabled(219));
    // Without the closing access neither closing item is offered.
    assets::AssetUnitSettings().ClosingAccessAllowed = assets::ynNo;
    assets::DeleteAssetClosedFlag();
    shell::EnableMenuCommands();
    EXPECT_FALSE(Enabled(216));
    EXPECT_FALSE(Enabled(217));
    EXPECT_TRUE(Enabled(195));
  });
  EXPECT_EQ(code, 0);
}

// A closed period without its closing snapshot is rebuilt from its opening
// one; the browsers and the reports have the rebuilt state depreciated as
// well, the card check of command 240 only the movements applied.
TEST_F(FixedAssetsProgramTest, TheStateOfAClosedPeriodIsRecomputedWithItsDataProcessingButForTheCardCheck) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    ASSERT_TRUE(assets::WriteAssetClosedFlag());
    {
      recfile::PRecordFile f = nullptr;
      assets::SetUpAssetCardFile(f, assets::AssetPeriodSnapshotName());
      ASSERT_TRUE(recfile::OpenRecordFile(f));
      recfile::CloseRecordFile(f);
      recfile::DisposeRecordFile(f);
    }
    // The rebuild fails (a folder stands at the name of the recomputed
    // state, so its data cannot be copied from the snapshot; its index is
    // copied first): each command tries it once and then ends before its
    // screen.
    const fs::path recomputed = platform::NativeFileName(assets::AssetRecomputedStateFileName());
    fs::create_directory(recomputed.string() + ".DAT");
    for (const uint16_t command : {191, 192, 193, 197, 203, 204, 205, 210, 211, 240}) {
      SCOPED_TRACE(command);
      fs::remove(recomputed.string() + ".IX");
      Reports(command);
      EXPECT_TRUE(fs::exists(recomputed.string() + ".IX"));
      EXPECT_FALSE(assets::AssetStateOpen());
    }
  });
  EXPECT_EQ(code, 0);
}

TEST_F(FixedAssetsProgramTest, TheDialogShowsANewPeriodRecordAndProtectsFieldsByUserLevel) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    // No period record yet: the first asset command creates it, and the
    // dialog shows its defaults and the version reached in memory.
    const std::string screen = RunSettings(1, {kKeyEsc});
    for (const char* text : {"Měsíční", "40000.00", "60000.00", "50.00", "Majetek - nastavení provozu", " Přepínače ",
                             " Hodnoty ", "Aktuální období          04-25"}) {
      EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    }
    EXPECT_NE(screen.find("Majetek 62"), std::string::npos) << screen;
    const std::string rows[] = {".Kontrola pořizovací ceny    [Ano]", ".Potlačit účetní odpisy      [Ano]",
                                ".Podnik je v likvidaci       [Ne ]", ".Hospodářský rok             [Ne ]"};
    for (const std::string& row : rows) EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
    EXPECT_EQ(assets::AssetPeriodSettings().Version, 1062);

    // Level 1: the interval and the period accept no change, the price
    // check does.
    shell::InstallationRecord().UserLevel = 1;
    RunSettings(0, {kKeySpace, kKeyTab, kKeySpace, KeyF(2)});
    EXPECT_EQ(assets::AssetPeriodSettings().DepreciationInterval, assets::diMonthly);
    EXPECT_EQ(assets::AssetPeriodSettings().CheckAcquisitionPrice, assets::ynNo);
    RunSettings(9, {}, "45000", {kKeyEnter, KeyF(2)});
    EXPECT_DOUBLE_EQ(double(assets::AssetPeriodSettings().MinPriceTangible), 45000);
    RunSettings(8, {}, "30", {kKeyEnter, KeyF(2)});
    EXPECT_DOUBLE_EQ(double(assets::AssetPeriodSettings().SaleTaxDepreciationPercent), 50);
    const uint16_t held = assets::AssetUnitSettings().AssetPeriod;
    RunSettings(11, {}, "01-25", {kKeyEnter, KeyF(2)});
    EXPECT_EQ(assets::AssetUnitSettings().AssetPeriod, held);
    // Level 2 ("Dealer"): the interval moves on; an empty period stores 0.
    shell::InstallationRecord().UserLevel = 2;
    RunSettings(0, {kKeySpace, KeyF(2)});
    EXPECT_EQ(assets::AssetPeriodSettings().DepreciationInterval, assets::diQuarterly);
    RunSettings(11, {CtrlKeyWordOf('Y'), kKeyEnter, KeyF(2)});
    EXPECT_EQ(assets::AssetUnitSettings().AssetPeriod, 0);
  });
  EXPECT_EQ(code, 0);
}

// A stored interval out of the range steps to the nearest end (3, yearly),
// not round to monthly.
TEST_F(FixedAssetsProgramTest, AnIntervalOutOfRangeStepsToYearly) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    shell::InstallationRecord().UserLevel = 2;
    RunSettings(1, {kKeyEsc});
    assets::AssetPeriodSettings().DepreciationInterval = 7;
    assets::WriteAssetConfiguration();
    RunSettings(0, {kKeySpace, KeyF(2)});
    EXPECT_EQ(assets::AssetPeriodSettings().DepreciationInterval, assets::diYearly);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(FixedAssetsProgramTest, ASettingsChangeOfAnotherStationIsSeenAtTheNextCommand) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    RunSettings(1, {kKeyEsc});
    EXPECT_DOUBLE_EQ(double(assets::AssetPeriodSettings().MinPriceTangible), 40000);
    // The other station writes its records while this one keeps its own
    // in memory.
    const assets::TAssetConfiguration mine = assets::AssetConfiguration();
    assets::AssetPeriodSettings().MinPriceTangible = 45000.0;
    assets::AssetUnitSettings().ClosingAccessAllowed = assets::ynNo;
    assets::WriteAssetConfiguration();
    assets::AssetConfiguration() = mine;
    assets::OpenAssetList(assets::TAssetListId::MovementKinds);
    std::vector<uint8_t> kind(assets::kMovementKindLength, 0);
    kind[5] = 2;
    kind[6] = '0';
    kind[7] = '1';
    reinterpret_cast<assets::TAssetMovementKind*>(kind.data())->Name = "Příjem"_kam;
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::MovementKinds).File, kind.data()));
    assets::CloseAssetList(assets::TAssetListId::MovementKinds);
    con.Key(kKeyEsc);
    Reports(233);
    EXPECT_DOUBLE_EQ(double(assets::AssetPeriodSettings().MinPriceTangible), 45000);
    EXPECT_EQ(assets::AssetUnitSettings().ClosingAccessAllowed, assets::ynNo);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(FixedAssetsProgramTest, TheRebuildOfTheStateConvertsCardsOfAnOlderLayout) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    // A card of layout 5 in the live state table.
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    uint8_t old[assets::kAssetCardLength] = {};
    old[4] = 5;
    const char inv[] = "\x08      17";
    std::memcpy(old + 10, inv, 9);
    const int32_t bought = common::DMYToDate(1, 2, 2024);
    std::memcpy(old + 114, &bought, 4);
    const TReal48 march(1500.0);
    std::memcpy(old + 402 + 12, &march, 6);
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, old));
    // A card of layout 0 with its note in the card.
    uint8_t older[assets::kAssetCardLength] = {};
    const char inv0[] =
        "\x02"
        "18";
    std::memcpy(older + 10, inv0, 3);
    const std::string note("Stará poznámka"_kam);
    older[411] = uint8_t(note.size());
    std::memcpy(older + 412, note.data(), note.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, older));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);

    ScriptAnswers({true});
    Reports(242);
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetCard card{};
    card.MAINVCIS = "      17";
    ASSERT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&card)));
    EXPECT_EQ(card.CardLayoutVersion, 10);
    EXPECT_DOUBLE_EQ(double(card.MADOOPR[2]), 1500);
    EXPECT_EQ(int32_t(card.MAOBDOBIOD), 202402);
    EXPECT_EQ(int32_t(card.MAOBDOBIDO), 999912);
    card = assets::TAssetCard{};
    card.MAINVCIS = "      18";
    ASSERT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&card)));
    EXPECT_EQ(card.CardLayoutVersion, 10);
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    // The note went into the asset notes under the inventory number.
    ui::OpenNotesFile(assets::AssetFileName(25));
    ui::LoadRecordNote(ui::NotesState().file, "      18");
    EXPECT_EQ(ui::NoteText(), note);
    ui::FreeNoteBuffers();
  });
  EXPECT_EQ(code, 0);
}

// Command 243 rebuilds the movement table: a document of layout 5 gets its
// depreciation group moved and the increase "00".
TEST_F(FixedAssetsProgramTest, TheRebuildOfTheMovementsConvertsDocumentsOfAnOlderLayout) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetMovementFile(f, assets::AssetMovementFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetMovement old{};
    old.Version = 5;
    old.Number = "     7";
    old.Period = "04-25";
    old.Kind = " 1";
    assets::TAssetCard block{};
    block.MAINVCIS = "      17";
    block.OldGroup = "3";
    block.MASKP = "310000";
    assets::BlockOfCard(block, old.After);
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&old)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    // The receipt rule of the SKP gives the empty state account.
    AddPostingRule("10", "310000", "319999", "022100", "321000");

    ScriptAnswers({true});
    Reports(243);
    assets::SetUpAssetMovementFile(f, assets::AssetMovementFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetMovement m{};
    m.Number = "     7";
    ASSERT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&m)));
    EXPECT_EQ(m.Version, 6);
    EXPECT_EQ(assets::CardOfBlock(m.After).MAOS.str(), "3 ");
    EXPECT_EQ(assets::CardOfBlock(m.After).MAREOD.str(), "00");
    EXPECT_EQ(m.Invoice.str(), "         0");
    EXPECT_EQ(assets::CardOfBlock(m.After).MAUCETST.str(), "022100");
    EXPECT_EQ(assets::CardOfBlock(m.After).MAUCETKST.str(), "022109");
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  });
  EXPECT_EQ(code, 0);
}

// Command 195 computes the current month of every card of the live state and
// stores it with the date of the run and the period's update flag; in a
// closed period the months stay. Command 245 lists the annual archive with
// the residual tax price.
TEST_F(FixedAssetsProgramTest, TheDataProcessingDepreciatesTheCardsAndTheArchiveIsListed) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    AddMachineTaxGroup();
    // A straight-line card of 100000 in its first year, January booked.
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetCard card;
    assets::ClearAssetCard(card, false);
    card.MAINVCIS = "       5";
    card.MAOS = "1 ";
    card.MATYPDANO = 1;
    card.MACELKDCEN = 100000.0;
    card.MACELKUCEN = 100000.0;
    card.MADZARAZEN = card.MADNAKUPU = common::DMYToDate(2, 1, 2025);
    card.MAOBDOBIOD = 202501;
    card.MAOBDOBIDO = 999912;
    card.MADOOPR[0] = 1667.0;
    card.MAUOOPR[0] = 1667.0;
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&card)));
    recfile::CloseRecordFile(f);
    auto stored = [&] {
      assets::TAssetCard c{};
      c.MAINVCIS = "       5";
      EXPECT_TRUE(recfile::OpenRecordFile(f));
      EXPECT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&c)));
      recfile::CloseRecordFile(f);
      return c;
    };
    // Without posting rules the postings fail: the error protocol is shown
    // with the card's missing depreciation rule.
    std::vector<std::string> shown;
    recfile::ViewReportHook.Set([&shown](std::string_view name) {
      std::ifstream in(platform::NativeFileName(name), std::ios::binary);
      shown.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    EXPECT_TRUE(Reports(195).empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("V číselníku zaúčtování pohybu majetku chybí účetní předpis."_kam), std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find("  Druh pohybu : 90"_kam), std::string::npos) << shown[0];
    assets::TAssetCard after = stored();
    EXPECT_DOUBLE_EQ(double(after.MADOOPR[1]), 1667);  // (20000 - 1667) / 11 = 1666.64
    EXPECT_DOUBLE_EQ(double(after.MAUOOPR[1]), 1667);
    EXPECT_EQ(int32_t(after.MADODPISU), common::DMYToDate(28, 2, 2025));
    EXPECT_TRUE(assets::AssetUpdateFlagExists());
    // A closed period keeps its months.
    ASSERT_TRUE(assets::WriteAssetClosedFlag());
    assets::TAssetCard changed = after;
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    changed.MADOOPR[1] = 5.0;
    int32_t n = 0;
    assets::TAssetCard probe = after;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&probe), n));
    ASSERT_TRUE(
        recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&after), reinterpret_cast<uint8_t*>(&changed), n));
    recfile::CloseRecordFile(f);
    // The closing left its snapshot, which the postings of the closed period read.
    ASSERT_TRUE(assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetClosingSnapshotName()));
    Reports(195);
    EXPECT_DOUBLE_EQ(double(stored().MADOOPR[1]), 5);
    EXPECT_EQ(shown.size(), 2u);
    recfile::ViewReportHook.Reset();
    assets::DeleteAssetClosedFlag();
    recfile::DisposeRecordFile(f);

    AddArchiveRecord("5", 100000.0, 40000.0, 20000.0);
    std::vector<std::string> screens;
    ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    con.Keys({kKeyEsc});
    EXPECT_TRUE(Reports(245).empty());
    EXPECT_EQ(con.Pending(), 0u);
    ui::BrowseCommandHook.Reset();
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" Roční odpisy "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("INV.ČÍSLO  ROK TYP POŘ. CELKOVÁ CENA   K POČ.ROKU  OD POČ.ROKU  ZŮSTAT.CENA"),
              std::string::npos)
        << screens[0];
    EXPECT_NE(screens[0].find("        5 2024   1   1    100,000.00    40,000.00    20,000.00    40,000.00"),
              std::string::npos)
        << screens[0];
  });
  EXPECT_EQ(code, 0);
}

// The buttons at the foot of the card under the state browser show their
// whole captions, also while the cursor stands on one of them.
TEST_F(FixedAssetsProgramTest, TheCardsButtonsShowTheirWholeCaptions) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::TAssetCard card;
    assets::ClearAssetCard(card, false);
    card.MAINVCIS = "       5";
    card.MAOBDOBIOD = 202501;
    card.MAOBDOBIDO = 999912;
    assets::NormalizeAssetCard(card);
    AddStateCard(card);
    // The screen as the cursor came to the last button.
    std::string screen;
    MessageLineHook.Set([&screen](std::string_view t) {
      if (screen.empty() && t.find("Evidence silniční daně - stiskni"_kam) != std::string_view::npos) screen = Screen();
    });
    // F4 edits the card; Shift+Tab on its first field wraps to the last;
    // Esc leaves the card, Esc the browser (after the pause the browser's
    // flush of the keys typed ahead leaves it).
    con.Keys({KeyF(4), kKeyShiftTab, kKeyEsc}).Pause(1000).Key(kKeyEsc);
    shell::CommandDispatcher(191);
    MessageLineHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_FALSE(screen.empty());
    // Above the hint line each caption stands whole.
    const std::string above = screen.substr(0, screen.rfind('\n', screen.size() - 2));
    for (const char* caption : {"  Poznámka  ", "  Evidence pozemků  ", "  Evidence silniční daně  "})
      EXPECT_NE(above.find(caption), std::string::npos) << caption << "\n" << screen;
  });
  EXPECT_EQ(code, 0);
}

// The checks of the depreciation fields: a value of the field's range stands
// as typed (blanks dropped); anything else opens the pick list " Výběr ",
// whose chosen value goes into the field (and a byte field's variable),
// while Esc refuses the field.
TEST_F(FixedAssetsProgramTest, TheDepreciationFieldChecksOfferThePickList) {
  const int code = RunAssets([&] {
    using TCheck = bool (*)(ui::TEntryField&, uint8_t&, std::string&);
    const struct {
      TCheck check;
      const char* typed;
      std::initializer_list<uint16_t> keys;
      bool accepted;
      const char* text;
      uint8_t variable;
    } cases[] = {
        {assets::ValidateTaxMethod, " 3", {}, true, " 3", 9},
        {assets::ValidateTaxMethod, "7", {kKeyDown, kKeyEnter}, true, "1", 1},
        {assets::ValidateAccountingMethod, "4", {}, true, "4", 9},
        {assets::ValidateAccountingMethod, "x", {kKeyEsc}, false, "x", 9},
        {assets::ValidateAssetKind, "4", {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, true, "3", 3},
        {assets::ValidateDepreciationIncrease, "15", {}, true, "15", 9},
        {assets::ValidateDepreciationIncrease, "5", {kKeyDown, kKeyDown, kKeyEnter}, true, "15", 9},
        {assets::ValidateDepreciationIncrease, "", {kKeyEnter}, true, "00", 9},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.typed);
      ui::TEntryField field;
      field.text = k.typed;
      uint8_t variable = 9;
      if (k.check != assets::ValidateDepreciationIncrease) field.variable = &variable;
      con.Keys(k.keys);
      uint8_t error = 0;
      std::string message;
      EXPECT_EQ(k.check(field, error, message), k.accepted);
      EXPECT_EQ(con.Pending(), 0u);
      EXPECT_EQ(field.text, k.text);
      EXPECT_EQ(variable, k.variable);
    }
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// Command 235: the tax depreciation groups listed under their heading; a
// user below level 2 can only look at them, from level 2 on a new group is
// added through the form under the list.
TEST_F(FixedAssetsProgramTest, TheGroupsAreListedUnderTheirHeadingAndBelowLevelTwoOnlyLookedAt) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    SetAssetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::TaxGroups);
    assets::TTaxDepreciationGroup g{};
    g.Version = 1;
    g.Number = "001";
    g.Name = "Stroje";
    g.Rates[0] = 14.2;
    g.Rates[1] = 21.8;
    g.Rates[3] = 3.0;
    assets::NormalizeTaxDepreciationGroup(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File,
                                           reinterpret_cast<const uint8_t*>(&g)));
    assets::CloseAssetList(assets::TAssetListId::TaxGroups);
    auto groups = [] {
      assets::OpenAssetList(assets::TAssetListId::TaxGroups);
      const int32_t n = recfile::UsedRecordCount(assets::AssetList(assets::TAssetListId::TaxGroups).File);
      assets::CloseAssetList(assets::TAssetListId::TaxGroups);
      return n;
    };
    std::vector<std::string> screens, reports;
    ReportHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    WarningHook.Set([&reports](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    auto run = [&](int level, std::initializer_list<uint16_t> keys, std::string_view typed = {},
                   std::initializer_list<uint16_t> after = {}) {
      shell::InstallationRecord().UserLevel = uint8_t(level);
      screens.clear();
      reports.clear();
      ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
        screens.push_back(Screen());
        return true;
      });
      con.Keys(keys);
      if (!typed.empty()) con.Type(typed);
      con.Keys(after);
      shell::CommandDispatcher(235);
      EXPECT_EQ(con.Pending(), 0u);
    };
    run(1, {KeyF(3), kKeyEsc});
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" Odpisové skupiny "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  SKUPINA NÁZEV                ROVNOM.ODPIS 1.ROK  DALŠÍ ROKY  ZE ZVÝ"),
              std::string::npos)
        << screens[0];
    EXPECT_NE(screens[0].find(" 001     Stroje"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find(" 14.20 %"), std::string::npos) << screens[0];
    EXPECT_EQ(groups(), 1);
    ReportHook.Reset();
    WarningHook.Reset();
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// The parcel window of a card: Esc on a card without a parcel adds an empty
// parcel with its inventory number; a kind 5 typed offers the pick list,
// whose third item (PK) puts 2 into the field; an existing parcel is
// updated, not added again.
TEST_F(FixedAssetsProgramTest, TheParcelWindowStoresWhicheverKeyEndsIt) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::LandRegister);
    auto& p = assets::AssetList(assets::TAssetListId::LandRegister).As<assets::TLandParcel>();
    con.Key(kKeyEsc);
    assets::EditLandParcel("12");
    EXPECT_EQ(con.Pending(), 0u);
    // The calling form carries on as after Enter, not with the window's Esc.
    EXPECT_EQ(ui::LastEntryCommand(), ui::ecEnter);
    ASSERT_TRUE(assets::ReadLandParcel("12"));
    EXPECT_EQ(p.INVCISEP.str(), "      12");
    EXPECT_EQ(p.TYPEP, 0);
    EXPECT_EQ(common::TrimText(p.CISEP.view()), "");
    EXPECT_EQ(common::TrimText(p.LV.view()), "");

    con.Type("5").Keys({kKeyDown, kKeyDown, kKeyEnter});  // a full field moves on
    con.Type("815").Keys({kKeyEnter, kKeyEsc});
    assets::EditLandParcel("12");
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_TRUE(assets::ReadLandParcel("12"));
    EXPECT_EQ(p.TYPEP, 2);
    EXPECT_EQ(p.CISEP.str(), "   815");
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetList(assets::TAssetListId::LandRegister).File), 1);
    assets::CloseAssetList(assets::TAssetListId::LandRegister);
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// An SKP entry of 01 offers the items whose SKP begins with 01, never the
// sections; a full code found stands, looked up by the SKP alone; zeros
// pass unchecked at level 2 only.
TEST_F(FixedAssetsProgramTest, AnSkpEntryOfTwoDigitsOffersTheItemsBeginningWithThem) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("01", 1, "Oddil");
    AddClassification("0102", 0, "Polozka");
    AddClassification("02", 0, "Jina");
    std::vector<std::string> screens;
    ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    ui::TEntryField field;
    field.text = "01";
    uint8_t error = 0;
    std::string message;
    con.Key(kKeyEnter);
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(field.text, "010200");
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find("01-02-00"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("Oddil"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("Jina"), std::string::npos) << screens[0];
    field.text = "020000";
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    // A full code is found whatever CZ-CC and OS the record read before
    // left in the buffer (02's OS 1 against 03's OS 2 with its CZ-CC).
    {
      assets::TProductClassification c{};
      c.Version = 2;
      c.Skp = "030000";
      c.CzCc = "111111";
      c.Os = "2 ";
      c.Name = "Budova";
      assets::NormalizeClassification(c);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                             reinterpret_cast<const uint8_t*>(&c)));
    }
    int questions = 0;
    QuestionHook.Set([&questions](std::string_view) { return ++questions < 0; });
    field.text = "030000";
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(assets::AssetList(assets::TAssetListId::Classification).As<assets::TProductClassification>().Os.str(),
              "2 ");
    QuestionHook.Reset();
    field.text = "000000";
    shell::InstallationRecord().UserLevel = 2;
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// A code the check refuses after the boxes of its own (the code not found
// and the list declined; a new record's form left with Esc) is refused with
// the silent error code: the entry screen shows no box of its own then.
TEST_F(FixedAssetsProgramTest, AnSkpCodeRefusedAfterTheCheckBoxesGetsNoBoxOfTheEntryScreen) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    int warnings = 0;
    WarningHook.Set([&warnings](std::string_view) { ++warnings; });
    QuestionHook.Set([](std::string_view) { return false; });
    ui::TEntryField field;
    field.text = "050505";
    uint8_t error = 0;
    std::string message;
    EXPECT_FALSE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(error, 10);
    ui::TEntryScreen screen;
    ui::ShowEntryFieldError(screen, error, message);
    // The record form for a new code (the entry screen's new-record
    // command), left with Esc unsaved.
    QuestionHook.Set([](std::string_view) { return true; });
    ui::LastEntryCommand() = 39;
    field.text = "060606";
    error = 0;
    con.Key(kKeyEsc);
    EXPECT_FALSE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(error, 10);
    EXPECT_EQ(con.Pending(), 0u);
    EXPECT_EQ(warnings, 0);
    QuestionHook.Reset();
    WarningHook.Reset();
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// F2 in the pick list of an SKP entry does not give up the prefix: the
// first row (Home) is still the first item beginning with the entry, not
// the section before it nor an item of another prefix.
TEST_F(FixedAssetsProgramTest, F2InTheSkpPickListKeepsTheItemsOfThePrefix) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("01", 1, "Oddil");
    AddClassification("0102", 0, "Polozka");
    AddClassification("0103", 0, "Dalsi");
    ui::TEntryField field;
    field.text = "01";
    ui::LastEntryCommand() = ui::ecEnter;  // typed and left with Enter
    uint8_t error = 0;
    std::string message;
    con.Keys({KeyF(2), kKeyDown, kKeyHome, kKeyEnter});
    EXPECT_TRUE(assets::ValidateSkpCode(field, error, message));
    EXPECT_EQ(field.text, "010200");
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// Each field of the export dialog tells on the message line what it holds.
TEST_F(FixedAssetsProgramTest, TheExportDialogShowsTheHintOfEachField) {
  const int code = RunAssets([&] {
    std::vector<std::string> hints;
    MessageLineHook.Set([&hints](std::string_view t) {
      if (!t.empty() && (hints.empty() || hints.back() != t)) hints.emplace_back(t);
    });
    assets::TAssetExportConditions c;
    c.from = "       0";
    c.to = "99999999";
    c.fileName = "MA_MA.DBF";
    c.exportType = assets::etAllCards;
    con.Keys({kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyEsc});
    ui::DialogState().DialogStartField = 0;
    EXPECT_FALSE(assets::RunAssetExportDialog(c, false));
    ui::DialogState().DialogStartField = -1;
    MessageLineHook.Reset();
    const std::vector<std::string> expected = {"Hodnota OD",
                                               "Hodnota DO",
                                               std::string("Jméno souboru"_kam),
                                               std::string("Adresář"_kam),
                                               std::string("Kódovací tabulka - změna mezerníkem"_kam),
                                               std::string("Změna mezerníkem"_kam)};
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
}

// The form of a small-asset kind shows each account's name from the chart
// beside it, and an account field takes only accounts of the chart.
TEST_F(FixedAssetsProgramTest, TheKindFormNamesItsAccountsAndChecksThemAgainstTheChart) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    codelists::OpenChartOfAccounts();
    codelists::TAccountRecord a{};
    a.SuAu = "022000";
    a.Name = "Stroje a zarizeni";
    codelists::NormalizeAccountRecord(a);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&a)));
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    assets::TSmallAssetKind k{};
    k.Code = "1";
    k.Name = "Pocitace";
    k.StateAccount = "022000";
    k.DepreciationAccount = "082000";
    assets::NormalizeSmallAssetKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Kinds).File,
                                           reinterpret_cast<const uint8_t*>(&k)));
    std::string screen;
    bool known = false, unknown = true;
    int questions = 0;
    ui::BrowseCommandHook.Set([&](recfile::TRecordFile* table) {
      if (!screen.empty()) return true;
      screen = Screen();
      ui::TEntryScreen* form = static_cast<ui::TEntryScreen*>(table->Form);
      if (form == nullptr) return true;
      ui::TEntryField* state = ui::FieldByNumber(*form, 4);
      if (state == nullptr || !state->validate) return true;
      ui::ListOrNewCodeHook.Set([&questions](std::string_view) {
        ++questions;
        return uint8_t(0);
      });
      uint8_t error = 0;
      std::string message;
      ui::TEntryField probe = *state;
      probe.flags |= ui::effValueDiffers;
      probe.text = "022000";
      known = state->validate(probe, error, message);
      probe.text = "999999";
      unknown = state->validate(probe, error, message);
      ui::ListOrNewCodeHook.Reset();
      return true;
    });
    con.Key(kKeyEsc);
    assets::BrowseAssetList(assets::TAssetListId::Kinds, false);
    ui::BrowseCommandHook.Reset();
    EXPECT_NE(screen.find("Stroje a zarizeni"), std::string::npos) << screen;
    EXPECT_TRUE(known);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    codelists::CloseChartOfAccounts();
  });
  EXPECT_EQ(code, 0);
}

// F7 in the classification offers its six orders in " Třídění : " at
// row 10; the order chosen there becomes the list's key.
TEST_F(FixedAssetsProgramTest, TheClassificationOrdersArePickedFromTheirMenu) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    std::string menu;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      if (menu.empty()) menu = Screen();
      return uint16_t('5');
    });
    con.Keys({KeyF(7)}).Pause(1).Keys({kKeyEsc});
    assets::BrowseAssetList(assets::TAssetListId::Classification, false);
    ui::SetMenuKeyReader(nullptr);
    const size_t at = menu.find(" Třídění : ");
    ASSERT_NE(at, std::string::npos) << menu;
    EXPECT_EQ(std::count(menu.begin(), menu.begin() + at, '\n'), 9) << menu;
    EXPECT_NE(menu.find("6. OS,Číslo CZCC"), std::string::npos) << menu;
    EXPECT_EQ(assets::AssetList(assets::TAssetListId::Classification).File->CurrentKey, 5);
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Classification);
  });
  EXPECT_EQ(code, 0);
}

// Marking a location shows the count on the list's frame between square
// brackets at once, not only after the next browse step.
TEST_F(FixedAssetsProgramTest, AMarkShowsTheBracketedCountOnTheFrame) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Locations);
    for (const char* place : {"Sklad", "Kancelar"}) {
      std::vector<uint8_t> r(128, 0);
      assets::SetCodeListCode(r.data(), assets::kLocationLayout,
                              assets::NextFreeAssetListCode(assets::TAssetListId::Locations));
      assets::SetCodeListName(r.data(), assets::kLocationLayout, place);
      assets::NormalizeCodeListRecord(r.data(), assets::kLocationLayout);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Locations).File, r.data()));
    }
    std::string screen;
    ui::BrowseCommandHook.Set([&screen](recfile::TRecordFile* table) {
      if (table->BrowseCommand == 4) screen = Screen();
      return true;
    });
    con.Keys({kKeyIns, kKeyEsc});
    assets::BrowseAssetList(assets::TAssetListId::Locations, false);
    ui::BrowseCommandHook.Reset();
    EXPECT_NE(screen.find("═[1]═"), std::string::npos) << screen;
    EXPECT_EQ(con.Pending(), 0u);
    assets::CloseAssetList(assets::TAssetListId::Locations);
  });
  EXPECT_EQ(code, 0);
}

// The classification's import menu (F10, "Import dat ve formátu (DBF)")
// tells on the hint line the layout each item reads.
TEST_F(FixedAssetsProgramTest, TheClassificationImportMenuNamesTheLayoutOfEachItem) {
  const int code = RunAssets([&] {
    SetPeriod("04-25");
    assets::OpenAssetList(assets::TAssetListId::Classification);
    AddClassification("0102", 0, "Polozka");
    assets::CloseAssetList(assets::TAssetListId::Classification);
    std::vector<std::string> hints;
    int menus = 0;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      const std::string screen = Screen();
      if (menus == 0) {
        // The browse's F10 menu: the import item by its select character.
        const size_t at = screen.find(". Import dat ve formátu");
        if (at == std::string::npos || at == 0) return kKeyEsc;
        ++menus;
        return uint16_t(uint8_t(screen[at - 1]));
      }
      const size_t last = screen.rfind('\n', screen.size() - 2);
      hints.push_back(screen.substr(last + 1));
      return hints.size() < 3 ? kKeyDown : kKeyEsc;
    });
    con.Keys({KeyF(10)}).Pause(1).Keys({kKeyEsc});
    Reports(232);
    ui::SetMenuKeyReader(nullptr);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_NE(hints[0].find("Import z SKP.TXT tvaru >99,,99.99<,od1.poziceSKP,od13.pozice6znakůCZCC"),
              std::string::npos)
        << hints[0];
    EXPECT_NE(hints[1].find("Import z SKP.TXT tvaru >(1--1)<,2.poziceOS,od8pozice8znakůSKP"), std::string::npos)
        << hints[1];
    EXPECT_NE(hints[2].find("Import z DBF >CIS C 6, CZCC C 6, NAZ C 250, OS N 1, TYP N 1<"), std::string::npos)
        << hints[2];
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orb::testing

namespace orb::testing {
namespace {

// Command 191 over two cards: the list of order 1 with its header and the
// retired card's "!", the card form below it with its sections, the retired
// card read-only but for its buttons and computed values, the deletion test
// refusing a card with movements, the marks' count and price sum, and the
// zeroing of the month of the marked cards not retired.
class AssetStateBrowserTest : public FixedAssetsProgramTest {
 protected:
  static assets::TAssetCard StateCard(std::string_view inventory, double price, int32_t documents, bool retired) {
    assets::TAssetCard c;
    assets::ClearAssetCard(c, true);
    c.MAINVCIS = inventory;
    c.MANAZEV = retired ? "Lis" : "Soustruh";
    c.MASKP = "310000";
    c.MAOS = "2";
    c.MAUPORICEN = c.MADPORICEN = c.MACELKUCEN = c.MACELKDCEN = price;
    c.MADNAKUPU = c.MADZARAZEN = common::DMYToDate(2, 1, 2024);
    c.MAOBDOBIOD = 202401;
    c.MAOBDOBIDO = retired ? 202501 : assets::kOpenEndPeriod;
    c.MAZRUSEN = retired ? 1 : 0;
    c.MAPOCETDOK = documents;
    c.MAUOOPR[0] = c.MAUOOPR[1] = c.MADOOPR[0] = c.MADOOPR[1] = 10.0;
    assets::NormalizeAssetCard(c);
    return c;
  }
  // A rule of the kind for every asset type and SKP, debit on the account
  // against 321000 (the rule file open).
  static void AddOpenPostingRule(std::string_view kind, std::string_view debit) {
    assets::TAssetPostingRule rule{};
    assets::NewAssetPostingRule(rule);
    rule.CISMDRPO = kind;
    rule.TYPMADO = 3;
    rule.CISSKPOD = "000000";
    rule.CISSKPDO = "999999";
    rule.PORADI = 1;
    rule.SUAUMD = debit;
    rule.SUAUDAL = "321000";
    assets::NormalizeAssetPostingRule(rule);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)));
  }
  // A posting rule of the kind for every SKP, the classification 31-00-00
  // in group 1 and that group's rates: what the save checks of a document
  // of machines ask for.
  static void AddPostingRuleAndMachines(std::string_view kind) {
    AddPostingRule(kind, "000000", "999999", "022000", "321000", 3);
    assets::OpenAssetList(assets::TAssetListId::Classification);
    assets::TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = "310000";
    cl.Os = "1";
    cl.Name = "Stroje";
    assets::NormalizeClassification(cl);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                           reinterpret_cast<const uint8_t*>(&cl)));
    assets::CloseAssetList(assets::TAssetListId::Classification);
    AddMachineTaxGroup();
  }
  // A movement kind of the type with the access its type grants by default.
  static void AddMovementKind(std::string_view number, std::string_view name, uint8_t type) {
    assets::OpenAssetMovements();
    assets::TAssetMovementKind k{};
    k.Version = assets::kMovementKindVersion;
    k.Number = number;
    k.Name = name;
    k.Type = type;
    assets::NormalizeAssetMovementKind(k);
    assets::SetDefaultFieldAccess(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)));
    assets::CloseAssetMovements();
  }
  static void WriteCards(std::initializer_list<assets::TAssetCard> cards) {
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    for (const assets::TAssetCard& c : cards)
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&c)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  static assets::TAssetCard StoredCard(std::string_view inventory) {
    recfile::PRecordFile f = nullptr;
    assets::SetUpAssetCardFile(f, assets::AssetStateFileName());
    EXPECT_TRUE(recfile::OpenRecordFile(f));
    assets::TAssetCard c{};
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&c)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return c;
  }
};

TEST_F(AssetStateBrowserTest, TheBrowserListsRefusesDeletionsMarksAndZeroesTheMonth) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 1, false), StateCard("200", 2500.0, 2, true)});
    std::vector<std::string> screens, warnings;
    std::vector<std::vector<bool>> protections;
    WarningHook.Set([&](std::string_view t) {
      warnings.push_back(PlainMessageText(t));
      screens.push_back(Screen());
      std::vector<bool> p;
      if (auto* s = ui::RecordFormScreen(assets::AssetState().File))
        for (ui::TEntryField* f = s->first; f != nullptr; f = f->next)
          p.push_back((f->options & ui::efoProtected) != 0);
      protections.push_back(p);
    });
    // Yes to deleting each card alone, no to deleting the marked ones.
    int asked = 0;
    auto question = [&](std::string_view) {
      screens.push_back(Screen());
      return ++asked != 3;
    };
    QuestionHook.Set(question);
    WarningQuestionHook.Set(question);
    con.Keys({KeyF(8), kKeyDown, KeyF(8), kKeyUp, kKeyEnter, kKeyEnter});
    con.Keys({KeyF(8)});  // the question over the marked cards is answered no
    // The zeroing's progress window drops the keys typed ahead: Esc comes
    // after a pause, and is the browser's, not an interruption of the pass.
    con.Keys({KeyCtrlF(4)}).Pause(1).Keys({kKeyEsc});
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    EXPECT_TRUE(Reports(191).empty());
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    WarningQuestionHook.Reset();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Zrušení zakázáno !"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Kartu majetku [100] nelze zrušit, protože je na ní evidován pohyb : [1] dokladů."),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Kartu majetku [200] nelze zrušit"), std::string::npos) << warnings[1];
    // The screen at the first refusal: the list, its header and lines, the form below.
    const std::string& first = screens[1];
    EXPECT_NE(first.find(" Stav majetku "), std::string::npos) << first;
    EXPECT_NE(first.find("  INV.ČÍSLO  NÁZEV POLOŽKY              S K P -  OS    POŘÍZENÍ  CELK.ÚČ.CENA"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("       100  Soustruh                   31-00-00 2   02.01.2024      1,000.00"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("!       200  Lis                        31-00-00 2 "), std::string::npos) << first;
    EXPECT_NE(first.find(" Položka majetku "), std::string::npos) << first;
    for (const char* section : {" Identifikace ", " Pořízení ", " Účetní odpis ", " Zhodnocení "})
      EXPECT_NE(first.find(section), std::string::npos) << section << "\n" << first;
    // The retired card: every field read-only but the buttons and the two values of the year.
    ASSERT_EQ(protections.size(), 2u);
    ASSERT_GE(protections[1].size(), 61u);
    for (int tag = 0; tag <= 60; ++tag) {
      const bool open = tag == 28 || tag == 37 || tag == 53 || tag == 59 || tag == 60;
      EXPECT_EQ(protections[1][size_t(tag)], !open) << tag;
    }
    EXPECT_FALSE(protections[0][7]);  // the name of the card in use
    // The marked cards' summary on the list's frame.
    EXPECT_NE(screens.back().find(" Výběr     2 za        3,500.00 Kč "), std::string::npos) << screens.back();
    // The zeroing took February of the card in use only.
    const assets::TAssetCard live = StoredCard("100"), retired = StoredCard("200");
    EXPECT_EQ(double(live.MAUOOPR[1]), 0.0);
    EXPECT_EQ(double(live.MADOOPR[1]), 0.0);
    EXPECT_EQ(double(live.MAUOOPR[0]), 10.0);
    EXPECT_EQ(double(retired.MAUOOPR[1]), 10.0);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(AssetStateBrowserTest, AnEmptyStatePointsToTheMovementsAndLeaves) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const std::vector<std::string> reports = Reports(191);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Stav majetku"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("Zařazení nové karty majetku se provádí v akci \"Pohyb majetku\"."), std::string::npos)
        << reports[0];
    EXPECT_EQ(con.Pending(), 0u);
  });
  EXPECT_EQ(code, 0);
}

// Command 192 in the edition /MAJ: F3, a kind of the type "Příjem", a new
// inventory number, its name, price and group, F2: the document is stored,
// the card exists with the price and one document, and leaving the list
// without the update flag recalculates the state.
TEST_F(AssetStateBrowserTest, AReceiptEnteredInTheMovementListCreatesItsCard) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const common::TDayNumber today = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 2, 2025));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddPostingRuleAndMachines("1");
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    // A dealer: no immediate field checks, only the save checks.
    shell::InstallationRecord().UserLevel = 2;
    // Leaving the list recalculates the state, with the period's data
    // processing, whose protocol of faults is shown.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    // F3, the kind, the number, date and asset kind as offered, a new
    // inventory number, the SKP (a full field moves on), the group, the name, the date put into use
    // as offered and the price (the unit suppresses the accounting
    // depreciation: the tax price is the one typed); F2 saves.
    con.Keys({KeyF(3)}).Pause(1);
    con.Type("1").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("500").Keys({kKeyEnter});
    con.Type("310000");  // the full picture moves on by itself
    con.Type("1").Keys({kKeyEnter});
    con.Type("Soustruh").Keys({kKeyEnter, kKeyEnter});
    con.Type("100000").Keys({kKeyEnter, KeyF(2)}).Pause(1);
    // The first save stops at the accounting method that follows a tax
    // method not set: the tax method became straight-line; saved again.
    con.Keys({KeyF(2)}).Pause(1);
    con.Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    const std::vector<std::string> reports = Reports(192);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nelze nastavit účetní odpis v závislosti na daňovém odpisu"), std::string::npos)
        << warnings[0];
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    common::SetWorkingDate(today);
    const assets::TAssetCard card = StoredCard("500");
    EXPECT_EQ(double(card.MACELKUCEN), 100000.0);
    EXPECT_EQ(double(card.MACELKDCEN), 100000.0);
    EXPECT_EQ(int32_t(card.MAPOCETDOK), 1);
    EXPECT_EQ(card.MANAZEV.str().substr(0, 8), "Soustruh");
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetMovements().File), 1);
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    recfile::ViewReportHook.Reset();
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0], shell::GetErrorProtocolName());
  });
  EXPECT_EQ(code, 0);
}

// A Začátečník typing a tax price below the unit's minimum (40 000 by
// default) is told the limit when the field is left, and the cursor stays
// in the price; leaving the form drops the document.
TEST_F(AssetStateBrowserTest, ATypedPriceBelowTheMinimumIsToldOnLeavingTheField) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const common::TDayNumber today = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 2, 2025));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddPostingRuleAndMachines("1");
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    shell::InstallationRecord().UserLevel = 0;
    std::vector<std::string> messages;
    WarningHook.Set([&](std::string_view t) { messages.push_back("warning " + PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({KeyF(3)}).Pause(1);
    con.Type("1").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("500").Keys({kKeyEnter});
    con.Type("310000");
    con.Type("1").Keys({kKeyEnter});
    con.Type("Soustruh").Keys({kKeyEnter, kKeyEnter});
    con.Type("100").Keys({kKeyEnter}).Pause(1);
    // Esc drops the document; the list without documents closes with it.
    con.Keys({kKeyEsc});
    const std::vector<std::string> reports = Reports(192);
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    common::SetWorkingDate(today);
    int told = 0;
    for (const std::string& r : reports)
      if (r.find("Daňová pořizovací cena") != std::string::npos &&
          r.find("Pořizovací cena je menší než minimální hranice. Hranice je nastavena na    40000.00") !=
              std::string::npos)
        ++told;
    EXPECT_EQ(told, 1) << ::testing::PrintToString(reports) << ::testing::PrintToString(messages);
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    EXPECT_EQ(recfile::UsedRecordCount(assets::AssetMovements().File), 0);
    assets::CloseAssetMovements();
    assets::CloseAssetState();
  });
  EXPECT_EQ(code, 0);
}

// Command 192 on a unit without any document: the empty list opens a new
// document, Esc leaves it and the list; no recalculation is tried (it has no opening state
// to start from) and no warning shows.
TEST_F(AssetStateBrowserTest, LeavingTheMovementListOfAUnitWithoutDocumentsRecalculatesNothing) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    QuestionHook.Reset();
    recfile::ViewReportHook.Reset();
    EXPECT_TRUE(viewed.empty()) << ::testing::PrintToString(viewed);
    EXPECT_FALSE(fs::exists(platform::NativeFileName(assets::AssetPeriodSnapshotName() + ".DAT")));
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  });
  EXPECT_EQ(code, 0);
}

// The rules of one kind, as a receipt without a rule offers them to a
// Začátečník: " Účtový předpis " lists that kind's rules only and is looked
// at (new, edit and delete do nothing); the rule list's title comes back.
TEST_F(AssetStateBrowserTest, TheRulesOfOneKindAreOnlyLookedAt) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::OpenAssetPostingRules();
    AddOpenPostingRule("1", "022000");
    AddOpenPostingRule("2", "501000");
    recfile::TRecordFile* file = assets::AssetPostingRuleFile();
    const std::string description = file->Description;
    // F3, F4 and F8 change nothing; the screen is taken at the first key
    // that reaches the hook (Esc).
    std::vector<std::string> screens;
    ui::BrowseCommandHook.Set([&screens](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    con.Keys({KeyF(3)}).Pause(1).Keys({KeyF(4)}).Pause(1).Keys({KeyF(8)}).Pause(1).Keys({kKeyEsc});
    assets::BrowseKindPostingRules("1", "310000");
    ui::BrowseCommandHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" Účtový předpis "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("022000"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("501000"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("F3-Nový"), std::string::npos) << screens[0];
    EXPECT_EQ(recfile::UsedRecordCount(file), 2);
    EXPECT_EQ(file->Description, description);
    EXPECT_TRUE(file->LowKey.empty());
    assets::CloseAssetPostingRules();
  });
  EXPECT_EQ(code, 0);
}

// F4 over marked documents opens them one after the other in the order of
// period and number, whatever the order of marking; a document whose card is
// missing is passed over after the message, Esc in a form ends the sequence.
TEST_F(AssetStateBrowserTest, F4OverMarkedDocumentsOpensEachInTheOrderOfPeriodAndNumber) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    AddMovementKind("30", "Změna"_kam, assets::mtChange);
    const assets::TAssetCard card = StateCard("100", 1000.0, 1, false);
    WriteCards({card});
    ASSERT_TRUE(assets::WriteAssetUpdateFlag());
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    for (const char* inventory : {"900", "100"}) {
      assets::TAssetMovement m{};
      assets::ClearAssetMovement(m);
      m.Kind = "30";
      m.Type = assets::mtChange;
      m.Sequence = 1;
      assets::TAssetCard after = card;
      after.MAINVCIS = common::RightAlignNumber(inventory, 8);
      assets::BlockOfCard(after, m.After);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
    }
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    std::vector<std::string> events;
    MessageLineHook.Set([&events](std::string_view t) {
      if (!t.empty() && (events.empty() || events.back().rfind("form", 0) != 0)) events.push_back("form\n" + Screen());
    });
    // The second document marked first, then the first; F4; Esc leaves its
    // form and the list.
    con.Keys({kKeyDown, kKeyEnter, kKeyUp, kKeyEnter, KeyF(4)}).Pause(1).Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    ReportHook.Set([&events](std::string_view t) { events.push_back("report " + PlainMessageText(t)); });
    QuestionHook.Set([&events](std::string_view t) {
      events.push_back("question " + PlainMessageText(t));
      return false;
    });
    WarningHook.Set([&events](std::string_view t) { events.push_back("warning " + PlainMessageText(t)); });
    shell::CommandDispatcher(192);
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    ReportHook.Reset();
    QuestionHook.Reset();
    WarningHook.Reset();
    MessageLineHook.Reset();
    EXPECT_EQ(con.Pending(), 0u);
    std::vector<std::string> afterF4;
    bool seen = false;
    for (const std::string& e : events) {
      if (e.find("K inventárnímu číslu v pohybu neexistuje karta majetku.") != std::string::npos) seen = true;
      if (seen) afterF4.push_back(e);
    }
    ASSERT_GE(afterF4.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(afterF4[1].rfind("form", 0), 0u) << afterF4[1];
    // The form shows the document of card 100.
    EXPECT_NE(afterF4[1].find("Inventární číslo        100"), std::string::npos) << afterF4[1];
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const std::string& e) { return e.find("neexistuje karta majetku") != std::string::npos; }),
        1);
  });
  EXPECT_EQ(code, 0);
}

// Command 193: below the cards the current card's movements by their
// sequence (a missing one leaves its row blank), and after the choice of the
// view its annual depreciation.
TEST_F(AssetStateBrowserTest, TheCardViewShowsTheMovementsByTheirSequenceAndTheAnnualView) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const assets::TAssetCard card = StateCard("100", 1000.0, 3, false);
    WriteCards({card});
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    for (int sequence : {1, 3}) {
      assets::TAssetMovement m{};
      assets::ClearAssetMovement(m);
      m.Number = common::RightAlignNumber(std::to_string(sequence), 6);
      m.Kind = " 1";
      m.Sequence = sequence;
      assets::BlockOfCard(card, m.After);
      ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
    }
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    AddArchiveRecord("100", 1000.0, 0.0, 200.0);
    // The view menu's keys: the screen is taken each time it opens.
    std::vector<std::string> screens;
    std::deque<uint16_t> menuKeys = {kKeyEsc, kKeyDown, kKeyEnter, kKeyEsc};
    ui::SetMenuKeyReader([&]() -> uint16_t {
      if (screens.size() < 3 && (menuKeys.size() == 4 || menuKeys.size() == 2 || menuKeys.size() == 1))
        screens.push_back(Screen());
      const uint16_t k = menuKeys.empty() ? kKeyEsc : menuKeys.front();
      if (!menuKeys.empty()) menuKeys.pop_front();
      return k;
    });
    con.Keys({KeyCtrlF(7), KeyCtrlF(7), KeyCtrlF(7), kKeyEsc});
    EXPECT_TRUE(Reports(193).empty());
    ui::SetMenuKeyReader(nullptr);
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_EQ(screens.size(), 3u);
    const std::string& movements = screens[0];
    EXPECT_NE(movements.find("  Karta majetku  "), std::string::npos) << movements;
    EXPECT_NE(movements.find("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU"), std::string::npos) << movements;
    auto rowOf = [](const std::string& screen, std::string_view text) {
      const size_t at = screen.find(text);
      return at == std::string::npos ? -1 : int(std::count(screen.begin(), screen.begin() + long(at), '\n'));
    };
    const int first = rowOf(movements, "  1  02-25      1 ");
    const int third = rowOf(movements, "  3  02-25      3 ");
    ASSERT_GE(first, 0) << movements;
    EXPECT_EQ(third, first + 2) << movements;
    const std::string& annual = screens[2];
    EXPECT_NE(annual.find(" POŘADÍ  ROK TYP    CELKOVÁ CENA"), std::string::npos) << annual;
    EXPECT_NE(annual.find("      1 2024   1        1,000.00          0.00        200.00           800.00 "),
              std::string::npos)
        << annual;
  });
  EXPECT_EQ(code, 0);
}

// A document of the type "Rozdělení karty": Enter on the inventory number of
// a card of 1000.00 opens the dialog; ratios 33 and 33 give the prices
// 330.00, 330.00 and 340.00, which go into the document with the cards'
// numbers.
TEST_F(AssetStateBrowserTest, TheSplitDialogDividesTheCardByRatios) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 1, false)});
    AddMovementKind("30", "Rozdělení"_kam, assets::mtSplit);
    shell::InstallationRecord().UserLevel = 2;
    // The document as the save found it (its checks stop it: no
    // classification of the card's SKP in this unit).
    std::vector<std::string> warnings;
    assets::TAssetMovement saved{};
    WarningHook.Set([&](std::string_view t) {
      if (warnings.empty()) saved = assets::AssetMovements().Current;
      warnings.push_back(PlainMessageText(t));
    });
    QuestionHook.Set([](std::string_view) { return true; });
    con.Keys({KeyF(3)}).Pause(1);
    // The kind (a full field moves on), the number and the date as offered.
    con.Type("30").Keys({kKeyEnter, kKeyEnter});
    con.Type("100").Keys({kKeyEnter}).Pause(1);
    // Card 1: document, inventory number, ratio, price; card 2 the same;
    // card 3 its numbers; F2 leaves the dialog.
    con.Type("11").Keys({kKeyEnter}).Type("201").Keys({kKeyEnter}).Type("33").Keys({kKeyEnter, kKeyEnter});
    con.Type("12").Keys({kKeyEnter}).Type("202").Keys({kKeyEnter}).Type("33").Keys({kKeyEnter, kKeyEnter});
    con.Type("13").Keys({kKeyEnter}).Type("203").Keys({KeyF(2)}).Pause(1);
    // The save stops at its checks; Esc leaves the form, and with it the
    // list that holds no document.
    con.Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    WarningHook.Reset();
    QuestionHook.Reset();
    shell::InstallationRecord().UserLevel = 0;
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("Chyba při ukládání"), std::string::npos) << warnings[0];
    EXPECT_EQ(con.Pending(), 0u);
    const assets::TAssetMovement& m = saved;
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[0]), 330.0);
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[1]), 330.0);
    EXPECT_DOUBLE_EQ(double(m.SplitPrice[2]), 340.0);
    EXPECT_EQ(m.SplitDocument[0].str(), "    11");
    EXPECT_EQ(m.SplitInventory[2].str(), "     203");
  });
  EXPECT_EQ(code, 0);
}

// The inventory number of a document by its type: a receipt gets the next
// free number offered for an empty entry and for the number of a card; the
// other types pick a card from the list, and a retired card is refused.
TEST_F(AssetStateBrowserTest, TheInventoryNumberOffersTheFreeNumbersOrTheCards) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    assets::TAssetCard retired = StateCard("3", 500.0, 1, false);
    retired.MADVYRAZEN = common::DMYToDate(5, 1, 2025);
    WriteCards({StateCard("1", 1000.0, 1, false), StateCard("2", 2500.0, 1, false), retired});
    // The cards stood before the period: its opening state holds them, as
    // the period's first document would have left it.
    ASSERT_TRUE(assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetPeriodSnapshotName()));
    AddMovementKind("1", "Nákup"_kam, assets::mtReceipt);
    AddMovementKind("2", "Prodej"_kam, assets::mtDisposal);
    shell::InstallationRecord().UserLevel = 2;
    // The walks over the numbers and the cards show progress windows, which
    // drop the keys typed ahead unless nothing interrupts them.
    // Leaving the list recalculates the state with the period's data
    // processing, whose protocol of faults is shown once.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    // The keys after the number: Enter takes the first free range or the
    // first card of the list (0 stands for a pause), Esc leaves the form.
    const std::vector<uint16_t> pick = {0, kKeyEnter, 0, kKeyEsc}, leave = {kKeyEsc};
    struct TCase {
      const char* kind;  // a receipt edits the asset kind before the number, a disposal does not
      const char* typed;
      std::vector<uint16_t> after;
      const char* inventory;  // the document's number after the field
      const char* warning;    // the first warning, or empty
    } cases[] = {
        {"1", "", pick, "       4", ""},
        {"1", "2", pick, "       4", "Inventární číslo :2 už existuje !!"},
        {"1", "0", leave, "", "Inventární číslo nesmí být nulové !"},
        {"2", "", pick, "       1", ""},
        {"2", "3", leave, "", "Karta majetku tohoto inventárního čísla je vyřazena."},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " [" + c.typed + "]");
      std::vector<std::string> warnings;
      std::string inventory;
      WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
      QuestionHook.Set([](std::string_view) { return true; });
      MessageLineHook.Set([&](std::string_view t) {
        if (!t.empty()) inventory = assets::CardOfBlock(assets::AssetMovements().Current.After).MAINVCIS.str();
      });
      // F3, the kind, the number and the date as offered; then the
      // inventory number, where the free numbers or the cards' list take
      // Enter; Esc leaves the form and the empty list.
      con.Keys({KeyF(3)}).Pause(1).Type(c.kind).Keys({kKeyEnter, kKeyEnter, kKeyEnter});
      if (*c.kind == '1') con.Key(kKeyEnter);
      con.Type(c.typed).Keys({kKeyEnter});
      for (uint16_t k : c.after) k == 0 ? con.Pause(1) : con.Key(k);
      EXPECT_TRUE(Reports(192).empty());
      EXPECT_EQ(con.Pending(), 0u);
      MessageLineHook.Reset();
      WarningHook.Reset();
      QuestionHook.Reset();
      if (*c.warning != 0) {
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
      } else {
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
      }
      if (*c.inventory != 0) {
        EXPECT_EQ(inventory, c.inventory);
      }
    }
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    recfile::ViewReportHook.Reset();
    EXPECT_EQ(viewed, std::vector<std::string>{shell::GetErrorProtocolName()});
    shell::InstallationRecord().UserLevel = 0;
  });
  EXPECT_EQ(code, 0);
}

// F6 in the inventory number marks cards; the save then stores a document
// for each marked card, built from the entered one and the card, applied
// to it, and the form ends without storing the entered document itself.
TEST_F(AssetStateBrowserTest, TheMarkedCardsEachGetADocumentOnSaving) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    auto machine = [this](std::string_view inventory, double price) {
      assets::TAssetCard c = StateCard(inventory, price, 1, false);
      c.MAOS = "1";
      c.MATYPUCTO = 1;
      c.MATYPDANO = 1;
      assets::NormalizeAssetCard(c);
      return c;
    };
    WriteCards({machine("1", 1000.0), machine("2", 2500.0)});
    // The cards are the period's opening state too, as the period's
    // recalculation starts from it.
    ASSERT_TRUE(assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetPeriodSnapshotName()));
    AddMovementKind("3", "Změna"_kam, assets::mtChange);
    AddPostingRuleAndMachines("3");
    shell::InstallationRecord().UserLevel = 2;
    std::vector<std::string> warnings;
    WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([](std::string_view) { return true; });
    // Leaving the list recalculates the state with the period's data
    // processing, whose protocol of faults is shown once.
    std::vector<std::string> viewed;
    recfile::ViewReportHook.Set([&viewed](std::string_view name) { viewed.emplace_back(name); });
    const auto interrupted = recfile::ProgressHooks.Interrupted.Get();
    recfile::ProgressHooks.Interrupted.Set([] { return false; });
    // F3, the kind, the number, the date and the asset kind; F6 in the
    // inventory number opens the cards' list, where Enter marks the card
    // and steps down (the list takes the keys as they come after its pauses)
    // and Esc ends the marking; F2 saves and the next new document opens:
    // Esc leaves it, and the list of the two documents.
    con.Keys({KeyF(3)}).Pause(1).Type("3").Keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, KeyF(6)}).Pause(1);
    con.Keys({kKeyEnter}).Pause(1).Keys({kKeyEnter}).Pause(1).Keys({kKeyEnter}).Pause(1).Keys({kKeyEsc}).Pause(1);
    con.Keys({kKeyEsc}).Pause(1).Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(192).empty());
    EXPECT_EQ(con.Pending(), 0u);
    recfile::ProgressHooks.Interrupted.Set(interrupted);
    recfile::ViewReportHook.Reset();
    EXPECT_EQ(viewed, std::vector<std::string>{shell::GetErrorProtocolName()});
    WarningHook.Reset();
    QuestionHook.Reset();
    shell::InstallationRecord().UserLevel = 0;
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    assets::OpenAssetState(0, true, 0);
    assets::OpenAssetMovements();
    std::vector<std::string> inventories, numbers;
    recfile::TRecordFile* f = assets::AssetMovements().File;
    for (int32_t n = 1; n <= recfile::UsedRecordCount(f) + 2; ++n) {
      assets::TAssetMovement m{};
      if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&m), n)) continue;
      inventories.push_back(common::TrimText(assets::CardOfBlock(m.After).MAINVCIS.view()));
      numbers.push_back(m.Number.str());
    }
    recfile::ResetEngineStatus();
    assets::CloseAssetMovements();
    assets::CloseAssetState();
    std::sort(inventories.begin(), inventories.end());
    EXPECT_EQ(inventories, (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(int32_t(StoredCard("1").MAPOCETDOK), 2);
    EXPECT_EQ(int32_t(StoredCard("2").MAPOCETDOK), 2);
  });
  EXPECT_EQ(code, 0);
}

// The slots a user form may place beside the built-in layout: read-only
// but the monthly depreciation of months 1 .. 12, which a retired card
// protects too; the computed values of the year stay open.
TEST(AssetCardProtectionTest, TheSlotsBeyondTheLayoutAreReadOnlyButTheMonthsOfTheYear) {
  assets::TAssetCard active;
  assets::ClearAssetCard(active, true);
  assets::TAssetCard retired = active;
  retired.MAZRUSEN = 1;
  const struct {
    int tag;
    bool active, retired;
  } cases[] = {{28, false, false}, {53, false, false}, {61, true, true},  {65, true, true},  {66, false, true},
               {77, false, true},  {78, true, true},   {89, true, true},  {90, false, true}, {101, false, true},
               {102, true, true},  {113, true, true},  {114, true, true}, {118, true, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(assets::AssetCardFieldProtected(c.tag, active), c.active) << c.tag;
    EXPECT_EQ(assets::AssetCardFieldProtected(c.tag, retired), c.retired) << c.tag;
  }
}

// Ctrl+F7 in the card register shows the card in a user screen form of the
// forms folder: its fields where the form puts them, its month caption, the
// depreciation slots of months 13 .. 24 read-only, the variable without a
// field leaving the field before it alone; saving with a required field
// empty stops at that field, and the accounts the form names are the card's.
TEST_F(AssetStateBrowserTest, AUserScreenFormShowsTheCardAndStopsASaveWithARequiredFieldEmpty) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    WriteCards({StateCard("100", 1000.0, 0, false)});
    WriteUnitFile(
        shell::GetFormsFolder() + "SCR_KMAJ.F01",
        "Karta majetku\r\n[POVINNEVYPLNENIPOLE]\r\n@VYRCISLO\r\n[FORMULAR_H]\r\n"
        "Cislo @INVCIS   @TEXTOBD\r\nNazev @NAZEV\r\nVyr.cislo @VYRCISLO\r\n"
        "Opravky @UCETOP  Korekce stavu @UCETKST\r\nLeden @UOO01         Mesic 13 @UOO13\r\nPlan @PDODPIS\r\n!\r\n");
    std::string offered;
    ui::PickFormHook.Set([&](std::string_view mask, std::string& name) {
      offered = mask;
      name = "SCR_KMAJ.F01";
      return true;
    });
    std::vector<std::string> warnings, screens;
    std::vector<int> tags;
    std::vector<bool> protections;
    std::string ctrlHints;
    WarningHook.Set([&](std::string_view t) {
      warnings.push_back(PlainMessageText(t));
      screens.push_back(Screen());
      ctrlHints = PlainMessageText(shell::CtrlHintText());
      if (auto* s = ui::RecordFormScreen(assets::AssetState().File)) {
        tags.clear();
        protections.clear();
        for (ui::TEntryField* f = s->first; f != nullptr; f = f->next) {
          tags.push_back(f->tag);
          protections.push_back((f->options & ui::efoProtected) != 0);
        }
      }
    });
    // The form chosen; F4 and Enter through the number, the name and the
    // empty serial number, the two accounts typed; F2 stops at the serial
    // number, which is typed before F2 again.
    con.Keys({KeyCtrlF(7)}).Pause(1).Keys({KeyF(4)}).Pause(1).Keys({kKeyEnter, kKeyEnter, kKeyEnter});
    con.Type("0821").Keys({kKeyEnter}).Type("0221").Keys({kKeyEnter, KeyF(2)}).Pause(1);
    con.Type("A77").Keys({KeyF(2)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(191).empty());
    EXPECT_EQ(con.Pending(), 0u);
    WarningHook.Reset();
    ui::PickFormHook.Reset();
    const bool loaded = assets::AssetCardFormLoaded();
    assets::AssetCardFormName().clear();
    EXPECT_NE(offered.find("SCR_KMAJ.F??"), std::string::npos) << offered;
    EXPECT_TRUE(loaded);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Povinné vyplnění pole"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Výrobní číslo majetku [max 14 znaků]"), std::string::npos) << warnings[0];
    EXPECT_NE(screens[0].find("Nazev Soustruh"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Cislo      100  Měsíc"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Leden        10.00   Mesic 13         0.00"), std::string::npos) << screens[0];
    EXPECT_EQ(tags, (std::vector<int>{1, 7, 49, 57, 56, 66, 78}));
    EXPECT_NE(ctrlHints.find("F7-Změna pohledu"), std::string::npos) << ctrlHints;
    EXPECT_EQ(protections, (std::vector<bool>{false, false, false, false, false, false, true}));
    const assets::TAssetCard stored = StoredCard("100");
    EXPECT_EQ(common::TrimText(stored.MAVYRCISLO.view()), "A77");
    EXPECT_EQ(common::TrimText(stored.MAUCETOP.view()), "000821");
    EXPECT_EQ(common::TrimText(stored.MAUCETKST.view()), "000221");
  });
  EXPECT_EQ(code, 0);
}

// The card view opens again in the view chosen last; F6 browses the card's
// history in the window below and F6 goes back to the cards.
TEST_F(AssetStateBrowserTest, TheCardViewKeepsTheViewChosenAndF6BrowsesTheHistory) {
  const int code = RunAssets([&] {
    SetPeriod("02-25");
    SetAssetPeriod("02-25");
    const assets::TAssetCard card = StateCard("100", 1000.0, 1, false);
    WriteCards({card});
    AddArchiveRecord("100", 1000.0, 0.0, 200.0);
    std::vector<std::string> screens;
    std::deque<uint16_t> menuKeys = {kKeyDown, kKeyEnter, kKeyEsc};
    std::string ctrlHints;
    ui::SetMenuKeyReader([&]() -> uint16_t {
      screens.push_back(Screen());
      ctrlHints = PlainMessageText(shell::CtrlHintText());
      const uint16_t k = menuKeys.empty() ? kKeyEsc : menuKeys.front();
      if (!menuKeys.empty()) menuKeys.pop_front();
      return k;
    });
    // The annual view chosen; the view left.
    con.Keys({KeyCtrlF(7)}).Pause(1).Keys({kKeyEsc});
    EXPECT_TRUE(Reports(193).empty());
    // Again: F6 into the history and back, then the view menu shows the
    // annual view in force.
    con.Keys({KeyF(6)}).Pause(1).Keys({KeyF(6)}).Pause(1).Keys({KeyCtrlF(7)}).Pause(1).Keys({kKeyEsc});
    const auto r2 = Reports(193);
    EXPECT_TRUE(r2.empty()) << ::testing::PrintToString(r2);
    ui::SetMenuKeyReader(nullptr);
    EXPECT_EQ(con.Pending(), 0u);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_NE(ctrlHints.find("F7-Pohled"), std::string::npos) << ctrlHints;
    EXPECT_NE(screens[0].find("POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU"), std::string::npos) << screens[0];
    EXPECT_NE(screens[2].find(" POŘADÍ  ROK TYP    CELKOVÁ CENA"), std::string::npos) << screens[2];
    EXPECT_NE(screens[2].find("      1 2024   1        1,000.00          0.00        200.00           800.00 "),
              std::string::npos)
        << screens[2];
  });
  EXPECT_EQ(code, 0);
}
}  // namespace
}  // namespace orb::testing
