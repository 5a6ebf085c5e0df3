/*
 * Resolves a one-byte file code in a single pass: two code ranges are looked up in the stem
 * tables, the other codes go through a switch, and a code that matches nothing ends the program.
 * The station suffix, year, period and list extension are fetched at each call, so the same code
 * yields another name once the period or the naming switches change. The folder getters used on
 * the way can create folders and show a warning, so asking for a name may touch the disk and the
 * screen.
 */
#include "records/shell/file_names.h"

#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"

namespace orb::shell {
namespace {

// The station substitution: the last two characters become the station
// number unless that is "00".
std::string StationSubstituted(std::string name) {
  const std::string& st = StationSuffix();
  // Station "05" turns "ORB.MNU" into "ORB.M05" and "ORB.&NS" into "ORB.&05". The length test
  // keeps size() - 2 from wrapping round on a shorter name.
  if (st != "00" && name.size() >= 2) name.replace(name.size() - 2, 2, st);
  return name;
}

// The remainder holds the number at two digits, so with the six-character stems of codes 44 to 52
// the name stays at eight characters: list 7 gives "$KARTY07".
std::string ListNumberText() {
  char b[8];
  std::snprintf(b, sizeof b, "%02u", unsigned(Naming().ListNumber % 100));
  return b;
}

// Y: the two-digit year while the archives are split by year, else "##".
std::string ArchiveYear() { return Naming().YearSplitArchives ? GetPeriodYear2() : "##"; }

// Two stems are passed because the yearly one must leave room for two digits: "ZAVSTRED" becomes
// "ZAVSTR24" in 2024, and the short "OJ2" is padded to "OJ2___24".
std::string Yearly(const char* yearlyStem, const char* plain) {
  return UsesYearlyCompanyCodeLists() ? std::string(yearlyStem) + GetPeriodYear2() : std::string(plain);
}

// Does not return, which lets the default branch of GetFileName end without a value. The warning
// comes before Halt, since nothing runs here after it.
[[noreturn]] void UnknownFileCode() {
  WarningHook(BoxedLineHook("GetFN") + std::string("Neznámý kód jména souboru"_kam));
  Halt(503);
}

// Codes 9..27 in order: the bare list-file stems.
constexpr const char* kListStems[] = {"KNIHA_OF", "KNIHA_DF", "PRIK_UHR", "NAKLADY_", "TRZBY_OF",
                                      "KONTR_DF", "KONTR_OF", "NEUHR_DF", "NEUHR_OF", "NEUHR_FF",
                                      "FAKTURY_", "UZAV_STA", "UZAV_ERR", "BANK_DOK", "OZNAMPOV",
                                      "AKT__PAS", "POKLADNA", "DPH_PRIJ", "DPH_USKU"};

// Codes 69..99: plain record files of the working folder.
constexpr const char* kPlainStems[] = {
    "FAKTURYH", "FAKTURYR", "OBJEDN_H", "OBJEDN_R", "OBJEDV_H", "OBJEDV_R", "PRODEJ_H", "PRODEJ_R",
    "NABIDK_H", "NABIDK_R", "KALKUL_H", "KALKUL_R", "PENALE_H", "PENALE_R", "DODLISTH", "DODLISTR",
    "DOFAKTUH", "DOFAKTUR", "CIS_UCDF", "CIS_FRAZ", "DOFAKTSH", "DOFAKTSR", "DODAVATE", "KSYMB",
    "CIS_MENY", "CIS_ZEME", "BANKA",    "PRAC",     "OBJEDNAV", "ODBERATE", "CENIKFA"};

// Codes 53..62 and 67, 68: year-archive pairs.
std::string ArchivePair(const char* stem, bool header) {
  // Stem "DOFA" in 2024 gives "DOFA24H" for the header and "DOFA24R" for the rows; without the
  // split by year both carry "##" in place of the year.
  return std::string(stem) + ArchiveYear() + (header ? "H" : "R");
}

}  // namespace

// Three characters in both forms, so the names built on it keep their length: set 7 in 2024 makes
// code 31 "S07MAT24", set 0 makes it "SK_MAT24".
std::string GetStockFilePrefix() {
  uint8_t set = Naming().InsStanice;
  if (set == 0) return "SK_";
  char b[8];
  std::snprintf(b, sizeof b, "S%02u", unsigned(set % 100));
  return b;
}

// The two table ranges are tested before the switch, which has no cases for them. Together they
// cover 0 to 117, so 118 to 255 reach the default branch.
std::string GetFileName(uint8_t code) {
  const std::string& st = StationSuffix();
  const std::string yy = GetPeriodYear2();
  const std::string ppp = GetPeriodFileSuffix();
  const std::string lym = GetPeriodListExt();
  // The table index is the code less 9: code 9 is "KNIHA_OF" and code 27 is entry 18, "DPH_USKU".
  // Adding or removing an entry shifts the codes after it.
  if (code >= 9 && code <= 27) return std::string(kListStems[code - 9]) + lym;
  // Code 69 is entry 0 and code 99 entry 30. GetDbfExchangeName takes a header code from this
  // range and expects the matching row file at the next code, so the H and R stems must stay
  // adjacent.
  if (code >= 69 && code <= 99) return GetWorkingFolder() + kPlainStems[code - 69];
  switch (code) {
    case 0: return GetWorkingFolder() + "ORB.HLP";
    case 1: return GetWorkingFolder() + "LISTEK.T" + st;
    case 2: return GetWorkingFolder() + "POZNAMKY.T" + st;
    case 3: return GetWorkingFolder() + "VZKAZY.T" + st;
    case 4: return GetWorkingFolder() + StationSubstituted("ORB.MNU");
    case 5: return GetWorkingFolder() + "_ZPRAVY.MNU";
    case 6: return GetWorkingFolder() + StationSubstituted("ORB.&NS");
    case 7: return GetWorkingFolder() + StationSubstituted("ORB.$NS");
    case 8: return GetTempFolder() + "EXMNU_" + st + ".BAT";
    case 28: return GetExportImportFolder() + "SK$MAT" + yy;
    case 29: return GetExportImportFolder() + "SK$POR" + yy;
    case 30: return GetExportImportFolder() + "SK$POH" + yy;
    // Only codes 31 to 33 follow the stock-set number. The same three stems under codes 28 to 30
    // and 34 to 36 keep the fixed "SK$" and differ in the folder alone.
    case 31: return GetWorkingFolder() + GetStockFilePrefix() + "MAT" + yy;
    case 32: return GetWorkingFolder() + GetStockFilePrefix() + "POR" + yy;
    case 33: return GetWorkingFolder() + GetStockFilePrefix() + "POH" + yy;
    case 34: return GetStockFolder() + "SK$MAT" + yy;
    case 35: return GetStockFolder() + "SK$POR" + yy;
    case 36: return GetStockFolder() + "SK$POH" + yy;
    case 37: return GetWorkingFolder() + "SK_SKLAD";
    case 38: return GetWorkingFolder() + "SK_MJEDN";
    case 39: return GetWorkingFolder() + "SK_DRPOH";
    case 40: return GetWorkingFolder() + "SK_UCPRO";
    case 41: return GetTempFolder() + "VYKAZ_" + st + ".TMP";
    case 42: return GetTempFolder() + "SEL" + st + ".TMP";
    case 43: return GetTempFolder() + "SWAP_" + st + ".TMP";
    case 44: return GetListFolder() + "$KARTY" + ListNumberText() + lym;
    case 45: return GetListFolder() + "$KNIHA" + ListNumberText() + lym;
    // Fixed at list 01, whatever list number is set; it meets code 45 when that number is 1.
    case 46: return GetListFolder() + "$KNIHA01" + lym;
    case 47: return GetListFolder() + "$DENIK" + ListNumberText() + lym;
    case 48: return GetListFolder() + "$SALDO" + ListNumberText() + lym;
    case 49: return GetListFolder() + "$VSLDK" + ListNumberText() + lym;
    case 50: return GetListFolder() + "ZASOBY" + ListNumberText() + lym;
    case 51: return GetListFolder() + "$PRODE" + ListNumberText() + lym;
    case 52: return GetListFolder() + "$REALI" + ListNumberText() + lym;
    case 53: return GetWorkingFolder() + ArchivePair("DOFA", true);
    case 54: return GetWorkingFolder() + ArchivePair("DOFA", false);
    case 55: return GetWorkingFolder() + ArchivePair("FAKT", true);
    case 56: return GetWorkingFolder() + ArchivePair("FAKT", false);
    case 57: return GetWorkingFolder() + ArchivePair("DODL", true);
    case 58: return GetWorkingFolder() + ArchivePair("DODL", false);
    case 59: return GetWorkingFolder() + ArchivePair("OBJE", true);
    case 60: return GetWorkingFolder() + ArchivePair("OBJE", false);
    case 61: return GetWorkingFolder() + ArchivePair("OBJV", true);
    case 62: return GetWorkingFolder() + ArchivePair("OBJV", false);
    // The bank documents name their lines R and headers H the other way
    // round from every other pair; stored files rely on it.
    case 63: return GetWorkingFolder() + "UHR" + ppp + "R";
    case 64: return GetWorkingFolder() + "UHR" + ppp + "H";
    case 65: return GetWorkingFolder() + "DOK" + ppp + "H";
    case 66: return GetWorkingFolder() + "DOK" + ppp + "R";
    // The period part makes one pair per month, "DOK0524H" for period 05-24, or one per year in
    // tax records mode, "DOK2024H".
    case 67: return GetWorkingFolder() + ArchivePair("PROD", true);
    case 68: return GetWorkingFolder() + ArchivePair("PROD", false);
    case 100: return GetWorkingFolder() + Yearly("VYKONY", "VYKONY");
    case 101: return GetWorkingFolder() + Yearly("ZAVSTR", "ZAVSTRED");
    case 102: return GetWorkingFolder() + Yearly("ZAVODY", "ZAVODY");
    case 103: return GetWorkingFolder() + Yearly("STROJE", "STROJE");
    case 104: return GetWorkingFolder() + Yearly("POZEMK", "POZEMKY");
    case 105: return GetWorkingFolder() + Yearly("ZAKAZK", "ZAKAZKY");
    case 106: return GetWorkingFolder() + Yearly("OJ2___", "OJ2");
    case 107: return GetWorkingFolder() + "OPRAVA";
    case 108: return GetWorkingFolder() + "OZNAMPOV";
    case 109: return GetWorkingFolder() + "PRIZ_DPH";
    case 110: return GetWorkingFolder() + "PRI_DPH2";
    // German gives "TEXTU!DE". With the language mode on but a code that has no language,
    // LanguagePart is empty and the name is plain "TEXTU".
    case 111: return GetWorkingFolder() + (Naming().ForeignLanguageMode ? "TEXTU" + LanguagePart() : "DEFINUSR");
    case 112: return GetWorkingFolder() + (Naming().ForeignLanguageMode ? "TEXT_" + LanguagePart() : "DEFINFRM");
    case 113: return GetListFolder() + "ODPIS" + lym;
    case 114: return GetIniFolder() + "PODM_VYP.INI";
    // The year character gives these settings a separate file by year, while codes 114 and 116
    // keep one file for all years.
    case 115: return GetIniFolder() + "PODM_VZ" + PeriodYearLetter() + ".INI";
    case 116: return GetIniFolder() + "SALDOKNT.INI";
    case 117: return GetWorkingFolder() + "F_TISK_A.INI";
    default: UnknownFileCode();
  }
}

}  // namespace orb::shell
