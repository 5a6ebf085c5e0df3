// The rounding settings dialog: the test value rounded by each triple, the
// halves that protect the two directions they do not take, and leaving
// without a change.
#include "invoices/screens/rounding_dialog.h"

#include "invoices_fixture.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"

namespace orb::invoices::test {
namespace {

using namespace platform;

class RoundingDialogTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    MessageLineHook.Set([this](std::string_view t) {
      if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
      if (first.empty()) first = Screen();
    });
  }
  std::vector<std::string> hints;
  std::string first;  // the screen at the first hint
};

TEST(RoundingTestValue, TheTestNumberByEachTriple) {
  struct TCase {
    uint8_t on, unit, direction;
    double expected;
  };
  const TCase cases[] = {
      {0, 0, 1, 613.501},  // switched off: the test value itself
      {1, 0, 1, 613.50},  {1, 0, 0, 613.51}, {1, 0, 2, 613.50}, {1, 1, 1, 613.5},
      {1, 2, 1, 614},     {1, 15, 1, 613.5}, {1, 15, 2, 613.5}, {1, 2, 2, 613},
  };
  for (const TCase& c : cases) {
    TRoundingDialogWork w;
    w.TestValue = kRoundingTestValue;
    w.Switch = c.on;
    w.UnitCode = c.unit;
    w.Direction = c.direction;
    EXPECT_NEAR(RoundedTestValue(w), c.expected, 1e-9) << int(c.on) << " " << int(c.unit) << " " << int(c.direction);
  }
}

TEST_F(RoundingDialogTest, HalvesSetHalfUpAndProtectTheOtherDirections) {
  uint8_t on = 1, unit = 0, direction = 2;
  // From "padesátihaléře": choose it, then walk on through the fields; the
  // protected "nahoru" and "dolů" are skipped. "koruny" lifts the
  // protection again, so the walk then reaches "nahoru".
  ui::DialogState().DialogStartField = 4;
  Keys().Key(kKeySpace).Key(kKeyTab).Key(kKeyTab).Key(kKeyTab);
  Keys().Key(kKeyShiftTab).Key(kKeyShiftTab).Key(kKeySpace).Key(kKeyTab).Key(KeyF(2));
  ASSERT_TRUE(RoundingSettingsDialog("Zaokrouhlení DPH"_kam, on, unit, direction));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(direction, 1);
  // The screen as it first stood: the three group frames, the marks of
  // the triple given, and the test value with its result (hundredths down).
  for (const char* text :
       {"┌── Zaokrouhlení ──┐", "[X] zapnuto", "[X] haléře", "[ ] padesátihaléře││", "── Směrem ──", "[X] ↓ dolů",
        "Test :            613.5010000", "Výsledek :            613.5000000", "> OK <▄ > Nastavení <▄ > Zpět <▄"})
    EXPECT_THAT(first, ::testing::HasSubstr(text)) << first;
  // 4, 5, 7, the test field (no hint), back to 7 and 5, then 6.
  EXPECT_EQ(hints, (std::vector<std::string>{"Na polovinu celého čísla", "Na celé čísla", "Od pětky nahoru, jinak dolů",
                                             "Od pětky nahoru, jinak dolů", "Na celé čísla", "Nahoru"}));
}

// Enter on a mark chooses it as the space bar does and moves on.
TEST_F(RoundingDialogTest, EnterChoosesAMark) {
  uint8_t on = 0, unit = 0, direction = 2;
  // From "zapnuto" down the marks to "padesátihaléře", each taken by Enter.
  ui::DialogState().DialogStartField = 1;
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter).Key(KeyF(2));
  ASSERT_TRUE(RoundingSettingsDialog("Zaokrouhlení DPH"_kam, on, unit, direction));
  ui::DialogState().DialogStartField = -1;
  EXPECT_EQ(on, 1);
  EXPECT_EQ(unit, 15);
  EXPECT_EQ(direction, 1);
}

TEST_F(RoundingDialogTest, BackAndEscapeChangeNothing) {
  uint8_t on = 1, unit = 1, direction = 0;
  // "Zpět" is the third button; the dialog starts on the first.
  ui::DialogState().DialogStartField = 4;
  Keys().Key(kKeySpace).Key(kKeyEsc);
  EXPECT_FALSE(RoundingSettingsDialog("Zaokrouhlení DPH"_kam, on, unit, direction));
  ui::DialogState().DialogStartField = -1;
  Keys().Key(kKeyTab).Key(kKeyTab).Key(kKeyEnter);
  EXPECT_FALSE(RoundingSettingsDialog("Zaokrouhlení DPH"_kam, on, unit, direction));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(unit, 1);
  EXPECT_EQ(direction, 0);
}

}  // namespace
}  // namespace orb::invoices::test
