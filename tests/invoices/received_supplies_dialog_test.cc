// The dialog "Přijatá plnění" on the headless screen: the fill key and the
// move of the amounts between the claim groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"

namespace orb::invoices::test {
namespace {

class TSuppliesDialogTest : public TReceivedTest {};

TEST_F(TSuppliesDialogTest, FillKeyAndTheMoveBetweenClaimGroups) {
  using namespace platform;
  UseRates(10, 21);
  struct Case {
    int moves;
    int group;  // where the amounts end
  };
  for (const Case c : {Case{0, gsFullClaim}, Case{1, gsNoClaim}, Case{3, gsFullClaim}}) {
    SCOPED_TRACE(c.moves);
    TReceivedSuppliesData d{};
    d.Country = "CZ";
    d.VatClass = 1;
    d.Total = 121.0;
    // The cursor on the basic base of the full claim; the keypad's "+"
    // fills it with the remainder without its VAT.
    ui::DialogState().DialogStartField = 9;
    Keys().Key(kKeyGreyPlus);
    for (int i = 0; i < c.moves; ++i) Keys().Key(KeyF(6));
    Keys().Key(KeyF(2));
    ASSERT_TRUE(EditReceivedSupplies(d)) << Screen();
    ui::DialogState().DialogStartField = -1;
    EXPECT_EQ(Cents(d.Groups[c.group][gaBasicBase]), 10000);
    EXPECT_EQ(Cents(d.Groups[c.group][gaBasicVat]), 2100);
    EXPECT_DOUBLE_EQ(SuppliesRemainder(d), 0.0);
  }
  // Esc leaves the data as they were.
  TReceivedSuppliesData d{};
  d.VatClass = 1;
  d.Total = 50.0;
  ui::DialogState().DialogStartField = 9;
  Keys().Key(kKeyGreyPlus).Key(kKeyEsc);
  EXPECT_FALSE(EditReceivedSupplies(d));
  ui::DialogState().DialogStartField = -1;
  EXPECT_EQ(Cents(d.Groups[gsFullClaim][gaBasicBase]), 0);
}

}  // namespace
}  // namespace orb::invoices::test
