// The discount-by-amount table: ten rows of an amount and a discount, and the
// buttons below them reached with Tab as in every dialog.
#include "trade/screens/amount_discount_dialog.h"

#include <gtest/gtest.h>

#include "ui/entry/entry_fixture.h"

namespace orb::trade {
namespace {

using namespace platform;

class AmountDiscountDialogTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::InitColorSchemes();
  }
};

TEST_F(AmountDiscountDialogTest, TabLeadsFromTheFirstButtonToTheNext) {
  shell::TAmountDiscountRow table[10] = {};
  // From OK to "Nastavení", which goes back to the first row; Esc then
  // leaves without storing.
  Keys().Key(kKeyTab).Key(kKeyEnter).Pause(1).Key(kKeyEsc);
  EXPECT_FALSE(AmountDiscountDialog(table));
}

}  // namespace
}  // namespace orb::trade
