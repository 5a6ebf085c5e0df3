// PRIZ_DPH.INI: a missing file is written with every key of the generation
// that loads it and the defaults of the accounting unit; texts that are not
// numbers or flags read as their defaults; the VAT number narrows for the
// second generation; the advance coefficient follows the period's year.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "common/ini_file.h"
#include "records/shell/user_record.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

// Fills the accounting unit and the installation before a test runs. The expected defaults come
// from these values: Psc and Obec join into gAdresa as "60200 Brno", Ico turns up as gVarSymb and
// CisUctuVrub as gCisUctuV, so changing one here means changing the expectations too.
class VatReturnSettingsTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    shell::TUserRecord& u = shell::UserRecord();
    u.Dic = "CZ12345678";
    u.Nazev1 = "Družstvo Luka"_kam;
    u.Obec = "Brno";
    u.Psc = "60200";
    u.Ico = "12345678";
    shell::InstallationRecord().CisUctuVrub = "19-123456";
    shell::InstallationRecord().KodBankyVrub = "0100";
  }
  std::string Value(std::string_view section, std::string_view key) {
    common::TIniFile ini;
    common::LoadIniFile(ini, VatReturnSettingsFileName());
    return common::ReadIniValue(ini, section, key, "<none>");
  }
  // Replaces the whole file. Binary mode keeps the \r\n of the texts as given, and the temporary
  // stream closes at the end of the statement, before a test loads the file.
  void WriteFile(const std::string& text) {
    std::ofstream(Native(VatReturnSettingsFileName()), std::ios::binary) << text;
  }
};

TEST_F(VatReturnSettingsTest, AMissingFileGetsEveryKeyOfTheGenerationWithItsDefault) {
  ASSERT_FALSE(std::filesystem::exists(Native(VatReturnSettingsFileName())));
  TVatReturnSettings s;
  LoadVatReturnSettingsFile(s, TVatGeneration::Dph2);
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"Nastaveni", "OdchylkaDph", "0.1"},
      {"Nastaveni", "KoefZal2005", "1"},
      {"Nastaveni", "ZakazVstupu", "0"},
      {"Nastaveni", "SoucetPriz", "1"},
      {"Nastaveni", "TypSubj", "1"},
      {"Nastaveni", "gVyberAno", "\" X \""},
      {"Nastaveni", "gVyberNe", "\" - \""},
      {"PosledniUdaje", "gDic", "CZ12345678"},
      {"PosledniUdaje", "gDicZastup", "CZ"},
      {"PosledniUdaje", "gObchJmeno1", std::string("Družstvo Luka"_kam)},
      {"PosledniUdaje", "gaObec", "Brno"},
      {"PosledniUdaje", "gbPsc", "60200"},
      {"PosledniUdaje", "gFinUrad", ""},
      {"PosledniUdaje", "gHTelefon", ""},
      {"PrikazKUhrade", "gCisUctuV", "19-123456"},
      {"PrikazKUhrade", "gKodBankyV", "0100"},
      {"PrikazKUhrade", "gVarSymb", "12345678"},
      {"PrikazKUhrade", "gKonstSymb", "1148"},
      {"PrikazKUhrade", "gSpecSymb", "0"},
      {"PrikazKUhrade", "gSubjPlatby", std::string("Finanční úřad"_kam)},
      {"PrikazKUhrade", "gTextPlatby", "Platba Dph"},
      {"PrikazKUhrade", "gSuAu", "343800"},
      {"PrikazKUhrade", "gCisFakt10", "9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.section, c.key), c.value) << c.section << " " << c.key;
  EXPECT_EQ(Value("PosledniUdaje", "gAdresa"), "<none>") << "a first-generation key";
  // In the file the value stands as "\" X \"", and reading it gives the three characters of " X "
  // with both blanks kept.
  EXPECT_EQ(s.VyberAno, " X ") << "the quotes go when read";
  EXPECT_DOUBLE_EQ(s.OdchylkaDph, 0.1);

  // The first generation later adds its own keys with its own defaults.
  TVatReturnSettings first;
  // The file still holds the keys written for Dph2. This load adds those that are absent and
  // leaves the present ones, so gTextPlatby stays "Platba Dph" until the file is removed below and
  // the default "Platba DPH" can apply.
  LoadVatReturnSettingsFile(first, TVatGeneration::Pdph);
  EXPECT_EQ(Value("PosledniUdaje", "gAdresa"), "60200 Brno");
  EXPECT_EQ(first.TextPlatby, "Platba Dph") << "the key is there already";
  std::filesystem::remove(Native(VatReturnSettingsFileName()));
  LoadVatReturnSettingsFile(first, TVatGeneration::Pdph);
  EXPECT_EQ(Value("PrikazKUhrade", "gTextPlatby"), "Platba DPH");
  EXPECT_EQ(Value("Nastaveni", "KoefZal2005"), "<none>");
}

TEST_F(VatReturnSettingsTest, TextsThatAreNotNumbersOrFlagsReadAsTheDefaultsAndTheDicNarrows) {
  // gDic has 2 letters and 13 digits, 15 characters in all, so a cut to 12 leaves "CZ" and ten
  // digits. SoucetPriz=1 is the valid flag next to the invalid "A".
  WriteFile(
      "[Nastaveni]\r\nOdchylkaDph=abc\r\nKoefZal2005=x\r\nZakazVstupu=A\r\nSoucetPriz=1\r\n"
      "[PosledniUdaje]\r\ngDic=CZ1234567890123\r\n");
  TVatReturnSettings s;
  LoadVatReturnSettingsFile(s, TVatGeneration::Dph2);
  EXPECT_DOUBLE_EQ(s.OdchylkaDph, 0.1);
  EXPECT_DOUBLE_EQ(s.KoefZal, 1);
  EXPECT_FALSE(s.ZakazVstupu) << "\"A\" is off";
  EXPECT_TRUE(s.SoucetPriz);
  EXPECT_EQ(s.Dic, "CZ1234567890") << "15 characters cut to 12";
  // Saving is given no generation, yet the format differs with the one loaded: four decimals for
  // Dph2 here, three for Pdph in "2.500" below.
  SaveVatReturnSettingsFile(s);
  EXPECT_EQ(Value("PosledniUdaje", "gDic"), "CZ1234567890") << "and written back cut";
  // The raw text is searched because the padding matters: 0.1 is written eight characters wide,
  // with two leading blanks.
  EXPECT_NE(SettingsFileText().find("OdchylkaDph=  0.1000\r\n"), std::string::npos) << SettingsFileText();
  EXPECT_EQ(Value("Nastaveni", "KoefZal2005"), "1.0000");

  TVatReturnSettings first;
  WriteFile("[PosledniUdaje]\r\ngDic=CZ1234567890123\r\n");
  LoadVatReturnSettingsFile(first, TVatGeneration::Pdph);
  EXPECT_EQ(first.Dic, "CZ1234567890123") << "the first generation keeps 15";
  first.OdchylkaDph = 2.5;
  SaveVatReturnSettingsFile(first);
  EXPECT_EQ(Value("Nastaveni", "OdchylkaDph"), "2.500");
}

TEST_F(VatReturnSettingsTest, TheAdvanceCoefficientIsTheOneOfThePeriodsYear) {
  WriteFile("[Nastaveni]\r\nKoefZal2005=0.8333\r\n");
  // Month 03 of 2006 makes the load look for KoefZal2006, which the file lacks, so the default 1
  // is expected and not the 0.8333 of 2005.
  SetPeriod("03-06");
  TVatReturnSettings s;
  LoadVatReturnSettingsFile(s, TVatGeneration::Dph2);
  EXPECT_DOUBLE_EQ(s.KoefZal, 1) << "2006 has no coefficient yet";
  s.KoefZal = 0.75;
  SaveVatReturnSettingsFile(s);
  EXPECT_EQ(Value("Nastaveni", "KoefZal2006"), "0.7500");
  EXPECT_EQ(Value("Nastaveni", "KoefZal2005"), "0.8333") << "another year's key is untouched";
  // The same object is loaded again, so the 0.75 of 2006 must give way to the 0.8333 stored for
  // 2005.
  SetPeriod("11-05");
  LoadVatReturnSettingsFile(s, TVatGeneration::Dph2);
  EXPECT_DOUBLE_EQ(s.KoefZal, 0.8333);
}

TEST_F(VatReturnSettingsTest, ACommandLoadsOpensAndSavesThroughTheDispatcherSteps) {
  // The load step must come first: it creates the settings, the return and the open file that the
  // lines below use. The null checks are ASSERTs where a later line depends on the pointer.
  ASSERT_TRUE(shell::RunCommandStep(291, "LoadVatReturnSettings", "2", "", 12, nullptr));
  ASSERT_NE(CurrentVatReturnSettings(), nullptr);
  EXPECT_NE(VatReturnFiles().Dph2, nullptr);
  ASSERT_NE(CurrentVatReturn(), nullptr);
  EXPECT_EQ(VatReturnMarkText(true), " X ");
  CurrentVatReturnSettings()->VyberAno = "ANO";
  // The save step writes the edited settings and also closes what the load step opened. The
  // pointers go back to null while the .DAT file stays on disk.
  ASSERT_TRUE(shell::RunCommandStep(291, "SaveVatReturnSettings", "2", "", 12, nullptr));
  EXPECT_EQ(CurrentVatReturnSettings(), nullptr);
  EXPECT_EQ(VatReturnFiles().Dph2, nullptr);
  EXPECT_EQ(CurrentVatReturn(), nullptr);
  EXPECT_EQ(Value("Nastaveni", "gVyberAno"), "\"ANO\"");
  EXPECT_TRUE(std::filesystem::exists(Native(shell::GetFileName(kDph2FileCode) + ".DAT")));
}

}  // namespace
}  // namespace orb::vat::test
