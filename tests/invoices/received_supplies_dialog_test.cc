// The dialog "Přijatá plnění" on the headless screen: its fields inside its
// frame with the buttons below them, the fill key and the move of the
// amounts between the claim groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invoices/received_fixture.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices::test {
namespace {

class TSuppliesDialogTest : public TReceivedTest {};

// The dialog as it shows its first field: every prompt and value whole
// inside the frame, the check box beside its prompt, the column heading
// above the amounts, and the buttons on a row of their own below the sums.
TEST_F(TSuppliesDialogTest, EveryFieldStandsInsideTheFrameAboveTheButtons) {
  UseRates(12, 21);
  TReceivedSuppliesData d{};
  d.Country = "CZ";
  d.VatClass = 1;
  d.Total = 121.0;
  std::string shown;
  // The first key the dialog waits for: the screen, then Esc.
  ui::SetEntryKeyReader([&] {
    if (shown.empty()) shown = Screen();
    return uint16_t(platform::kKeyEsc);
  });
  EXPECT_FALSE(EditReceivedSupplies(d));
  ui::SetEntryKeyReader(nullptr);
  std::vector<std::string> rows;
  for (size_t at = 0, next; (next = shown.find('\n', at)) != std::string::npos; at = next + 1)
    rows.push_back(shown.substr(at, next - at));
  ASSERT_EQ(rows.size(), 25u) << shown;
  // The row of a text, -1 when no row holds it inside the dialog's frame.
  auto row = [&rows](std::string_view text) {
    for (size_t r = 0; r < rows.size(); ++r) {
      const size_t at = rows[r].find(text);
      if (at == std::string::npos) continue;
      const size_t left = rows[r].find("│"), right = rows[r].rfind("│");
      if (left != std::string::npos && right != left && at > left && at + text.size() <= right) return int(r);
    }
    return -1;
  };
  const int top = row("Země : CZ");
  ASSERT_GE(top, 0) << shown;
  const struct {
    const char* text;
    int row;  // of the dialog
  } fields[] = {
      {"Subjekt : tuzemský plátce", 1},
      {"Přiznat DPH na vstupu : [ ]", 1},
      {"Celková částka     :         121.00        121.00 přijatá plnění tuzemsko", 2},
      {"Není zdanit.plnění :           0.00", 3},
      {"Doklad: běžný doklad", 3},
      {"Základ daně              Daň", 4},
      {"Plný nárok     12% :", 5},
      {"Bez nároku     12% :", 7},
      {"Krácený nárok  12% :", 9},
  };
  for (const auto& f : fields) EXPECT_EQ(row(f.text), top + f.row - 1) << f.text << "\n" << shown;
  // The sums stand under the columns they add.
  const std::string& last = rows[size_t(top + 9)];
  const std::string& sums = rows[size_t(top + 10)];
  EXPECT_EQ(sums.find("0.00"), last.find("0.00")) << shown;
  EXPECT_EQ(sums.rfind("0.00"), last.rfind("0.00")) << shown;
  const int buttons = row("Uložit");
  EXPECT_GT(buttons, top + 10) << shown;  // below the sums of row 11
  for (const char* b : {"Upravit", "Nastavení DPH", "Zpět"}) EXPECT_EQ(row(b), buttons) << b << "\n" << shown;
  // The key hints name F6, the move between the claim groups.
  EXPECT_THAT(rows[23], ::testing::HasSubstr("F2, Ctrl+Enter-Hotovo F6-Přesun DPH ESC-Únik")) << shown;
}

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
