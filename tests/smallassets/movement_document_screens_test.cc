// The marking counter of the movement documents' frame, and the card a
// correction (F4) needs before its form opens.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "smallassets/core/smallassets_core_fixture.h"
#include "smallassets/screens/movement_document_screens.h"

namespace orb::smallassets {
namespace {

TEST(SmallAssetMovementScreens, MarkingCounterEnding) {
  const struct {
    int32_t count;
    std::string_view text;
  } cases[] = {
      {0, ""},
      {1, " Vybráno : 1    věta"_kam},
      {2, " Vybráno : 2    věty"_kam},
      {4, " Vybráno : 4    věty"_kam},
      {5, " Vybráno : 5    vět "_kam},
      {1234, " Vybráno : 1234 vět "_kam},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallAssetMovementMarkText(c.count), c.text) << c.count;
}

using SmallAssetCorrectionCardTest = test::SmallAssetDocumentsTest;

// Each document of a marked walk is asked for on its own: the one whose
// inventory number has no card is told and refused, the next one with its
// card is opened on that card.
TEST_F(SmallAssetCorrectionCardTest, ADocumentWithoutItsCardIsToldAndRefused) {
  AddKind("1", smReceipt);
  AddRule("1", " 0", "99", 1);
  Store(NewDocument("1", "5", 2, 100));
  TSmallAssetMovement& m = SmallAssetMovements().Record;

  m.DMINVCIS = "       7";
  m.TargetCard = 0;
  EXPECT_FALSE(SmallAssetMovementCardForCorrection());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Pohyb dr.majetku"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("K inventárnímu číslu v pohybu neexistuje karta drobného majetku."), std::string::npos)
      << reports[0];

  reports.clear();
  NewDocument("1", "5", 2, 100);
  SmallAssetCards().Record = TSmallAssetCard{};
  EXPECT_TRUE(SmallAssetMovementCardForCorrection());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(SmallAssetCards().Record.DMINVCIS.view(), "       5");
}

}  // namespace
}  // namespace orb::smallassets
