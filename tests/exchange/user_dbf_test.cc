/*
 * Exports the user record to DBF files in a temporary folder and reads them back, through an
 * outside Python reader and through TDbfFile. The fixture fills the shared user, installation and
 * settings records with known values. InstallUserRecordDbf ties the export to SaveUserRecord, so
 * two tests produce the file by saving, while WriteUserRecordDbf is called directly for the other
 * field structure. Failures show up as texts gathered from WarningHook. The records and hooks
 * outlive a single test, so they are reset before and after each one.
 */
#include "exchange/core/user_dbf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_file.h"
#include "exchange/exchange_util.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/startup/startup.h"
#include "records/shell/user_record.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;

class UserDbfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetDbfCodePageState();
    shell::ResetStartupState();
    shell::SetProgramDirectoryOverride(dir.path());
    shell::ResetInstallationState();
    shell::ResetUserRecord();
    shell::ResetGlobalSettings();
    shell::UserRecordSavedHook.Reset();
    shell::ExportUserRecordDbfHook.Reset();
    // The lambda holds the fixture's address, so it must be gone before the fixture is; TearDown
    // resets the program hooks for that.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ProgramLogHook.Set([](std::string_view) {});

    shell::TUserRecord& u = shell::UserRecord();
    u.Ico = "12345678";
    u.Dic = "CZ12345678";
    u.Nazev1 = "Zemědělské družstvo Údolí nad Řekou"_kam;  // 35 characters, cut to 30
    u.Obec = "Žďár nad Sázavou"_kam;
    u.CisloInstalace = 7;
    u.TypUzivatele = 2;
    u.IdOkresu = 3702;
    u.Poznamka = "poznámka"_kam;
    // The period is month and two-digit year: "03-07" comes out as AKT_OBDOBI 03-2007, AKT_MESIC 3
    // and AKT_ROK 2007.
    shell::InstallationRecord().UcetniObdobi = "03-07";
    shell::GlobalSettings().Firm.EMail = "info@druzstvo.cz";
    shell::GlobalSettings().Firm.TxtPole[0] = "Banka"_kam;
    // The file written on a save follows this setting, so its dump is read as cp1250. The direct
    // call further down passes its own code page and is read as cp852.
    shell::GlobalSettings().KodRB_Data = common::cpWindows;
  }
  void TearDown() override {
    shell::UserRecordSavedHook.Reset();
    shell::ExportUserRecordDbfHook.Reset();
    shell::SetProgramDirectoryOverride("");
    shell::ResetUserRecord();
    ResetDbfCodePageState();
    ResetProgramHooks();
    SetHaltThrows(false);
  }
  std::string MirrorPath() const { return shell::NativePath(shell::GetStatementDataFolder() + "UZIVATEL.DBF"); }

  TTempDir dir;
  std::vector<std::string> warnings;
};

TEST_F(UserDbfTest, EverySaveOfTheUserRecordWritesUzivatelDbf) {
  InstallUserRecordDbf();
  shell::SaveUserRecord();
  // warnings[0] is evaluated only when the assertion fails, which is when the list has an entry.
  ASSERT_TRUE(warnings.empty()) << warnings[0];
  std::string path = MirrorPath();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;

  std::string out = RunOracle("dbfread_dump.py", {path, "cp1250"});
  const char* fields =
      "F ICODODAV C 8 0\nF DICDODAV C 16 0\nF NAZDODA1 C 30 0\nF NAZDODA2 C 30 0\nF NAZDODA3 C 30 0\n"
      "F OBECDODA C 20 0\nF PSCDODAV C 5 0\nF TELUZIV C 15 0\nF FAXUZIV C 15 0\nF CISINST N 3 0\n"
      "F NAZEVSTAN C 30 0\nF AKT_OBDOBI C 7 0\nF AKT_MESIC N 2 0\nF AKT_ROK N 4 0\nF MISTO C 50 0\n"
      "F SPIS C 50 0\nF EMAIL C 40 0\nF WWW C 40 0\nF TXTPOLE1 C 20 0\nF TXTDATA1 C 35 0\nF TXTPOLE2 C 20 0\n"
      "F TXTDATA2 C 35 0\nF TXTPOLE3 C 20 0\nF TXTDATA3 C 35 0\n";
  // Comparing the start of the dump pins the order, type, width and decimals of the fields; the
  // record lines are searched for separately.
  EXPECT_EQ(out.substr(0, std::string(fields).size()), fields);
  // Cutting the 35-character name to 30 leaves "Zemědělské družstvo Údolí nad" and one blank; the
  // dump shows 29 characters because trailing blanks are dropped.
  for (const char* line :
       {"R 0 ICODODAV 12345678\n", "R 0 NAZDODA1 Zemědělské družstvo Údolí nad\n", "R 0 OBECDODA Žďár nad Sázavou\n",
        "R 0 PSCDODAV \n", "R 0 CISINST 7\n", "R 0 AKT_OBDOBI 03-2007\n", "R 0 AKT_MESIC 3\n", "R 0 AKT_ROK 2007\n",
        "R 0 EMAIL info@druzstvo.cz\n", "R 0 TXTPOLE1 Banka\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
  }
  EXPECT_EQ(out.find("R 1 "), std::string::npos) << "one record";

  // The next save carries the change.
  shell::UserRecord().Obec = "Brno";
  shell::SaveUserRecord();
  // The new town stands in record 0, so a second save replaces the record instead of adding one
  // behind it.
  out = RunOracle("dbfread_dump.py", {path, "cp1250"});
  EXPECT_NE(out.find("R 0 OBECDODA Brno\n"), std::string::npos) << out;
}

TEST_F(UserDbfTest, FullStructureAndAFileThatCannotBeCreated) {
  std::string folder = dir.path() + "/export";
  std::filesystem::create_directory(folder);
  // Passing false picks the structure that has TYPUZIV, IDOKRESU and POZNAMKA and lacks the AKT_
  // fields.
  ASSERT_TRUE(WriteUserRecordDbf(folder, "UZIV.DBF", false, common::cpLatin2));
  std::string out = RunOracle("dbfread_dump.py", {folder + "/UZIV.DBF", "cp852"});
  for (const char* line : {"F TYPUZIV N 3 0\n", "F UZIVDAXO C 11 0\n", "F IDOKRESU N 5 0\n", "F VZKAZ C 40 0\n",
                           "R 0 TYPUZIV 2\n", "R 0 IDOKRESU 3702\n", "R 0 POZNAMKA poznámka\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
  }
  EXPECT_EQ(out.find("AKT_OBDOBI"), std::string::npos);
  // Numbers stand right-aligned in their fields.
  TDbfFile f(folder + "/UZIV.DBF");
  f.DbfOpen();
  // DbfOpen returns nothing to check here, so the stored error is taken before a field is read.
  ASSERT_EQ(f.DbfTakeError(), 0);
  // IDOKRESU is 5 wide, so 3702 gets one leading blank; CISINST is 3 wide, so 7 gets two.
  EXPECT_EQ(f.DbfGetFieldText("IDOKRESU"), " 3702");
  EXPECT_EQ(f.DbfGetFieldText("CISINST"), "  7");

  // A folder standing where the file should be: the DBF error box, and
  // saving the user record goes on.
  std::filesystem::create_directories(MirrorPath());
  InstallUserRecordDbf();
  shell::SaveUserRecord();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Soubor  : [UZIVATEL.DBF]"), std::string::npos) << warnings[0];
  // This file in the program directory shows that the record itself was saved although its export
  // failed.
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/ORB.$NS"));
}

// A symbolic link planted where RB_DATA/UZIVATEL.DBF belongs: the file it
// points at is never written; the DBF error box tells the failure.
TEST_F(UserDbfTest, LinkInThePlaceOfTheIdentityFileIsNotWrittenThrough) {
  const std::string victim = dir.path() + "/victim";
  std::ofstream(victim, std::ios::binary) << "keep";
  // create_symlink does not make missing parent folders, so the data folder has to exist first.
  std::filesystem::create_directories(std::filesystem::path(MirrorPath()).parent_path());
  std::filesystem::create_symlink(victim, MirrorPath());
  InstallUserRecordDbf();
  shell::SaveUserRecord();
  std::ifstream in(victim, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "keep");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("UZIVATEL.DBF"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace orb::exchange
