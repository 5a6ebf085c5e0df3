// The small-asset command handler and the card print: the period collision
// answers every command up to 261 (256 included), otherwise 256 and 283 go
// back to the dispatcher's reserved-action text; the report generator's
// commands give the notice of their module; the card print marks the
// current card only while nothing is marked; the card form's variables.
#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "records/shell/program_log.h"
#include "shell/main/dispatcher.h"
#include "smallassets/core/smallassets_core_fixture.h"
#include "smallassets/screens/small_asset_card_view.h"
#include "smallassets/screens/smallassets_command.h"
#include "ui/tools/notes.h"

namespace orb::smallassets::test {
namespace {

using ::testing::HasSubstr;

class SmallAssetCommandsTest : public SmallAssetTablesTest {
 protected:
  void SetUp() override {
    SmallAssetTablesTest::SetUp();
    shell::ResetDispatcher();
    shell::ProgramLogNameHook.Set([this] { return dir + "/ORB.LOG"; });
    SmallAssetsConfigCheck();
    shell::SmallAssetsCommandHook.Set(SmallAssetsCommand);
  }
  void TearDown() override {
    shell::ResetDispatcher();
    shell::ProgramLogNameHook.Reset();
    SmallAssetTablesTest::TearDown();
  }
  void SetSmallAssetPeriod(std::string_view period) {
    SmallAssetConfig().Period = common::PeriodNumber(period);
    SaveSmallAssetConfig();
  }
};

TEST_F(SmallAssetCommandsTest, PeriodCollisionAnswersTheCommandsUpTo261) {
  SetSmallAssetPeriod("01-24");  // behind the accounting period 03-24
  for (uint16_t command : {248, 250, 252, 255, 256, 261}) {
    reports.clear();
    EXPECT_TRUE(SmallAssetsCommand(command)) << command;
    ASSERT_EQ(reports.size(), 1u) << command;
    EXPECT_THAT(reports[0], HasSubstr("Kolize období")) << command;
  }
  // No card file was made for any of them.
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(SmallAssetStateFileName() + ".DAT", e));
}

// An empty card register first offers an import; declined, it says where
// new cards come from, and the period is not marked updated.
TEST_F(SmallAssetCommandsTest, EmptyRegisterOffersTheImportFirst) {
  SetSmallAssetPeriod("03-24");
  std::vector<std::string> questions;
  WarningQuestionHook.Set([&questions](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return false;
  });
  reports.clear();
  EXPECT_TRUE(SmallAssetsCommand(248));
  WarningQuestionHook.Reset();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("V souboru nejsou žádné záznamy"));
  EXPECT_THAT(questions[0], HasSubstr("Chcete importovat data ?"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Zařazení nové karty drobného majetku se provádí v akci"));
  EXPECT_FALSE(SmallAssetUpdateFlagExists());
}

TEST_F(SmallAssetCommandsTest, CommandsNobodyServesGetTheReservedText) {
  SetSmallAssetPeriod("03-24");
  for (uint16_t command : {256, 283}) {
    reports.clear();
    EXPECT_FALSE(SmallAssetsCommand(command)) << command;
    shell::CommandDispatcher(command);
    ASSERT_EQ(reports.size(), 1u) << command;
    EXPECT_THAT(reports[0], HasSubstr("Tato akce je vyhrazena pro využití v dalších verzích programu.")) << command;
  }
  // The report generator over the movements needs no card file.
  reports.clear();
  shell::CommandDispatcher(258);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Modul Volitelné sestavy není v této verzi programu k dispozici."));
}

class SmallAssetCardPrintTest : public SmallAssetDocumentsTest {
 protected:
  void SetUp() override {
    SmallAssetDocumentsTest::SetUp();
    recfile::OpenSelectionFile();
    ui::OpenNotesFile(SmallAssetFileName(19));
    for (int i = 1; i <= 3; ++i) {
      TSmallAssetCard c{};
      c.Version = kSmallAssetCardVersion;
      c.DMDRUH = " 1";
      c.DMINVCIS = std::to_string(i);
      c.DMNAZEV = "Stůl"_kam;
      c.DMMNOZSTVI = 3;
      c.DMDZARAZEN = common::DMYToDate(15, 1, 2024);
      c.DMINTCIS = i;
      c.DMPOCETDOK = 1;
      NormaliseSmallAssetCard(c);
      ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c)));
    }
  }
  void TearDown() override {
    ui::FreeNoteBuffers();
    recfile::CloseSelectionFile();
    SmallAssetDocumentsTest::TearDown();
  }
  static recfile::PRecordFile& Selection() { return recfile::SelectionState.Selection; }
  static std::string Variable(std::string_view name, std::string_view picture = "", int32_t line = 0) {
    std::string value;
    EXPECT_TRUE(ResolveSmallAssetCardVariable(name, picture, line, value)) << name;
    return value;
  }
};

TEST_F(SmallAssetCardPrintTest, NoMarksPrintsTheCurrentCardOnly) {
  recfile::TRecordFile* cards = SmallAssetCards().File;
  cards->CurrentRecord = 2;
  int32_t count = -1;
  bool current = false;
  WithCurrentCardMarked([&] {
    count = recfile::SelectedRecordCount(Selection());
    current = recfile::IsRecordMarked(Selection(), 2);
  });
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(current);
  EXPECT_EQ(recfile::SelectedRecordCount(Selection()), 0);  // empty again

  // With a mark the marks are printed and stay.
  recfile::ToggleRecordMark(cards, 3, Selection());
  WithCurrentCardMarked([&] {
    count = recfile::SelectedRecordCount(Selection());
    current = recfile::IsRecordMarked(Selection(), 2);
  });
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(current);
  EXPECT_TRUE(recfile::IsRecordMarked(Selection(), 3));
}

TEST_F(SmallAssetCardPrintTest, CardVariablesAndTheNote) {
  ASSERT_TRUE(recfile::ReadRecordAt(SmallAssetCards().File, SmallAssetCards().Bytes(), 1));
  EXPECT_EQ(Variable("@INVCIS"), "       1");
  EXPECT_EQ(Variable("@MNOZ"), "          3,00");
  EXPECT_EQ(Variable("@DPORIZ"), "15.01.24");
  EXPECT_EQ(Variable("@DVYRAZ"), "        ");     // no date: blanks
  EXPECT_EQ(Variable("@TYPNAZEV"), "Bez druhu");  // the kinds list names an unknown kind so
  EXPECT_EQ(Variable("INVCIS"), "");              // a name without "@" is no variable

  // A short note prints up to its end, a long one is cut at 255.
  ui::SetNoteText("Zapůjčeno do skladu"_kam);
  ASSERT_TRUE(ui::SaveRecordNote(ui::NotesState().file, SmallAssetCards().Record.DMINVCIS.view()));
  EXPECT_EQ(Variable("@DMPOZN"), std::string("Zapůjčeno do skladu"_kam));
  ui::SetNoteText(std::string(300, 'x'));
  ASSERT_TRUE(ui::SaveRecordNote(ui::NotesState().file, SmallAssetCards().Record.DMINVCIS.view()));
  EXPECT_EQ(Variable("@DMPOZN"), std::string(255, 'x'));
}

TEST_F(SmallAssetCardPrintTest, ItemLinesAreTheCardsDocuments) {
  ASSERT_TRUE(recfile::ReadRecordAt(SmallAssetCards().File, SmallAssetCards().Bytes(), 1));
  TSmallAssetMovement m{};
  NewSmallAssetMovementDefaults(m);
  m.PODDRPO = " 1";
  m.PODOKLAD = "42";
  m.DMINVCIS = "1";
  m.TargetCard = 1;
  m.DMPORADIAK = 1;
  NormaliseSmallAssetMovement(m);
  ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
  EXPECT_EQ(Variable("@DOKLA", "", 1), "    42");
  // The card's second line has no document: empty, and a failure.
  std::string value = "x";
  EXPECT_FALSE(ResolveSmallAssetCardVariable("@DOKLA", "", 2, value));
  EXPECT_EQ(value, "");
}

}  // namespace
}  // namespace orb::smallassets::test
