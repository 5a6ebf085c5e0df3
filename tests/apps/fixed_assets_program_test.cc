// The fixed-asset menu of the real program (edition /MAJ, headless): the
// period check of the state, processing and closing commands, the commands
// that still run beyond the asset period, the command the dispatcher
// answers, the menu state of the closing items, the settings dialog of
// command 246 with its protection by user level, a settings change of
// another station seen at the next command, and the rebuild of the state
// table (command 242) that converts cards of an older layout and moves the
// note of the oldest layouts into the asset notes.
#include <gtest/gtest.h>

#include "fixed_assets_program_fixture.h"

namespace orb::testing {
namespace {

using namespace platform;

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

}  // namespace
}  // namespace orb::testing
