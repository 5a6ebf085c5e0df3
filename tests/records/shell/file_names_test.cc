// The data-file-name table: every code for a single station and for station
// 05 in period 05-26, the switches that change names, and the unknown code.
#include "records/shell/file_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"

namespace orb::shell {
namespace {

class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetStartOptions();
    ResetNaming();
    SetProgramDirectoryOverride(dir_.path());
    Naming().UcetniObdobi = "05-26";
  }
  void TearDown() override {
    ResetStartOptions();
    ResetNaming();
    ResetProgramHooks();
  }
  void Station(const char* st) {
    StartOptions().StationSuffix = st;
    StartOptions().StationNumber = uint8_t(std::stoi(st));
  }
  // {W} working folder, {T} {L} {E} {I} {Z} the other folders; {st} station.
  std::string Expand(std::string pattern) const {
    const std::string st = StationSuffix();
    const std::string w = dir_.path() + "\\";
    const std::string stn = st == "00" ? "" : st;
    const std::map<std::string, std::string> parts = {{"{W}", w},
                                                      {"{T}", w + "TMP\\"},
                                                      {"{L}", w + "LST" + stn + "\\"},
                                                      {"{E}", w + "EI_" + stn + "\\"},
                                                      {"{I}", w + "INI" + stn + "\\"},
                                                      {"{Z}", w + "ZAS\\"},
                                                      {"{st}", st}};
    for (const auto& [k, v] : parts)
      for (size_t p; (p = pattern.find(k)) != std::string::npos;) pattern.replace(p, k.size(), v);
    return pattern;
  }
  test::TTempFolder dir_;
};

// Every code in period 05-26; «st» rows give both forms.
const char* const kTable[kFileNameCodes][2] = {
    {"{W}ORB.HLP", nullptr},      {"{W}LISTEK.T{st}", nullptr},  {"{W}POZNAMKY.T{st}", nullptr},
    {"{W}VZKAZY.T{st}", nullptr}, {"{W}ORB.MNU", "{W}ORB.M05"},  {"{W}_ZPRAVY.MNU", nullptr},
    {"{W}ORB.&NS", "{W}ORB.&05"}, {"{W}ORB.$NS", "{W}ORB.$05"},  {"{T}EXMNU_{st}.BAT", nullptr},
    {"KNIHA_OF.L{5", nullptr},    {"KNIHA_DF.L{5", nullptr},     {"PRIK_UHR.L{5", nullptr},
    {"NAKLADY_.L{5", nullptr},    {"TRZBY_OF.L{5", nullptr},     {"KONTR_DF.L{5", nullptr},
    {"KONTR_OF.L{5", nullptr},    {"NEUHR_DF.L{5", nullptr},     {"NEUHR_OF.L{5", nullptr},
    {"NEUHR_FF.L{5", nullptr},    {"FAKTURY_.L{5", nullptr},     {"UZAV_STA.L{5", nullptr},
    {"UZAV_ERR.L{5", nullptr},    {"BANK_DOK.L{5", nullptr},     {"OZNAMPOV.L{5", nullptr},
    {"AKT__PAS.L{5", nullptr},    {"POKLADNA.L{5", nullptr},     {"DPH_PRIJ.L{5", nullptr},
    {"DPH_USKU.L{5", nullptr},    {"{E}SK$MAT26", nullptr},      {"{E}SK$POR26", nullptr},
    {"{E}SK$POH26", nullptr},     {"{W}SK_MAT26", nullptr},      {"{W}SK_POR26", nullptr},
    {"{W}SK_POH26", nullptr},     {"{Z}SK$MAT26", nullptr},      {"{Z}SK$POR26", nullptr},
    {"{Z}SK$POH26", nullptr},     {"{W}SK_SKLAD", nullptr},      {"{W}SK_MJEDN", nullptr},
    {"{W}SK_DRPOH", nullptr},     {"{W}SK_UCPRO", nullptr},      {"{T}VYKAZ_{st}.TMP", nullptr},
    {"{T}SEL{st}.TMP", nullptr},  {"{T}SWAP_{st}.TMP", nullptr}, {"{L}$KARTY07.L{5", nullptr},
    {"{L}$KNIHA07.L{5", nullptr}, {"{L}$KNIHA01.L{5", nullptr},  {"{L}$DENIK07.L{5", nullptr},
    {"{L}$SALDO07.L{5", nullptr}, {"{L}$VSLDK07.L{5", nullptr},  {"{L}ZASOBY07.L{5", nullptr},
    {"{L}$PRODE07.L{5", nullptr}, {"{L}$REALI07.L{5", nullptr},  {"{W}DOFA26H", nullptr},
    {"{W}DOFA26R", nullptr},      {"{W}FAKT26H", nullptr},       {"{W}FAKT26R", nullptr},
    {"{W}DODL26H", nullptr},      {"{W}DODL26R", nullptr},       {"{W}OBJE26H", nullptr},
    {"{W}OBJE26R", nullptr},      {"{W}OBJV26H", nullptr},       {"{W}OBJV26R", nullptr},
    {"{W}UHR0526R", nullptr},     {"{W}UHR0526H", nullptr},      {"{W}DOK0526H", nullptr},
    {"{W}DOK0526R", nullptr},     {"{W}PROD26H", nullptr},       {"{W}PROD26R", nullptr},
    {"{W}FAKTURYH", nullptr},     {"{W}FAKTURYR", nullptr},      {"{W}OBJEDN_H", nullptr},
    {"{W}OBJEDN_R", nullptr},     {"{W}OBJEDV_H", nullptr},      {"{W}OBJEDV_R", nullptr},
    {"{W}PRODEJ_H", nullptr},     {"{W}PRODEJ_R", nullptr},      {"{W}NABIDK_H", nullptr},
    {"{W}NABIDK_R", nullptr},     {"{W}KALKUL_H", nullptr},      {"{W}KALKUL_R", nullptr},
    {"{W}PENALE_H", nullptr},     {"{W}PENALE_R", nullptr},      {"{W}DODLISTH", nullptr},
    {"{W}DODLISTR", nullptr},     {"{W}DOFAKTUH", nullptr},      {"{W}DOFAKTUR", nullptr},
    {"{W}CIS_UCDF", nullptr},     {"{W}CIS_FRAZ", nullptr},      {"{W}DOFAKTSH", nullptr},
    {"{W}DOFAKTSR", nullptr},     {"{W}DODAVATE", nullptr},      {"{W}KSYMB", nullptr},
    {"{W}CIS_MENY", nullptr},     {"{W}CIS_ZEME", nullptr},      {"{W}BANKA", nullptr},
    {"{W}PRAC", nullptr},         {"{W}OBJEDNAV", nullptr},      {"{W}ODBERATE", nullptr},
    {"{W}CENIKFA", nullptr},      {"{W}VYKONY", nullptr},        {"{W}ZAVSTRED", nullptr},
    {"{W}ZAVODY", nullptr},       {"{W}STROJE", nullptr},        {"{W}POZEMKY", nullptr},
    {"{W}ZAKAZKY", nullptr},      {"{W}OJ2", nullptr},           {"{W}OPRAVA", nullptr},
    {"{W}OZNAMPOV", nullptr},     {"{W}PRIZ_DPH", nullptr},      {"{W}PRI_DPH2", nullptr},
    {"{W}DEFINUSR", nullptr},     {"{W}DEFINFRM", nullptr},      {"{L}ODPIS.L{5", nullptr},
    {"{I}PODM_VYP.INI", nullptr}, {"{I}PODM_VZ{.INI", nullptr},  {"{I}SALDOKNT.INI", nullptr},
    {"{W}F_TISK_A.INI", nullptr},
};

TEST_F(FileNamesTest, EveryCodeForSingleStationAndStation05) {
  Naming().ListNumber = 7;
  for (const char* st : {"00", "05"}) {
    Station(st);
    for (int code = 0; code < kFileNameCodes; ++code) {
      const char* pattern = (std::string(st) == "05" && kTable[code][1]) ? kTable[code][1] : kTable[code][0];
      EXPECT_EQ(GetFileName(uint8_t(code)), Expand(pattern)) << "code " << code << " station " << st;
    }
  }
}

TEST_F(FileNamesTest, NamesFollowThePeriodModeAndSwitches) {
  EXPECT_EQ(GetPeriodListExt(), ".L{5");
  Naming().UcetniObdobi = "12-25";
  EXPECT_EQ(GetFileName(9), "KNIHA_OF.LZC");
  Naming().UcetniObdobi = "01-99";
  EXPECT_EQ(GetFileName(9), "KNIHA_OF.L91");
  Naming().UcetniObdobi = "05-26";

  Naming().TaxRecordsMode = true;
  EXPECT_EQ(GetFileName(65), Expand("{W}DOK2026H"));
  Naming().TaxRecordsMode = false;

  Naming().YearSplitArchives = false;
  EXPECT_EQ(GetFileName(55), Expand("{W}FAKT##H"));
  Naming().YearSplitArchives = true;

  Naming().RocniPodnikoveCiselniky = true;
  Naming().RocniPodnikoveCiselnikyOd = 2007;
  EXPECT_EQ(GetFileName(101), Expand("{W}ZAVSTR26"));
  EXPECT_EQ(GetFileName(106), Expand("{W}OJ2___26"));
  Naming().UcetniObdobi = "05-06";
  EXPECT_EQ(GetFileName(101), Expand("{W}ZAVSTRED"));
  Naming().UcetniObdobi = "05-26";

  Naming().ListNumber = 3;
  EXPECT_EQ(GetFileName(46), Expand("{L}$KNIHA01.L{5"));

  Naming().ForeignLanguageMode = true;
  Naming().ForeignLanguageCode = 2;
  EXPECT_EQ(GetFileName(111), Expand("{W}TEXTU!EN"));
  Naming().ForeignLanguageCode = 0;
  EXPECT_EQ(GetFileName(111), Expand("{W}TEXTU"));
  EXPECT_EQ(GetFileName(112), Expand("{W}TEXT_"));
  Naming().ForeignLanguageMode = false;

  Naming().InsStanice = 3;
  EXPECT_EQ(GetFileName(31), Expand("{W}S03MAT26"));
}

TEST_F(FileNamesTest, UnknownCodeWarnsAndEndsWith503) {
  std::string shown;
  WarningHook.Set([&](std::string_view t) { shown = std::string(t); });
  for (int code : {118, 255}) {
    shown.clear();
    try {
      GetFileName(uint8_t(code));
      ADD_FAILURE() << "code " << code << " returned a name";
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.code, 503);
    }
    EXPECT_NE(shown.find("GetFN"), std::string::npos);
    EXPECT_NE(shown.find("Neznámý kód jména souboru"_kam), std::string::npos);
  }
}

}  // namespace
}  // namespace orb::shell
