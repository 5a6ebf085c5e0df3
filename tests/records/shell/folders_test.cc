// Folders of an accounting unit and the names built on them.
#include "records/shell/folders.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"

namespace orb::shell {
namespace {

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStartOptions();
    ResetNaming();
    SetProgramDirectoryOverride(dir_.path());
    Naming().UcetniObdobi = "05-26";
    WarningHook.Set([this](std::string_view t) { warnings_.emplace_back(t); });
  }
  void TearDown() override {
    ResetInstallationState();
    ResetStartOptions();
    ResetNaming();
    ResetProgramHooks();
  }
  void Station(const char* st) {
    StartOptions().StationSuffix = st;
    StartOptions().StationNumber = uint8_t(std::stoi(st));
  }
  std::string W() const { return dir_.path() + "\\"; }
  test::TTempFolder dir_;
  test::TTempFolder other_;
  std::vector<std::string> warnings_;
};

TEST_F(FoldersTest, ListFolderCarriesTheStationAndIsCreated) {
  EXPECT_EQ(GetListFolder(), W() + "LST\\");
  EXPECT_TRUE(test::Exists(dir_ / "LST"));
  Station("05");
  EXPECT_EQ(GetListFolder(), W() + "LST05\\");
  EXPECT_TRUE(test::Exists(dir_ / "LST05"));
  Naming().Folders.InsPathLst = other_.path() + "\\LISTY";
  EXPECT_EQ(GetListFolder(), other_.path() + "\\LISTY05\\");
  EXPECT_TRUE(test::Exists(other_ / "LISTY05"));
  EXPECT_EQ(GetTempFolder(), W() + "TMP\\");  // no station in the work-file folder
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(FoldersTest, UnusableSettingFallsBackToTheDefaultOnceWithAWarning) {
  test::WriteFile(other_ / "soubor", "x");
  Naming().Folders.InsPathTmp = other_.path() + "\\soubor\\TMP";
  EXPECT_EQ(GetTempFolder(), W() + "TMP\\");
  EXPECT_EQ(Naming().Folders.InsPathTmp, "\\TMP");
  ASSERT_FALSE(warnings_.empty());
  EXPECT_NE(warnings_.back().find("Adresář nelze použít. Bude nastaven standardní adresář."_kam), std::string::npos);
  EXPECT_FALSE(test::Exists(dir_ / "TMP"));  // created by the next call
  size_t shown = warnings_.size();
  EXPECT_EQ(GetTempFolder(), W() + "TMP\\");
  EXPECT_TRUE(test::Exists(dir_ / "TMP"));
  EXPECT_EQ(warnings_.size(), shown);
}

TEST_F(FoldersTest, UnusableFolderSettingIsReplacedInTheInstallationRecord) {
  // The default that replaced the setting must survive the next publication
  // of the record (every save does one), or the warning comes back.
  test::WriteFile(dir_ / "soubor", "x");
  InstallationRecord().InsPathLst = "\\soubor\\L";
  PublishInstallationSettings();
  EXPECT_EQ(GetListFolder(), W() + "LST\\");
  EXPECT_EQ(InstallationRecord().InsPathLst.str(), "\\LST");
  const size_t shown = warnings_.size();
  ASSERT_GT(shown, 0u);
  PublishInstallationSettings();
  EXPECT_EQ(GetListFolder(), W() + "LST\\");
  EXPECT_EQ(warnings_.size(), shown);
}

TEST_F(FoldersTest, ReportGeneratorFolderTakesTheStationAfterADot) {
  Station("05");
  EXPECT_EQ(GetStatementDataFolder(), W() + "RB_DATA.05\\");
  Naming().Folders.AdresarRB_Data = "\\EXPORT.";
  EXPECT_EQ(GetStatementDataFolder(), W() + "EXPORT.05\\");
  Naming().Folders.AdresarPlusCisloStanice = false;
  EXPECT_EQ(GetStatementDataFolder(), W() + "EXPORT.\\");
}

TEST_F(FoldersTest, PeriodAndYearFolders) {
  EXPECT_EQ(GetPeriodLedgerName(), dir_.path() + "\\DATA0526\\KNIH0526");
  EXPECT_TRUE(test::Exists(dir_ / "DATA0526"));
  EXPECT_EQ(GetPeriodLinkFileDataName(), dir_.path() + "\\DATA0526\\SPOJ0526.DAT");
  EXPECT_EQ(GetAnalysisFileNameI(7), dir_.path() + "\\DATA0526\\A07I0526");
  EXPECT_EQ(GetStatementExportName("C:\\X\\VYKAZ.FRM"), dir_.path() + "\\DATA0526\\VYKAZ.FRM.D{5");
  Naming().TaxRecordsMode = true;
  EXPECT_EQ(GetPeriodDataFolder(), dir_.path() + "\\DATA2026");
  EXPECT_EQ(GetPeriodLedgerName(), dir_.path() + "\\DATA2026\\KNIH2026");
  Naming().TaxRecordsMode = false;
  EXPECT_EQ(GetYearLedgerName(), dir_.path() + "\\DATA__26\\KNIH__26");
  EXPECT_EQ(GetAllYearsLinkFileName(), dir_.path() + "\\DATA____\\SPOJ____");
  EXPECT_EQ(GetPeriodSaldoCopyName(), dir_.path() + "\\DATA0526\\!_ZALOHA\\SAL_0526");
  // A period folder that cannot be made gives empty names.
  test::WriteFile(dir_ / "DATA0626", "x");
  Naming().UcetniObdobi = "06-26";
  EXPECT_EQ(GetPeriodLedgerName(), "");
  EXPECT_EQ(GetPeriodDataFolderPath(), "");
}

TEST_F(FoldersTest, WorkListAndSingleNames) {
  Station("05");
  EXPECT_EQ(GetTaxRecordsExportName(12), W() + "LST05\\J_UCTO_9.L{5");
  EXPECT_EQ(GetNumberedProtocolName(42), W() + "LST05\\_P000042.L{5");
  EXPECT_EQ(GetSortWorkFileName(), W() + "TMP\\SORT__05");
  EXPECT_EQ(GetTempLedgerName(), W() + "TMP\\KNIH05");
  EXPECT_EQ(GetSelectionFileName(), W() + "TMP\\SELECT05");
  EXPECT_EQ(GetStationWorkName(), W() + "TMP\\SELECX");
  EXPECT_EQ(GetDeskSettingsName(), W() + "F_DESK05.INI");
  EXPECT_EQ(GetCashSaleFileName(31), W() + "!_CASH\\CSHZ__26");
  EXPECT_EQ(GetCashSaleFileName(29), W() + "!_CASH\\CSHZ0526");
  EXPECT_EQ(GetCashSaleFileName(35), "?");
  EXPECT_EQ(GetExtDriveFileName(3), "DRIVE_EX.F03");
  EXPECT_EQ(GetDbfExchangeName(0), std::make_pair(std::string("FAKTURYH.DBF"), std::string("FAKTURYR.DBF")));
  EXPECT_EQ(GetDbfExchangeName(3), std::make_pair(std::string("DODLISTH.DBF"), std::string("DODLISTR.DBF")));
  EXPECT_EQ(GetDbfExchangeName(7), std::make_pair(std::string("CHYBA"), std::string("CHYBA")));
  EXPECT_EQ(GetUserMenuFileName(), W() + "ENV\\MNU15_05");
  Naming().CtvrtletniZO = true;
  EXPECT_EQ(GetVatDataFileName(), W() + "!_DPH\\DPH_0226");
  Naming().CtvrtletniZO = false;
  EXPECT_EQ(GetVatDataFileName(), W() + "!_DPH\\DPH_0526");
}

TEST_F(FoldersTest, DocumentFileNames) {
  EXPECT_EQ(GetDocumentFileName("       123", 0), "FA000123.TXT");
  EXPECT_EQ(GetDocumentFileName("   1234567", 0), "F_00B--I.TXT");
  EXPECT_EQ(GetDocumentFileName("    999999", 3), "DL999999.TXT");
}

TEST_F(FoldersTest, CodeListsWithAYearAndALanguage) {
  EXPECT_EQ(GetChartOfAccountsName(), W() + "UCET");
  EXPECT_EQ(GetChartOfAccountsXName(), W() + "UCETX");
  EXPECT_EQ(GetCostCentreSetName(), W() + "CIS_KONT");
  Naming().RocniUcty = true;
  Naming().RocniUctyOd = 2020;
  EXPECT_EQ(GetChartOfAccountsName(), W() + "UC26");
  EXPECT_EQ(GetCostCentreSetName(), W() + "CI26KONT");
  EXPECT_EQ(GetStockAccountsName(), W() + "SK_UCT26");
  Naming().TaxRecordsMode = true;
  EXPECT_EQ(GetChartOfAccountsName(), W() + "PR26PISY");
  Naming().RocniUcty = false;
  EXPECT_EQ(GetChartOfAccountsName(), W() + "PREDPISY");
  EXPECT_EQ(GetChartOfAccountsXName(), W() + "PREDPISX");
  Naming().TaxRecordsMode = false;
  Naming().ForeignLanguageMode = true;
  Naming().ForeignLanguageCode = 2;
  EXPECT_EQ(GetChartOfAccountsName(), W() + "UCET_!EN");
  EXPECT_EQ(GetChartOfAccountsXName(), W() + "UCETX!EN");
  EXPECT_EQ(GetLanguageSuffix(), " [anglicky]");
}

TEST_F(FoldersTest, PerUserNames) {
  EXPECT_EQ(GetUserFileStem(), "EA_00000");
  Naming().CurrentUserNumber = 456123;
  const std::string other = GetUserFileStem();
  Naming().CurrentUserNumber = 123;  // 123 = 3 * 36 + 15
  EXPECT_EQ(GetUserFileStem(), "EA_0003F");
  EXPECT_NE(GetUserFileStem(), other);  // the whole code, not its last three digits
  EXPECT_EQ(GetDiaryFileName(), W() + "DA_0003F");
  EXPECT_EQ(GetCalendarFileName(), W() + "KALENDAR");
  Naming().KalendarPodleUzivatelu = true;
  EXPECT_EQ(GetCalendarFileName(), W() + "KA_0003F");
  Station("05");
  EXPECT_EQ(GetUserFileStem(), "E050003F");
  EXPECT_EQ(GetUserEnvironmentFileName(), W() + "ENV\\E050003F");
  Naming().CurrentUserNumber = 0;
  EXPECT_EQ(GetUserFileStem(), "E0500000");
}

TEST_F(FoldersTest, SettingHelpers) {
  EXPECT_EQ(NormalizeFolderSetting("LISTY", 25), "\\LISTY");
  EXPECT_EQ(NormalizeFolderSetting("D:", 25), "D:");
  EXPECT_EQ(NormalizeFolderSetting("D:\\X", 25), "D:\\X");
  EXPECT_EQ(NormalizeFolderSetting("\\A B", 25), "\\AB");
  EXPECT_EQ(NormalizeFolderSetting("\\LST\\", 25), "\\LST");
  EXPECT_EQ(NormalizeFolderSetting("ABCDE", 5), "\\ABCD");
  std::string t = "keep";
  EXPECT_FALSE(GetDefaultFolderName(8, t));
  EXPECT_EQ(t, "keep");
  EXPECT_TRUE(GetDefaultFolderName(18, t));
  EXPECT_EQ(t, "\\RB_DATA");
  EXPECT_TRUE(GetDefaultFolderName(12, t));
  EXPECT_EQ(t, "\\!_ZALOHA");
}

TEST_F(FoldersTest, FormFileVariants) {
  std::filesystem::create_directory(dir_ / "FRM");
  test::WriteFile(dir_ / "FRM/PRN_FAKT.U03", "");
  test::WriteFile(dir_ / "FRM/PRN_FAKT.FAB", "");
  std::string name = "PRN_FAKT.F01";
  EXPECT_TRUE(FindFormFileVariant(name));
  EXPECT_EQ(name, "PRN_FAKT.U03");
  test::WriteFile(dir_ / "FRM/PRN_FAKT.F01", "");
  name = "PRN_FAKT.F01";
  EXPECT_FALSE(FindFormFileVariant(name));
  EXPECT_EQ(name, "PRN_FAKT.F01");
  name = "JINY.F01";
  EXPECT_FALSE(FindFormFileVariant(name));
  EXPECT_TRUE(CheckFormFileVariant("PRN_FAKT.U03"));
  EXPECT_FALSE(CheckFormFileVariant("PRN_FAKT.TXT"));
  EXPECT_FALSE(CheckFormFileVariant("PRN_FAKT.FAB"));
}

TEST_F(FoldersTest, ExpandPathRules) {
  EXPECT_EQ(ExpandPath(""), "");
  EXPECT_EQ(ExpandPath("."), dir_.path());
  EXPECT_EQ(ExpandPath("\\LST\\"), dir_.path() + "\\LST");
  EXPECT_EQ(ExpandPath("\\\\SERVER\\UCTO"), "\\\\SERVER\\UCTO");
  EXPECT_EQ(ExpandPath("D:\\LISTY\\"), "D:\\LISTY");
}

}  // namespace
}  // namespace orb::shell
