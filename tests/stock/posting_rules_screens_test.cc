// The list of the stock posting rules in the headless console: a new rule
// typed into its form whose material groups run from 7 to 3 is refused on
// saving with the check's message, and nothing is stored; a sound rule is
// stored in its normalised form and listed. A sales posting group's cost
// centre is looked up in its code list and named beside its code.
#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/users/list_screen_fixture.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sales_posting_groups.h"
#include "ui/lists/record_form.h"
#include "stock/screens/posting_rules_screens.h"

namespace orb::stock::test {
namespace {

using ::testing::HasSubstr;

class PostingRulesScreensTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    codelists::OpenChartOfAccounts();
    codelists::OpenMovementKinds();
    codelists::TMovementKindRecord kind{};
    kind.CisDrPoh = "10";
    kind.NazDrPoh = "Prijem";
    kind.TypPohybu = 1;
    codelists::NormalizeMovementKindRecord(kind);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<uint8_t*>(&kind)));
    codelists::OpenMaterialGroups();
    for (const char* number : {"3", "7"}) {
      codelists::TMaterialGroupRecord g{};
      g.CisMaSku = number;
      g.NazMaSku = std::string("Skupina ") + number;
      codelists::NormalizeMaterialGroupRecord(g);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g)));
    }
    OpenStockPostingRules();
    // An empty list: no import, new records.
    WarningQuestionHook.Set([](std::string_view) { return false; });
    QuestionHook.Set([](std::string_view) { return true; });
  }
  void TearDown() override {
    CloseStockPostingRules();
    codelists::CloseMaterialGroups();
    codelists::CloseMovementKinds();
    codelists::CloseChartOfAccounts();
    shell::ResetInstallationState();
    TListScreenTest::TearDown();
  }
  // The first rule in key 1 order and its key.
  static bool FirstRule(TStockPostingRule& r, std::string& key) {
    int32_t n = 0;
    recfile::ClearKeyPosition(StockPostingRules().File, 1);
    return recfile::ReadNextByKey(StockPostingRules().File, reinterpret_cast<uint8_t*>(&r), 1, n, key);
  }
  // The kind, the groups from and to typed into the new rule's form (a
  // full field moves on by itself).
  void TypeRule(const char* from, const char* to) {
    using namespace platform;
    Keys().Pause(1).Type("10");
    Keys().Type(from).Key(kKeyEnter);
    Keys().Type(to).Key(kKeyEnter);
    Keys().Pause(1).Key(KeyF(2));
  }
};

TEST_F(PostingRulesScreensTest, ARuleWithItsGroupsReversedIsNotSaved) {
  using namespace platform;
  TypeRule("7", "3");
  Keys().Pause(1).Key(kKeyEsc);  // the form left without saving
  Keys().Pause(1).Key(kKeyEsc);
  Keys().Pause(1).Key(kKeyEsc);
  StockPostingRulePicker(StockPostingRules().File, false);
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("Materiálová [Od] je větší než [Do]")))
      << ::testing::PrintToString(warnings);
  EXPECT_EQ(recfile::UsedRecordCount(StockPostingRules().File), 0);
}

TEST_F(PostingRulesScreensTest, ASoundRuleIsStoredAndListed) {
  using namespace platform;
  TypeRule("3", "7");
  Keys().Pause(1).Pause(1).Key(kKeyEsc);  // the next new rule left
  L(kKeyEsc);
  StockPostingRulePicker(StockPostingRules().File, false);
  ASSERT_EQ(recfile::UsedRecordCount(StockPostingRules().File), 1) << ::testing::PrintToString(warnings);
  TStockPostingRule r{};
  std::string key;
  ASSERT_TRUE(FirstRule(r, key));
  EXPECT_EQ(key, "10 7 39999   0 1");
  EXPECT_EQ(r.TYP, 1);
  EXPECT_EQ(KamenickyToUtf8(StockPostingRuleListLine(r)), "  10   3.. 7     0..9999  000000  000000  Hodnota   1");
}

// The rules of a movement kind that has none yet (the movement editor's
// missing-rule question answered "Ano"): the empty list offers a new rule,
// which starts with the kind; stored, it is listed among the kind's rules.
TEST_F(PostingRulesScreensTest, TheRulesOfAKindWithoutOneOfferANewRuleOfThatKind) {
  using namespace platform;
  std::vector<std::string> asked;
  QuestionHook.Set([&asked](std::string_view text) {
    asked.push_back(PlainMessageText(text));
    return true;
  });
  std::string listed;
  Keys().Pause(1).Key(kKeyEnter);  // the kind as offered
  Keys().Type("3").Key(kKeyEnter);
  Keys().Type("7").Key(kKeyEnter);
  Keys().Pause(1).Key(KeyF(2));
  Keys().Pause(1).Pause(1).Call([&listed, this] { listed = Screen(); }).Key(kKeyEsc);
  L(kKeyEsc);
  BrowseStockPostingRulesOfKind("10");
  ASSERT_FALSE(asked.empty());
  EXPECT_THAT(asked[0], HasSubstr("V souboru nejsou žádné záznamy"));
  EXPECT_THAT(asked[0], HasSubstr("Chcete pořizovat nové záznamy?"));
  ASSERT_EQ(recfile::UsedRecordCount(StockPostingRules().File), 1) << ::testing::PrintToString(warnings);
  TStockPostingRule r{};
  std::string key;
  ASSERT_TRUE(FirstRule(r, key));
  EXPECT_EQ(key, "10 7 39999   0 1");
  EXPECT_THAT(listed, HasSubstr("  10   3.. 7     0..9999")) << listed;
}

TEST_F(PostingRulesScreensTest, ASalesGroupsCostCentreIsLookedUpAndNamed) {
  using namespace platform;
  codelists::TAccountRecord account{};
  account.SuAu = "604000";
  account.Name = "Trzby za zbozi";
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<uint8_t*>(&account)));
  codelists::OpenCostCentres();
  codelists::TCostCentreRecord centre{};
  centre.CisStred = "5";
  centre.NazStred = "Prodejna";
  codelists::NormalizeCostCentreRecord(centre);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CostCentreList().File, reinterpret_cast<uint8_t*>(&centre)));
  OpenStockSalesPostingGroups();
  std::string atSave;
  ui::BeforeSaveHook.Set([this, &atSave](recfile::TRecordFile*) {
    atSave = Screen();
    return true;
  });
  // The new group's number as offered, its name, the account (a full field
  // moves on), the centre, saved from the centre's field.
  Keys().Pause(1).Key(kKeyEnter);
  Keys().Pause(1).Type("Prodej").Key(kKeyEnter);
  Keys().Pause(1).Type("604000");
  Keys().Pause(1).Type("5");
  L(KeyF(2));
  Keys().Pause(1).Pause(1).Key(kKeyEsc);  // the next new group left
  L(kKeyEsc);
  BrowseStockSalesPostingGroups(StockSalesGroups().File, false);
  ui::BeforeSaveHook.Reset();
  EXPECT_THAT(atSave, HasSubstr("Prodejna")) << atSave;
  ASSERT_EQ(recfile::UsedRecordCount(StockSalesGroups().File), 1) << ::testing::PrintToString(warnings);
  TStockSalesPostingGroup g{};
  int32_t n = 0;
  std::string key;
  recfile::ClearKeyPosition(StockSalesGroups().File, 1);
  ASSERT_TRUE(recfile::ReadNextByKey(StockSalesGroups().File, reinterpret_cast<uint8_t*>(&g), 1, n, key));
  EXPECT_EQ(g.CISSTRED.str(), "    5");
  CloseStockSalesPostingGroups();
  codelists::CloseCostCentres();
}

}  // namespace
}  // namespace orb::stock::test
