// The disk clean-up and the archive moves: the directory search's masks, the
// empty record file, the clean-up by moving and by deleting with its three
// reports, the kind remembered in ORB.INI, and the move of other years'
// period files to the archive and back.
#include "service/core/disk_cleanup.h"

#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "exchange/core/disk_copies.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "service/core/data_backup.h"
#include "service/screens/disk_cleanup_screen.h"
#include "service/service_fixture.h"

namespace orb::service::test {
namespace {

class DiskCleanUpTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkDosRegions, 64), 8);
    QuestionHook.Set([](std::string_view) { return true; });
    trash = fs::path(platform::NativeFileName(shell::GetTrashFolder()));
    archive = fs::path(platform::NativeFileName(shell::GetArchiveFolder()));
    fs::create_directories(trash);
    fs::create_directories(archive);
  }
  void TearDown() override {
    exchange::MediumSpaceHook.Reset();
    ServiceTest::TearDown();
  }
  // A data file's information record: record length, key count, highest.
  static std::string Header(int32_t length, int32_t keys, int32_t highest) {
    std::string h(21, '\0');
    auto put = [&h](size_t at, int32_t v) {
      for (int i = 0; i < 4; ++i) h[at + size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    put(0, -1);
    put(8, highest);
    put(12, length);
    put(16, keys);
    return h;
  }
  bool RunWithStart(bool (*run)()) {
    Keys().Key(kKeyEnter);
    return run();
  }
  fs::path trash, archive;
};

TEST_F(DiskCleanUpTest, TheMasksOfTheDirectorySearch) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"FAKTUR.DAT", "*.DAT", true},
      {"faktur.dat", "*.DAT", true},
      {"FAKTUR.IX", "*.DAT", false},
      {"SESTAVA.F01", "SESTAVA.F??", true},
      {"SESTAVA.F1", "SESTAVA.F??", true},
      {"SESTAVAX.F01", "SESTAVA.F??", false},
      {"A120SEST.TXT", "A??0????.*", true},
      {"A121SEST.TXT", "A??0????.*", false},
      {"DOFA.X", "DOFA.*", true},
      {"X.$01", "*.$??", true},
      {"README", "*.*", true},
      {"UHR0324R.DAT", "UHR?????.*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(NameMatchesDosMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(DiskCleanUpTest, AnEmptyRecordFile) {
  const struct {
    int32_t length, keys, highest;
    bool empty;
  } cases[] = {{21, 3, 0, true}, {400, 100, 0, true}, {20, 3, 0, false}, {400, 101, 0, false}, {400, 3, 1, false}};
  for (const auto& c : cases) {
    Write(dir / "T.DAT", Header(c.length, c.keys, c.highest));
    EXPECT_EQ(IsEmptyRecordFile(shell::GetWorkingFolder() + "T.DAT"), c.empty) << c.length << " " << c.keys;
  }
  Write(dir / "T.DAT", "short");
  EXPECT_FALSE(IsEmptyRecordFile(shell::GetWorkingFolder() + "T.DAT"));
}

TEST_F(DiskCleanUpTest, NothingToCleanIsReported) {
  Write(dir / "FULL.DAT", Header(100, 2, 5));
  EXPECT_TRUE(RunWithStart(CleanUpDisk));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("Na disku nebyl nalezen žádný vhodný soubor pro úklid."), std::string::npos)
      << reports.back();
  EXPECT_TRUE(fs::exists(dir / "FULL.DAT"));
}

TEST_F(DiskCleanUpTest, MovingCountsTheFilesAndDeletingTheFreedSpace) {
  // Kind 0 (the default): moved into the removed-files folder; the space on
  // the same file system does not grow, the report counts the files.
  Write(dir / "EMPTY.DAT", Header(50, 2, 0));
  Write(dir / "EMPTY.IX", std::string(1024, 'i'));
  Write(dir / "ERRORS.TXT", "old");
  Write(dir / "FULL.DAT", Header(100, 2, 5));
  // The free space as a move on one file system leaves it (other programs
  // on the machine change the real one meanwhile).
  exchange::MediumSpaceHook.Set([](const std::string&) { return exchange::TMediumSpace{1 << 30, 100000}; });
  EXPECT_TRUE(RunWithStart(CleanUpDisk));
  EXPECT_NE(reports.back().find("Do záložního adresáře bylo přesunuto 3 souborů."), std::string::npos)
      << reports.back();
  EXPECT_FALSE(fs::exists(dir / "EMPTY.DAT"));
  EXPECT_TRUE(fs::exists(trash / "EMPTY.DAT"));
  EXPECT_TRUE(fs::exists(trash / "EMPTY.IX"));
  EXPECT_TRUE(fs::exists(trash / "ERRORS.TXT"));
  EXPECT_TRUE(fs::exists(dir / "FULL.DAT"));

  // Kind 1, remembered in ORB.INI: deleted, and the freed kilobytes told.
  SaveCleanUpKind(ckDeleteFiles);
  EXPECT_EQ(LoadCleanUpKind(), ckDeleteFiles);
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetIniFolder() + "ORB.INI");
  EXPECT_EQ(PlainMessageText(common::ReadIniValue(ini, "Úklid disku"_kam, "Typ úklidu"_kam, "")), "zrušení souborů");
  Write(dir / "EMPTY2.DAT", Header(50, 2, 0));
  int calls = 0;
  exchange::MediumSpaceHook.Set([&calls](const std::string&) {
    return exchange::TMediumSpace{1 << 30, (calls++ == 0 ? 100000 : 100000 + 5 * 1024)};
  });
  EXPECT_TRUE(RunWithStart(CleanUpDisk));
  EXPECT_NE(reports.back().find("Na disku bylo uvolněno celkem 5 kB."), std::string::npos) << reports.back();
  EXPECT_FALSE(fs::exists(dir / "EMPTY2.DAT"));
  EXPECT_FALSE(fs::exists(trash / "EMPTY2.DAT"));
  EXPECT_EQ(LoadCleanUpKind(), ckDeleteFiles);
}

TEST_F(DiskCleanUpTest, OtherYearsGoToTheArchiveAndComeBack) {
  for (const char* f : {"UHR0324R.DAT", "UHR1123R.DAT", "DOK0323H.DAT", "FAKT23H.DAT", "SK_POH23.DAT", "DODL24H.DAT"})
    Write(dir / f, f);
  EXPECT_EQ(FilesToMove(1, shell::GetWorkingFolder(), "24"),
            (std::vector<std::string>{"UHR1123R.DAT", "DOK0323H.DAT", "FAKT23H.DAT", "SK_POH23.DAT"}));
  Keys().Key(kKeyEnter);
  EXPECT_TRUE(MoveFilesToArchive(1));
  EXPECT_TRUE(fs::exists(dir / "UHR0324R.DAT"));
  EXPECT_TRUE(fs::exists(archive / "UHR1123R.DAT"));
  EXPECT_FALSE(fs::exists(dir / "UHR1123R.DAT"));
  EXPECT_NE(reports.back().find("Do adresáře bylo přesunuto 4 souborů."), std::string::npos) << reports.back();

  // Back with the period 11-23: that year's files of the first seven
  // families; nothing of the year 22.
  shell::Naming().UcetniObdobi = "11-23";
  Keys().Key(kKeyEnter);
  EXPECT_TRUE(MoveFilesToArchive(2));
  for (const char* f : {"UHR1123R.DAT", "DOK0323H.DAT", "FAKT23H.DAT", "SK_POH23.DAT"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  EXPECT_EQ(shell::Naming().UcetniObdobi, "11-23");
  shell::Naming().UcetniObdobi = "03-24";
  Keys().Key(kKeyEnter);
  EXPECT_TRUE(MoveFilesToArchive(2));
  EXPECT_NE(reports.back().find("Na disku nebyl nalezen žádný vhodný soubor pro přesun dat."), std::string::npos);
}

}  // namespace
}  // namespace orb::service::test
