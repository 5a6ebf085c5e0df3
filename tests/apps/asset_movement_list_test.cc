// The fixed-asset movement document list in the real program, headless:
// a document of a period after the current one is not marked, neither by
// Enter nor by the mass selection, while one of the current period is.
#include <gtest/gtest.h>

#include <string>

#include "list_records.h"
#include "list_records_stock.h"
#include "platform/keys.h"
#include "program_fixture.h"
#include "shell/main/dispatcher.h"

namespace orb::testing {
namespace {

using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyGreyPlus;

constexpr uint32_t kAssetMovementList = 192;

class AssetMovementListTest : public TListProgramTest {
 protected:
  // The screen after the key, the list opened on document 1 of the period
  // after the current one and document 2 of the current one.
  std::string ScreenAfter(uint16_t key) {
    std::string screen;
    std::vector<std::string> questions;
    extraArgs.push_back("/MAJ");
    const int code = Run([&] {
      AddAssetMovementDocumentsOfPeriods("01-27", "");
      RecordQuestions(questions);
      Press({key});
      con.Call([&] { screen = ScreenText(); });
      Press({kKeyEsc});
      shell::CommandDispatcher(kAssetMovementList);
      EXPECT_EQ(con.Pending(), 0u) << ScreenText();
    });
    EXPECT_EQ(code, 0);
    for (const std::string& q : questions) ADD_FAILURE() << "question: " << q;
    return screen;
  }
};

TEST_F(AssetMovementListTest, EnterDoesNotMarkADocumentOfALaterPeriod) {
  const std::string screen = ScreenAfter(kKeyEnter);
  EXPECT_NE(screen.find("[01-27]"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(" Výběr "), std::string::npos) << screen;
}

TEST_F(AssetMovementListTest, TheMassSelectionTakesOnlyTheDocumentsOfTheCurrentPeriod) {
  const std::string screen = ScreenAfter(kKeyGreyPlus);
  EXPECT_NE(screen.find(" Výběr     1 za "), std::string::npos) << screen;
}

}  // namespace
}  // namespace orb::testing
