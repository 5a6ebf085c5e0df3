#include "ui/kit/hint_lines.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;

class HintLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorSets();
    HintSettings() = THintSettings{};
    platform::SetCurrentDisplay(3);
    InitColorSchemes();  // hint colours 78 74 70 7E
  }
  THeadlessScreen screen;
};

TEST_F(HintLinesTest, HintLineSnapshotKeysAndMeaningsInTheirColours) {
  ShowKeyHints("\1F2\2-Filtr \1ESC\2-Únik"_kam);
  std::string row = SnapText(1, 24, 80, 24)[0];
  EXPECT_EQ(row, "F1-Pomoc F2-Filtr ESC-Únik" + std::string(80 - 26, ' '));
  // Key names in hint colour 1 (74), meanings in colour 2 (70); the padding
  // takes the colour on top of the stack at the end (colour 2 here).
  EXPECT_EQ(SnapAttrs(1, 24, 12), "74 74 70 70 70 70 70 70 70 74 74 70");
  EXPECT_EQ(SnapAttrs(19, 24, 27), "74 74 74 70 70 70 70 70 70");
  EXPECT_EQ(platform::GetCell(80, 24).attr, 0x70);
  EXPECT_EQ(platform::GetCell(1, 25).ch, ' ');  // the bottom row untouched
}

TEST_F(HintLinesTest, EmptyAndOverlongTexts) {
  ShowKeyHintsAlt("");
  EXPECT_EQ(SnapText(1, 25, 80, 25)[0], "F1-Pomoc" + std::string(72, ' '));
  std::string longText;
  for (int i = 0; i < 20; ++i) longText += "\1F9\2-Tisk ";  // 160 visible bytes, 40 colour bytes
  ShowKeyHintsAlt(longText);
  std::string row = platform::ReadScreenText(1, 25, 80);
  EXPECT_EQ(row.substr(0, 18), "F1-Pomoc F9-Tisk F");
  EXPECT_EQ(row.substr(72), " F9-Tisk");  // cut after the last character that fits
  EXPECT_EQ(CountHintControls(longText), 40);
  EXPECT_EQ(CountHintControls("\1F1\2-Pomoc \3!\3"), 4);
  WriteHintLine("x", 26, ColorSets().HintColors);  // below the screen: nothing
}

TEST_F(HintLinesTest, HintsAboveUseTheBottomRowWhenItIsAlreadyAHintRow) {
  EXPECT_EQ(HintRow(), 24);  // bottom row blank in 07
  ShowKeyHintsAbove("\1F3\2-Nový"_kam);
  EXPECT_EQ(platform::ReadScreenText(1, 24, 16), "F1-Pomoc F3-Nov\x98");
  ShowKeyHintsAlt("");
  EXPECT_EQ(HintRow(), 25);  // first cell now has the key colour's background (7)
  ShowKeyHintsAbove("\1F4\2-Oprav"_kam);
  EXPECT_EQ(platform::ReadScreenText(10, 25, 8), "F4-Oprav");
}

TEST_F(HintLinesTest, SharedHintTextsAreTheSystemsOwn) {
  ShowHintsBrowseStandard("\1F10\2-Výpis");
  // 81 characters: the last blank and the extra text fall off the screen.
  EXPECT_EQ(SnapText(1, 24, 80, 24)[0],
            "F1-Pomoc F2-Filtr F3-Nový F4-Oprav F5-Kopie F6-Úhrada F7-Třídění F8-Zruš F9-Tisk");
  EXPECT_EQ(PaymentKeyHint(), "\1F6\2-Úhrada "_kam);
  HintSettings().forbidPaymentKeyF6 = true;
  EXPECT_EQ(PaymentKeyHint(), "");
  ShowHintsBrowseStandard("");
  EXPECT_EQ(platform::ReadScreenText(1, 24, 80),
            "F1-Pomoc F2-Filtr F3-Nový F4-Oprav F5-Kopie F7-Třídění F8-Zruš F9-Tisk          "_kam);
  ShowHintsInvoiceBookPrint();
  EXPECT_EQ(platform::ReadScreenText(1, 24, 63),
            "F1-Pomoc F9-Tisk knihy vybraných faktur <+>,\x11─┘-Výběr ESC-Únik "_kam);
  ShowHintsSaveCopyFieldInternal();
  EXPECT_EQ(SnapText(1, 24, 60, 24)[0], "F1-Pomoc F2-Ulož <+>-Opis [↑] údaje ESC-Únik                ");
  HintSettings().internalInvoices = true;
  ShowHintsSaveCopyFieldInternal();
  EXPECT_EQ(SnapText(1, 24, 64, 24)[0], "F1-Pomoc F2-Ulož <+>-Opis [↑] údaje F4-Interní faktury  ESC-Únik");
  ShowHintsArchiveTransfer();
  EXPECT_EQ(platform::GetCell(21, 24).attr, 0x7E);  // "evidence" in the emphasis colour
}

}  // namespace
}  // namespace orb::ui
