// The dialog of the VAT analyses: the posting check switches type sorting
// off, the confirmed boxes make the type set, Esc leaves everything as it
// was.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "vat/screens/vat_analysis_screen.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using namespace platform;

class VatAnalysisDialogTest : public TVatTest {
 protected:
  void TearDown() override {
    ui::DialogState().DialogStartField = -1;
    TVatTest::TearDown();
  }
  static TVatAnalysisOptions Options() {
    TVatAnalysisOptions o;
    o.from = o.to = "03-05";
    o.typeSorted = true;
    o.types.set(0).set(2).set(100);
    return o;
  }
};

TEST_F(VatAnalysisDialogTest, ThePostingCheckSwitchesTypeSortingOff) {
  TVatAnalysisOptions o = Options();
  // Input list: from, to, "Doklad + Datum UZP", "Kontrola na zaúčtování".
  ui::DialogState().DialogStartField = 3;
  Keys().Key(kKeySpace).Key(KeyF(2));
  ASSERT_TRUE(RunVatAnalysisDialog(vlkInput, o)) << Screen();
  EXPECT_TRUE(o.checkPosting);
  EXPECT_FALSE(o.typeSorted);
  EXPECT_TRUE(o.types.test(2));
  EXPECT_FALSE(o.types.test(1));
}

TEST_F(VatAnalysisDialogTest, EscLeavesTheOptionsAsTheyWere) {
  TVatAnalysisOptions o = Options();
  ui::DialogState().DialogStartField = 3;
  Keys().Key(kKeySpace).Key(kKeyEsc);
  EXPECT_FALSE(RunVatAnalysisDialog(vlkOutput, o));
  EXPECT_TRUE(o.typeSorted);
  EXPECT_FALSE(o.checkPosting);
}

}  // namespace
}  // namespace orb::vat::test
