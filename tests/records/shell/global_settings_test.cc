// The global register settings over a register kept in memory, the rules of
// the version and the balance month, the limited values written back, and
// the two start-up INI files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "records/shell/install_fixture.h"
#include "records/shell/program_log.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"

namespace orb::shell::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct TEntry {
  uint8_t type;
  std::string value, description;
};

class GlobalSettingsTest : public TInstallFilesTest {
 protected:
  void SetUp() override {
    TInstallFilesTest::SetUp();
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    InstallationRecord().InsAktualniPoziceMenu = 7;
    InstallationRecord().InsLastMenuCommand = 3;
  }
  void TearDown() override {
    GlobalRegisterPresentHook.Reset();
    OpenGlobalRegisterHook.Reset();
    WriteGlobalRegisterEntryHook.Reset();
    WriteGlobalRegisterValueHook.Reset();
    WriteDefaultPrintFormsHook.Reset();
    common::IniProgramDirectoryHook.Reset();
    TInstallFilesTest::TearDown();
  }
  // A register in memory behind the four services.
  void UseRegister() {
    GlobalRegisterPresentHook.Set([] { return true; });
    WriteGlobalRegisterEntryHook.Set(
        [this](uint8_t type, std::string_view s, std::string_view k, std::string_view def, std::string_view desc) {
          auto [it, added] =
              reg.try_emplace(std::string(s) + "/" + std::string(k), TEntry{type, std::string(def), std::string(desc)});
          it->second.type = type;
          it->second.description = std::string(desc);
          return common::TrimText(it->second.value);
        });
    WriteGlobalRegisterValueHook.Set([this](std::string_view s, std::string_view k, std::string_view v) {
      reg[std::string(s) + "/" + std::string(k)].value = std::string(v);
      ++writes[std::string(s) + "/" + std::string(k)];
    });
    WriteDefaultPrintFormsHook.Set([this] { ++formsWritten; });
  }
  void Set(const std::string& slot, const std::string& value) { reg[slot] = TEntry{0, value, "old"}; }
  std::map<std::string, TEntry> reg;
  std::map<std::string, int> writes;
  int formsWritten = 0;
};

TEST_F(GlobalSettingsTest, NewRegisterFillsItselfWithEveryKey) {
  UseRegister();
  LoadGlobalRegisterSettings();
  EXPECT_GE(reg.size(), 160u);
  EXPECT_EQ(reg["FGlobal/CisloVerze"].value, "1700");
  EXPECT_EQ(reg["FGlobal/CisloVerze"].type, 1);
  EXPECT_EQ(reg["FGlobal/CisloVerze"].description, "Číslo verze programu"_kam);
  EXPECT_EQ(reg["FGlobal/RocniUcty"].value, "1");
  EXPECT_EQ(reg["HlidatKopirovaniZaznamu/HlidatKopiePro_00"].description,
            "Hlídat při pořizování kopie záznamů pro stanici číslo [00]? (0,1)"_kam);
  EXPECT_EQ(reg["Historie/Nabidky"].value, std::string(150, '0'));
  EXPECT_EQ(reg["Zasoby_SkladoveKarty/MaskaDruhuSklKarty"].value, "\"X.X.X.XXX\"");
  EXPECT_EQ(reg["WebShop/Web.Pripojeni.Jmeno_Databaze"].description, "obchod");
  // The category dates are protected in a new unit; the shop sorts by the
  // exported order unless switched to names.
  EXPECT_EQ(reg["WebShop/Orb.Kategorie.EditovatDatumAktualizace"].value, "1");
  EXPECT_EQ(reg["WebShop/Orb.Kategorie.TrideniPodleNazvu"].value, "0");
  EXPECT_EQ(reg.count("DPH/Dph2001_StartRok"), 0u);  // read only for the Slovak currency
  EXPECT_EQ(formsWritten, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Před další prací s programem proveďte zálohování dat."));
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu.Get(), 451);
  EXPECT_EQ(InstallationRecord().InsLastMenuCommand, 0);
  const TGlobalSettings& g = GlobalSettings();
  EXPECT_EQ(g.UcetniMena_Znak, "Kč"_kam);
  EXPECT_EQ(g.KodZemePuvodu_2, "CZ");
  EXPECT_EQ(g.MenuMarkSubmenu, char(175));
  EXPECT_EQ(g.SuAuZalohaPrijataBrutto, "324343");
  EXPECT_EQ(g.ImportSuAu, "      ");
  EXPECT_EQ(g.ImportFakt, "         9");
  EXPECT_EQ(g.Dph2001_StartRok, 2001);
  EXPECT_EQ(g.DatumVstupu_EU, common::DMYToDate(1, 5, 2004));
  EXPECT_TRUE(GlobalSwitch("FGlobal", "NormalizaceDat"));
  EXPECT_FALSE(GlobalSwitch("FGlobal", "StaryVyberTisku"));

  // A second start: the version is current, nothing more is asked.
  warnings.clear();
  LoadGlobalRegisterSettings();
  EXPECT_EQ(formsWritten, 1);
  EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(GlobalSettingsTest, BalanceMonthAcceptsTheMonthsAndThirteen) {
  UseRegister();
  struct TCase {
    const char* stored;
    const char* used;
    bool reported;
  };
  const TCase cases[] = {{"6", "06", false},  {"12", "12", false}, {"13", "13", false},
                         {"01", "01", false}, {"00", "12", true},  {"25", "12", true},
                         {"19", "12", true},  {"14", "12", true},  {"x", "12", true}};
  for (const TCase& c : cases) {
    reg.clear();
    warnings.clear();
    Set("FGlobal/CisloVerze", "1700");
    Set("FGlobal/RozvahovyMesic", c.stored);
    LoadGlobalRegisterSettings();
    EXPECT_EQ(GlobalSettings().RozvahovyMesic, c.used) << c.stored;
    EXPECT_EQ(reg["FGlobal/RozvahovyMesic"].value, c.used) << c.stored;
    EXPECT_EQ(warnings.size(), c.reported ? 1u : 0u) << c.stored;
    if (c.reported) {
      EXPECT_THAT(warnings[0], HasSubstr("Rozvahový měsíc je mimo povolený rozsah"));
      EXPECT_THAT(warnings[0], HasSubstr(std::string("[") + c.stored + "]"));
      EXPECT_THAT(warnings[0], HasSubstr("Nastaveno na hodnotu <12>"));
    }
  }
}

TEST_F(GlobalSettingsTest, LimitedValuesAreWrittenBack) {
  UseRegister();
  Set("FGlobal/CisloVerze", "1700");
  Set("FGlobal/InsJazykTyp", "7");
  Set("System/System_PeriodaProcesu", "1");
  Set("Typ_Kurzu/BankovniDoklady", "9");
  Set("Typ_Kurzu/UcetniDoklady", "3");
  Set("DPH/Dph2001", "5");
  Set("Ucetnictvi/Saldo_ToleranceKurzMeny", "120");
  Set("Zalohy/SuAuZalohaPrijataNetto", " 3241 ");
  LoadGlobalRegisterSettings();
  const TGlobalSettings& g = GlobalSettings();
  EXPECT_EQ(g.InsJazykTyp, 0);
  EXPECT_EQ(reg["FGlobal/InsJazykTyp"].value, "0");
  EXPECT_EQ(g.System_PeriodaProcesu, 250);
  EXPECT_EQ(reg["System/System_PeriodaProcesu"].value, "250");
  EXPECT_EQ(g.TypKurzu[2], 5);
  EXPECT_EQ(reg["Typ_Kurzu/BankovniDoklady"].value, "5");
  EXPECT_EQ(writes["Typ_Kurzu/UcetniDoklady"], 1);  // written even when valid
  EXPECT_EQ(g.Dph2001, 1);
  EXPECT_EQ(g.Saldo_ToleranceKurzMeny, 40.0);
  EXPECT_EQ(g.SuAuZalohaPrijataNetto, "003241");
  EXPECT_EQ(writes.count("System/System_PeriodaProcesu"), 1u);

  reg["System/System_PeriodaProcesu"].value = "2000";
  writes.clear();
  LoadGlobalRegisterSettings();
  EXPECT_EQ(GlobalSettings().System_PeriodaProcesu, 2000);
  EXPECT_EQ(writes.count("System/System_PeriodaProcesu"), 0u);
}

// The rounding switch and the variable-symbol length reach the amount
// services at every load, and the defaults come back with a fresh register.
TEST_F(GlobalSettingsTest, RoundingSwitchAndVariableSymbolLengthReachTheAmountServices) {
  UseRegister();
  Set("FGlobal/NormalizaceDat", "0");
  Set("FGlobal/Delka_FaVs", "6");
  common::AmountSettings.normalizaceDat = true;
  common::AmountPictureSettings.delkaFaVs = 10;
  LoadGlobalRegisterSettings();
  EXPECT_FALSE(common::AmountSettings.normalizaceDat);
  EXPECT_EQ(common::AmountPictureSettings.delkaFaVs, 6);
  EXPECT_EQ(common::ShortVariableSymbol("    123456"), "123456");
  EXPECT_EQ(common::ShortVariableSymbol("   1234567"), "******");

  Set("FGlobal/Delka_FaVs", "247");  // kept in one byte: 245..249 read as 10
  reg.erase("FGlobal/NormalizaceDat");
  LoadGlobalRegisterSettings();
  EXPECT_TRUE(common::AmountSettings.normalizaceDat);
  EXPECT_EQ(reg["FGlobal/NormalizaceDat"].value, "1");
  EXPECT_EQ(common::AmountPictureSettings.delkaFaVs, 10);
}

// The three network switches reach the record-file engine at every load:
// the server cache off makes shared files commit, the change-flag key
// switches its commit, the local cache off locks the bytes of each access.
TEST_F(GlobalSettingsTest, NetworkSwitchesReachTheEngine) {
  UseRegister();
  struct TCase {
    const char *server, *flag, *local;
    bool sharedCommit, flagCommit, regionLock;
  };
  const TCase cases[] = {
      {"1", "1", "1", false, true, false},
      {"0", "0", "0", true, false, true},
      {"0", "1", "1", true, true, false},
  };
  for (const TCase& c : cases) {
    Set("SitoveProstredi/Net_ServerVyrovnavaciPamet", c.server);
    Set("SitoveProstredi/Net_NeukladatPriznakZmenyIhnedNaDisk", c.flag);
    Set("SitoveProstredi/Net_LokalniVyrovnavaciPamet", c.local);
    recfile::SetEngineCacheSwitch(!c.sharedCommit);
    recfile::SetEngineCommitSwitch(!c.flagCommit);
    recfile::SetEngineRegionLockSwitch(!c.regionLock);
    LoadGlobalRegisterSettings();
    SCOPED_TRACE(std::string(c.server) + c.flag + c.local);
    EXPECT_EQ(recfile::Engine.sharedCommitSwitch, c.sharedCommit);
    EXPECT_EQ(recfile::Engine.changeFlagCommitSwitch, c.flagCommit);
    EXPECT_EQ(recfile::Engine.regionLockSwitch, c.regionLock);
  }
  recfile::SetEngineCacheSwitch(true);
  recfile::SetEngineCommitSwitch(false);
  recfile::SetEngineRegionLockSwitch(false);
}

TEST_F(GlobalSettingsTest, StandInRegisterGivesDefaultsAndSkipsTheVersionRule) {
  THookScope<std::string()> logName(ProgramLogNameHook, [this] { return dir / "ORB.LOG"; });
  LoadGlobalRegisterSettings();
  EXPECT_THAT(warnings, IsEmpty());
  EXPECT_EQ(InstallationRecord().InsAktualniPoziceMenu.Get(), 7);
  EXPECT_EQ(GlobalSettings().RozvahovyMesic, "12");
  EXPECT_EQ(GlobalText("Tisk", "ExtPrgSestav"), "C:\\PROGRA~1\\INTERN~1\\IEXPLORE.EXE");
  EXPECT_THAT(KamenickyToUtf8(ReadFile(dir / "ORB.LOG")), HasSubstr("Globální registr"));
}

TEST_F(GlobalSettingsTest, ProgressScaleFile) {
  const std::string file = dir / "F_HOUSEN.INI";
  WriteFile(file, "[Housenka]\r\nStupnice=9\r\nStupnice3=\"" + std::string(60, '#') + "\"\r\n");
  LoadProgressScale();
  EXPECT_EQ(ProgressScale().Stupnice, 1);
  EXPECT_EQ(ProgressScale().Scale, DefaultProgressScale(1));
  EXPECT_EQ(ProgressScale().Scale.size(), 41u);
  EXPECT_EQ(uint8_t(ProgressScale().Scale[5]), 31);
  EXPECT_EQ(ProgressScale().Labels, DefaultProgressLabels());
  const std::string text = ReadFile(file);
  EXPECT_THAT(text, HasSubstr("Stupnice3=\"" + DefaultProgressScale(3) + "\""));
  EXPECT_THAT(text, HasSubstr("Procenta=\"  0%"));
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(DefaultProgressScale(i).size(), 41u) << i;

  WriteFile(file, "[Housenka]\r\nStupnice=4\r\nStupnice4=\"ab\"\r\n");  // too short to draw
  LoadProgressScale();
  EXPECT_EQ(ProgressScale().Scale, DefaultProgressScale(1));
}

TEST_F(GlobalSettingsTest, TreeDrawingFileGetsItsDefaults) {
  LoadTreeDrawingSettings();
  const TTreeDrawingSettings& t = TreeDrawingSettings();
  EXPECT_EQ(t.SpecZnakO, std::string("(-)") + char(254));
  EXPECT_EQ(t.SpecZnakP, ")-");
  EXPECT_EQ(t.PocetMezerZleva, 1);
  EXPECT_FALSE(t.VlozZnak);
  const std::string text = ReadFile(dir / "F_GLDRUH.INI");
  EXPECT_THAT(text, HasSubstr("[Globalni_Druh]"));
  EXPECT_THAT(text, HasSubstr("DruhXSpecZnakL=\"(\""));
  EXPECT_THAT(text, HasSubstr("DruhXKodBarvyP=1"));
  WriteFile(dir / "F_GLDRUH.INI", "[Globalni_Druh]\r\nDruhXPocetMezerZleva=250\r\nDruhXVlozZnak=1\r\n");
  LoadTreeDrawingSettings();
  EXPECT_EQ(TreeDrawingSettings().PocetMezerZleva, 1);
  EXPECT_TRUE(TreeDrawingSettings().VlozZnak);
}

}  // namespace
}  // namespace orb::shell::test
