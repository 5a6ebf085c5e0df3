/*
 * Checks the control record of a table without adding any records: its defaults, its allocated and
 * closed states, and the helpers for table numbers, key text, deleted marks, links, write sections
 * and retries. The fixture starts an engine over a fresh folder for each test and captures
 * warnings, so a test can count the reports a call made. Tests that need an open table describe
 * the fixture's partner table first.
 */
#include "recfile/record_file.h"

#include <gtest/gtest.h>

#include <string>

#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

class RecordFile : public RecordLayerTest {};

TEST_F(RecordFile, InitGivesTheDefaults) {
  // Set before InitRecordFile, which takes Shared from it: 1 gives Shared 1 here, and 0 gives
  // Shared 0 for the second record below.
  RecordLayer.NetworkModeSwitch = 1;
  PRecordFile& t = Slot();
  InitRecordFile(t);
  // Registers the variable's address, so TearDown closes and disposes the record. Slot() keeps its
  // variables in a deque, where later push_backs leave this reference valid.
  owned.push_back(&t);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Magic, 0x4321);
  EXPECT_EQ(t->CurrentKey, 1);
  EXPECT_EQ(t->RecordLength, 21);
  EXPECT_EQ(t->Shared, 1) << "station mode /E";
  EXPECT_EQ(t->Temporary, 0);
  EXPECT_TRUE(t->LowKey.empty());
  EXPECT_EQ(t->HighKey, std::string(1, '\xFF'));
  EXPECT_EQ(t->DeleteMethod, &DeleteRecordWithKeys);
  EXPECT_EQ(t->ConvertRecord, &CopyLiveRecord);
  const uint8_t image[21] = {};
  EXPECT_TRUE(t->CanDelete(image));
  EXPECT_TRUE(t->CanDeleteRecord(image));
  EXPECT_EQ(t->TextReader(image), nullptr);
  EXPECT_FALSE(t->ListPrintRecord(t, image));
  // Starts non-empty, so the check proves that the default builder clears the key.
  std::string key = "x";
  t->KeyBuilder(key, image, 1);
  EXPECT_TRUE(key.empty());
  TKeyDescriptors d{};
  d[3].length = 9;
  t->DescribeKeys(d);
  EXPECT_EQ(d[3].length, 0);
  RecordLayer.NetworkModeSwitch = 0;
  PRecordFile& local = Slot();
  InitRecordFile(local);
  owned.push_back(&local);
  EXPECT_EQ(local->Shared, 0);
}

TEST_F(RecordFile, AllocationStates) {
  // A plain local that is not in owned, so the test must dispose of it itself.
  PRecordFile t = nullptr;
  EXPECT_FALSE(IsRecordFileAllocated(t));
  EXPECT_TRUE(IsRecordFileClosed(t));
  DisposeRecordFile(t);  // nil: nothing
  InitRecordFile(t);
  EXPECT_TRUE(IsRecordFileAllocated(t));
  EXPECT_TRUE(IsRecordFileClosed(t));
  t->Magic = 0;
  EXPECT_FALSE(IsRecordFileAllocated(t)) << "not a control record";
  DisposeRecordFile(t);
  EXPECT_EQ(t, nullptr);
  EXPECT_FALSE(IsRecordFileAllocated(t));
}

TEST_F(RecordFile, TableNumbersWeighTheFirstEightCharacters) {
  struct TCase {
    const char* name;
    int32_t number;
  };
  // The first character weighs nothing, so "A" gives 0, while "AB" gives 66 * 10 = 660. Folder and
  // extension don't count, nor do characters after the eighth.
  const TCase cases[] = {
      {"A", 0},
      {"AB", 660},
      {"C:\\DATA\\AB.DAT", 660},
      {"/data/unit/AB", 660},
      {"ABCDEFGH", 66 * 10 + 67 * 50 + 68 * 100 + 69 * 500 + 70 * 1000 + 71 * 5000 + 72 * 10000},
      {"ABCDEFGHXYZ", 66 * 10 + 67 * 50 + 68 * 100 + 69 * 500 + 70 * 1000 + 71 * 5000 + 72 * 10000},
      {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(TableNumberOfName(c.name), c.number) << c.name;
}

void LongKeyBuilder(std::string& r, const uint8_t*, int) { r = std::string(80, 'K'); }

TEST_F(RecordFile, KeysAreCutTo68Characters) {
  std::string key;
  const uint8_t image[21] = {};
  BuildKeyString(key, LongKeyBuilder, image, 1);
  EXPECT_EQ(key, std::string(68, 'K'));
  // The key still holds 68 characters from the call above; a null builder must empty it.
  BuildKeyString(key, nullptr, image, 1);
  EXPECT_TRUE(key.empty());
}

TEST_F(RecordFile, CopyLiveRecordDropsDeletedRecords) {
  // The first four bytes decide: all zero means live, and the 7 marks the second image as deleted.
  uint8_t live[8] = {0, 0, 0, 0, 1, 2, 3, 4}, dead[8] = {7, 0, 0, 0, 1, 2, 3, 4}, out[8] = {};
  uint16_t length = 8;
  EXPECT_TRUE(CopyLiveRecord(live, out, length));
  EXPECT_EQ(out[7], 4);
  EXPECT_FALSE(CopyLiveRecord(dead, out, length));
  EXPECT_TRUE(IsPointerSet(dead));
  EXPECT_TRUE(IsPointerNil(live));
}

TEST_F(RecordFile, LinkedTables) {
  PRecordFile& master = Slot();
  PRecordFile& detail = Slot();
  DescribePartners(master, "HEAD");
  DescribePartners(detail, "LINES");
  EXPECT_FALSE(CheckRecordFilesLinked(detail, master));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], "Soubory nejsou propojeny !"));
  LinkRecordFiles(detail, master);
  EXPECT_TRUE(CheckRecordFilesLinked(detail, master));
  ClearOpenModeFlags(master);
  EXPECT_EQ(master->Shared, 0);
}

TEST_F(RecordFile, WriteSectionsNestAndABeginOnAClosedTableFails) {
  PRecordFile& t = Slot();
  DescribePartners(t);
  BeginRecordFileWrite(t);
  EXPECT_FALSE(EngineStatus().ok);
  // The failed begin left the nesting at 0, so it needs no matching end.
  EXPECT_EQ(t->WriteNesting, 0);
  ASSERT_TRUE(OpenRecordFile(t));
  BeginRecordFileWrite(t);
  BeginRecordFileWrite(t);
  EXPECT_EQ(t->WriteNesting, 2);
  EndRecordFileWrite(t);
  EXPECT_EQ(t->WriteNesting, 1);
  // A failure inside the section stays in the status after the end.
  SetEngineError(10230);
  EndRecordFileWrite(t);
  EXPECT_EQ(t->WriteNesting, 0);
  EXPECT_EQ(EngineStatus().error, 10230);
}

TEST_F(RecordFile, TheRetryDecisionIsQuietOnNotFoundAndReportsOtherFailures) {
  PRecordFile& t = Slot();
  OpenPartners(t);
  SetEngineError(10200);
  EXPECT_FALSE(RetryAfterLockFailure(t));
  EXPECT_TRUE(warnings.empty());
  SetEngineError(10140);
  EXPECT_FALSE(RetryAfterLockFailure(t));
  // The list was not cleared in between, so a count of 1 belongs to 10140 alone.
  EXPECT_EQ(warnings.size(), 1u);
  ResetEngineStatus();
  EXPECT_FALSE(RetryAfterLockFailure(t));
}

}  // namespace
}  // namespace orb::recfile::testing
