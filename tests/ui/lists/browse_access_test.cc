// Rights checks of a list and its form by access level, the empty-table
// questions, the list window's fit and the remembered browse places.
#include "ui/lists/browse_access.h"

#include <gtest/gtest.h>

#include "recfile/record_layer_fixture.h"

namespace orb::ui {
namespace {

using namespace orb::recfile;
using namespace orb::recfile::testing;

class BrowseAccess : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetBrowseAccess();
    OpenPartners(t);
  }
  void TearDown() override {
    ResetBrowseAccess();
    RecordLayerTest::TearDown();
  }
  void SetLevel(uint8_t level) {
    BrowseAccessHooks.Level.Set([level](uint16_t) { return level; });
  }
  void AddPartners(int n) {
    for (int i = 1; i <= n; ++i) {
      char code[12];
      snprintf(code, sizeof code, "%08d", i % 100000000);
      Add(t, Partner(code, "Firma " + std::to_string(i)));
    }
  }
  PRecordFile t = nullptr;
};

TEST_F(BrowseAccess, LevelsAllowAndRefuseEachOperation) {
  struct Case {
    uint8_t level;
    bool look, add, saveNew, saveExisting, formReadOnly, rebuild;
  };
  const Case cases[] = {
      {0, true, true, true, true, false, true},     {1, true, true, true, true, false, false},
      {2, true, false, false, false, true, false},  {3, true, true, true, false, false, false},
      {255, false, false, false, false, false, false},
  };
  AddPartners(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    SetLevel(c.level);
    reports.clear();
    EXPECT_EQ(BrowserAccessLevel(t) != kAccessDenied, c.look);
    EXPECT_EQ(MayAddRecords(t), c.add);
    EXPECT_EQ(NewRecordAllowed(t), c.add);
    t->UpdateMode = 0;
    EXPECT_EQ(SaveRecordAllowed(t), c.saveNew);
    t->UpdateMode = 1;
    t->BrowseCommand = 36;
    EXPECT_EQ(SaveRecordAllowed(t), c.saveExisting);
    if (!c.saveExisting) {
      EXPECT_EQ(t->BrowseCommand, 0);
    }
    EXPECT_EQ(FormReadOnly(t), c.formReadOnly);
    EXPECT_EQ(MayRebuild(t), c.rebuild);
    // Every refusal is reported with its action; nothing else is.
    const size_t refusals = size_t(!c.add) + size_t(!c.saveNew) + size_t(!c.saveExisting);
    EXPECT_EQ(reports.size(), refusals);
  }
}

TEST_F(BrowseAccess, NotAllowedReportNamesTheLevelAndTheAction) {
  SetLevel(2);
  t->Description = std::string("Odběratelé"_kam);
  EXPECT_FALSE(NewRecordAllowed(t));
  EXPECT_EQ(t->BrowseCommand, 4) << "an empty table closes the list";
  ASSERT_EQ(reports.size(), 1u);
  const std::string& r = reports[0];
  EXPECT_NE(r.find(std::string("Soubor : Odběratelé"_kam)), std::string::npos);
  EXPECT_NE(r.find(std::string("<\x03Čtení\x03> "_kam)), std::string::npos) << "the level text is trimmed";
  EXPECT_NE(r.find(std::string("<\x03Nový záznam\x03> "_kam)), std::string::npos);
  EXPECT_NE(r.find(std::string("~~\x01Pro provedení akce nemáte oprávnění\x01"_kam)), std::string::npos);
  EXPECT_EQ(MessageGlobals.MessageBoxHeightStep, 1);

  AddPartners(1);
  EXPECT_FALSE(NewRecordAllowed(t));
  EXPECT_EQ(t->BrowseCommand, 0) << "a table with records keeps the list open";
}

TEST_F(BrowseAccess, DeleteNeedsFullAccessAndAsksFirst) {
  AddPartners(3);
  OpenSelectionFile();
  std::string buffer(kPartnerLength, '\0');
  t->CurrentRecord = 2;
  SetLevel(1);
  EXPECT_FALSE(DeleteRecordAllowed(t, Img(buffer)));
  EXPECT_NE(reports.back().find(std::string("Zrušení záznamu"_kam)), std::string::npos);
  EXPECT_EQ(UsedRecordCount(t), 3);

  SetLevel(0);
  ScriptAnswers({true});
  EXPECT_TRUE(DeleteRecordAllowed(t, Img(buffer)));
  EXPECT_EQ(UsedRecordCount(t), 2);
  EXPECT_EQ(PendingAnswers(), 0u);
}

TEST_F(BrowseAccess, EmptyTableQuestionsAndReport) {
  t->Description = "Sklady";
  ScriptAnswers({true, false});
  EXPECT_TRUE(AskNewRecords(t));
  EXPECT_FALSE(AskImportRecords(t));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_NE(AskedQuestions()[0].find(std::string("V souboru nejsou žádné záznamy ~~\x02"
                                                 "Chcete pořizovat nové záznamy?"_kam)),
            std::string::npos);
  EXPECT_NE(AskedQuestions()[1].find("\x01" "Chcete importovat data ?"), std::string::npos);
  ReportEmptyFile(t);
  EXPECT_NE(reports.back().find(std::string("\x02V souboru nejsou žádné záznamy !"_kam)), std::string::npos);
}

TEST_F(BrowseAccess, ListWindowFitsBetweenRowFiveAndTheReservedRows) {
  struct Case {
    int bottom, height, rows;
    int result, listBottom, heightAfter;
  };
  const Case cases[] = {
      {22, 8, 25, 14, 14, 8},   // fits
      {22, 18, 25, 0, 22, 0},   // list would end above row 5
      {22, 0, 25, 0, 22, 0},    // list bottom 22 is below the last row 22 - 2
      {22, 2, 25, 20, 20, 2},   // exactly last row - 2
      {56, 10, 60, 46, 46, 10}, // a tall screen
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
  t->CurrentRecord = 3;
  RestoreBrowsePlace(t, Img(buffer));
  EXPECT_EQ(t->CurrentKey, 2);
  EXPECT_EQ(TrimRight(t->CurrentKeyText), "Firma 1");
  EXPECT_EQ(t->CurrentRecord, 1);
  CloseStationDiskFile();
}

TEST_F(BrowseAccess, WorkTableIsCreatedEmptyAndAFailureDisposesOfIt) {
  AddPartners(2);
  CloseRecordFile(t);
  DisposeRecordFile(t);
  PRecordFile work = nullptr;
  DescribePartners(work, "PARTNERS");
  ASSERT_TRUE(OpenBrowserFile(work));
  EXPECT_EQ(UsedRecordCount(work), 0) << "created anew";
  CloseBrowserFile(work);
  EXPECT_EQ(work, nullptr);

  PRecordFile bad = nullptr;
  DescribePartners(bad, "missing/folder/WORK");
  EXPECT_FALSE(OpenBrowserFile(bad));
  EXPECT_EQ(bad, nullptr);
}

}  // namespace
}  // namespace orb::ui
