// The condition dialog of the received-invoice book on the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "invoices/received_fixture.h"
#include "invoices/screens/received_book_screen.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices::test {
namespace {

constexpr uint16_t kCtrlY = 0x1519;  // clears the field

class TReceivedBookTest : public TReceivedTest {};

// A number typed into the dialog stands right-aligned in its 10 places as
// soon as its field is left, before the dialog ends; the bounds it gives
// are the right-aligned numbers.
TEST_F(TReceivedBookTest, ANumberTypedStandsRightAlignedOnceItsFieldIsLeft) {
  ui::DialogState().DialogStartField = 4;
  Keys().Key(kCtrlY).Type("17").Key(platform::kKeyEnter);  // on to number "to"
  Keys().Key(platform::kKeyCtrlEnter);
  std::string shown;
  ui::SetEntryKeyReader([&] {
    shown = Screen();
    return platform::ReadKeyWord();
  });
  TBookConditions c;
  bool twoLines = false;
  EXPECT_TRUE(BookConditionsDialog(c, twoLines));
  ui::SetEntryKeyReader(nullptr);
  ui::DialogState().DialogStartField = 0;
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_NE(shown.find("Číslo faktury  :         17  až 9999999999"), std::string::npos) << shown;
  EXPECT_EQ(c.NumberFrom, "        17");
  EXPECT_EQ(c.NumberTo, "9999999999");
}

}  // namespace
}  // namespace orb::invoices::test
