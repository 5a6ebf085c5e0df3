#include "recfile/user_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

class UserEnv : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    UserEnvironmentFileHook.Set([this] { return Path("EA_00000"); });
    DiskIdentityHook.Set([this] { return disk; });
    OpenPartners(t);
    for (int i = 1; i <= 20; ++i) {
      char code[9];
      snprintf(code, sizeof code, "%08d", i);
      Add(t, Partner(code, "N"));
    }
    t->KeepPlace = 1;
  }
  TRecordFile* Env() { return UserEnvState.UserEnvironment; }
  // The raw 67-byte slot n of the environment's data file.
  std::string Slot67(int n) { return FileBytes("EA_00000.DAT").substr(size_t(n) * 67, 67); }
  void Place(TRecordFile* table, int32_t record, uint16_t row) {
    table->CurrentRecord = record;
    table->CurrentKey = 2;
    table->WindowRow = row;
    table->FirstColumn = 3;
    table->WindowHeight = 4;
    table->PlaceWord = 0x1234;
    table->PlaceTexts = {"jedna", "dva", "tri-ctyri-pet-sest"};
  }
  uint32_t disk = 0xA1B2C3D4;
  PRecordFile t = nullptr;
};

TEST_F(UserEnv, TheFirstStartMakesTheFileWithOnlyTheDiskRecord) {
  OpenStationDiskFile();
  ASSERT_TRUE(UserEnvState.UserEnvironmentOpen);
  EXPECT_EQ(UsedRecordCount(Env()), 1);
  EXPECT_EQ(Env()->Description, std::string("Uživatelské prostředí"_kam));
  const std::string r = Slot67(1);
  EXPECT_EQ(r.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(r.substr(4, 9), std::string("\x08"
                                        "DISK_NUM"));
  EXPECT_EQ(GetLE32(r.data() + 13), disk);
  // Opening again on the same disk keeps the file.
  CloseStationDiskFile();
  EXPECT_FALSE(UserEnvState.UserEnvironmentOpen);
  OpenStationDiskFile();
  EXPECT_EQ(UsedRecordCount(Env()), 1);
}

TEST_F(UserEnv, AFileThatCannotBeMadeEndsTheProgramWith501) {
  UserEnvironmentFileHook.Set([this] { return Path("missing/folder/EA_00000"); });
  try {
    OpenStationDiskFile();
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 501);
  }
  EXPECT_FALSE(UserEnvState.UserEnvironmentOpen);
}

TEST_F(UserEnv, APlaceIsKeptInItsRecordAndRestored) {
  OpenStationDiskFile();
  Place(t, 7, 5);
  SyncStationDiskRecord(t, true);
  ASSERT_EQ(UsedRecordCount(Env()), 2);
  FlushRecordFile(Env());
  const std::string r = Slot67(2);
  EXPECT_EQ(r.substr(4, 9), std::string("\x08PARTNERS"));
  EXPECT_EQ(GetLE32(r.data() + 13), 7u);
  EXPECT_EQ(GetLE16(r.data() + 17), 2);
  EXPECT_EQ(GetLE16(r.data() + 19), 5);
  EXPECT_EQ(GetLE16(r.data() + 21), 3);
  EXPECT_EQ(GetLE16(r.data() + 23), 4);
  EXPECT_EQ(GetLE16(r.data() + 25), 0x1234);
  EXPECT_EQ(uint8_t(r[27]), 0);
  EXPECT_EQ(r.substr(28, 6), std::string("\x05jedna"));
  EXPECT_EQ(r.substr(41, 4), std::string("\x03"
                                         "dva"));
  EXPECT_EQ(r.substr(54, 13), std::string("\x0Ctri-ctyri-pe"));
  // A second save rewrites the same record.
  Place(t, 8, 6);
  SyncStationDiskRecord(t, true);
  EXPECT_EQ(UsedRecordCount(Env()), 2);

  Place(t, 1, 1);
  t->FirstColumn = t->WindowHeight = t->PlaceWord = 0;
  t->PlaceTexts = {};
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 8);
  EXPECT_EQ(t->WindowRow, 6);
  EXPECT_EQ(t->FirstColumn, 3);
  EXPECT_EQ(t->PlaceTexts[2], "tri-ctyri-pe");
  // KeepCurrent leaves the record, key and row.
  Place(t, 2, 9);
  t->FirstColumn = 0;
  t->KeepCurrent = 1;
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 2);
  EXPECT_EQ(t->WindowRow, 9);
  EXPECT_EQ(t->FirstColumn, 3);
}

TEST_F(UserEnv, VariantsAreSeparateRecordsAndKeepPlaceOffTouchesNothing) {
  OpenStationDiskFile();
  Place(t, 3, 1);
  SyncStationDiskRecord(t, true);
  t->PlaceVariant = 1;
  Place(t, 4, 2);
  SyncStationDiskRecord(t, true);
  EXPECT_EQ(UsedRecordCount(Env()), 3);
  int32_t n = 0;
  EXPECT_TRUE(FindKeyExact(Env(), std::string("PARTNERS") + '\x01', n, 1));
  EXPECT_TRUE(FindKeyExact(Env(), std::string("PARTNERS") + '\x00', n, 1));
  t->PlaceVariant = 0;
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 3);
  t->KeepPlace = 0;
  Place(t, 5, 5);
  SyncStationDiskRecord(t, true);
  EXPECT_EQ(UsedRecordCount(Env()), 3);
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 5);
}

TEST_F(UserEnv, APlaceBeyondTheEndOfTheTableIsIgnored) {
  OpenStationDiskFile();
  Place(t, 21, 5);  // slots 0 ... 20
  SyncStationDiskRecord(t, true);
  Place(t, 1, 1);
  t->FirstColumn = 0;
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 1);
  EXPECT_EQ(t->FirstColumn, 0);
}

TEST_F(UserEnv, AnotherDiskDropsEveryPlace) {
  OpenStationDiskFile();
  Place(t, 7, 5);
  SyncStationDiskRecord(t, true);
  CloseStationDiskFile();
  disk = 6;
  OpenStationDiskFile();
  EXPECT_EQ(UsedRecordCount(Env()), 1);
  Place(t, 1, 1);
  SyncStationDiskRecord(t, false);
  EXPECT_EQ(t->CurrentRecord, 1);
}

TEST_F(UserEnv, OlderRecordsConvertToTheDeclaredLength) {
  uint8_t old[80] = {}, out[67];
  std::memset(out, 0xEE, sizeof out);
  old[4] = 3;
  uint16_t length = 30;
  ASSERT_TRUE(ConvertEnvironmentRecord(old, out, length));
  EXPECT_EQ(out[4], 3);
  EXPECT_EQ(out[66], 0);
  old[0] = 1;
  EXPECT_FALSE(ConvertEnvironmentRecord(old, out, length));
}

TEST_F(UserEnv, NamesOfNetworkKindsAndStationFiles) {
  const char* names[] = {"Local ", "Novell", "Ms-Net", ""};
  for (uint8_t k = 0; k < 4; ++k) {
    std::string s;
    NetworkKindName(s, k);
    EXPECT_EQ(s, names[k]);
  }
  std::string s;
  UserFileBaseStem(s);
  EXPECT_EQ(s, "EA_00000");
  SelectionFileStem(s);
  EXPECT_EQ(s, "SELECT");
  ProgramDirectoryHook.Set([] { return std::string("C:\\ORB\\"); });
  StationNetFileName(s);
  EXPECT_EQ(s, "C:\\ORB\\AAA__NET");
}

TEST_F(UserEnv, ANetworkKindThatCannotBeServedEndsTheProgram) {
  ASSERT_TRUE(CloseRecordFile(t));
  EngineDone();
  RecordLayer.NetworkKind = 1;  // Novell: not available in this build
  try {
    InitNetworkOrHalt(0x4001FFE0, 0);
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Contains(reports[0], Kam("Síťové prostředí")));
  EXPECT_TRUE(Contains(reports[0], "[\x03Novell\x03]."));
  ASSERT_FALSE(logLines.empty());
  EXPECT_TRUE(Contains(logLines.back(), "Chyba : ["));
  RecordLayer.NetworkKind = 0;
  InitNetworkOrHalt(0x4001FFE0, 0);
  EXPECT_TRUE(EngineStarted());
}

}  // namespace
}  // namespace orb::recfile::testing
