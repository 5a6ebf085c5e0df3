/*
 * Loads the program-wide settings of the global register and keeps them as text in
 * GlobalSettings().Values and, where the program needs another form, as converted members beside
 * it. LoadGlobalRegisterSettings walks a key table in order: ReadEntry gets the text through a
 * hook, then Convert offers it to groups of conversion functions that limit, cut or parse it. The
 * table's order matters, because some defaults are built from settings read before them. At the
 * end PublishGlobalRegisterSettings copies the results into the naming, period and amount
 * settings, which do not follow later changes by themselves. Two INI files of the working folder,
 * for the tree drawing and the progress scale, are loaded last. The hooks' initial functions
 * answer with defaults and write nothing to a register.
 */
#include "records/shell/global_settings.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/print_forms.h"
#include "records/shell/services.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shared_texts.h"
#include "recfile/engine_status.h"

namespace orb::shell {

// GetWorkingFolder ends with a backslash, so the name is appended directly. When the folder cannot
// be created it comes back empty and only the bare name F_GLOBAL is left.
THook<std::string()> GlobalRegisterFileNameHook([] { return GetWorkingFolder() + "F_GLOBAL"; });
// VersionRule and the record-protection switch ask this before they let register values act on the
// user's data. False means that the answers are only the table's defaults.
THook<bool()> GlobalRegisterPresentHook([] { return false; });
THook<void()> OpenGlobalRegisterHook([] {
  LogStandIn("Globální registr (platí výchozí hodnoty, nic se nezapisuje)"_kam);
});
// Answers each entry with its own trimmed default and ignores type, section, key and description.
// The conversions therefore run over defaults in the same way as over stored values.
THook<std::string(uint8_t, std::string_view, std::string_view, std::string_view, std::string_view)>
    WriteGlobalRegisterEntryHook([](uint8_t, std::string_view, std::string_view, std::string_view def,
                                    std::string_view) { return common::TrimText(def); });
// Stores nothing, but WriteBack still updates the text in memory, so a corrected value holds for
// the running program.
THook<void(std::string_view, std::string_view, std::string_view)> WriteGlobalRegisterValueHook([](std::string_view,
                                                                                                  std::string_view,
                                                                                                  std::string_view) {});
THook<void()> CloseGlobalRegisterHook([] {});
THook<void()> WriteDefaultPrintFormsHook([] { WriteDefaultPrintForms(); });
THook<void(bool)> SetEngineCommitSwitchHook(recfile::SetEngineCommitSwitch);
// Without the server's cache shared files are committed after changes as
// local files are.
THook<void(bool)> SetEngineCacheSwitchHook([](bool serverCache) { recfile::SetEngineCacheSwitch(!serverCache); });
// Receives the whole row text and the language number counted from 1. Doing nothing here loses no
// data, since the conversion keeps the text in ShopLanguageRows first.
THook<void(const std::string&, int)> LoadShopLanguageRowHook([](const std::string&, int) {});

// One object for the whole program, built at the first call. Callers get a reference, so a change
// made through it is seen by all of them.
TGlobalSettings& GlobalSettings() {
  static TGlobalSettings g;
  return g;
}
// Assigns fresh defaults into the same object, so references taken earlier stay valid. The copies
// made by PublishGlobalRegisterSettings are not touched and keep the old values until it runs
// again.
void ResetGlobalSettings() { GlobalSettings() = TGlobalSettings{}; }

namespace {

// Makes a std::string of a literal so that it can be joined with + to other strings, which a
// string_view does not offer.
std::string K(std::string_view kam) { return std::string(kam); }

// A default or description computed at the time of reading.
constexpr std::string_view kComputed = "\x01?";
// The description is the entry's current value.
constexpr std::string_view kCurrentValue = "\x01=";

// One row of the key table. The views point at constant texts, so the rows own nothing. Either
// text may be one of the markers above, which begin with the character 1 and are resolved in
// ReadEntry; a computed marker must have its case in the code. The type is handed on to the
// register hook and not interpreted here.
struct TRegisterKey {
  std::string_view section, key, defaultValue;
  uint8_t type;
  std::string_view description;
};

// In the order in which they are read.
const TRegisterKey kKeys[] = {
    {"FGlobal", "CisloVerze", "0"_kam, 1, "Číslo verze programu"_kam},
    {"FGlobal", "StaryVyberTisku", "0"_kam, 0, "1=Dotaz před tiskem, 0=Bez dotazu"_kam},
    {"FGlobal", "RocniUcty", kComputed, 0, "Rok v názvech souborů: "_kam},
    {"FGlobal", "RocniUctyOd", "2002"_kam, 0, "Rok v názvech souborů je používán od roku:"_kam},
    {"FGlobal", "RocniPodnikoveCiselniky", "0"_kam, 0, "Rok v názvech souborů podnikových číselníků."_kam},
    {"FGlobal", "RocniPodnikoveCiselnikyOd", "2007"_kam, 0,
     "Rok v názvech souborů podnikových číselníků je používán od roku."_kam},
    {"FGlobal", "NavratDoSkupFrm", "1"_kam, 0, "Návrat do skupin formulářů - při opakovaném přístupu"_kam},
    {"FGlobal", "OchranaFrm", "1"_kam, 0, "Ochrana formulářů, používat uživatelské označení [*.U??]"_kam},
    {"FGlobal", "DesetinnaTecka", "1"_kam, 0, "Převádět při vstupu z klávesnice desetinnou čárku na tečku?"_kam},
    {"FGlobal", "Delka_FaVs", "10"_kam, 0, "Délka VS do prohlížeče faktur [6..10] - nemá vliv na sestavy"_kam},
    {"FGlobal", "HlidatStareMeny", "1"_kam, 0,
     "Kontrolovat při výpisu sestavy saldokonta existenci starých měn? (ATS,DEM...)"_kam},
    {"FGlobal", "ZnakyMenu", kComputed, 0, "Znaky pro výber položky nabídky: [>]levý [<]pravý (>) sub menu "_kam},
    {"FGlobal", "AbsPrioritaCenKorek", "1"_kam, 0, "Absolutní priorita cenových korekcí"_kam},
    {"FGlobal", "ZapornaZakladnaAutoVypo", "0"_kam, 0,
     "Povolit zápornou základnu pro automatické výpočty účetnictví? (0,1)"_kam},
    {"FGlobal", "NormalizaceDat", "1"_kam, 0,
     "Zaokrouhlovat reálná čísla po výpočtu a před uložením na disk (0,1-výchozí)"_kam},
    {"FGlobal", "ImportDbfVyhrazen", "1"_kam, 0,
     "Požadovat při importu DBF souborů na síti výhradní přístup? (0,1)"_kam},
    {"FGlobal", "UcetniMena_Znak", "Kč"_kam, 0, "Kód účetní měny - přirozený."_kam},
    {"FGlobal", "UcetniMena_Kod3", "CZK"_kam, 0, "Kód účetní měny - mezinárodní."_kam},
    {"FGlobal", "KodZemePuvodu_2", kComputed, 0, "Kód země původu - mezinárodní."_kam},
    {"FGlobal", "InsJazykTyp", "0"_kam, 0, "Cizí jazyk do sestav: 0=CZ, 1=DE, 2=UK, 3=IT"_kam},
    {"FGlobal", "KalendarPodleUzivatelu", "0"_kam, 0, "Kalendář podle uživatelů (čísla stanice): (0,1)"_kam},
    {"FGlobal", "ZakazatKlavesuUhrad_F6", "0"_kam, 0,
     "Zakázat používání klávesy F6 pro upravu úhrad faktur: (0,1)"_kam},
    {"FGlobal", "Okec", "000000"_kam, 1, "Oborové číslo, pouze pro rozpočtové organizace"_kam},
    {"FGlobal", "RocniArchiv", "1"_kam, 0, "Používat roční archív? Jména souborů mají v  názvu rok: (0,1)"_kam},
    {"FGlobal", "Hledani_ExitBezTlacitka", "0"_kam, 0, "Potvrzovat hledaný text v seznamech dokladů? : (0,1)"_kam},
    {"FGlobal", "SlovnikOtazniky", "0"_kam, 0, "Cizí texty. Nahradit neznámý výraz slovníku otazníky? : (0,1)"_kam},
    {"FGlobal", "Oznacit_Importovane_Zaznamy", "1"_kam, 0,
     "Číselníky - označit záznamy importované z DBF souboru? : (0,1)"_kam},
    {"FGlobal", "Adresar_Img", "\\IMG"_kam, 0, "Adresář souborů pozadí pro externí tisk (EXTPRINT)"_kam},
    {"FGlobal", "RozvahovyMesic", "12"_kam, 0, "Rozvahový měsíc - poslední měsíc hospodářského roku"_kam},
    {"FGlobal", "OblastJakoCislo", "0"_kam, 0, "Používat OBLAST ve výpisu GS jako číslo? (0,1)"_kam},
    {"FGlobal", "NulovaTrzba_RadkuFa", "0"_kam, 0, "Povolit nulovou trzbu v radku faktury (0,1)"_kam},
    {"Zalohy", "SuAuZalohaPrijataBrutto", "324343"_kam, 0, "SuAu záloha přijatá včetně DPH"_kam},
    {"Zalohy", "SuAuZalohaPrijataNetto", "324000"_kam, 0, "SuAu záloha přijatá bez DPH (čistá záloha)"_kam},
    {"Zalohy", "AktivovatPlneHrazeneZalohy", "1"_kam, 0,
     "Měnit (aktivovat) 100%ně hrazené zálohy na daňové doklady: (0,1)"_kam},
    {"ZjednoduseneDanoveDoklady", "PlatnostZmen_OD", "01.11.2003"_kam, 0,
     "Platnost změn výpočtu pro zjednodušené daňové doklady"_kam},
    {"ZjednoduseneDanoveDoklady", "RozpoustetRozdilPoZaokrouhleni", "1"_kam, 0,
     "Rozpouštět haléře při výpočtu zjednodušeného daňového dokladu? (0,1)"_kam},
    {"Registrace", "Misto", "", 1, "Místo registrace firmy"_kam},
    {"Registrace", "Spis", "", 1, "číslo spisu registrace firmy"_kam},
    {"Firma", "EMail", "", 1, "Emailová adresa firmy"_kam},
    {"Firma", "WWW", "", 1, "WEBové stránky firmy"_kam},
    {"Firma", "TxtPole1", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"Firma", "TxtData1", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"Firma", "TxtPole2", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"Firma", "TxtData2", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"Firma", "TxtPole3", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"Firma", "TxtData3", "", 1, "Text pole lze přes proměnnou vytisknout do faktury"_kam},
    {"GsExt", "AdresarRB_Data", "\\RB_DATA"_kam, 0, "Výchozí adresář pro DBF soubory pro externí generátor sestav"_kam},
    {"GsExt", "KodRB_Data", "WIN"_kam, 0, "Výchozí znaková sada DBF souborů pro externí generátor sestav"_kam},
    {"GsExt", "AdresarPlusCisloStanice", "1"_kam, 0,
     "Doplnit výstupní adresář DBF souborů pro GS číselm stanice? (0,1)"_kam},
    {"Ucetnictvi", "NulovatPotomky", "1"_kam, 0, "Provádět nulování účetních dat závislých adresářů? (0,1)"_kam},
    {"Ucetnictvi", "SaldoPodleIco", "1"_kam, 0, "Udržovat saldokontní záznamy podle IČ firmy? (0,1)"_kam},
    {"Ucetnictvi", "Saldo_PrepocitatMeny", "1"_kam, 1, "Výpočet účetní měny (přímá oprava záznamů salda)"_kam},
    {"Ucetnictvi", "Saldo_KurzoveRozdily", "1"_kam, 1,
     "Počítat automaticky kurzové rozdíly ke konci rozvahového dne? (0,1)"_kam},
    {"Ucetnictvi", "Saldo_KurzoveRozdily_DatumOd", "01.01.2002"_kam, 0,
     "Datum počátku pro výpočet kurzových rozdílů ke konci rozvahového dne."_kam},
    {"Ucetnictvi", "Saldo_UpresnitKurzMeny", "1"_kam, 1,
     "Upřesnit kurz cizí měny po převedení ze starých měn? (ATS,DEM...)"_kam},
    {"Ucetnictvi", "Saldo_ToleranceKurzMeny", "50.00"_kam, 1,
     "Tolerance pro kontrolu výpočet KR ke konci rozvahového dne."_kam},
    {"Ucetnictvi", "Saldo_Doplnit_CM_BankaPokladna", "1"_kam, 0,
     "Povolit doplnění hodnot cizí měny pro záznamy salda z banky a pokladny"_kam},
    {"Ucetnictvi", "FiltrPodnikovychJednotek", "1"_kam, 0,
     "Nulovat ve spojovacím souboru účta nepoužívané podnikové jednotky? (0,1)"_kam},
    {"HlidatKopirovaniZaznamu", "HlidatKopiePro_", "1"_kam, 0, kComputed},
    {"Text_Kurzu", "Kurz_0", "pro ostatní doklady"_kam, 0, "Název TEXT_KURZU pro ostatní doklady"_kam},
    {"Text_Kurzu", "Kurz_1", "pro přijaté faktury"_kam, 0, "Název TEXT_KURZU pro přijaté faktury"_kam},
    {"Text_Kurzu", "Kurz_2", "pro vystavené faktury"_kam, 0, "Název TEXT_KURZU pro vystavené faktury"_kam},
    {"Text_Kurzu", "Kurz_3", "pro banku"_kam, 0, "Název TEXT_KURZU pro banku"_kam},
    {"Text_Kurzu", "Kurz_4", "pro pokladnu"_kam, 0, "Název TEXT_KURZU pro pokladnu"_kam},
    {"Text_Kurzu", "Kurz_5", "pro účetní doklady"_kam, 0, "Název TEXT_KURZU pro účetní doklady"_kam},
    {"Typ_Kurzu", "PrijateFaktury", "0"_kam, 0, "Typ kurzovního lístku: 0-KURZLIST.DAT, x[1..5]-KURZ_LIx.DAT"_kam},
    {"Typ_Kurzu", "VystaveneFaktury", "0"_kam, 0, "Typ kurzovního lístku: 0-KURZLIST.DAT, x[1..5]-KURZ_LIx.DAT"_kam},
    {"Typ_Kurzu", "BankovniDoklady", "0"_kam, 0, "Typ kurzovního lístku: 0-KURZLIST.DAT, x[1..5]-KURZ_LIx.DAT"_kam},
    {"Typ_Kurzu", "PokladniDoklady", "0"_kam, 0, "Typ kurzovního lístku: 0-KURZLIST.DAT, x[1..5]-KURZ_LIx.DAT"_kam},
    {"Typ_Kurzu", "UcetniDoklady", "0"_kam, 0, "Typ kurzovního lístku: 0-KURZLIST.DAT, x[1..5]-KURZ_LIx.DAT"_kam},
    {"VystaveneFaktury", "Maska_CenaZaJednotku_CM", "#######.###"_kam, 0,
     "Maska ceny za jednotku v cizí měně. [#######.###]"_kam},
    {"VystaveneFaktury", "Maska_CenaZaJednotku_UM", "########.##"_kam, 0,
     "Maska ceny za jednotku v účetní měně. [########.##]"_kam},
    {"VystaveneFaktury", "MetodaVypoctuFaktury_CM", "1"_kam, 0,
     "Faktura obsahuje hodnoty v cizí měně, do účetní měny se převádí kurzem."_kam},
    {"VystaveneFaktury", "Typ_ExportImport", "0"_kam, 0,
     "Automatika : \"0\"-žádná, \"EXPORT\"-odesílat opravy, \"IMPORT\"-akce na pozadí>"_kam},
    {"VystaveneFaktury", "VariabilniSymbol", "0"_kam, 0,
     "0-Ponechat, 1-Kopírovat při změně faktury, 2-Stejný jako číslo faktury"_kam},
    {"VystaveneFaktury", "Import_NulovatDatumExportu", "1"_kam, 0, "Nulovat při importu datum realizace? (0,1)"_kam},
    {"VystaveneFaktury", "Import_NulovatOdpisZasob", "1"_kam, 0, "Nulovat při importu příznak odpisu zásob? (0,1)"_kam},
    {"DPH", "Dph2001", "1"_kam, 0, "?"_kam},
    {"DPH", "NastaveniDphUlozeno", "0"_kam, 1,
     "Nastavení DPH uloženo. Progam nenabízí doplnění podnikových údajů. (0,1)"_kam},
    {"DPH", "NastaveniDph2004Ulozeno", "0"_kam, 1,
     "Nastavení DPH 2004 uloženo. Progam nenabízí doplnění podnikových údajů. (0,1)"_kam},
    {"DPH", "PridatDphBezOdpoctu", "1"_kam, 0,
     "Tisk dokladů s přijatým plněním. Přidat do hodnoty tisku \"Bez odpočtu\" "_kam},
    {"DPH", "EU_KodZemeVerzusDic", "1"_kam, 0,
     "Kontrolovat vazbu: prefix [DIČ <--> Kód země], pro státy EU? (0,1)"_kam},
    {"DPH", "UctujDphIndividualne", "1"_kam, 0,
     "Měsíční zpracování: provést test DUZP pro účtování DPH pro každou fakturu?"_kam},
    {"DPH", "Dph2001_StartRok", "2003"_kam, 0, "?"_kam},
    {"PrijateObjednavky", "AdresarProImportRealizace", "\\!I_OBJED"_kam, 0, "Adresář pro data importu realizace."_kam},
    {"PrijateObjednavky", "AdresarProExportRealizace", "\\!E_OBJED"_kam, 0, "Adresář pro data exportu realizace."_kam},
    {"Zasoby_AutOdpis", "DodatecnyOdpis", "1"_kam, 0,
     "Nabízet dodatečný odpis ze stavu zásob - po doplnění skladových položek."_kam},
    {"Zasoby_AutOdpis", "TestDokladuZasob", "0"_kam, 0, "Automatický odpis: nabídnout číslo dokladu zásob? (0,1)"_kam},
    {"Zasoby_AutOdpis", "TestPohybuZasob", "1"_kam, 0,
     "Seznam <Ctrl_F2> : úprava čísla dokladu + test odpisu zásob"_kam},
    {"Zasoby_AutOdpis", "NulovaniVyroby", "1"_kam, 0,
     "Kalkulace: po realizaci výroby provádět nulování množství pro výrobu?"_kam},
    {"Zasoby_AutOdpis", "PrevodNaKonecRady", "1"_kam, 0,
     "Řadit převodní doklady na konec číselní řadyz zásob? (0,1)"_kam},
    {"Zasoby_Oprava", "PocetPohybuPredChybou", "10"_kam, 0, ""},
    {"Zasoby_Oprava", "VypisChybneKarty", "1"_kam, 0, "? (0,1)"_kam},
    {"Zasoby_Test", "TestToleranceCeny", "1.0"_kam, 0,
     "Převody s rozdílem menším, než je zadaný, nejsou uváděny do protokolu."_kam},
    {"Zasoby_Test", "TestTolerance", "0.01"_kam, 0,
     "Převody s rozdílem menším, než je zadaný, nejsou uváděny do protokolu."_kam},
    {"Zasoby_Test", "TestMnozstvi", "1"_kam, 0, "Převody: kontrolovat rozdíly v množství? (0,1)"_kam},
    {"Zasoby_Test", "TestCena", "1"_kam, 0, "Převody: kontrolovat rozdíly v ceně? (0,1)"_kam},
    {"Zasoby_Test", "TestHodnota", "1"_kam, 0, "Převody: kontrolovat rozdíly v hodnotě? (0,1)"_kam},
    {"Zasoby_Test", "TestSklPol", "1"_kam, 0, "Převody: kontrolovat rozdíly v čísle skladové položky? (0,1)"_kam},
    {"Zasoby_Test", "TestSklad", "1"_kam, 0, "Převody: kontrolovat rozdíly v čísle skladu? (0,1)"_kam},
    {"Zasoby_Test", "TestDokladPrevod", "1"_kam, 0, "Převody: kontrolovat vazbu přes číslo dokladů? (0,1)"_kam},
    {"Zasoby_Test", "TestPohyb", "1"_kam, 0, "Převody: kontrolovat typ pohybu? (0,1)"_kam},
    {"Zasoby_Test", "TestPuvod", "1"_kam, 0, "Převody: kontrolovat rozdíly v čísle stanice? (0,1)"_kam},
    {"Zasoby_Test", "TestObdobi", "1"_kam, 0, "Převody: kontrolovat rozdíly v období? (0,1)"_kam},
    {"Zasoby_Test", "TestDrPohNakup", "00"_kam, 0,
     "Druh pohybu nákupy: kontrola na existenci přijaté FA (Dp:00..99)"_kam},
    {"Zasoby_Test", "TestDrPohProdej", "00"_kam, 0,
     "Druh pohybu prodej: kontrola na existenci vystavené FA (Dp:00..99)"_kam},
    {"CenoveSkupiny", "CenSkZapnuto", "0"_kam, 1, "?"_kam},
    {"CenoveSkupiny", "CenSkSoubor", "CEN_SKUP.INI"_kam, 1, "?"_kam},
    {"CenoveSkupiny", "CenSkMaska", "CEN_SK??.INI"_kam, 1, "?"_kam},
    {"Banka", "ToleranceUhradBanka", "0.00"_kam, 0,
     "Rozdíl mezi úhradou a fakturou, při kterém ještě dojde ke spárování"_kam},
    {"Banka", "ImportDatumHlava", "1"_kam, 1,
     "Import transakcí - datum úhrady : 1-z hlavičky, 2-z řádků (dokladu)"_kam},
    {"Banka", "ImportSuAu", kComputed, 1, "Import transakcí - výchozí SUAU pro nenalezený pohyb typu KREDIT."_kam},
    {"Banka", "ImportSuAuX", kComputed, 1, "Import transakcí - výchozí SUAU pro nenalezený pohyb typu DEBET."_kam},
    {"Banka", "ImportFakt", "9"_kam, 1, "Import transakcí - výchozí FAKTURA pro nenalezený pohyb."_kam},
    {"Banka", "ImportZaloha", "1"_kam, 1, "Import transakcí - zálohovat vstupní soubor? (0,1)."_kam},
    {"Banka", "ImportFiltr", "1"_kam, 1,
     "Import transakcí - zahazovat záznamy s BA účtem. který není v číselníku?"_kam},
    {"Banka", "ImportNahled", "1"_kam, 1,
     "Import transakcí - nabídnout po převedení seznam import. záznamů? (0,1)."_kam},
    {"Tisk", "ExtPrgSestav", "C:\\PROGRA~1\\INTERN~1\\IEXPLORE.EXE"_kam, 1,
     "Tisk - jméno a umístění externího programu pro prohlížení a tisk sestav."_kam},
    {"Tisk", "LPT1_Fronta", ""_kam, 1, "Tisk - fronta CUPS výstupu LPT1 (tisk příkazem lp, bez úprav dat)."_kam},
    {"Tisk", "LPT1_Zarizeni", ""_kam, 1, "Tisk - cesta k zařízení výstupu LPT1, když není zadána fronta."_kam},
    {"Tisk", "LPT2_Fronta", ""_kam, 1, "Tisk - fronta CUPS výstupu LPT2 (tisk příkazem lp, bez úprav dat)."_kam},
    {"Tisk", "LPT2_Zarizeni", ""_kam, 1, "Tisk - cesta k zařízení výstupu LPT2, když není zadána fronta."_kam},
    {"Tisk", "LPT3_Fronta", ""_kam, 1, "Tisk - fronta CUPS výstupu LPT3 (tisk příkazem lp, bez úprav dat)."_kam},
    {"Tisk", "LPT3_Zarizeni", ""_kam, 1, "Tisk - cesta k zařízení výstupu LPT3, když není zadána fronta."_kam},
    {"Zasoby_SkladoveKarty", "CelniSazebKontrola", "1"_kam, 0,
     "Celní sazebník: napojení na číselník kódů zboží (0,1)"_kam},
    {"Zasoby_SkladoveKarty", "InsPocitatCenuKartyPoKazdemPohybu", "1"_kam, 0,
     "Průměrnou cenu: 1-počítat při každém pohybu, 0-pouze při příjmu (0,1)"_kam},
    {"Zasoby_SkladoveKarty", "KontrolaPrevoduNaSklKarty", "1"_kam, 0,
     "Zásoby: umožnit editaci nové karty, vzniklé převodem? (0,1)."_kam},
    {"Zasoby_SkladoveKarty", "MaxPocetCenSklKarty", "6"_kam, 0,
     "Zásoby-karta: umožnit editaci <x> prodejních cen. x=(1..10)."_kam},
    {"Zasoby_SkladoveKarty", "Aktual10CenSklKarty", "1"_kam, 0,
     "Zásoby-karta-změna prod. ceny: povolit výpočet <x> prodejních cen? (0,1)"_kam},
    {"Zasoby_SkladoveKarty", "OpravPotomkyDzSklKarty", "1"_kam, 0,
     "Zásoby-karta: opravit po měně druhu zásob potomky na kartách? (0,1)."_kam},
    {"Zasoby_SkladoveKarty", "NulujPotomkyDzSklKarty", "1"_kam, 0,
     "Zásoby-karta: nulovat po zrušení druhu zásob potomky kartách? (0,1)."_kam},
    {"Zasoby_SkladoveKarty", "MetodaOceneniVydejeSklKarty", "0"_kam, 0,
     "0: Hodn=Cena*Množ; 1: Cena=Hodn/Množ; 2: Koef=Výdej/Stav, Hodn=Koef*Stav;"_kam},
    {"Zasoby_SkladoveKarty", "TypVypocetCenyBezDph", "0"_kam, 0,
     "Výpočet základu daně - změny do: 0-základní ceny  1-hodnoty přirážky."_kam},
    {"Zasoby_SkladoveKarty", "MaskaDruhuSklKarty", kComputed, 0,
     "Struktura druhu skladové karty (maska), výchozí: X.X.X.XXX"_kam},
    {"Zasoby_SkladoveKarty", "StromDruhuSklKarty", "1"_kam, 0,
     "Otevírat při výběru strom druhů skladových karet? (0,1)"_kam},
    {"Zasoby_SkladoveKarty", "ZakazOpravyKartyImpPrev", "0"_kam, 0,
     "Import pohybu zásob: zákaz importu obchodních údajů skladové karty. (0,1) "_kam},
    {"DocasneSoubory", "AdresarProDocasneSoubory", "C:\\!ORB\\TMP"_kam, 0,
     "Adresář pro dočasné soubory - musí být na lokálním disku."_kam},
    {"DocasneSoubory", "SouborProSeznamZarizeni", "ZARIZENI.CSV"_kam, 0,
     "Soubor pro seznam zařízení v adresáři pro dočasné soubory."_kam},
    {"EvropskaUnie", "KodyZemi_EU_Intrastat", "EL=GR,"_kam, 0,
     "Země EU, které mají jiný kód pro statistiku, například Řecko: EL=GR ..."_kam},
    {"EvropskaUnie", "KodyZemi_EU",
     "AT,BE,DK,FI,FR,DE,EL,IE,IT,LU,NL,PT,ES,SE,GB,CZ,EE,CY,HU,LV,LT,MT,PL,SK,RO,BG,"_kam, 0,
     "Kódy všech zemí EU, oddělené čárkou, například: AT,BE,DK ..."_kam},
    {"EvropskaUnie", "DatumVstupu_EU", "01.05.2004"_kam, 0, "Datum vstupu země do EU [dd.mm.rrrr]..."_kam},
    {"DanoveIndetifacniCislo", "DIC_Maska", "!!!!!!!!!!!!!!!!"_kam, 0,
     "Maska pro daňové identifikační číslo, max. 16 znaků ..."_kam},
    {"DanoveIndetifacniCislo", "DIC_Firma", kComputed, 0, "Daňové identifikační číslo firmy, max. 16 znaků ..."_kam},
    {"Alt_X", "DotazPredUkoncenim", "0"_kam, 0, "Dotaz na ukončení programu [ANO-NE] po stisku Alt_X. (0,1)"_kam},
    {"IntraStat", "IntrastatPrijeti", "1"_kam, 1, "Evidence přijatých plnění pro Intrastat"_kam},
    {"IntraStat", "IntrastatOdeslani", "1"_kam, 1, "Evidence uskutečněných plnění pro Intrastat"_kam},
    {"SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat", "1"_kam, 0,
     "Výstupní soubory jsou při zpracování dat nepřístupné ostatním uživatelům"_kam},
    {"SitoveProstredi", "Net_LokalniVyrovnavaciPamet", "1"_kam, 0,
     "Povolit lokální diskovou vyrovnávací paměť - menší bezpečnost, rychlejší"_kam},
    {"SitoveProstredi", "Net_NeukladatPriznakZmenyIhnedNaDisk", "1"_kam, 0,
     "Neukládat okamžitě příznak změny souboru - menší bezpečnost, rychlejší"_kam},
    {"SitoveProstredi", "Net_ServerVyrovnavaciPamet", "1"_kam, 0,
     "Používat vyrovnávací paměť na straně serveru - menší bezpečnost, rychlejší"_kam},
    {"SitoveProstredi", "Net_ZamykatSouboryZasob", "0"_kam, 0,
     "Soubory budou při hromadné aktualizaci dat nepřístupné ostatním uživatelům"_kam},
    {"SitoveProstredi", "Net_ZamykatZaznamy", "0"_kam, 0,
     "Kontrola editace (smazání) záznamu, zda záznam používá jiný uživatel"_kam},
    {"System", "System_PeriodaProcesu", "1000"_kam, 0,
     "Perioda opakování procesů na pozadí, 2..2000[ms], výchozí 1000[ms];"_kam},
    {"WebShop", "Ciselniky.Jazyk_1", kShopLanguageDefaults[0], 0, "1-Zap/0-Vyp;ID;Jazyk;Kód;Obrázek;Složka;Pořadí"_kam},
    {"WebShop", "Ciselniky.Jazyk_2", kShopLanguageDefaults[1], 0, "1-Zap/0-Vyp;ID;Jazyk;Kód;Obrázek;Složka;Pořadí"_kam},
    {"WebShop", "Ciselniky.Jazyk_3", kShopLanguageDefaults[2], 0, "1-Zap/0-Vyp;ID;Jazyk;Kód;Obrázek;Složka;Pořadí"_kam},
    {"WebShop", "Web.Pripojeni.Jmeno_Databaze", "obchod"_kam, 0, kCurrentValue},
    {"WebShop", "Web.Pripojeni.Nazev_Serveru", kComputed, 0, kCurrentValue},
    {"WebShop", "Orb.Kategorie.TrideniPodleNazvu", "0"_kam, 0, "0-Vypnuto,1-Zapnuto"_kam},
    // On in a new register: the category's dates are kept by the program.
    {"WebShop", "Orb.Kategorie.EditovatDatumAktualizace", "1"_kam, 0, "0-Vypnuto,1-Zapnuto"_kam},
    {"WebShop", "Web.Kategorie.Img.Vychozi", "_noimage.gif"_kam, 0, "_noimage.gif"_kam},
    {"WebShop", "Web.Kategorie.Img.Slozka", "_img"_kam, 0, "_img"_kam},
    {"Historie", "FakturyVystavene", kComputed, 1, ""},
    {"Historie", "DodaciListy", kComputed, 1, ""},
    {"Historie", "Prodejky", kComputed, 1, ""},
    {"Historie", "ObjednPrijate", kComputed, 1, ""},
    {"Historie", "ObjednVystavene", kComputed, 1, ""},
    {"Historie", "Nabidky", kComputed, 1, ""},
    {"Historie", "Kalkulace", kComputed, 1, ""},
};

// Builds the one form in which Values is indexed, for example "FGlobal/RocniUcty". Writers and
// readers must both go through it, or a lookup misses the entry.
std::string Slot(std::string_view section, std::string_view key) {
  return std::string(section) + "/" + std::string(key);
}

// Counts bytes and never pads: a text shorter than n comes back whole, and an empty one stays
// empty.
std::string Cut(std::string_view v, size_t n) { return std::string(v.substr(0, n)); }

// One leading and one trailing double quote removed; nothing is cut.
std::string Unquote(std::string_view v) {
  // The two ends are tested separately, so a text with a quote on one side only loses just that
  // one. A lone quote is removed as the last character, and the second test then finds an empty
  // text. Blanks inside the quotes stay.
  if (!v.empty() && v.back() == '"') v.remove_suffix(1);
  if (!v.empty() && v.front() == '"') v.remove_prefix(1);
  return std::string(v);
}

// An account: empty stays empty, otherwise trimmed and padded on the left
// with "0" to six characters.
std::string AccountText(std::string_view v) {
  // "42" becomes "000042", and a longer text such as "3243431" is cut to its first six characters,
  // "324343".
  std::string t = common::TrimText(v);
  if (t.empty()) return t;
  if (t.size() < 6) t.insert(0, 6 - t.size(), '0');
  return t.substr(0, 6);
}

// Gives the defaults that depend on the user record or on settings already converted into g. A
// table row marked as computed needs a case here; without one its default is empty.
std::string ComputedDefault(const TRegisterKey& k, const TGlobalSettings& g) {
  const std::string_view key = k.key;
  // The year in file names is off by default for single-entry tax records and on for the others.
  if (key == "RocniUcty") return UserRecord().DanovaEvidence ? "0" : "1";
  // The quotes are part of the value; the conversion removes them before it takes the three marks
  // by position.
  if (key == "ZnakyMenu") return std::string("\"\x10\x11\xAF\"");
  // The country comes from the currency code: "CZK" gives "CZ" and "SKK" gives "SK". This works
  // only because UcetniMena_Kod3 stands before this key in the table.
  if (key == "KodZemePuvodu_2") return Cut(g.UcetniMena_Kod3, 2);
  if (key == "ImportSuAu" || key == "ImportSuAuX") return "\"\"";
  if (key == "MaskaDruhuSklKarty") return "\"X.X.X.XXX\"";
  if (key == "DIC_Firma") {
    // The EU form: the country code in front of the digits of the DIČ
    // (an old "123-45678901" loses its hyphen), unless it is already there.
    std::string dic;
    // With the country code "CZ", "123-45678901" first becomes "12345678901" and then
    // "CZ12345678901". A number that already begins with "CZ" is not given the prefix a second
    // time. Both results are limited to 16 characters, and an empty number gives an empty default
    // without a bare prefix.
    for (char c : UserRecord().Dic.view())
      if (c != ' ' && c != '-') dic += c;
    if (dic.empty()) return {};
    if (dic.compare(0, 2, g.KodZemePuvodu_2) == 0) return Cut(dic, 16);
    return Cut(g.KodZemePuvodu_2 + dic, 16);
  }
  if (key == "Web.Pripojeni.Nazev_Serveru") return std::string(kWebShopServer);
  // The length equals the 150 characters to which ConvertWebAndHistory cuts these texts, so a
  // default fills the whole history field.
  if (k.section == "Historie") return std::string(150, '0');
  return {};
}

// Reads one entry: the value (trimmed by the register), created with its
// default and description when missing.
std::string ReadEntry(const TRegisterKey& k, TGlobalSettings& g, std::string& keyUsed) {
  // The caller indexes Values by keyUsed and not by the table's key, because one key below gets a
  // station suffix.
  keyUsed = std::string(k.key);
  std::string def = k.defaultValue == kComputed ? ComputedDefault(k, g) : std::string(k.defaultValue);
  std::string desc;
  // The switch is held separately for each station: the suffix becomes part of the key in the
  // register and in Values. Whoever looks it up with GlobalText must append StationSuffix() as
  // well.
  if (k.key == "HlidatKopiePro_") {
    keyUsed += StationSuffix();
    desc = K("Hlídat při pořizování kopie záznamů pro stanici číslo ["_kam) + StationSuffix() + "]? (0,1)";
  } else if (k.description == kCurrentValue) {
    desc = def;
  } else {
    desc = std::string(k.description);
  }
  std::string v = WriteGlobalRegisterEntryHook(k.type, k.section, keyUsed, def, desc);
  // For these entries the description should repeat the value. The first call could only offer the
  // default as description, so when the register answers with another value, a second call passes
  // that value as the description. With the default "obchod" and a stored "shop2", the second call
  // describes the entry as "shop2".
  if (k.description == kCurrentValue && v != desc) v = WriteGlobalRegisterEntryHook(k.type, k.section, keyUsed, def, v);
  return v;
}

// Keeps the register and the text in memory in step. During loading the caller stores v once more
// after the conversion, so a rule that corrects a value has to change v too if the corrected text
// is to remain in Values.
void WriteBack(std::string_view section, std::string_view key, std::string_view value) {
  WriteGlobalRegisterValueHook(section, key, value);
  GlobalSettings().Values[Slot(section, key)] = std::string(value);
}

// Only the number 1 switches on; a 2 counts as off, as does a 0.
bool IsOn(std::string_view v) { return common::TextToWord(v) == 1; }

// The balance month: 01..12, and 13 for a thirteen-period year; anything
// else is reported and becomes 12.
void BalanceMonthRule(std::string& v) {
  // Works on a padded copy: "3" becomes "03" and passes, "13" passes, while "00", "14" and a text
  // of three characters fail. An empty text is padded to "00" and so fails too.
  std::string t = v;
  while (t.size() < 2) t.insert(0, "0");
  bool ok = t.size() == 2 && t[0] >= '0' && t[0] <= '1' && t[1] >= '0' && t[1] <= '9';
  if (ok) {
    // The digits were checked just before, so the subtraction gives 0 to 13 or up to 19; the range
    // test then rejects 0 and everything above 13.
    int month = (t[0] - '0') * 10 + (t[1] - '0');
    ok = month >= 1 && month <= 13;
  }
  if (!ok) {
    // Must come before v is overwritten, because the warning shows the text as it was entered and
    // not its padded form.
    WarningHook(K("Rozvahový měsíc je mimo povolený rozsah [\x01"_kam) + v + "\x01]~~Nastaveno na hodnotu <12>");
    t = "12";
  }
  // The result is written back even when the month was valid, so an entry "3" is stored as "03"
  // and later readers can rely on two digits.
  v = t;
  WriteBack("FGlobal", "RozvahovyMesic", v);
}

// Compares the version of the program that last wrote the register with what the current data
// need, and then marks the register with the running version.
void VersionRule(uint16_t version) {
  if (!GlobalRegisterPresentHook()) {
    // The register of this build gives defaults only: its version is always
    // 0, and writing the default forms at every start would overwrite the
    // user's changes to them.
    LogStandIn("Kontrola verze dat globálního registru a výchozí řídicí formuláře tisku"_kam);
    return;
  }
  // Version 0 is the table's default, so it stands for a register that has not been marked by this
  // rule yet. Only then are the default print forms written; a marked register keeps the user's
  // forms.
  if (version == 0) WriteDefaultPrintFormsHook();
  if (version < 1404) {
    WarningHook(BoxedLineHook("Změna struktury dat"_kam) +
                K("Před další prací s programem proveďte zálohování dat."_kam));
    // A menu position saved by an older version is not carried over: the position is set to a
    // fixed entry and the last command is cleared.
    InstallationRecord().InsAktualniPoziceMenu = 451;
    InstallationRecord().InsLastMenuCommand = 0;
  }
  // The whole-number division drops the last digit, so a program number of 14050 would be stored
  // as 1405. The limit 1404 above is in the same shortened form.
  WriteBack("FGlobal", "CisloVerze", std::to_string(common::ProgramVersionNumber() / 10));
}

// Lowers a number to the highest allowed one: with a maximum of 5, a 7 gives 5 and a 3 stays 3.
// The maximum must not exceed 255, since the result is narrowed to a byte. With writeBack the
// number is stored even when it was within the limit.
uint8_t Limited(std::string_view section, std::string_view key, uint16_t v, uint16_t max, bool writeBack) {
  uint16_t n = std::min(v, max);
  if (writeBack) WriteBack(section, key, std::to_string(n));
  return uint8_t(n);
}

// The program's version, the menu marks and lengths, the accounting currency,
// the language, the firm's texts and the balance month; false for another key.
bool ConvertProgramAndFirm(std::string_view sec, std::string_view key, uint16_t n, std::string& v, TGlobalSettings& g) {
  // The true returned at the end tells Convert that the key is dealt with. A branch that corrects
  // v does so for the caller, which stores v afterwards.
  if (key == "CisloVerze") {
    // Taken before VersionRule marks the register, so CisloVerze keeps the version that was found
    // and not the one of the running program.
    g.CisloVerze = n;
    VersionRule(n);
  } else if (key == "ZnakyMenu") {
    // Each mark is replaced only when its character is present and not zero. A text of one
    // character thus changes the left mark and leaves the right one and the submenu mark as they
    // were.
    g.ZnakyMenu = Unquote(v);
    if (g.ZnakyMenu.size() > 0 && g.ZnakyMenu[0] != 0) g.MenuMarkLeft = g.ZnakyMenu[0];
    if (g.ZnakyMenu.size() > 1 && g.ZnakyMenu[1] != 0) g.MenuMarkRight = g.ZnakyMenu[1];
    if (g.ZnakyMenu.size() > 2 && g.ZnakyMenu[2] != 0) g.MenuMarkSubmenu = g.ZnakyMenu[2];
  } else if (key == "Delka_FaVs") {
    // The number is narrowed to a byte before it is tested; 245 to 249 are then replaced by 10,
    // the same length as the table's default.
    g.Delka_FaVs = uint8_t(n);
    if (g.Delka_FaVs >= 245 && g.Delka_FaVs <= 249) g.Delka_FaVs = 10;
  } else if (key == "UcetniMena_Znak") {
    // An entry that exists but is empty falls back to the standard currency sign, so amounts are
    // not left without one.
    g.UcetniMena_Znak = v.empty() ? K("Kč"_kam) : Cut(v, 3);
  } else if (key == "UcetniMena_Kod3") {
    // Three later steps depend on this code: the default country code, the SlovakCurrency flag,
    // and whether Dph2001_StartRok is read at all.
    g.UcetniMena_Kod3 = v.empty() ? "CZK" : Cut(v, 3);
  } else if (key == "KodZemePuvodu_2") {
    g.KodZemePuvodu_2 = v.empty() ? "CZ" : Cut(v, 2);
    // Set with the country code because the currency was converted earlier in the table. The flag
    // follows the currency alone, whatever country has been entered.
    g.SlovakCurrency = g.UcetniMena_Kod3 == "SKK";
  } else if (key == "InsJazykTyp") {
    // Languages run from 0 to 3. A higher number falls back to 0 in the member, in v and in the
    // register, so the three agree.
    g.InsJazykTyp = uint8_t(n);
    if (n > 3) {
      g.InsJazykTyp = 0;
      v = "0";
      WriteBack(sec, key, v);
    }
  } else if (key == "Okec") {
    g.Okec = Cut(v, 6);
  } else if (key == "Adresar_Img") {
    g.Adresar_Img = Cut(v, 79);
  } else if (key == "RozvahovyMesic") {
    // The rule may change v, so the member is taken from v only after it has run.
    BalanceMonthRule(v);
    g.RozvahovyMesic = v;
  } else if (key == "SuAuZalohaPrijataBrutto") {
    g.SuAuZalohaPrijataBrutto = AccountText(v);
  } else if (key == "SuAuZalohaPrijataNetto") {
    g.SuAuZalohaPrijataNetto = AccountText(v);
  } else if (key == "PlatnostZmen_OD") {
    g.PlatnostZmen_OD = common::TextToDate("dd.mm.rrrr", v);
  } else if (sec == "Registrace" || sec == "Firma") {
    // These keys are recognised by their section, so a key added to either section in the table
    // ends up in this branch and needs its own line here, or its text stays only in Values.
    TFirmRegisterTexts& f = g.Firm;
    // The numbered keys carry their digit at position 7: "TxtPole2" gives '2' - '1' = 1, the
    // second element. The table has the digits 1 to 3; another digit would index elsewhere in the
    // arrays.
    if (key == "Misto") f.Misto = Cut(v, 50);
    else if (key == "Spis") f.Spis = Cut(v, 50);
    else if (key == "EMail") f.EMail = Cut(v, 40);
    else if (key == "WWW") f.WWW = Cut(v, 40);
    else if (key.substr(0, 7) == "TxtPole") f.TxtPole[key[7] - '1'] = Cut(v, 20);
    else if (key.substr(0, 7) == "TxtData") f.TxtData[key[7] - '1'] = Cut(v, 35);
  } else {
    // False passes the key on to the next group, so a missing branch here does not raise an error.
    return false;
  }
  return true;
}

// The bank data's folder and code page, and the exchange rates' differences,
// texts and kinds.
bool ConvertBankAndRates(std::string_view sec, std::string_view key, uint16_t n, std::string& v, TGlobalSettings& g) {
  // The folder is kept in g here and reaches the naming state, from which folder names are built,
  // only when the settings are published.
  if (key == "AdresarRB_Data") {
    g.AdresarRB_Data = Cut(v, 64);
  } else if (key == "KodRB_Data") {
    // A code page name that is not recognised is taken as Windows, so later conversions do not
    // have to handle cpNone.
    common::TCodePage cp = common::CodePageByName(v);
    g.KodRB_Data = cp == common::cpNone ? common::cpWindows : cp;
  } else if (key == "Saldo_KurzoveRozdily_DatumOd") {
    g.Saldo_KurzoveRozdily_DatumOd = common::TextToDate("dd.mm.rrrr", v);
  } else if (key == "Saldo_ToleranceKurzMeny") {
    // A tolerance below 0 or above 99.99 is replaced by 40.0 in the member only; the text in the
    // register and in Values stays as entered.
    double t = common::TextToReal(v);
    g.Saldo_ToleranceKurzMeny = (t < 0 || t > 99.99) ? 40.0 : t;
  } else if (sec == "HlidatKopirovaniZaznamu") {
    // Recognised by the section, which has a single key in the table. The station suffix plays no
    // part here, because Convert passes the table's key.
    g.HlidatKopie = IsOn(v);
  } else if (sec == "Text_Kurzu") {
    // The digit at position 5 is the index: "Kurz_3" sets TextKurzu[3]. The table's digits 0 to 5
    // therefore fix the smallest size of the array.
    g.TextKurzu[key[5] - '0'] = Cut(v, 30);
  } else if (sec == "Typ_Kurzu") {
    // The position in this list is the index in TypKurzu, so "PokladniDoklady" sets element 3.
    // Reordering the names would silently exchange the rate lists of the document kinds.
    static constexpr std::string_view kKinds[5] = {"PrijateFaktury", "VystaveneFaktury", "BankovniDoklady",
                                                   "PokladniDoklady", "UcetniDoklady"};
    // The kind is limited to 5, the highest rate list named in the descriptions, and written back:
    // a 7 in the register becomes 5.
    for (int i = 0; i < 5; ++i)
      if (key == kKinds[i]) g.TypKurzu[i] = Limited(sec, key, n, 5, true);
  } else {
    return false;
  }
  return true;
}

// The documents' price masks and exchanges, the order realisations' folders,
// the price tests, the imports and the stock cards.
bool ConvertDocumentsAndStock(std::string_view sec, std::string_view key, uint16_t n, std::string& v,
                              TGlobalSettings& g) {
  // The masks are stored as text, up to 20 characters, and are not checked here.
  if (key == "Maska_CenaZaJednotku_CM") {
    g.Maska_CenaZaJednotku_CM = Cut(v, 20);
  } else if (key == "Maska_CenaZaJednotku_UM") {
    g.Maska_CenaZaJednotku_UM = Cut(v, 20);
  } else if (key == "Typ_ExportImport") {
    // Case does not matter: "export" gives 1 and "Import" gives 2. Anything else, including the
    // default "0", gives 0, which means no automatic exchange.
    std::string u = common::KamUpCaseText(v);
    g.Typ_ExportImport = u == "EXPORT" ? 1 : u == "IMPORT" ? 2 : 0;
  } else if (key == "ZakazatKlavesuUhrad_F6") {
    g.ZakazatKlavesuUhrad_F6 = n == 1;
  } else if (key == "MetodaVypoctuFaktury_CM") {
    g.MetodaVypoctuFaktury_CM = uint8_t(n);
  } else if (key == "VariabilniSymbol") {
    // Numbers above 2 act as 2, but the register keeps what was entered, since nothing is written
    // back here.
    g.VariabilniSymbol = Limited(sec, key, n, 2, false);
  } else if (key == "Dph2001") {
    // The values 0 to 2 are accepted. A higher one becomes 1, and v and the register are corrected
    // with it so that they do not contradict the member.
    g.Dph2001 = uint8_t(n);
    if (n > 2) {
      g.Dph2001 = 1;
      v = "1";
      WriteBack(sec, key, v);
    }
  } else if (key == "AdresarProImportRealizace") {
    g.AdresarProImportRealizace = Cut(v, 64);
  } else if (key == "AdresarProExportRealizace") {
    g.AdresarProExportRealizace = Cut(v, 64);
  } else if (key == "TestToleranceCeny") {
    g.TestToleranceCeny = common::TextToReal(v);
  } else if (key == "TestTolerance") {
    g.TestTolerance = common::TextToReal(v);
  } else if (key == "TestDrPohNakup") {
    // The movement kind is compared as two characters, so an empty entry becomes "00" and keeps
    // that width.
    g.TestDrPohNakup = v.empty() ? "00" : Cut(v, 2);
  } else if (key == "TestDrPohProdej") {
    g.TestDrPohProdej = v.empty() ? "00" : Cut(v, 2);
  } else if (key == "CenSkSoubor") {
    g.CenSkSoubor = Cut(v, 12);
  } else if (key == "CenSkMaska") {
    g.CenSkMaska = Cut(v, 12);
  } else if (key == "ToleranceUhradBanka") {
    g.ToleranceUhradBanka = common::TextToReal(v);
  } else if (key == "ImportSuAu" || key == "ImportSuAuX") {
    // The quotes must go first, or they would count among the six characters of the account. An
    // account left blank is held as six blanks and so keeps the full width.
    std::string a = AccountText(Unquote(v));
    if (a.empty()) a = "      ";
    (key == "ImportSuAu" ? g.ImportSuAu : g.ImportSuAuX) = a;
  } else if (key == "ImportFakt") {
    // A number is aligned to the right in ten characters; an empty entry stays empty and is not
    // filled with blanks.
    g.ImportFakt = v.empty() ? v : common::RightAlignNumber(v, 10);
  } else if (key == "ExtPrgSestav") {
    g.ExtPrgSestav = Cut(v, 255);
  } else if (key == "MaxPocetCenSklKarty") {
    // Narrowed to a byte first; 245 to 254 then become 5. The register text is not changed.
    g.MaxPocetCenSklKarty = uint8_t(n);
    if (g.MaxPocetCenSklKarty >= 245 && g.MaxPocetCenSklKarty <= 254) g.MaxPocetCenSklKarty = 5;
  } else if (key == "MetodaOceneniVydejeSklKarty") {
    g.MetodaOceneniVydejeSklKarty = Limited(sec, key, n, 2, false);
  } else if (key == "TypVypocetCenyBezDph") {
    g.TypVypocetCenyBezDph = Limited(sec, key, n, 1, false);
  } else if (key == "MaskaDruhuSklKarty") {
    // The quotes are removed before the cut, so they do not use up any of the 30 characters. A
    // mask left empty falls back to the standard structure.
    std::string m = Cut(Unquote(v), 30);
    g.MaskaDruhuSklKarty = m.empty() ? "X.X.X.XXX" : m;
  } else {
    return false;
  }
  return true;
}

// The temporary folder, the device list, the EU countries and entry date, and
// the VAT numbers' masks.
bool ConvertFoldersAndEu(std::string_view, std::string_view key, uint16_t, std::string& v, TGlobalSettings& g) {
  // The section and the number are not needed in this group; the unnamed parameters only keep the
  // signature that Convert's list of functions requires. Longer texts are cut without a warning.
  if (key == "AdresarProDocasneSoubory") {
    g.AdresarProDocasneSoubory = Cut(v, 79);
  } else if (key == "SouborProSeznamZarizeni") {
    g.SouborProSeznamZarizeni = Cut(v, 13);
  } else if (key == "KodyZemi_EU_Intrastat") {
    g.KodyZemi_EU_Intrastat = Cut(v, 100);
  } else if (key == "KodyZemi_EU") {
    g.KodyZemi_EU = Cut(v, 150);
  } else if (key == "DatumVstupu_EU") {
    // The date also goes to the period settings when they are published, so it affects code
    // outside the register settings.
    g.DatumVstupu_EU = common::TextToDate("dd.mm.rrrr", v);
  } else if (key == "DIC_Maska") {
    g.DIC_Maska = Cut(v, 16);
  } else if (key == "DIC_Firma") {
    g.DIC_Firma = Cut(v, 16);
  } else {
    return false;
  }
  return true;
}

// The record engine's network switches and the period of the background
// processes.
bool ConvertNetworkAndSystem(std::string_view sec, std::string_view key, uint16_t n, std::string& v,
                             TGlobalSettings& g) {
  if (key == "Net_ZamykatZaznamy") {
    // The register decides over the start option /K; while only the
    // stand-in answers (defaults, no register file) the start option stays.
    if (GlobalRegisterPresentHook()) StartOptions().RecordProtection = IsOn(v);
  } else if (key == "Net_LokalniVyrovnavaciPamet") {
    // Without the station's own cache every shared read and write locks
    // the bytes it touches.
    g.EngineLocalCacheGuard = !IsOn(v);
    // The engine gets the opposite of the register's switch: with the local cache on, the guard is
    // false and the region locks are off.
    recfile::SetEngineRegionLockSwitch(g.EngineLocalCacheGuard);
  } else if (key == "Net_NeukladatPriznakZmenyIhnedNaDisk") {
    // 1: the data file is committed right after its change flag is written.
    SetEngineCommitSwitchHook(IsOn(v));
  } else if (key == "Net_ServerVyrovnavaciPamet") {
    // The value is passed as it reads in the register. The hook's initial function turns it round
    // for the engine, so it must not be negated here as well.
    SetEngineCacheSwitchHook(IsOn(v));
  } else if (key == "System_PeriodaProcesu") {
    // Periods from 2 to 2000 ms are kept. Others, such as 0 or 5000, become 250, not the table's
    // default of 1000, and the correction is stored in v and the register.
    g.System_PeriodaProcesu = n;
    if (n < 2 || n > 2000) {
      g.System_PeriodaProcesu = 250;
      v = "250";
      WriteBack(sec, key, v);
    }
  } else {
    return false;
  }
  return true;
}

// The web shop's languages, connection and category images, and the lists'
// histories.
bool ConvertWebAndHistory(std::string_view sec, std::string_view key, uint16_t, std::string& v, TGlobalSettings& g) {
  // The prefix is 16 characters long, so key[16] is the digit: "Ciselniky.Jazyk_2" fills row 1 and
  // calls the hook with language 2. The row is kept whole, as it is a list of fields separated by
  // semicolons.
  if (key.substr(0, 16) == "Ciselniky.Jazyk_") {
    int i = key[16] - '1';
    g.ShopLanguageRows[i] = v;
    LoadShopLanguageRowHook(v, i + 1);
  } else if (key == "Web.Pripojeni.Jmeno_Databaze") {
    g.WebDatabaze = Cut(v, 20);
  } else if (key == "Web.Pripojeni.Nazev_Serveru") {
    g.WebServer = Cut(v, 60);
  } else if (key == "Web.Kategorie.Img.Vychozi") {
    g.WebImgVychozi = Cut(v, 20);
  } else if (key == "Web.Kategorie.Img.Slozka") {
    g.WebImgSlozka = Cut(v, 64);
  } else if (sec == "Historie") {
    // As with the rate kinds, the position in this list is the index in Historie; "Prodejky" fills
    // element 2. The order has to match the code that reads the array.
    static constexpr std::string_view kLists[7] = {"FakturyVystavene", "DodaciListy", "Prodejky", "ObjednPrijate",
                                                   "ObjednVystavene",  "Nabidky",     "Kalkulace"};
    for (int i = 0; i < 7; ++i)
      if (key == kLists[i]) g.Historie[i] = Cut(v, 150);
  } else {
    return false;
  }
  return true;
}

// The conversions of the values that the program uses in another form, each
// key in the first group that knows it.
void Convert(const TRegisterKey& k, const std::string& keyUsed, std::string& v, TGlobalSettings& g) {
  // The groups see the table's key, without any station suffix, which is why they can compare
  // whole names.
  const std::string_view key = k.key, sec = k.section;
  // Computed once for all groups; for texts that are not numbers the groups use v and ignore n.
  const uint16_t n = common::TextToWord(v);
  using TConvertGroup = bool (*)(std::string_view, std::string_view, uint16_t, std::string&, TGlobalSettings&);
  // The search stops at the first group that returns true, so a key handled in two groups would
  // reach only the earlier one. A key that no group knows, such as RocniUcty, is not an error: it
  // stays as text in Values and is read through GlobalSwitch, GlobalNumber or GlobalText.
  for (TConvertGroup convert : {ConvertProgramAndFirm, ConvertBankAndRates, ConvertDocumentsAndStock,
                                ConvertFoldersAndEu, ConvertNetworkAndSystem, ConvertWebAndHistory})
    if (convert(sec, key, n, v, g)) break;
  (void)keyUsed;
}

}  // namespace

// Meant for keys kept as text. It reads Values and not the converted members, so it shows what the
// register holds after corrections of v.
bool GlobalSwitch(std::string_view section, std::string_view key) { return IsOn(GlobalText(section, key)); }
uint16_t GlobalNumber(std::string_view section, std::string_view key) {
  return common::TextToWord(GlobalText(section, key));
}
std::string GlobalText(std::string_view section, std::string_view key) {
  const auto& values = GlobalSettings().Values;
  // find is used so that asking for an unknown key adds nothing to Values; the caller gets an
  // empty text and cannot tell it from an entry that is empty.
  auto it = values.find(Slot(section, key));
  return it == values.end() ? std::string() : it->second;
}

// Copies values and keeps no link to them, so it has to run again after a setting is changed in
// GlobalSettings. Until the first call the naming state works with its own defaults. Switches that
// have no converted member are read from Values, which must therefore be filled before.
void PublishGlobalRegisterSettings() {
  const TGlobalSettings& g = GlobalSettings();
  TNamingState& n = Naming();
  n.RocniUcty = GlobalSwitch("FGlobal", "RocniUcty");
  n.RocniUctyOd = GlobalNumber("FGlobal", "RocniUctyOd");
  n.RocniPodnikoveCiselniky = GlobalSwitch("FGlobal", "RocniPodnikoveCiselniky");
  n.RocniPodnikoveCiselnikyOd = GlobalNumber("FGlobal", "RocniPodnikoveCiselnikyOd");
  n.YearSplitArchives = GlobalSwitch("FGlobal", "RocniArchiv");
  n.KalendarPodleUzivatelu = GlobalSwitch("FGlobal", "KalendarPodleUzivatelu");
  n.Folders.AdresarRB_Data = g.AdresarRB_Data;
  n.Folders.AdresarPlusCisloStanice = GlobalSwitch("GsExt", "AdresarPlusCisloStanice");
  // The period functions rely on the month being 01 to 13 in two digits, as BalanceMonthRule
  // leaves it.
  common::PeriodSettings.rozvahovyMesic = g.RozvahovyMesic;
  common::PeriodSettings.euEntryDate = g.DatumVstupu_EU;
  common::PeriodSettings.dph2001 = g.Dph2001;
  // Dph2001_StartRok is set in the loading loop for every currency, either as the fixed year or
  // from the register.
  common::PeriodSettings.dph2001StartRok = int16_t(g.Dph2001_StartRok);
  common::PeriodSettings.homeCurrency = g.UcetniMena_Kod3;
  // Computed amounts are rounded to hundredths before they are stored while
  // the switch is on; the invoice browser shows that many characters of a
  // variable symbol.
  common::AmountSettings.normalizaceDat = GlobalSwitch("FGlobal", "NormalizaceDat");
  common::AmountPictureSettings.delkaFaVs = g.Delka_FaVs;
}

// Loads everything in a fixed order: open, read and convert the table, close, publish, and then
// the two INI files. Corrections are written while the register is open, so the conversions have
// to stay between opening and closing.
void LoadGlobalRegisterSettings() {
  TGlobalSettings& g = GlobalSettings();
  WaitBoxHook(K("Načítám data z globálního registru: ["_kam) + GlobalRegisterFileNameHook() + "]");
  OpenGlobalRegisterHook();
  // Each row may use what the rows before it have set in g: the DIČ default needs the country
  // code, and that needs the currency. Moving a row above the one it depends on would build its
  // default from the old value.
  for (const TRegisterKey& k : kKeys) {
    // For a currency other than SKK the year is fixed at 2001. The entry is then neither read nor
    // created and has no slot in Values, so GlobalText gives an empty text for it; use the member
    // instead.
    if (k.key == "Dph2001_StartRok" && g.UcetniMena_Kod3 != "SKK") {
      g.Dph2001_StartRok = 2001;
      continue;
    }
    std::string keyUsed;
    std::string v = ReadEntry(k, g, keyUsed);
    // The text as read is stored before the conversion, and the possibly corrected v is stored
    // again after it. Without the second assignment GlobalText could return a value that the
    // conversion has rejected.
    g.Values[Slot(k.section, keyUsed)] = v;
    Convert(k, keyUsed, v, g);
    g.Values[Slot(k.section, keyUsed)] = v;
    // No conversion group knows this key, so its number is taken here, and only for SKK, where the
    // row was not skipped.
    if (k.key == "Dph2001_StartRok") g.Dph2001_StartRok = common::TextToWord(v);
  }
  CloseGlobalRegisterHook();
  // Runs only after the whole table is converted, so other modules do not receive a mixture of new
  // and old settings.
  PublishGlobalRegisterSettings();
  LoadProgressScale();
  LoadTreeDrawingSettings();
  CloseWindowHook();
}

// ---- F_GLDRUH.INI ----

TTreeDrawingSettings& TreeDrawingSettings() {
  static TTreeDrawingSettings t;
  return t;
}

namespace {
// Counterpart of Unquote: a default is offered in the same quoted form in which the file holds it,
// with blanks at its ends marked off.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// When the file cannot be loaded, the settings stay as they are and nothing is saved. Otherwise
// each value is read with its own default, so a key absent from the file still gets a usable
// value.
void LoadTreeDrawingSettings() {
  TTreeDrawingSettings& t = TreeDrawingSettings();
  common::TIniFile ini;
  common::LoadIniFile(ini, GetWorkingFolder() + "F_GLDRUH.INI");
  if (!ini.Loaded()) return;
  const std::string_view sec = "Globalni_Druh";
  // Offers the default in quotes, strips them from the answer and keeps at most six characters,
  // the limit for each of the tree's marks.
  auto text = [&](std::string_view key, std::string_view def) {
    return Cut(Unquote(common::ReadIniValue(ini, sec, key, Quoted(def))), 6);
  };
  auto flag = [&](std::string_view key, std::string_view def) {
    return IsOn(common::ReadIniValue(ini, sec, key, def));
  };
  // The character 254 is added separately because it is a byte of the screen's character set; the
  // mark is four characters long and fits within the limit of six.
  const std::string expanded = std::string("(-)") + char(254);
  t.SpecZnakO = text("DruhXSpecZnakO", expanded);
  t.SpecZnakO = text("DruhXSpecZnakO", expanded);
  t.OpravaPotomku = flag("DruhXOpravaPotomku", "1");
  t.ZruseniPotomku = flag("DruhXZruseniPotomku", "1");
  t.VlozZnak = flag("DruhXVlozZnak", "0");
  t.RozpadZleva = flag("DruhXRozpadZleva", "1");
  t.PrvniUroven = flag("DruhXPrvniUroven", "1");
  uint16_t blanks = common::TextToWord(common::ReadIniValue(ini, sec, "DruhXPocetMezerZleva", "1"));
  t.PocetMezerZleva = uint8_t(blanks);
  // The unnarrowed number is tested, so 245 and 300 both give 1, although 300 would fit the byte
  // only as 44. Smaller numbers are kept unchanged.
  if (blanks >= 245) t.PocetMezerZleva = 1;
  t.SpecZnakL = text("DruhXSpecZnakL", "(");
  t.SpecZnakP = text("DruhXSpecZnakP", ")-");
  t.SpecZnakZ = text("DruhXSpecZnakZ", std::string("(+)") + char(254));
  t.SpecZnakX = text("DruhXSpecZnakX", std::string(1, char(16)));
  t.KodBarvyP = uint16_t(common::ShortTextToInt(common::ReadIniValue(ini, sec, "DruhXKodBarvyP", "1")));
  common::SaveIniFile(ini);
}

// ---- F_HOUSEN.INI ----

TProgressScale& ProgressScale() {
  static TProgressScale p;
  return p;
}

// Builds a scale of 41 characters: nine marks with four fill characters in each of the eight gaps,
// 9 + 8 * 4 = 41. Number 0 is an empty scale of the same width. A number outside 0 to 5 gives an
// empty text.
std::string DefaultProgressScale(int n) {
  auto build = [](const uint8_t(&marks)[9], char fill) {
    std::string s;
    // The marks fall on positions 0, 5, 10 up to 40, one for each eighth of the way, so 25 % is at
    // position 10. The last mark gets no fill after it, which keeps the scale from growing to 45.
    for (int i = 0; i < 9; ++i) {
      s += char(marks[i]);
      if (i < 8) s += std::string(4, fill);
    }
    return s;
  };
  // build takes a reference to an array of exactly nine bytes, so a table of another length does
  // not compile. Two scales share this table and differ only in their fill.
  static constexpr uint8_t kSquares[9] = {254, 31, 254, 31, 254, 31, 254, 31, 254};
  static constexpr uint8_t kDotted[9] = {254, '.', 31, '.', 31, '.', 31, '.', 254};
  static constexpr uint8_t kRuler[9] = {195, 31, 197, 31, 197, 31, 197, 31, 180};
  static constexpr uint8_t kFrame[9] = {195, 197, 197, 197, 197, 197, 197, 197, 180};
  switch (n) {
    case 0: return std::string(41, ' ');
    case 1: return build(kSquares, char(250));
    case 2: return build(kDotted, char(250));
    case 3: return build(kRuler, char(194));
    case 4: return build(kSquares, char(194));
    case 5: return build(kFrame, char(194));
    default: return {};
  }
}

// The texts 25%, 50% and 75% begin at positions 11, 21 and 31. Their spacing of ten equals two
// gaps of the scale, so a scale with another spacing needs its own labels.
std::string DefaultProgressLabels() { return "  0%       25%       50%       75%       100%"; }

// Without the file the scale in use stays as it was. With it, overlong texts are replaced in
// memory and in the file, while a scale that is too short is replaced in memory only.
void LoadProgressScale() {
  TProgressScale& p = ProgressScale();
  common::TIniFile ini;
  common::LoadIniFile(ini, GetWorkingFolder() + "F_HOUSEN.INI");
  if (!ini.Loaded()) return;
  const std::string_view sec = "Housenka";
  uint16_t chosen = common::TextToWord(common::ReadIniValue(ini, sec, "Stupnice", "1"));
  // An unknown number falls back to scale 1. This also keeps the index into scales within its six
  // elements.
  if (chosen > 5) chosen = 1;
  p.Stupnice = uint8_t(chosen);
  std::string scales[6];
  // All six scales are read, not only the chosen one, so an overlong text is corrected in the file
  // before somebody selects it.
  for (int i = 0; i < 6; ++i) {
    const std::string key = "Stupnice" + std::to_string(i);
    scales[i] = Unquote(common::ReadIniValue(ini, sec, key, Quoted(DefaultProgressScale(i))));
    // Measured without the quotes. Up to 55 characters are accepted; a longer text is replaced as
    // a whole by the default of the same number, since a cut scale would no longer end at 100 %.
    if (scales[i].size() > 55) {
      scales[i] = DefaultProgressScale(i);
      common::WriteIniValue(ini, sec, key, Quoted(scales[i]));
    }
  }
  p.Scale = Cut(scales[p.Stupnice], 56);
  std::string labels = Unquote(common::ReadIniValue(ini, sec, "Procenta", Quoted(DefaultProgressLabels())));
  // The same limit as for the scales, written differently: 55 characters pass and 56 do not.
  if (labels.size() >= 56) {
    labels = DefaultProgressLabels();
    common::WriteIniValue(ini, sec, "Procenta", Quoted(labels));
  }
  p.Labels = labels;
  // The loop above has already limited the length to 55, so here it is mainly a scale shorter than
  // four characters that is caught. Scale and labels are replaced together so that they match;
  // Stupnice and the file keep the user's choice.
  if (p.Scale.size() < 4 || p.Scale.size() > 55) {
    p.Scale = DefaultProgressScale(1);
    p.Labels = DefaultProgressLabels();
  }
  // The corrections above were made in ini only, so this call has to come after them to bring them
  // into the file.
  common::SaveIniFile(ini);
}

}  // namespace orb::shell
