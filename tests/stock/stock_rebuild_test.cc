// The rebuild of the stock files with their current record length
// (commands 176 and 177, and the batch rebuilds): the command's route runs
// the stock's own step over its file sets; an index entry lost from the
// stock items comes back and the records stay; a set that is not open stops
// the step.
#include <gtest/gtest.h>

#include "recfile/header_check.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "stock/core/movement_documents.h"
#include "stock/core/stock_files_fixture.h"
#include "stock/core/stock_rebuild.h"
#include "stock/screens/stock_service_screens.h"

namespace orb::stock::test {
namespace {

class StockRebuildTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    recfile::InstallRebuildServices();
    shell::ResetFileSets();
    shell::ClearModuleEntries();
    shell::RegisterPlainFileSet("ST", OpenStockItemFile, CloseStockItemFile, [] { return StockItems().File; });
    shell::RegisterPlainFileSet("ML", OpenMovementLines, CloseMovementLines, [] { return MovementLines().File; });
    shell::RegisterPlainFileSet("MH", OpenMovementHeaders, CloseMovementHeaders, [] { return MovementHeaders().File; });
    StoreStockServiceRoutines();
  }
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    TStockFilesTest::TearDown();
  }
  // The stock items' key 1 entry of the card A1 taken out of its index.
  static void LoseTheCardsKey() {
    TStockItem card = Card();
    int32_t number = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&card), number));
    std::string key;
    BuildStockItemKey(key, reinterpret_cast<const uint8_t*>(&card), 1);
    ASSERT_TRUE(recfile::DeleteKeyEntry(Items(), key, number, 1));
    ASSERT_EQ(recfile::KeyCount(Items(), 1), 0);
  }
};

TEST_F(StockRebuildTest, Command176RebuildsTheStockItemsThroughItsRoute) {
  AddCard(5, 50);
  // Over the open file: the lost index entry comes back.
  LoseTheCardsKey();
  ASSERT_TRUE(ExtendStockRecordLength("ST"));
  EXPECT_EQ(recfile::KeyCount(Items(), 1), 1);
  EXPECT_EQ(common::TrimText(Card().NAZEVPOL.view()), "Hrebiky");
  // Through the command's route: its file set opened, rebuilt, closed.
  CloseFiles();
  const shell::TCommandRoute* route = shell::FindCommandRoute(176);
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(shell::RunCommandStep(176, route->entry, route->args, route->files, route->subsystem));
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  OpenFiles();
  EXPECT_EQ(recfile::KeyCount(Items(), 1), 1);
  EXPECT_DOUBLE_EQ(double(Card().AKTUHODNOT), 50.0);
  EXPECT_EQ(recfile::UsedRecordCount(Items()), 1);
}

TEST_F(StockRebuildTest, TheMovementsAreRebuiltAndASetNotOpenStopsTheStep) {
  AddCard(5, 50);
  StoreOneLineDocument(1, "10", 1, 5, 50);
  ASSERT_TRUE(ExtendStockRecordLength("ML,MH"));
  EXPECT_EQ(recfile::UsedRecordCount(Lines()), 1);
  EXPECT_EQ(recfile::UsedRecordCount(MovementHeaders().File), 1);
  EXPECT_EQ(recfile::KeyCount(Lines(), 2), 1);
  // The transfer stack of 177 is not open here, and a set the stock does
  // not know is refused: the step fails, so the command ends with 501.
  EXPECT_FALSE(ExtendStockRecordLength("TR"));
  EXPECT_FALSE(ExtendStockRecordLength("ST,XX"));
  const shell::TCommandRoute* route = shell::FindCommandRoute(177);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->entry, "ExtendStockRecordLength");
  EXPECT_EQ(route->args, "ML,MH,TR");
}

}  // namespace
}  // namespace orb::stock::test
