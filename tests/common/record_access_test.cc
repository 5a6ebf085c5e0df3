// Rights checks of a list and its form by access level, and the work
// tables of a list.
#include "common/record_access.h"

#include <gtest/gtest.h>

#include "common/record_access_fixture.h"

namespace orb::common {
namespace {

using namespace orb::common::record_access_tests;
using BrowseAccess = PartnerAccessTest;

TEST_F(BrowseAccess, LevelsAllowAndRefuseEachOperation) {
  struct Case {
    uint8_t level;
    bool look, add, saveNew, saveExisting, formReadOnly, rebuild;
  };
  // Level 0 allows everything and 1 all but the rebuild. Level 2 only reads, 3 adds records but
  // cannot change saved ones, and 255 refuses even a look. The form is read-only at level 2 alone,
  // not at 255.
  const Case cases[] = {
      {0, true, true, true, true, false, true},        {1, true, true, true, true, false, false},
      {2, true, false, false, false, true, false},     {3, true, true, true, false, false, false},
      {255, false, false, false, false, false, false},
  };
  AddPartners(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    SetLevel(c.level);
    reports.clear();
    EXPECT_EQ(BrowserAccessLevel(t) != kAccessDenied, c.look);
    // This question is silent, while NewRecordAllowed reports its refusal, so a forbidden addition
    // counts once in the total below.
    EXPECT_EQ(MayAddRecords(t), c.add);
    EXPECT_EQ(NewRecordAllowed(t), c.add);
    // UpdateMode 0 saves a new record and any right to add is enough; 1 saves an existing one,
    // which level 3 refuses.
    t->UpdateMode = 0;
    EXPECT_EQ(SaveRecordAllowed(t), c.saveNew);
    t->UpdateMode = 1;
    // A non-zero command is set first, so that its reset to 0 by a refused save can be seen.
    t->BrowseCommand = 36;
    EXPECT_EQ(SaveRecordAllowed(t), c.saveExisting);
    if (!c.saveExisting) {
      EXPECT_EQ(t->BrowseCommand, 0);
    }
    EXPECT_EQ(FormReadOnly(t), c.formReadOnly);
    EXPECT_EQ(MayRebuild(t), c.rebuild);
    // Every refusal is reported with its action; nothing else is.
    const size_t refusals = size_t(!c.add) + size_t(!c.saveNew) + size_t(!c.saveExisting);
    // Levels 0 and 1 give no report, level 3 gives one, and levels 2 and 255 give three each.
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
  // The refusal comes before any question, so no answer is scripted for it.
  EXPECT_FALSE(DeleteRecordAllowed(t, Img(buffer)));
  EXPECT_NE(reports.back().find(std::string("Zrušení záznamu"_kam)), std::string::npos);
  EXPECT_EQ(UsedRecordCount(t), 3);

  SetLevel(0);
  ScriptAnswers({true});
  // The call does more than check: once the question is answered with yes it deletes the record,
  // and the count drops from 3 to 2. No pending answer shows that the question was really asked.
  EXPECT_TRUE(DeleteRecordAllowed(t, Img(buffer)));
  EXPECT_EQ(UsedRecordCount(t), 2);
  EXPECT_EQ(PendingAnswers(), 0u);
}

TEST_F(BrowseAccess, WorkTableIsCreatedEmptyAndAFailureDisposesOfIt) {
  AddPartners(2);
  CloseRecordFile(t);
  DisposeRecordFile(t);
  // The tables live in the fixture's slots: its tear-down looks at every
  // table it described.
  PRecordFile& work = Slot();
  DescribePartners(work, "PARTNERS");
  // OpenBrowserFile creates its table, so the count is 0 although partners were added before.
  ASSERT_TRUE(OpenBrowserFile(work));
  EXPECT_EQ(UsedRecordCount(work), 0) << "created anew";
  CloseBrowserFile(work);
  EXPECT_EQ(work, nullptr);

  PRecordFile& bad = Slot();
  DescribePartners(bad, "missing/folder/WORK");
  // The folder does not exist, so creation fails. The pointer is then already null, and the caller
  // has nothing to close.
  EXPECT_FALSE(OpenBrowserFile(bad));
  EXPECT_EQ(bad, nullptr);
}

}  // namespace
}  // namespace orb::common
