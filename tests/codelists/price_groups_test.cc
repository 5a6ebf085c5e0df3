// The price-group corrections: CEN_SKUP.INI loaded with its defaults and
// converted to the current layout, the counts' limits, the element of a
// group pair, a save read back, and the file names refused.
#include "codelists/core/price_groups.h"

#include <fstream>
#include <sstream>

#include "base/kamenicky.h"
#include "codelists_fixture.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"

namespace orb::codelists::test {
namespace {

class PriceGroupsTest : public TCodeListTest {
 protected:
  // The start field and the hook live outside the fixture. They are reset here so that this also
  // happens after a failed ASSERT; a hook left set could call a lambda whose captured locals are
  // gone.
  void TearDown() override {
    ui::DialogState().DialogStartField = -1;
    WarningQuestionHook.Reset();
    TCodeListTest::TearDown();
  }
  // The dialog starting on one of its fields; an Esc with changes is not saved.
  void RunDialogFrom(int field) {
    answer = false;
    // The start field must be set before the dialog opens, and the keys must be queued before this
    // helper is called, because the dialog reads them while it runs.
    ui::DialogState().DialogStartField = int16_t(field);
    EditPriceGroupCorrections();
  }
  // Binary mode keeps the CR LF pairs as they are, so two readings can be compared byte by byte. A
  // missing file reads as an empty string.
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PriceGroupsTest, AFileWithoutTheSectionGivesTheDefaultMatrixAndIsConverted) {
  Write("CEN_SKUP.INI", "[Jine]\r\nA=1\r\n");
  PPriceGroupTable t;
  LoadPriceGroups("CEN_SKUP.INI", t);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->StockCount, 6);
  EXPECT_EQ(t->CustomerCount, 4);
  // The default matrix has one element per pair: 6 stock groups times 4 customer groups make 24.
  EXPECT_EQ(t->Matrix, std::vector<double>(24, 0.0));
  EXPECT_EQ(t->CorrectionPicture, "###.##%");
  EXPECT_EQ(t->StockNames[5], std::string("Skupina zásob"_kam));
  EXPECT_EQ(t->CustomerNames[3], std::string("Skupina odběratelů"_kam));
  EXPECT_THAT(Read("CEN_SKUP.INI"), HasSubstr("Verze=1"));
  int index = 0;
  ASSERT_TRUE(PriceGroupIndex(t, 2, 3, index));
  // Group numbers and the index count from 1, and the stock groups run fastest: stock 2 and
  // customer 3 give (3 - 1) * 6 + 2 = 14.
  EXPECT_EQ(index, 14);
  double v = 1;
  // The limits are checked on both sides: stock 7 of 6, stock 0 and customer 5 of 4 give no value.
  EXPECT_FALSE(GetPriceGroupCorrection(t, 7, 1, v));
  EXPECT_FALSE(GetPriceGroupCorrection(t, 0, 1, v));
  EXPECT_FALSE(GetPriceGroupCorrection(t, 1, 5, v));
  FreePriceGroups(t);
  // After the release the pointer can still be passed in, and even the valid pair 1, 1 is refused.
  EXPECT_FALSE(PriceGroupIndex(t, 1, 1, index));
}

TEST_F(PriceGroupsTest, CountsClampValuesLoadAndACurrentFileIsNotWritten) {
  struct {
    std::string_view stock;
    int count;
  } cases[] = {{"0", 1}, {"25", 10}, {"3", 3}};
  // The stock count is held within 1 to 10: "0" becomes 1, "25" becomes 10 and "3" stays.
  for (const auto& c : cases) {
    // The section names the customer group and the key the stock group, so -5.5 belongs to stock
    // 1, customer 2. Stock 1 exists even with the count at its lower limit. The MaskaCS value does
    // not change the picture.
    Write("CEN_SK01.INI", "[CenoveSkupiny]\r\nVerze=1\r\nMaxCenSkZas=" + std::string(c.stock) +
                              "\r\nMaxCenSkOdb=2\r\nMaskaCS=9%\r\n[CenSkOdb_2]\r\nCenSkZas_1=-5.5\r\n");
    const std::string before = Read("CEN_SK01.INI");
    PPriceGroupTable t;
    LoadPriceGroups("CEN_SK01.INI", t);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->StockCount, c.count) << c.stock;
    EXPECT_EQ(t->CorrectionPicture, "###.##%");
    double v = 0;
    ASSERT_TRUE(GetPriceGroupCorrection(t, 1, 2, v));
    EXPECT_DOUBLE_EQ(v, -5.5);
    // The count is limited in memory only: the file with "25" keeps its text, because Verze=1
    // already marks the current layout.
    EXPECT_EQ(Read("CEN_SK01.INI"), before);
  }
}

TEST_F(PriceGroupsTest, ASavedTableComesBackAndOutsideNamesAreRefused) {
  PPriceGroupTable t;
  LoadPriceGroups("CEN_SKUP.INI", t);
  ASSERT_TRUE(t);
  // The matrix counts from 0, so element 13 is index 14, stock 2 and customer 3. It is saved with
  // two decimals under the key CenSkZas_2.
  t->Matrix[13] = 12.5;
  t->StockNames[0] = "Potraviny";
  SavePriceGroups(t, "CEN_SKUP.INI");
  EXPECT_THAT(Read("CEN_SKUP.INI"), HasSubstr("CenSkZas_2=12.50"));
  PPriceGroupTable back;
  LoadPriceGroups("CEN_SKUP.INI", back);
  ASSERT_TRUE(back);
  double v = 0;
  ASSERT_TRUE(GetPriceGroupCorrection(back, 2, 3, v));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_EQ(back->StockNames[0], "Potraviny");
  // Refused are names with a folder in either slash style, device names in either case and with an
  // extension, the empty name and a drive prefix. The table pointer stays empty for each.
  for (std::string_view bad : {"../CEN_SKUP.INI", "/etc/x.ini", "sub\\a.ini", "CON", "nul.ini", "", "C:A.INI"}) {
    PPriceGroupTable r;
    LoadPriceGroups(bad, r);
    EXPECT_FALSE(r) << bad;
  }
}

TEST_F(PriceGroupsTest, AnotherCountEndsTheDialogSavedAndOpensItAgainWithTheNewRows) {
  using namespace platform;
  Write("CEN_SKUP.INI", "[CenoveSkupiny]\r\nVerze=1\r\n[CenSkOdb_1]\r\nCenSkZas_1=3.25\r\n");
  // Counts how often the hint of the stock count field appears. The dialog starts on that field,
  // so two hints mean it was opened twice.
  int opened = 0;
  MessageLineHook.Set([&](std::string_view t) {
    if (std::string(t) == std::string("Počet cenových skupin zásob {1..10}."_kam)) ++opened;
  });
  Keys().Pause(1).Type("8").Key(kKeyEnter);  // "Y-CS zásob" 6 -> 8
  Keys().Pause(1).Key(kKeyEsc);              // the dialog built again, left unchanged
  RunDialogFrom(4);
  MessageLineHook.Reset();
  EXPECT_EQ(opened, 2);
  // RunDialogFrom answers no to saving on Esc, so the 8 in the file comes from the change of the
  // count itself.
  EXPECT_THAT(Read("CEN_SKUP.INI"), HasSubstr("MaxCenSkZas=8"));
  PPriceGroupTable t;
  LoadPriceGroups("CEN_SKUP.INI", t);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->StockCount, 8);
  double v = 0;
  ASSERT_TRUE(GetPriceGroupCorrection(t, 1, 1, v));
  EXPECT_DOUBLE_EQ(v, 3.25);
  // Stock group 8 did not exist before the change; its new element starts at 0, while the 3.25 of
  // the pair 1, 1 is kept.
  ASSERT_TRUE(GetPriceGroupCorrection(t, 8, 1, v));
  EXPECT_DOUBLE_EQ(v, 0.0);
}

TEST_F(PriceGroupsTest, TheFileNameFieldRefusesABlankAndOpensAMissingFileWhenAsked) {
  using namespace platform;
  constexpr uint16_t kCtrlY = 0x1519;  // clears the field
  Write("CEN_SKUP.INI", "[CenoveSkupiny]\r\nVerze=1\r\n");
  std::vector<std::string> errors;
  ui::EntryErrorHook.Set(
      [&](ui::TEntryScreen&, uint8_t, std::string_view m) { errors.push_back(PlainMessageText(m)); });
  std::vector<std::string> asked;
  // Answers yes to each question and keeps its text, so the number of questions can be checked
  // too.
  WarningQuestionHook.Set([&](std::string_view q) {
    asked.push_back(PlainMessageText(q));
    return true;
  });
  // The refused name stays in the field, so the next line has to clear it before typing another.
  Keys().Pause(1).Key(kCtrlY).Type("A B.INI").Key(kKeyEnter);  // refused: the field stays
  Keys().Key(kCtrlY).Type("NOVY.INI").Key(kKeyEnter);          // missing: created on yes
  Keys().Pause(1).Key(kKeyEsc);                                // the new file's dialog
  RunDialogFrom(1);
  // Reset before the first ASSERT, which could leave the test while the hook still refers to the
  // local `errors`. WarningQuestionHook is reset in TearDown.
  ui::EntryErrorHook.Reset();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Jméno souboru nesmí obsahovat mezeru."));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_THAT(asked[0], HasSubstr("Soubor nebyl nalezen."));
  // The yes has two effects: the setting takes the new name, and the file exists on disk.
  EXPECT_EQ(shell::GlobalSettings().CenSkSoubor, "NOVY.INI");
  EXPECT_TRUE(Has("NOVY.INI"));
}

}  // namespace
}  // namespace orb::codelists::test
