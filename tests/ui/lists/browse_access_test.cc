// The empty-table questions of a list, the list window's fit and the
// remembered browse places.
#include "ui/lists/browse_access.h"

#include <gtest/gtest.h>

#include "common/record_access_fixture.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace orb::common::record_access_tests;

// Browse state is global, so it is reset once the partner table of the base fixture is up, and
// again before that table is torn down.
class BrowseAccess : public PartnerAccessTest {
 protected:
  void SetUp() override {
    PartnerAccessTest::SetUp();
    ResetBrowseAccess();
  }
  void TearDown() override {
    ResetBrowseAccess();
    PartnerAccessTest::TearDown();
  }
};

TEST_F(BrowseAccess, EmptyTableQuestionsAndReport) {
  t->Description = "Sklady";
  ScriptAnswers({true, false});
  EXPECT_TRUE(AskNewRecords(t));
  EXPECT_FALSE(AskImportRecords(t));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  // The literal is split after \x02 because a hex escape takes in as many hex digits as follow,
  // and the C of "Chcete" is one. Joined together, the escape would read as \x02C. The \x01 below
  // is split for the same reason.
  EXPECT_NE(AskedQuestions()[0].find(std::string("V souboru nejsou žádné záznamy ~~\x02"
                                                 "Chcete pořizovat nové záznamy?"_kam)),
            std::string::npos);
  EXPECT_NE(AskedQuestions()[1].find("\x01"
                                     "Chcete importovat data ?"),
            std::string::npos);
  ReportEmptyFile(t);
  EXPECT_NE(reports.back().find(std::string("\x02V souboru nejsou žádné záznamy !"_kam)), std::string::npos);
}

TEST_F(BrowseAccess, ListWindowFitsBetweenRowFiveAndTheReservedRows) {
  struct Case {
    int bottom, height, rows;
    int result, listBottom, heightAfter;
  };
  // The list bottom is the given bottom less the window height: 22 - 8 = 14. It must be at least
  // row 5 and at most two above the last row, which is rows - 3. With height 18 it would be 4, so
  // the fit returns 0, leaves the list bottom at 22 and clears the height.
  const Case cases[] = {
      {22, 8, 25, 14, 14, 8},    // fits
      {22, 18, 25, 0, 22, 0},    // list would end above row 5
      {22, 0, 25, 0, 22, 0},     // list bottom 22 is below the last row 22 - 2
      {22, 2, 25, 20, 20, 2},    // exactly last row - 2
      {56, 10, 60, 46, 46, 10},  // a tall screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottom * 1000 + c.height);
    t->WindowHeight = uint16_t(c.height);
    int listBottom = 0, lastRow = 0;
    EXPECT_EQ(FitBrowseToScreen(t, c.bottom, listBottom, lastRow, c.rows), c.result);
    EXPECT_EQ(listBottom, c.listBottom);
    EXPECT_EQ(lastRow, c.rows - 3);
    EXPECT_EQ(t->WindowHeight, c.heightAfter);
  }
  t->WindowHeight = 2;
  int listBottom = 0, lastRow = 0;
  // This variant reserves one row less: the last row is 25 - 2 = 23, so a list bottom of 23 - 2 =
  // 21 just fits, where the normal fit would stop at 20.
  EXPECT_EQ(FitBrowseToScreenHigh(t, 23, listBottom, lastRow, 25), 21);
  EXPECT_EQ(lastRow, 23);
}

TEST_F(BrowseAccess, RememberedPlaceComesBackAndAGoneRecordStartsAtTheFirstKey) {
  AddPartners(10);
  UserEnvironmentFileHook.Set([this] { return Path("EA_00000"); });
  OpenStationDiskFile();
  t->KeepPlace = 1;
  t->CurrentRecord = 7;
  t->CurrentKey = 2;
  t->WindowRow = 4;
  t->WindowHeight = 6;
  RememberBrowsePlace(t);

  // Each remembered field is overwritten with another value, so the checks after the restore can
  // only pass if the values come back from the remembered place.
  t->CurrentRecord = 1;
  t->CurrentKey = 1;
  t->WindowRow = 1;
  t->WindowHeight = 0;
  t->CurrentKeyText.clear();
  std::string buffer(kPartnerLength, '\0');
  RestoreBrowsePlace(t, Img(buffer));
  EXPECT_EQ(t->CurrentRecord, 7);
  EXPECT_EQ(t->CurrentKey, 2);
  EXPECT_EQ(t->WindowRow, 4);
  EXPECT_EQ(t->WindowHeight, 6);
  EXPECT_EQ(TrimRight(t->CurrentKeyText), "Firma 7");

  // The remembered record is deleted: the list starts at the first key of
  // the remembered index.
  std::string gone(kPartnerLength, '\0');
  ASSERT_TRUE(ReadRecordAt(t, Img(gone), 7));
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(gone), 7));
  // Record 3 is neither the deleted record nor the expected one, which shows that the restore
  // moves the list to record 1 and does not just leave it where it stood.
  t->CurrentRecord = 3;
  RestoreBrowsePlace(t, Img(buffer));
  EXPECT_EQ(t->CurrentKey, 2);
  EXPECT_EQ(TrimRight(t->CurrentKeyText), "Firma 1");
  EXPECT_EQ(t->CurrentRecord, 1);
  CloseStationDiskFile();
}

}  // namespace
}  // namespace orb::ui
