// Settings of the whole accounting unit kept in the global register F_GLOBAL
// (entries of type, section, key, value and description), and the two small
// start-up INI files F_GLDRUH.INI (drawing of kind trees) and F_HOUSEN.INI
// (the scale of the progress bar).
//
// LoadGlobalRegisterSettings asks for every known entry in a fixed order;
// the register creates a missing entry with its default and description and
// refreshes the description of an existing one, so a fresh register fills
// itself with every key. The values are kept here, each as read (Values)
// and, where the program uses it in another form, converted.
//
// The global register itself belongs to the code-lists subsystem. Until it
// is built its four services are hooks whose stand-ins answer every entry
// with its default and write nothing (the program log says so once a load).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/kamenicky.h"
#include "records/shell/user_record.h"
#include "common/dates.h"

namespace orb::shell {

// ---- The register's services ----
extern THook<std::string()> GlobalRegisterFileNameHook;
extern THook<void()> OpenGlobalRegisterHook;
// The value of section/key (trimmed); a missing entry is created with the
// default, the type and the description; an existing one gets type and
// description rewritten.
extern THook<std::string(uint8_t type, std::string_view section, std::string_view key, std::string_view defaultValue,
                         std::string_view description)>
    WriteGlobalRegisterEntryHook;
// Inserts or replaces a value.
extern THook<void(std::string_view section, std::string_view key, std::string_view value)> WriteGlobalRegisterValueHook;
extern THook<void()> CloseGlobalRegisterHook;
// True when a real register answers (the stand-in gives defaults only).
extern THook<bool()> GlobalRegisterPresentHook;
// The default print-control forms written for a new register (default:
// WriteDefaultPrintForms).
extern THook<void()> WriteDefaultPrintFormsHook;
// The register's switches of the network settings handed to the engine:
// the change-flag commit as it is, the server-side cache as its negation.
extern THook<void(bool)> SetEngineCommitSwitchHook;
extern THook<void(bool)> SetEngineCacheSwitchHook;
// Each web-shop language row 1..3 as it is read (the internet services
// keep the languages by it); default: nothing, the rows stay in
// ShopLanguageRows.
extern THook<void(const std::string& row, int entry)> LoadShopLanguageRowHook;

// ---- The values ----
struct TGlobalSettings {
  // Every entry as read, by "Section/Key".
  std::map<std::string, std::string> Values;

  uint16_t CisloVerze = 0;  // as found before the version was written back
  std::string ZnakyMenu;    // quotes removed
  char MenuMarkLeft = 16, MenuMarkRight = 17, MenuMarkSubmenu = char(175);
  std::string UcetniMena_Znak = std::string("Kč"_kam), UcetniMena_Kod3 = "CZK", KodZemePuvodu_2 = "CZ";
  bool SlovakCurrency = false;
  uint8_t InsJazykTyp = 0;
  std::string Okec = "000000";
  std::string Adresar_Img;
  std::string RozvahovyMesic = "12";
  uint8_t Delka_FaVs = 10;
  std::string SuAuZalohaPrijataBrutto, SuAuZalohaPrijataNetto;
  common::TDayNumber PlatnostZmen_OD = 0;
  TFirmRegisterTexts Firm;
  std::string AdresarRB_Data;
  uint8_t KodRB_Data = 0;  // code page of DBF files for outside report tools
  common::TDayNumber Saldo_KurzoveRozdily_DatumOd = 0;
  double Saldo_ToleranceKurzMeny = 50.0;
  bool HlidatKopie = true;  // HlidatKopiePro_<station>
  std::string TextKurzu[6];
  uint8_t TypKurzu[5] = {};
  std::string Maska_CenaZaJednotku_CM, Maska_CenaZaJednotku_UM;
  uint8_t Typ_ExportImport = 0;
  // FGlobal/ZakazatKlavesuUhrad_F6 (1: F6 edits no payments in the lists) and
  // VystaveneFaktury/MetodaVypoctuFaktury_CM (the invoices' heading marks the
  // foreign-currency computation).
  bool ZakazatKlavesuUhrad_F6 = false;
  uint8_t MetodaVypoctuFaktury_CM = 1;
  uint8_t VariabilniSymbol = 0;
  uint8_t Dph2001 = 1;
  uint16_t Dph2001_StartRok = 2001;
  std::string AdresarProImportRealizace, AdresarProExportRealizace;
  double TestToleranceCeny = 1.0, TestTolerance = 0.01;
  std::string TestDrPohNakup = "00", TestDrPohProdej = "00";
  std::string CenSkSoubor, CenSkMaska;
  double ToleranceUhradBanka = 0;
  std::string ImportSuAu, ImportSuAuX, ImportFakt;
  std::string ExtPrgSestav;
  uint8_t MaxPocetCenSklKarty = 6;
  uint8_t MetodaOceneniVydejeSklKarty = 0, TypVypocetCenyBezDph = 0;
  std::string MaskaDruhuSklKarty = "X.X.X.XXX";
  std::string AdresarProDocasneSoubory, SouborProSeznamZarizeni;
  std::string KodyZemi_EU_Intrastat, KodyZemi_EU;
  common::TDayNumber DatumVstupu_EU = 0;
  std::string DIC_Maska, DIC_Firma;
  bool EngineLocalCacheGuard = false;  // the opposite of Net_LokalniVyrovnavaciPamet
  uint16_t System_PeriodaProcesu = 1000;
  std::string ShopLanguageRows[3];
  std::string WebDatabaze, WebServer, WebImgVychozi, WebImgSlozka;
  std::string Historie[7];
};
TGlobalSettings& GlobalSettings();
void ResetGlobalSettings();

// A switch of the register: on exactly when TextToWord of the value is 1.
bool GlobalSwitch(std::string_view section, std::string_view key);
// TextToWord of the value (0 when missing or not a number).
uint16_t GlobalNumber(std::string_view section, std::string_view key);
// The value as read (empty when missing).
std::string GlobalText(std::string_view section, std::string_view key);

// The default of Web.Pripojeni.Nazev_Serveru: no shop is set until the
// user names its address.
inline constexpr std::string_view kWebShopServer = "";
// The built-in rows of the shop languages 1 .. 3 (WebShop/Ciselniky.Jazyk_N).
inline constexpr std::string_view kShopLanguageDefaults[3] = {"1;1;Čeština;cz;icon.gif;czech;1;Česky"_kam,
                                                              "1;2;English;en;icon.gif;english;2;Anglicky"_kam,
                                                              "1;3;Deutsch;de;icon.gif;german;3;Německy"_kam};

void LoadGlobalRegisterSettings();
// Copies the values other units keep in their own state (the naming
// state's year switches and DBF folder, the period settings); called at the
// end of every load.
void PublishGlobalRegisterSettings();

// ---- F_GLDRUH.INI ----
struct TTreeDrawingSettings {
  std::string SpecZnakO, SpecZnakL, SpecZnakP, SpecZnakZ, SpecZnakX;
  bool OpravaPotomku = true, ZruseniPotomku = true, VlozZnak = false, RozpadZleva = true, PrvniUroven = true;
  uint8_t PocetMezerZleva = 1;
  uint16_t KodBarvyP = 1;
};
TTreeDrawingSettings& TreeDrawingSettings();
void LoadTreeDrawingSettings();

// ---- F_HOUSEN.INI ----
struct TProgressScale {
  uint8_t Stupnice = 1;
  std::string Scale;   // the scale in use, at most 56 characters
  std::string Labels;  // the percentage labels
};
TProgressScale& ProgressScale();
void LoadProgressScale();
// The defaults of the scales 0..5 and of the labels (without quotes).
std::string DefaultProgressScale(int n);
std::string DefaultProgressLabels();

}  // namespace orb::shell
