// The small-asset file names by code, the period flag files with the guard
// of a closed period, and the amount helpers.
#include "smallassets/core/small_asset_files.h"

#include "common/amount_pictures.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using SmallAssetFilesTest = SmallAssetsCoreTest;

// Folders and extension are asked from the shell, so the test fixes the file names and the choice
// of folder, not the folder paths. The expected names rest on the fixture's period 03-24.
TEST_F(SmallAssetFilesTest, NamesByCode) {
  const std::string dkp = shell::GetSmallAssetExchangeFolder();
  const std::string list = shell::GetListFolder();
  const std::string ext = shell::GetPeriodListExt();
  const std::string temp = shell::GetTempFolder();
  // The extension of code 3 is the list extension with its second character replaced by T.
  std::string t = ext;
  t[1] = 'T';
  SmallAssetReportMonthType() = 3;
  struct {
    int code;
    std::string name;
  } const cases[] = {
      {0, shell::GetIniFolder() + "PODM_DKP.INI"},
      {1, temp + "DM_MAT24"},
      {2, temp + "DM_POH24"},
      {3, dkp + "DKP_ZH" + t},
      {4, dkp + "AKT_0324.TXT"},
      {5, dkp + "UZA_0324.TXT"},
      {6, list + "DM_UCT03" + ext},
      {7, list + "DM_UCT03" + ext},
      {8, list + "DM_STAV" + ext},
      {9, list + "DM_HLKN" + ext},
      {11, list + "DM_POHY" + ext},
      {12, dkp + "DM_DRPO"},
      {13, dkp + "DM_UMIS1"},
      {15, dkp + "DM_UMIS3"},
      {16, dkp + "DM_TYP"},
      {17, "DM_GSTAV"},
      {18, "DM_GPOHY"},
      {19, dkp + "DM_POZN"},
      {20, dkp + "DM_ARC24"},
      {22, list + "DM_KONT" + ext},
      {23, dkp + "DKP.INS"},
  };
  for (const auto& c : cases) EXPECT_EQ(SmallAssetFileName(c.code), c.name) << c.code;
  // The same names as codes 1 and 2, but in the exchange folder where those codes give the
  // temporary one.
  EXPECT_EQ(SmallAssetStateFileName(), dkp + "DM_MAT24");
  EXPECT_EQ(SmallAssetMovementFileName(), dkp + "DM_POH24");
  EXPECT_EQ(SmallAssetPeriodStateName(), dkp + "DM_M0324");
  EXPECT_EQ(SmallAssetWorkStateName(), dkp + "DM_POM24");
  EXPECT_EQ(SmallAssetRulesFileName(), dkp + "DM_UCTO");
  // The following period counts months up to 14.
  shell::Naming().UcetniObdobi = "12-24";
  // December gives month 13 of the same year, not 01 of the next.
  EXPECT_EQ(SmallAssetNextPeriodStateName(), dkp + "DM_M1324");
  // In the tax-records mode a whole year shares one pair of flags.
  shell::Naming().TaxRecordsMode = true;
  // The period is still 12-24 here; the full year takes the place of month and year in the name.
  EXPECT_EQ(SmallAssetFileName(4), dkp + "AKT_2024.TXT");
  EXPECT_EQ(SmallAssetFileName(5), dkp + "UZA_2024.TXT");
}

TEST_F(SmallAssetFilesTest, AnUnknownCodeEndsTheProgramWithAFailure) {
  // One below the first code, one above the last known code 23, and one far outside.
  for (int code : {-1, 24, 99}) {
    // Emptied each round, so the count of one below belongs to this code alone.
    warnings.clear();
    try {
      SmallAssetFileName(code);
      ADD_FAILURE() << code;
    } catch (const ProgramHalt& h) {
      EXPECT_NE(h.code, 0);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Neznámý kód jména souboru"), std::string::npos);
  }
}

TEST_F(SmallAssetFilesTest, FlagFilesAndTheClosedPeriodGuard) {
  shell::CreateDirectoryPath(shell::GetSmallAssetExchangeFolder());
  EXPECT_FALSE(SmallAssetUpdateFlagExists());
  // In an open period the guard returns false and shows no box, as the empty list below confirms.
  EXPECT_FALSE(RefuseClosedSmallAssetPeriod());
  EXPECT_TRUE(warnings.empty());

  ASSERT_TRUE(WriteSmallAssetUpdateFlag());
  EXPECT_TRUE(SmallAssetUpdateFlagExists());
  const std::string upd = Bytes(SmallAssetFileName(4));
  // The update flag starts with a two-digit year, the closing flag further down with a four-digit
  // one.
  EXPECT_EQ(upd.substr(0, 10), "20.03.24  ");
  EXPECT_NE(upd.find("\r\n03-24\r\n\r\n"), std::string::npos);
  EXPECT_NE(upd.find("Tento soubor označuje udělanou aktualizaci v období."_kam), std::string::npos);

  ASSERT_TRUE(WriteSmallAssetClosingFlag());
  const std::string cls = Bytes(SmallAssetFileName(5));
  EXPECT_EQ(cls.substr(0, 11), "20.03.2024 ");
  EXPECT_NE(cls.find("Tento soubor blokuje pořizování dat do již uzavřeného období."_kam), std::string::npos);
  EXPECT_TRUE(SmallAssetPeriodClosed());
  // Asking whether the period is closed is silent, while the guard shows a box when it refuses.
  // The count of one below holds for both calls together.
  EXPECT_TRUE(RefuseClosedSmallAssetPeriod());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Období [03-24] je uzavřeno."), std::string::npos);
  EXPECT_NE(warnings[0].find("Do uzavřeného období nelze už pořizovat žádné záznamy !"), std::string::npos);

  // Another period consults its own flags.
  shell::Naming().UcetniObdobi = "04-24";
  // The period is part of the flag's file name, so 04-24 looks for a different file and finds
  // none.
  EXPECT_FALSE(SmallAssetPeriodClosed());
  // Put back before the deletions, which would otherwise look for the flags of 04-24 and leave
  // those of 03-24 in place.
  shell::Naming().UcetniObdobi = "03-24";
  DeleteSmallAssetClosingFlag();
  DeleteSmallAssetUpdateFlag();
  DeleteSmallAssetClosingFlag();  // a missing flag is not reported
  EXPECT_FALSE(SmallAssetPeriodClosed());
  EXPECT_FALSE(SmallAssetUpdateFlagExists());
  // Still the single box from the refusal above, so the deletions added none.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SmallAssetFilesTest, AmountHelpers) {
  // The width covers fill, one blank and the amount: 5 + 1 + 7 = 13 for 1234,50. An amount as wide
  // as the field, such as 123456,78 in 9, gets neither fill nor blank.
  struct {
    char fill;
    double amount;
    int width;
    std::string text;
  } const fills[] = {
      {'*', 1234.5, 13, "***** 1234,50"},
      {'.', 0, 6, ". 0,00"},
      {'*', -7.25, 8, "** -7,25"},
      {'*', 123456.78, 9, "123456,78"},
  };
  for (const auto& f : fills) EXPECT_EQ(FormatAmountWithFill(f.fill, f.amount, f.width), f.text) << f.text;

  // The setting is global, so it is fixed before pictures are compared with literals.
  common::AmountPictureSettings.insTypMasky = 0;
  EXPECT_EQ(AmountPictureOfWidth(12), "#,###,###.##");
  // Widths are held between 4 and 15: 2 gives the picture of 4, and 20 gives that of 15. In
  // between, the picture is as long as the width asked for, as with 12.
  EXPECT_EQ(AmountPictureOfWidth(2), AmountPictureOfWidth(4));
  EXPECT_EQ(AmountPictureOfWidth(4), "#.##");
  EXPECT_EQ(AmountPictureOfWidth(20), AmountPictureOfWidth(15));
  EXPECT_EQ(AmountPictureOfWidth(15), "####,###,###.##");
  EXPECT_EQ(DisposedMark(true), "!");
  EXPECT_EQ(DisposedMark(false), " ");
}

}  // namespace
}  // namespace orb::smallassets::test
