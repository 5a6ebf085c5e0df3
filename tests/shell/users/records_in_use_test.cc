// Records in use within one station: the identity of a mark, protection
// switched off, the holder's own marks, the exit clean-up's limit of 100
// examined marks, and the hooks the record layer calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "recfile/record_ops.h"
#include "shell/users/station_fixture.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;

class RecordsInUseTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    StartOptions().NetworkKind = nkMsNet;
    StartOptions().StationNumber = 3;
    StartOptions().StationSuffix = "03";
    StationIdentityHook.Set([] {
      TStationIdentity id;
      id.Station = "03";
      id.Workplace = "Fakturace";
      id.Operator = "Jana";
      id.Version = 1700;
      return id;
    });
    RecordProtectionSettingHook.Set([] { return true; });
    recfile::InitRecordFile(table);
    table->Name = dir.path() + "\\FAKTURYH";
    table->Description = "Vydané faktury"_kam;
    InitStationFile();
    ASSERT_TRUE(LoginStation());
  }
  void TearDown() override {
    recfile::DisposeRecordFile(table);
    TUsersTest::TearDown();
  }
  recfile::TRecordFile* At(int32_t record) {
    table->CurrentRecord = record;
    return table;
  }
  int32_t Marks() {
    TStationSession session;
    return recfile::KeyCount(StationState().File, kStationKeyInUse);
  }
  recfile::PRecordFile table = nullptr;
};

TEST_F(RecordsInUseTest, MarkIdentityIsTheFullPathAndTheFullRecordNumber) {
  const std::string path = dir.path() + "\\FAKTURYH";
  std::set<std::string> keys;
  for (const auto& [name, record] :
       std::vector<std::pair<std::string, int32_t>>{{path, 12},
                                                    {path, 123},
                                                    {path, 1},
                                                    {path, 0x10000 + 12},
                                                    {dir.path() + "\\FAKTURYR", 12},
                                                    {dir.path() + "\\ARCHIV\\FAKTURYH", 12},
                                                    {dir.path() + "\\FAKTURHY", 12}}) {
    const std::string key = InUseKeyOf(name, record);
    EXPECT_EQ(key.size(), size_t(kInUseKeyLength));
    EXPECT_TRUE(keys.insert(key).second) << name << " " << record;
  }
  // The same table however its path is spelled: case, separators, the folder.
  EXPECT_EQ(InUseKeyOf(path, 5), InUseKeyOf(common::KamUpCaseText(dir.path()) + "/fakturyh", 5));
  EXPECT_EQ(InUseTablePath(path), "\\FAKTURYH");
}

TEST_F(RecordsInUseTest, OwnMarkIsReportedWithThisStationsNames) {
  MarkRecordInUse(At(12));
  EXPECT_TRUE(IsRecordInUse(table->Name, 12));
  EXPECT_FALSE(IsRecordInUse(table->Name, 123));
  ScriptAnswers({false});
  EXPECT_TRUE(CheckRecordInUse(At(12)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Vydané faktury"));
  EXPECT_THAT(warnings[0], HasSubstr("03:Fakturace; Jana"));
  EXPECT_THAT(warnings[0], HasSubstr("Přístup zamítnut."));
  // The record layer asks through its hook.
  RecordInUseHooks();
  ScriptAnswers({false});
  EXPECT_TRUE(recfile::CheckRecordInUseHook(At(12)));
  EXPECT_FALSE(recfile::CheckRecordInUseHook(At(13)));
  // Marking again replaces the mark; releasing removes it.
  MarkRecordInUse(At(12));
  EXPECT_EQ(Marks(), 1);
  ReleaseRecordInUse(At(12));
  EXPECT_EQ(Marks(), 0);
  EXPECT_FALSE(CheckRecordInUse(At(12)));
}

// The program's hooks: the browse loop marks and releases through the
// station file, the browse rows ask by the table's path, and the warning
// and the question stand one and two levels lower.
TEST_F(RecordsInUseTest, BrowseLoopAndRowHooksReachTheStationFile) {
  RecordInUseHooks();
  InstallInUseRowTest();
  ui::MarkRecordInUseHook(At(7));
  EXPECT_EQ(Marks(), 1);
  ASSERT_TRUE(ui::BrowseRowsState().RecordInUseTest);
  EXPECT_TRUE(ui::BrowseRowsState().RecordInUseTest(table->Name, 7));
  EXPECT_FALSE(ui::BrowseRowsState().RecordInUseTest(table->Name, 8));
  std::vector<int> steps;
  WarningHook.Set([&](std::string_view) { steps.push_back(MessageGlobals.MessageBoxHeightStep); });
  WarningQuestionHook.Set([&](std::string_view) {
    steps.push_back(MessageGlobals.MessageBoxHeightStep);
    return true;  // "Ano": edit anyway
  });
  EXPECT_FALSE(CheckRecordInUse(At(7)));
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  ui::ReleaseRecordInUseHook(At(7));
  EXPECT_EQ(Marks(), 0);
  EXPECT_FALSE(ui::BrowseRowsState().RecordInUseTest(table->Name, 7));
  ui::ResetBrowseRowsState();
  ui::ResetBrowseLoop();
}

TEST_F(RecordsInUseTest, WithoutProtectionNothingIsMarked) {
  RecordProtectionSettingHook.Set([] { return false; });
  MarkRecordInUse(At(12));
  EXPECT_EQ(InUseKey(At(12)), "");
  RecordProtectionSettingHook.Set([] { return true; });
  EXPECT_EQ(Marks(), 0);
  EXPECT_FALSE(IsRecordInUse(table->Name, 12));
}

TEST_F(RecordsInUseTest, ExitOfOneOfSeveralStationsExaminesAtMostAHundredMarks) {
  // Another station is logged in (its record added by hand; it holds no
  // run marker, so only this station's login would clear it).
  {
    TStationSession session;
    TStationRecord other{};
    other.Station = "04";
    other.LoggedIn = 1;
    ASSERT_TRUE(recfile::AddRecordWithKeys(StationState().File, reinterpret_cast<const uint8_t*>(&other)));
  }
  ASSERT_FALSE(IsOnlyStation());
  // 120 marks of this station: the first 100 in key order go.
  for (int32_t r = 1; r <= 120; ++r) MarkRecordInUse(At(r));
  MarkRecordInUse(At(500));
  {
    TStationSession session;
    // One mark of station 04 stays whatever happens.
    ASSERT_TRUE(recfile::AddKeyEntry(StationState().File, InUseKeyOf(table->Name, 999), 4, kStationKeyInUse));
  }
  ASSERT_EQ(Marks(), 122);
  ClearInUseMarksAtExit();
  // Records 1..100 went; 101..120, 500 and station 04's mark are left.
  EXPECT_EQ(Marks(), 22);
  EXPECT_TRUE(IsRecordInUse(table->Name, 101));
  EXPECT_FALSE(IsRecordInUse(table->Name, 100));
  // The last station out clears the rest.
  {
    TStationSession session;
    TStationRecord probe{};
    probe.Station = "04";
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindRecordByKey(StationState().File, reinterpret_cast<uint8_t*>(&probe), n, kStationKeyAll));
    TStationRecord stored{};
    ASSERT_TRUE(recfile::ReadRecordAt(StationState().File, reinterpret_cast<uint8_t*>(&stored), n));
    TStationRecord out = stored;
    out.LoggedIn = 0;
    ASSERT_TRUE(recfile::UpdateRecord(StationState().File, reinterpret_cast<uint8_t*>(&stored),
                                      reinterpret_cast<uint8_t*>(&out), n));
  }
  ClearInUseMarksAtExit();
  EXPECT_EQ(Marks(), 0);
}

}  // namespace
}  // namespace orb::shell::test

namespace orb::shell::test {
namespace {

// While another open holds the station file, nothing is taken for granted:
// this station is not the only one, its exit clears no marks of others and
// a command that needs the others out does not run.
TEST_F(RecordsInUseTest, StationFileHeldElsewhereIsNeverTakenForAnEmptyNetwork) {
  MarkRecordInUse(At(12));
  recfile::PRecordFile other = nullptr;
  SetupStationFile(other);
  {
    // The station file's own names, as every station opens it.
    const recfile::TFileExtensionsScope names(StationFileExtensions());
    ASSERT_TRUE(recfile::ReopenRecordFile(other));  // another station holds it
  }
  EXPECT_FALSE(IsOnlyStation());
  EXPECT_TRUE(AskStationsToQuit(443, " Záloha dat "_kam));
  EXPECT_FALSE(AskStationsToQuit(100, " Faktury "));
  ClearInUseMarksAtExit();
  EXPECT_GT(clock.TotalSleptMs(), 0u);  // it waited for the other station, a bounded time
  recfile::CloseRecordFile(other);
  recfile::DisposeRecordFile(other);
  EXPECT_EQ(Marks(), 1);
  EXPECT_TRUE(LogHas("obsazen jinou stanicí"));
}

}  // namespace
}  // namespace orb::shell::test
