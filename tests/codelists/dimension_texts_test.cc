// The dimension texts: the entries a fresh register gets on the first load
// (and not on the second), the unit's own captions read back, the headings
// cut or right-aligned to their widths, the combinations, the prompts and
// columns, and the print-form variables.
#include "codelists/screens/codelists_init.h"
#include "codelists_fixture.h"
#include "recfile/open_close.h"
#include "shell/main/menu_tree.h"
#include "shell/main/desk_functions.h"
#include "shell/main/dispatcher.h"
#include "records/shell/user_record.h"
#include "common/group_totals.h"

namespace orb::codelists::test {
namespace {

class DimensionTextsTest : public TCodeListTest {
 protected:
  // Opens and closes the register itself, so it always leaves it closed; a test must open it again
  // before using GlobalRegister().File.
  int32_t RegisterCount() {
    OpenGlobalRegister();
    const int32_t n = recfile::UsedRecordCount(GlobalRegister().File);
    CloseGlobalRegister();
    return n;
  }
};

TEST_F(DimensionTextsTest, AFreshRegisterGetsFourEntriesPerLevelOnTheFirstLoadAndNoneOnTheSecond) {
  // The table loads inside the first getter, so this check has to stand before
  // GetDimensionCaption.
  EXPECT_FALSE(DimensionTextsLoaded());
  EXPECT_EQ(GetDimensionCaption(3), "středisko"_kam);
  EXPECT_TRUE(DimensionTextsLoaded());
  EXPECT_EQ(RegisterCount(), 36);
  OpenGlobalRegister();
  // A missing entry would come back as the default "?"; getting the heading shows that the first
  // load stored it.
  EXPECT_EQ(WriteGlobalRegisterEntry(GlobalRegister().File, 0, "ATxt4_ZavStred", "PlnyNadpisPole:9", "?", "?"),
            "STŘEDISKO"_kam);
  CloseGlobalRegister();
  // Dropping the table makes the next getter load again; otherwise the table in memory would
  // answer and the unchanged 36 would say nothing about a second load.
  FreeDimensionTexts();
  EXPECT_EQ(GetDimensionPlural(6), "stroje");
  EXPECT_EQ(RegisterCount(), 36);
  EXPECT_FALSE(GlobalRegister().File) << "the register is open only while the table loads";
}

TEST_F(DimensionTextsTest, TheUnitsOwnCaptionsAndHeadingsCutOrRightAlignedToTheirWidths) {
  // The values go in before the first getter, since the table reads the register only on loading.
  // The number in a section name is not the level: ATxt7_Zakaz is level 5, ATxt6_Stroj level 6.
  OpenGlobalRegister();
  WriteGlobalRegisterValue(GlobalRegister().File, "ATxt7_Zakaz", "PlnyText", "projekt");
  WriteGlobalRegisterValue(GlobalRegister().File, "ATxt7_Zakaz", "ZkraNadpisPole:4", "ZAK");
  WriteGlobalRegisterValue(GlobalRegister().File, "ATxt6_Stroj", "PlnyNadpisPole:5", "STROJE_DLOUHE");
  CloseGlobalRegister();
  EXPECT_EQ(GetDimensionCaption(5), "projekt");
  EXPECT_EQ(GetOrderCaption(), "Projekt");
  const TDimensionTexts& t = GetDimensionTexts();
  // The number after the colon in the key is the width: "ZAK" in 4 gets one blank in front,
  // "STROJE_DLOUHE" in 5 keeps "STROJ".
  EXPECT_EQ(t[5].ShortHeading.str(), " ZAK");
  EXPECT_EQ(t[6].FullHeading.str(), "STROJ");
  // PlnyNadpisPole of level 5 was not written, so its default stays although the caption is now
  // "projekt".
  EXPECT_EQ(GetDimensionHeading(5), "ZAKÁZKA"_kam);
  EXPECT_EQ(GetDimensionShortHeading(5), " ZAK");
  EXPECT_EQ(GetOrderShortCaption(), " ZAK ");
  EXPECT_EQ(t[3].Section.str(), "ATxt4_ZavStred");
  EXPECT_EQ(GetDimensionHeading(0), "");  // the company has no column headings
}

TEST_F(DimensionTextsTest, CombinationsPromptsColumnsAndUsedLevels) {
  struct {
    int code;
    std::string_view text;
  } combos[] = {{0, "podnik"},
                {5, "středisko, výkon"_kam},
                {14, "středisko, pozemek, výkon"_kam},
                {16, "středisko, výkon, zakázka, stroj, pozemek, OJ2"_kam},
                {17, ""}};
  for (const auto& c : combos) EXPECT_EQ(GetDimensionText(c.code), c.text) << c.code;
  EXPECT_EQ(GetDimensionComboShortHeading(5), "STŘED VÝKN"_kam);
  EXPECT_EQ(GetDimensionColumn(3, 5), "Střed"_kam);
  EXPECT_EQ(GetDimensionColumn(3, 12), "   Středisko"_kam);
  PromptWidth = 12;
  // The width of 12 includes the closing " :", which leaves 10 characters for the text: "Stroj"
  // gets five blanks in front, a longer caption is cut to "Skupina st".
  EXPECT_EQ(GetDimensionPrompt(6), "     Stroj :");
  EXPECT_EQ(GetDimensionPrompt(2), "Skupina st :");
  EXPECT_EQ(MissingDimensionText(6), "Chybí stroj !"_kam);

  std::array<bool, 8> flags{};
  // flags[i] stands for level i + 1: code 14 sets indexes 2, 3 and 6, which are levels 3, 4 and 7.
  DecodeDimensionCombination(14, flags);
  EXPECT_EQ(flags, (std::array<bool, 8>{false, false, true, true, false, false, true, false}));
  // The array still holds the flags of 14, so this also shows that decoding clears old flags. Code
  // 16 has a text but sets no level.
  DecodeDimensionCombination(16, flags);
  EXPECT_EQ(flags, (std::array<bool, 8>{}));

  // Used levels follow the installation switches at the time of loading.
  EXPECT_FALSE(IsDimensionComboUsed(9));
  EXPECT_TRUE(IsDimensionComboUsed(16));
  // The checks above have already loaded the table, so it must be dropped before the changed
  // switches can count.
  FreeDimensionTexts();
  shell::InstallationRecord().PovinyStred = 1;
  shell::InstallationRecord().PovinyStroj = 1;
  EXPECT_TRUE(IsDimensionComboUsed(10));
  EXPECT_FALSE(IsDimensionComboUsed(11));
  EXPECT_EQ(BuildDimensionCodeHeader(), " STŘEDISKO STROJ"_kam);
  EXPECT_EQ(DocumentLineHeaderWithDimensions(),
            "DOKLAD    FAKTURA         HODNOTA     MD    DAL" + std::string(" STŘEDISKO STROJ"_kam));
}

TEST_F(DimensionTextsTest, TheMenuTakesTheTextsAndPrintFormsTheirVariables) {
  InitCodeLists();
  EXPECT_EQ(shell::DimensionTextHook(14), "středisko, pozemek, výkon"_kam);
  EXPECT_EQ(shell::DimensionPluralHook(7), "pozemky");
  std::string value;
  EXPECT_TRUE(PrintVariableValue("@XSTR", "", value));
  EXPECT_EQ(value, "STŘEDISKO"_kam);
  EXPECT_TRUE(PrintVariableValue("@NSJ", "", value));
  EXPECT_EQ(value, "STRJ");
  shell::UserRecord().Nazev1 = "Firma";
  shell::UserRecord().Nazev2 = " s.r.o. ";
  EXPECT_TRUE(PrintVariableValue("@NAZUZIV", "", value));
  EXPECT_EQ(value, "Firma s.r.o.");
  EXPECT_TRUE(PrintVariableValue("@VERZE", "", value));
  EXPECT_EQ(value, "Orbanex 17.00");
  EXPECT_FALSE(PrintVariableValue("@XST", "", value));
  EXPECT_FALSE(PrintVariableValue("@NEZNAMA", "", value));
  // The value still held the version text, so an unknown name empties it as well as returning
  // false.
  EXPECT_EQ(value, "");
  // InitCodeLists fills hooks and entries shared by the whole process; left in place they would
  // reach the tests that run after this one.
  shell::ResetUserRecord();
  common::ResetSharedCodeListHooks();
  shell::ResetDeskFunctions();
  shell::ResetMenuTree();
  shell::ClearModuleEntries();
}

}  // namespace
}  // namespace orb::codelists::test
