// The names of the asset files by their codes, the period flag files and
// the closed-period lock.
#include "assets/core/asset_files.h"

#include <regex>

#include "assets_core_fixture.h"

namespace orb::assets::test {
namespace {

using AssetFilesTest = AssetsCoreTest;

// The expected names are spelled out for the period 03-24. A yearly name takes 24, as in MA_MAT24,
// a monthly one 0324, and code 31 the month after, 0424.
TEST_F(AssetFilesTest, NamesByCode) {
  const std::string asset = shell::GetAssetExchangeFolder();
  const std::string list = shell::GetListFolder();
  const std::string temp = shell::GetTempFolder();
  // Both sides of the comparisons build on this folder, so with an empty one the names would still
  // match and the folder part would go untested.
  ASSERT_FALSE(asset.empty());
  // Code 7 puts this number into its name as two digits, giving MAJET07.
  AssetReportNumber() = 7;
  struct {
    int code;
    std::string name;
  } const cases[] = {
      {0, shell::GetIniFolder() + "PODM_MAJ.INI"},
      {1, temp + "MA_MAT24"},
      {2, temp + "MA_POH24"},
      {3, temp + "MA_POM"},
      {4, asset + "EMA00020"},
      {5, asset + "AKT_0324.TXT"},
      {6, asset + "UZA_0324.TXT"},
      {7, list + "MAJET07" + shell::GetPeriodListExt()},
      {9, list + "MA_STAV" + shell::GetPeriodListExt()},
      {13, list + "MA_ODPI" + shell::GetPeriodListExt()},
      {15, asset + "MA_SKP24"},
      {16, asset + "MA_DRPO"},
      {22, asset + "MA_OS24"},
      {23, "MA_GSTAV"},
      {24, "MA_GPOHY"},
      {25, asset + "MA_POZN"},
      {26, asset + "MA_ARC24"},
      {28, list + "MA_KONT" + shell::GetPeriodListExt()},
      {29, asset + "MAJETEK.INS"},
      {30, asset + "MAJ_0324.INS"},
      {31, asset + "MAJ_0424.INS"},
      {32, asset + "MA_EVP24"},
  };
  // The streamed code tells which row failed, since the rows share one line.
  for (const auto& c : cases) EXPECT_EQ(AssetFileName(c.code), c.name) << c.code;
  // The same base name as code 1, but in the asset folder instead of the temporary one.
  EXPECT_EQ(AssetStateFileName(), asset + "MA_MAT24");
  EXPECT_EQ(AssetPeriodSnapshotName(), asset + "MA_M0324");
  EXPECT_EQ(AssetPostingFileName(), asset + "MA_UCTO");

  // December is followed by January of the next year; 12 by 13 when months
  // count up to 14.
  shell::Naming().UcetniObdobi = "12-24";
  EXPECT_EQ(AssetFileName(31), asset + "MAJ_0125.INS");
  EXPECT_EQ(AssetClosingSnapshotName(), asset + "MA_M1324");
  // In the tax-records mode the period part is the four-digit year.
  shell::Naming().TaxRecordsMode = true;
  EXPECT_EQ(AssetFileName(5), asset + "AKT_2024.TXT");
  EXPECT_EQ(AssetFileName(30), asset + "MAJ_2024.INS");
  shell::Naming().TaxRecordsMode = false;
  // Yearly posting rules from their first year on.
  shell::Naming().RocniUcty = true;
  // The first year counts itself: 2024 against the period 12-24 gives MA_UC24, while 2025 is still
  // ahead and leaves the plain MA_UCTO.
  shell::Naming().RocniUctyOd = 2024;
  EXPECT_EQ(AssetPostingFileName(), asset + "MA_UC24");
  shell::Naming().RocniUctyOd = 2025;
  EXPECT_EQ(AssetPostingFileName(), asset + "MA_UCTO");
}

TEST_F(AssetFilesTest, AnUnknownCodeEndsTheProgramWithAFailure) {
  for (int code : {-1, 33}) {
    // Emptied on each pass, so that the count of one below belongs to this code alone.
    warnings.clear();
    try {
      AssetFileName(code);
      // Reached only when the call returns instead of throwing ProgramHalt.
      ADD_FAILURE() << code;
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, 1);
    }
    // Fatal on purpose, because the next lines read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("GetFN"), std::string::npos);
    EXPECT_NE(warnings[0].find("Neznámý kód jména souboru"), std::string::npos);
  }
}

TEST_F(AssetFilesTest, ReplaceYearSuffixAndTempFileName) {
  // A suffix of 00 leaves the name as it is; otherwise the last two characters give way to the
  // first two digits, so 0512 also ends in 05.
  EXPECT_EQ(ReplaceYearSuffix("ORB.&NS", "00"), "ORB.&NS");
  EXPECT_EQ(ReplaceYearSuffix("ORB.&NS", "05"), "ORB.&05");
  EXPECT_EQ(ReplaceYearSuffix("ORB.&NS", "0512"), "ORB.&05");
  EXPECT_EQ(TempFileName(), "ORB_00.TMP");
}

TEST_F(AssetFilesTest, FlagFilesHaveTheirFourLinesAndTheLockSpeaksOnlyWhenClosed) {
  EXPECT_FALSE(AssetPeriodClosed());
  EXPECT_FALSE(AssetClosedPeriodLock());
  EXPECT_TRUE(warnings.empty());
  // Testing for a flag does not make the asset folder.
  EXPECT_FALSE(fs::exists(fs::path(dir) / "MAJ"));

  // Written only after the checks above, which need a period without flags and an asset folder
  // that does not exist yet.
  ASSERT_TRUE(WriteAssetUpdateFlag());
  ASSERT_TRUE(WriteAssetClosedFlag());
  struct {
    std::string name;
    const char* firstLine;
    std::string_view lastLine;
  } const flags[] = {
      {AssetFileName(5), R"(20\.03\.24  \d\d:\d\d:\d\d)", "Tento soubor označuje udělanou aktualizaci v období."_kam},
      {AssetFileName(6), R"(20\.03\.2024 \d\d:\d\d:\d\d)",
       "Tento soubor blokuje pořizování dat do již uzavřeného období."_kam},
  };
  for (const auto& f : flags) {
    SCOPED_TRACE(f.name);
    std::istringstream in(Bytes(f.name));
    std::vector<std::string> lines;
    // getline cuts at the line feed and leaves a carriage return, which is dropped here: "03-24\r"
    // becomes "03-24". A line without one is kept whole, as find then returns npos.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
    ASSERT_EQ(lines.size(), 4u);
    // The date is fixed but the time may be any digits. The update flag has a two-digit year and
    // two spaces, the closed flag a four-digit year and one.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(f.firstLine))) << lines[0];
    EXPECT_EQ(lines[1], "03-24");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], f.lastLine);
  }
  EXPECT_TRUE(AssetUpdateFlagExists());
  EXPECT_TRUE(AssetPeriodClosed());
  EXPECT_TRUE(AssetClosedPeriodLock());
  // One warning after three questions: only the lock speaks, while the two plain tests stay silent
  // even when the flag is there.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Období [03-24] je uzavřeno."), std::string::npos);
  EXPECT_NE(warnings[0].find("V uzavřeném období nelze provádět žádné změny."), std::string::npos);
  // Another period has flags of its own.
  shell::Naming().UcetniObdobi = "04-24";
  EXPECT_FALSE(AssetPeriodClosed());
  // The flag names follow the current period, so it must be 03-24 again before the deletes can
  // reach the files written above.
  shell::Naming().UcetniObdobi = "03-24";
  DeleteAssetClosedFlag();
  DeleteAssetUpdateFlag();
  EXPECT_FALSE(AssetPeriodClosed());
  EXPECT_FALSE(AssetUpdateFlagExists());
}

TEST_F(AssetFilesTest, AFlagThatCannotBeWrittenIsReportedAndAnswersFalse) {
  // A folder where the flag file should be.
  ASSERT_TRUE(fs::create_directories(platform::NativeFileName(AssetFileName(5))));
  EXPECT_FALSE(WriteAssetUpdateFlag());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Příznak aktualizace"), std::string::npos);
  // The message gives the file name without its folder.
  EXPECT_NE(warnings[0].find("Soubor  : AKT_0324.TXT"), std::string::npos);
}

TEST_F(AssetFilesTest, CopyOfATablePair) {
  const std::string asset = shell::GetAssetExchangeFolder();
  Write(platform::NativeFileName(asset + "MA_MAT24.DAT"), "data");
  // Both names go without an extension. The data file alone is enough for success.
  EXPECT_TRUE(CopyAssetTablePair(asset + "MA_MAT24", asset + "MA_M0324"));
  EXPECT_EQ(Bytes(asset + "MA_M0324.DAT"), "data");
  // No index to copy: the target keeps none, so its next open rebuilds it.
  EXPECT_FALSE(fs::exists(platform::NativeFileName(asset + "MA_M0324.IX")));
  // With no source data file the copy answers false.
  EXPECT_FALSE(CopyAssetTablePair(asset + "MA_NONE", asset + "MA_M0424"));
}

}  // namespace
}  // namespace orb::assets::test
