// The fixture of the fixed-asset program tests: the real program in the
// fixed-asset edition (/MAJ, headless) over a unit of its own, with the cards,
// periods and screens the tests look at.
#pragma once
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
  static std::string Screen() { return ScreenText(); }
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

}  // namespace orb::testing
