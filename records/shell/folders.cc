/*
 * Builds folder and file names from one shared naming state, the program directory and the station
 * suffix. The period text in that state is read at each call, so a changed period redirects the
 * names built afterwards. User-set folders go through SettingFolder, which replaces an unusable
 * setting with a default and remembers it; fixed folders go through FixedFolder, which answers
 * with an empty text on failure. Many getters create the folder they name, while others only spell
 * the path. Some folder texts end with a backslash and some do not, so the part appended to them
 * must match.
 */
#include "records/shell/folders.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/command_line.h"
#include "common/periods.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "common/number_text.h"

namespace orb::shell {
namespace {

// Built on first use, so it is ready even for code that runs during static initialisation. The
// functions here and the callers of Naming() work on this same object.
TNamingState& State() {
  static TNamingState s;
  return s;
}

// The remainder keeps the text at two digits: 7 gives "07" and 12 gives "12".
std::string Two(unsigned n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02u", n % 100);
  return b;
}

// Removes every trailing separator of both kinds, so a text made only of separators becomes empty.
std::string StripBackslash(std::string s) {
  while (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

// A path that already ends with a backslash is left as it is. An empty text would become a lone
// "\"; GetWorkingFolder therefore returns before it gets here with one.
std::string WithBackslash(std::string s) {
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

// A fixed folder: a text with a leading backslash hangs under the working
// folder through ExpandPath, any other text is put after it.
std::string FixedFolder(std::string_view text) {
  // "ZAS\" becomes the program directory plus "\ZAS", while "\ENV\" is left to ExpandPath. Strip
  // and re-add below give one trailing backslash in either case.
  std::string path =
      text.substr(0, 1) == "\\" ? ExpandPath(text) : ProgramDirectory() + "\\" + StripBackslash(std::string(text));
  // The folder is created on the way. An empty result is the only sign of failure, as no warning
  // is shown here, unlike in SettingFolder.
  path = StripBackslash(path);
  if (!CreateDirectoryPath(path)) return {};
  return path + "\\";
}

using TRecordFolder = TStr<25> TInstallationRecord::*;

// A folder with a setting (steps 1 to 5 of the setting folders). The setting
// of the installation record is given as well: the default that replaces an
// unusable folder goes into the record, which is saved with it, so the
// warning is not shown again at the next save or start.
std::string SettingFolder(std::string& setting, std::string_view def, bool station, size_t maximum,
                          TRecordFolder recordField = nullptr, bool dotStation = false) {
  const std::string& st = StationSuffix();
  // Station "00" leaves the text alone. Station "05" turns "\LST" into "\LST05" when the station
  // flag is set; with dotStation and its switch on, "\RB_DATA" becomes "\RB_DATA.05", and a text
  // that already ends with a dot does not get a second one.
  auto decorate = [&](std::string text) {
    if (st == "00") return text;
    if (station) return text + st;
    if (dotStation && State().Folders.AdresarPlusCisloStanice)
      return (!text.empty() && text.back() == '.') ? text + st : text + "." + st;
    return text;
  };
  // Only this copy carries the station number; the setting itself stays as it was entered.
  std::string text = decorate(setting.empty() ? std::string(def) : setting);
  std::string path = ExpandPath(text);
  if (!CreateDirectoryPath(path)) {
    WarningHook(BoxedLineHook(path) + std::string("Adresář nelze použít. Bude nastaven standardní adresář."_kam));
    // The default is stored without the station number, because decorate adds it at each call: a
    // stored "\LST05" would turn into "\LST0505" next time. It is cut to the length the setting
    // may have.
    setting = std::string(def.substr(0, maximum));
    if (recordField) InstallationRecord().*recordField = setting;
    path = ExpandPath(decorate(std::string(def)));
  }
  // The result ends with a backslash, so callers append a file name directly.
  return WithBackslash(path);
}

// An unknown code gives an empty text, which LanguagePart passes on as "no language part".
std::string LanguageCode(uint8_t code) {
  switch (code) {
    case 1: return "DE";
    case 2: return "EN";
    case 3: return "IT";
    default: return {};
  }
}

// The period folder with a trailing backslash when it exists or could be made.
std::string NeedPeriodFolder() {
  // The folder is created first, so a file name built on the result can be opened for writing.
  // Empty means that it could not be made.
  if (!EnsurePeriodDataFolder()) return {};
  return GetPeriodDataFolder();
}

// The name must bring its own leading backslash, because GetPeriodDataFolder returns the folder
// without a trailing one. A failed folder gives an empty name, not a path that starts at the root.
std::string InPeriodFolder(std::string_view name) {
  std::string f = NeedPeriodFolder();
  return f.empty() ? std::string() : f + std::string(name);
}

// The yearly counterpart of InPeriodFolder, with the same rules: a leading backslash in the name,
// an empty result on failure.
std::string InYearFolder(std::string_view name) {
  if (!EnsureYearDataFolder()) return {};
  return GetYearDataFolder() + std::string(name);
}

}  // namespace

// Hands out the state by reference, so a change made through it applies to the next name built.
TNamingState& Naming() { return State(); }
// Assigns defaults into the existing object, so references obtained earlier from Naming() stay
// valid.
void ResetNaming() { State() = TNamingState{}; }

// The period text is month, separator, two-digit year: "05-24" gives 5. A text shorter than two
// characters gives 0, so callers that need a real month clamp the result to 1..12.
int PeriodMonth() {
  const std::string& p = State().UcetniObdobi;
  if (p.size() < 2) return 0;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// The period is kept in two places, the common period settings and the naming state. Both are
// switched together so that code reading either one sees the same period, and each old value is
// saved separately in case they differ.
TPeriodScope::TPeriodScope(std::string_view period)
    : savedStation_(common::PeriodSettings.ucetniObdobi), savedNaming_(Naming().UcetniObdobi) {
  common::PeriodSettings.ucetniObdobi = std::string(period);
  Naming().UcetniObdobi = std::string(period);
}

// Runs on every way out of the block, exceptions included, so a temporary period cannot outlive
// it. Nested scopes unwind in reverse order and end at the outermost period.
TPeriodScope::~TPeriodScope() {
  common::PeriodSettings.ucetniObdobi = savedStation_;
  Naming().UcetniObdobi = savedNaming_;
}

int PeriodYear4() {
  const std::string& p = State().UcetniObdobi;
  int yy = p.size() >= 5 ? (p[3] - '0') * 10 + (p[4] - '0') : 0;
  // The century window splits at 50: 24 gives 2024, 49 gives 2049, 50 gives 1950 and 97 gives
  // 1997. A period text that is too short counts as year 00 and gives 2000.
  return yy < 50 ? 2000 + yy : 1900 + yy;
}

// Falls back to "00" for a period text that is too short, in line with PeriodYear4, which then
// gives 2000.
std::string GetPeriodYear2() {
  const std::string& p = State().UcetniObdobi;
  return p.size() >= 5 ? p.substr(3, 2) : "00";
}

// Four characters in each case: "05-24" gives "0524", or "2024" in tax records mode. There the
// month drops out, so all periods of a year share one folder and one set of files.
std::string GetPeriodFileSuffix() {
  if (State().TaxRecordsMode) return std::to_string(PeriodYear4());
  const std::string& p = State().UcetniObdobi;
  return p.size() >= 5 ? p.substr(0, 2) + p.substr(3, 2) : "0000";
}

// Counts years from 1990, so 2024 is passed on as 34, and packs the year into one character.
char PeriodYearLetter() { return common::DigitChar(PeriodYear4() - 1990); }

// One character for the year and one for the month keep the extension at three characters. The
// check and data extensions below differ only in their first letter.
std::string GetPeriodListExt() { return std::string(".L") + PeriodYearLetter() + common::DigitChar(PeriodMonth()); }
std::string GetPeriodCheckExt() { return std::string(".C") + PeriodYearLetter() + common::DigitChar(PeriodMonth()); }
std::string GetPeriodDataExt() { return std::string(".D") + PeriodYearLetter() + common::DigitChar(PeriodMonth()); }

// Gives "!DE", "!EN" or "!IT" for use inside a file name. It is empty with the language mode off
// and also for a code without a language, so callers test for empty instead of the mode.
std::string LanguagePart() {
  if (!State().ForeignLanguageMode) return {};
  std::string code = LanguageCode(State().ForeignLanguageCode);
  return code.empty() ? std::string() : "!" + code;
}

// Follows the same codes as LanguageCode. The leading space lets the text be appended directly;
// only the first word has a letter outside ASCII and needs the conversion.
std::string GetLanguageSuffix() {
  if (!State().ForeignLanguageMode) return {};
  switch (State().ForeignLanguageCode) {
    case 1: return std::string(" [") + std::string("německy"_kam) + "]";
    case 2: return " [anglicky]";
    case 3: return " [italsky]";
    default: return {};
  }
}

// The start year is compared as four digits. With a start of 2020, period 12-19 still uses the
// plain lists and 01-20 the yearly ones.
bool UsesYearlyCompanyCodeLists() {
  return State().RocniPodnikoveCiselniky && PeriodYear4() >= State().RocniPodnikoveCiselnikyOd;
}

// Has its own switch and start year, independent of the company code lists above.
bool UsesYearlyCodeLists() { return State().RocniUcty && PeriodYear4() >= State().RocniUctyOd; }

// The two letters are the part of the plain name that the year takes over: "UC" with "ET" is
// "UCET", or "UC24" once yearly lists apply.
std::string ApplyYearSuffix(std::string_view twoLetters) {
  return UsesYearlyCodeLists() ? GetPeriodYear2() : std::string(twoLetters);
}

// Setting folders -----------------------------------------------------------

std::string GetDocFolder() {
  // The setting and the record field passed here must belong to the same folder, since
  // SettingFolder writes a replacing default into both. The limit of 25 matches the length of the
  // record field.
  return SettingFolder(State().Folders.InsPathDoc, "\\DOC", false, 25, &TInstallationRecord::InsPathDoc);
}
std::string GetLegislationFolder() {
  return SettingFolder(State().Folders.InsPathLeg, "\\LEG", false, 25, &TInstallationRecord::InsPathLeg);
}
std::string GetFormsFolder() {
  return SettingFolder(State().Folders.InsPathFrm, "\\FRM", false, 25, &TInstallationRecord::InsPathFrm);
}
std::string GetPrinterDefFolder() {
  return SettingFolder(State().Folders.InsPathDfp, "\\DFP", false, 25, &TInstallationRecord::InsPathDfp);
}
std::string GetTempFolder() {
  return SettingFolder(State().Folders.InsPathTmp, "\\TMP", false, 25, &TInstallationRecord::InsPathTmp);
}
std::string GetListFolder() {
  // The station flag is on, so station 5 gets "\LST05" by default. List names carry no station
  // number themselves; the folder keeps the stations apart.
  return SettingFolder(State().Folders.InsPathLst, "\\LST", true, 25, &TInstallationRecord::InsPathLst);
}
std::string GetExportImportFolder() {
  return SettingFolder(State().Folders.InsPathEI_, "\\EI_", true, 25, &TInstallationRecord::InsPathEI_);
}
std::string GetOutputFolder() {
  return SettingFolder(State().Folders.InsPathPrn, "\\OUT", false, 25, &TInstallationRecord::InsPathPrn);
}
std::string GetIniFolder() {
  return SettingFolder(State().Folders.InsPathIni, "\\INI", true, 25, &TInstallationRecord::InsPathIni);
}
std::string GetTrashFolder() {
  return SettingFolder(State().Folders.InsPathSmeti, "\\!_SMETI", false, 25, &TInstallationRecord::InsPathSmeti);
}
std::string GetArchiveFolder() {
  return SettingFolder(State().Folders.InsPathArchiv, "\\!_ARCHIV", false, 25, &TInstallationRecord::InsPathArchiv);
}
std::string GetStatementDataFolder() {
  // Has no field in the installation record and allows 64 characters. The station number is added
  // after a dot, and only if the switch for it is on.
  std::string folder = SettingFolder(State().Folders.AdresarRB_Data, "\\RB_DATA", false, 64, nullptr, true);
  // A default that replaced the register's folder stays in the program's copy.
  GlobalSettings().AdresarRB_Data = State().Folders.AdresarRB_Data;
  return folder;
}
std::string GetOrdersFolder() {
  // There is no setting for this folder: the empty local text makes SettingFolder take the
  // default, and anything written back to it is dropped.
  std::string none;
  return SettingFolder(none, "\\!_OBJED", false, 25);
}
std::string GetCashDeskFolder() {
  std::string none;
  return SettingFolder(none, "\\!_CASH", false, 25);
}
std::string GetUserFormsFolder() {
  // GetFormsFolder ends with a backslash, so it is stripped before "\USR" is added. The subfolder
  // follows the forms folder wherever the setting puts it.
  std::string path = StripBackslash(ExpandPath(StripBackslash(GetFormsFolder()) + "\\USR"));
  CreateDirectoryPath(path);
  return path + "\\";
}

// Fixed folders ---------------------------------------------------------------

std::string GetWorkingFolder() {
  // Creates the folder if needed and gives an empty text when there is no program directory or it
  // cannot be made. GetWorkingFolderBackslash below only joins the text and checks nothing.
  std::string w = ProgramDirectory();
  if (w.empty() || !CreateDirectoryPath(w)) return {};
  return WithBackslash(w);
}
std::string CopyWorkingFolder() { return GetWorkingFolder(); }
std::string GetWorkingFolderBackslash() { return ProgramDirectory() + "\\"; }
std::string GetStockFolder() { return FixedFolder("ZAS\\"); }
std::string GetGraphsFolder() { return FixedFolder("GRAFY\\"); }
std::string GetBankFolder() { return FixedFolder("!_BANKA\\"); }
std::string GetBankBackupFolder() { return FixedFolder("!_BANKA\\ZAL\\"); }
std::string GetIntrastatFolder() { return FixedFolder("!_INTRAS\\"); }
// The year level follows the current period: 05-24 gives "!_INTRAS\INT_2024\".
std::string GetIntrastatYearFolder() { return FixedFolder("!_INTRAS\\INT_20" + GetPeriodYear2() + "\\"); }
std::string GetProgramExtFolder() { return FixedFolder("\\!_EXE"); }
std::string GetBackupFolder() { return FixedFolder("\\!_ZALOHA"); }
std::string GetMikrosaldoFolder() { return FixedFolder("\\M_SALDO\\"); }
std::string GetEnvironmentFolder() { return FixedFolder("\\ENV\\"); }
std::string GetAssetExchangeFolder() { return FixedFolder("\\MAJ\\"); }
std::string GetSmallAssetExchangeFolder() { return FixedFolder("\\DKP\\"); }
std::string GetReportGenFolder() { return FixedFolder("\\GS\\"); }
std::string GetVatFolder() { return FixedFolder("\\!_DPH"); }
// Only spells the path, without creating it and without a trailing backslash; EnsureVatFolder
// creates the same path and GetVatFolder does both.
std::string GetVatFolderName() { return ExpandPath("\\!_DPH"); }
bool EnsureVatFolder() { return CreateDirectoryPath(GetVatFolderName()); }
// Builds the path without creating it: number 3 gives "DATA_3\" below the M_SALDO folder.
std::string GetMikrosaldoDataFolder(uint8_t n) {
  return ExpandPath("\\M_SALDO") + "\\DATA_" + std::to_string(n) + "\\";
}

// Period, year and all-years folders --------------------------------------------

std::string GetPeriodDataFolder() { return ProgramDirectory() + "\\DATA" + GetPeriodFileSuffix(); }
bool EnsurePeriodDataFolder() { return CreateDirectoryPath(GetPeriodDataFolder()); }
// The form with a trailing backslash, for callers that append a bare file name. Empty when the
// folder cannot be created.
std::string GetPeriodDataFolderPath() { return EnsurePeriodDataFolder() ? GetPeriodDataFolder() + "\\" : ""; }
std::string GetPeriodBackupFolder() { return GetPeriodDataFolder() + "\\!_ZALOHA"; }
std::string GetPeriodLinkFileName() { return InPeriodFolder("\\SPOJ" + GetPeriodFileSuffix()); }
// Unlike GetPeriodLinkFileName this only names the file and leaves the folder uncreated, which
// suits a caller that just looks whether it is there.
std::string GetPeriodLinkFileDataName() { return GetPeriodDataFolder() + "\\SPOJ" + GetPeriodFileSuffix() + ".DAT"; }
std::string GetPeriodLinkFileSName() { return InPeriodFolder("\\SP#S" + GetPeriodFileSuffix()); }
std::string GetPeriodSpFileName(char letter) {
  return InPeriodFolder(std::string("\\SP_") + letter + GetPeriodFileSuffix());
}
std::string GetStockPeriodName() { return InPeriodFolder("\\ZAS_" + GetPeriodFileSuffix()); }
std::string GetPeriodPsmsName() { return InPeriodFolder("\\PSMS" + GetPeriodFileSuffix()); }
std::string GetPeriodLedgerName() { return InPeriodFolder("\\KNIH" + GetPeriodFileSuffix()); }
std::string GetPeriodPlanName() { return InPeriodFolder("\\PLAN" + GetPeriodFileSuffix()); }
std::string GetPeriodSaldoName() { return InPeriodFolder("\\SALD" + GetPeriodFileSuffix()); }
std::string GetPeriodSaldoCopyName() {
  // The backup folder lies one level below the period folder and is created here, since
  // InPeriodFolder covers the period folder alone.
  std::string folder = GetPeriodBackupFolder();
  if (!CreateDirectoryPath(folder)) return {};
  return folder + "\\SAL_" + GetPeriodFileSuffix();
}
std::string GetPeriodInfoIniName() { return InPeriodFolder("\\INF_" + GetPeriodFileSuffix() + ".INI"); }
std::string GetPeriodClosingProtocolName() { return GetPeriodDataFolder() + "\\UZA_" + GetPeriodFileSuffix() + ".TXT"; }
std::string GetPeriodErrorsName() { return GetPeriodDataFolder() + "\\ERR_" + GetPeriodFileSuffix() + ".TXT"; }
std::string GetAnalysisNumberText(uint8_t n) { return Two(n); }
// The three names of one analysis differ in a single letter: number 7 in period 05-24 gives
// "\A07R0524", "\A07I0524" and "\A07O0524".
std::string GetAnalysisFileName(uint8_t n) { return InPeriodFolder("\\A" + Two(n) + "R" + GetPeriodFileSuffix()); }
std::string GetAnalysisFileNameI(uint8_t n) { return InPeriodFolder("\\A" + Two(n) + "I" + GetPeriodFileSuffix()); }
std::string GetAnalysisFileNameO(uint8_t n) { return InPeriodFolder("\\A" + Two(n) + "O" + GetPeriodFileSuffix()); }
std::string GetStatementExportName(std::string_view name) {
  std::string folder = GetPeriodDataFolderPath();
  if (folder.empty()) return {};
  // Any folder in the given name is dropped and the rest is cut to 12 characters before the
  // period's data extension is added.
  return folder + FileNamePart(name).substr(0, 12) + GetPeriodDataExt();
}
// Underscores stand where a period folder has its month: "DATA__24" for the year beside "DATA0524"
// for the period. The folder for all years has four underscores, and the file names inside follow
// the same pattern.
std::string GetYearDataFolder() { return ProgramDirectory() + "\\DATA__" + GetPeriodYear2(); }
bool EnsureYearDataFolder() { return CreateDirectoryPath(GetYearDataFolder()); }
std::string GetYearLinkFileName() { return InYearFolder("\\SPOJ__" + GetPeriodYear2()); }
std::string GetYearLedgerName() { return InYearFolder("\\KNIH__" + GetPeriodYear2()); }
std::string GetYearPlanName() { return InYearFolder("\\PLAN__" + GetPeriodYear2()); }
std::string GetAllYearsDataFolder() { return ProgramDirectory() + "\\DATA____"; }
bool EnsureAllYearsDataFolder() { return CreateDirectoryPath(GetAllYearsDataFolder()); }
std::string GetAllYearsLinkFileName() {
  if (!EnsureAllYearsDataFolder()) return {};
  return GetAllYearsDataFolder() + "\\SPOJ____";
}

// Work files ---------------------------------------------------------------------

std::string GetTextsWorkFileName(uint8_t n) {
  // The remainder keeps the number to one digit, so the stem stays at eight characters: number 3
  // on station 05 gives "TEXTY305.TMP".
  return GetTempFolder() + "TEXTY" + char('0' + n % 10) + StationSuffix() + ".TMP";
}
std::string GetFontWorkFileName() { return GetTempFolder() + "FONT__" + StationSuffix() + ".TMP"; }
std::string GetViewerWorkFileName() { return GetTempFolder() + "VIEW__" + StationSuffix() + ".TMP"; }
// The separator is stripped first because the name part brings its own; otherwise the path would
// hold two in a row.
std::string GetTempLedgerName() { return StripBackslash(GetTempFolder()) + "\\KNIH" + StationSuffix(); }
std::string GetStockExchangeWorkName() { return GetTempFolder() + "ZA_SP_" + StationSuffix(); }
std::string GetSortWorkFileName() { return GetTempFolder() + "SORT__" + StationSuffix(); }
std::string GetPaymentsExportName() { return GetTempFolder() + "UHRAD_OF"; }
// A bare stem without folder or extension; GetSelectionFileName puts the work folder before it.
std::string GetStationFileStem() { return "SELECT" + StationSuffix(); }
std::string GetSelectionFileName() { return GetTempFolder() + GetStationFileStem(); }
std::string GetStationWorkName() { return GetTempFolder() + "SELECX"; }

// List files and protocols ----------------------------------------------------------

std::string GetErrorProtocolName() { return GetListFolder() + "!CHYBY!" + GetPeriodListExt(); }
std::string GetNumberedProtocolName(uint32_t n) {
  char b[16];
  // Six digits after "_P" make an eight-character stem. Numbers from 1000000 on keep their last
  // six digits: 1234567 gives "_P234567".
  std::snprintf(b, sizeof b, "%06u", unsigned(n % 1000000));
  return GetListFolder() + "_P" + b + GetPeriodListExt();
}
std::string GetInstallProtocolName() { return GetListFolder() + "ORB-INS" + GetPeriodListExt(); }
std::string GetStockTurnoverListName() { return GetListFolder() + "SK_OBRAT" + GetPeriodListExt(); }
std::string GetStockSelectionListName() { return GetListFolder() + "SK_VYBZA" + GetPeriodListExt(); }
std::string GetTaxRecordsExportName(int n) {
  // The clamp guarantees a single digit: a negative number gives 0 and anything above 9 gives 9.
  char digit = char('0' + std::clamp(n, 0, 9));
  return GetListFolder() + "J_UCTO_" + digit + GetPeriodListExt();
}
std::string GetVatListName() { return GetListFolder() + "PRIZ_DPH" + GetPeriodListExt(); }

// Code lists with a year ------------------------------------------------------------

std::string GetChartOfAccountsName() {
  // The year replaces two letters and the language the tail, so the longer names stay at eight
  // characters. Tax records give "PREDPISY", "PR24PISY" or "PR24_!DE"; otherwise the names are
  // "UCET", "UC24" or "UC24_!DE".
  std::string lang = LanguagePart();
  if (State().TaxRecordsMode)
    return GetWorkingFolder() + "PR" + ApplyYearSuffix("ED") + (lang.empty() ? "PISY" : "_" + lang);
  return GetWorkingFolder() + "UC" + ApplyYearSuffix("ET") + (lang.empty() ? "" : "_" + lang);
}
std::string GetChartOfAccountsXName() {
  // Mirrors GetChartOfAccountsName with an X as the mark: "PREDPISX" or "PR24X!DE" in tax records
  // mode, "UCETX" or "UC24X!DE" otherwise. Both functions must change together to stay a pair.
  std::string lang = LanguagePart();
  if (State().TaxRecordsMode)
    return GetWorkingFolder() + "PR" + ApplyYearSuffix("ED") + (lang.empty() ? "PISX" : "X" + lang);
  return GetWorkingFolder() + "UC" + ApplyYearSuffix("ET") + "X" + lang;
}
// Plain "CIS_KONT", yearly "CI24KONT". The two names below work the same way: "SK_UCTOV" or
// "SK_UCT24", "SK_MASKU" or "SK_MAS24".
std::string GetCostCentreSetName() { return GetWorkingFolder() + "CI" + ApplyYearSuffix("S_") + "KONT"; }
std::string GetStockAccountsName() { return GetWorkingFolder() + "SK_UCT" + ApplyYearSuffix("OV"); }
std::string GetMaterialGroupsName() { return GetWorkingFolder() + "SK_MAS" + ApplyYearSuffix("KU"); }

// Other single names ------------------------------------------------------------------

std::string GetAccountLinksName() { return GetWorkingFolder() + "UCET_VAZ"; }
std::string GetSaldoKName() { return GetWorkingFolder() + "!SALDO_K"; }
std::string GetDeskSettingsName() { return GetWorkingFolder() + "F_DESK" + StationSuffix() + ".INI"; }
// Returned without a folder, so the caller decides where it lies: number 7 gives "DRIVE_EX.F07".
std::string GetExtDriveFileName(uint8_t n) { return "DRIVE_EX.F" + Two(n); }
std::string GetPreviousFormName() { return GetFormsFolder() + "PREV" + std::to_string(PeriodYear4()) + ".FRM"; }
std::string GetDataFileFormName() { return GetFormsFolder() + "PRIZ_DPH.FRM"; }

// These codes are a numbering of their own; 29 to 32 mean other files in GetFileName. The pairs
// run from period (29, 30) through year (31, 32) to all years (33, 34).
std::string GetCashSaleFileName(uint8_t code) {
  std::string ppp = GetPeriodFileSuffix(), yy = GetPeriodYear2();
  switch (code) {
    case 29: return GetCashDeskFolder() + "CSHZ" + ppp;
    case 30: return GetCashDeskFolder() + "CSHU" + ppp;
    case 31: return GetCashDeskFolder() + "CSHZ__" + yy;
    case 32: return GetCashDeskFolder() + "CSHU__" + yy;
    case 33: return GetCashDeskFolder() + "CSHZ____";
    case 34: return GetCashDeskFolder() + "CSHU____";
    // An unknown code is answered with "?" here, where GetFileName would end the program.
    default: return "?";
  }
}

std::string GetVatDataFileName() {
  int month = std::clamp(PeriodMonth(), 1, 12);
  // Quarterly filers get the quarter in place of the month: May is (5 - 1) / 3 + 1 = 2, so period
  // 05-24 gives "DPH_0224", or "DPH_0524" when filing monthly. The clamp above turns a missing
  // month into 1.
  unsigned part = State().CtvrtletniZO ? unsigned((month - 1) / 3 + 1) : unsigned(month);
  return GetVatFolder() + "DPH_" + Two(part) + GetPeriodYear2();
}

std::string GetEuReportFileName() {
  int month = std::clamp(PeriodMonth(), 1, 12);
  // Uses the quarter regardless of the filing switch: November gives (11 - 1) / 3 + 1 = 4, so
  // "EU0424" in 2024.
  return GetVatFolder() + "EU" + Two(unsigned((month - 1) / 3 + 1)) + GetPeriodYear2();
}

std::pair<std::string, std::string> GetDbfExchangeName(int kind) {
  // Indexed by kind. The order is that of GetDocumentFileName, where kind 3 is "DL", hence 83
  // between 73 and 75.
  static constexpr uint8_t kHeaderCodes[] = {69, 71, 73, 83, 75, 77, 79};
  if (kind < 0 || kind > 6) return {"CHYBA", "CHYBA"};
  uint8_t code = kHeaderCodes[kind];
  // GetFileName returns a full path, of which only the file part is wanted. Kind 3 gives
  // "DODLISTH.DBF" and, from the next code, "DODLISTR.DBF".
  std::string h = FileNamePart(GetFileName(code)) + ".DBF";
  std::string r = FileNamePart(GetFileName(uint8_t(code + 1))) + ".DBF";
  return {h.substr(0, 12), r.substr(0, 12)};
}

std::string GetDocumentFileName(std::string_view documentNumber, int kind) {
  static constexpr std::string_view kTwo[] = {"FA", "OP", "OV", "DL", "PR", "NA", "KA"};
  static constexpr char kOne[] = {'F', 'O', 'V', 'D', 'P', 'N', 'K'};
  // A kind outside 0..6 is treated as kind 0 and does not fail; it also keeps the two table
  // lookups below in range.
  if (kind < 0 || kind > 6) kind = 0;
  std::string digits;
  for (char c : documentNumber)
    if (c >= '0' && c <= '9') digits += c;
  // Keeps the last ten digits, a size that a double holds exactly and that std::stod always
  // accepts. A number without digits counts as 0.
  if (digits.size() > 10) digits = digits.substr(digits.size() - 10);
  double value = digits.empty() ? 0 : std::stod(digits);
  // Up to 999999 the number stays readable: "123" of kind 0 gives "FA000123.TXT". A larger one,
  // such as "2024/0015" read as 20240015, takes a one-letter prefix and base-47 text to stay
  // short.
  if (value <= 999999) {
    char b[16];
    std::snprintf(b, sizeof b, "%06u", unsigned(value));
    return std::string(kTwo[kind]) + b + ".TXT";
  }
  return std::string(1, kOne[kind]) + "_" + common::NumberToBase47Text(value) + ".TXT";
}

bool IsArchiveFolder(std::string_view folder) {
  // Case and trailing separators are ignored, so "c:\x\" and "C:\X" compare equal. Fetching the
  // archive folder may create it.
  return UpperAscii(StripBackslash(std::string(folder))) == UpperAscii(StripBackslash(GetArchiveFolder()));
}

std::string GetIntrastatErrorListName() {
  // The year folder is created by the call, while the "LST" level below it is only named.
  return GetIntrastatYearFolder() + "LST\\I_ZP" + GetPeriodFileSuffix() + ".ERR";
}

// Empty until someone assigns a function, and calling an empty std::function throws, so test it
// first. MarkIntrastatProtocolRow has the fitting signature.
std::function<bool(std::string& row)> FileListRowDecorator;

bool MarkIntrastatProtocolRow(std::string& row) {
  // Only processing protocols are marked. Their description is the protocol's
  // first line, "Intrastat yyyy-mm  zpracování ...": the period is read from the
  // year and month that follow "Intrastat ".
  if (row.find("zpracování"_kam) == std::string::npos) return false;
  // The length test comes first, so the iterators never run past the end of the row.
  const auto digits = [&](size_t at, size_t n) {
    return at + n <= row.size() &&
           std::all_of(row.begin() + long(at), row.begin() + long(at + n), [](char c) { return c >= '0' && c <= '9'; });
  };
  static constexpr std::string_view kHead = "Intrastat ";
  const size_t head = row.find(kHead);
  // A missing head keeps npos; adding the length to it would wrap round to a small, valid-looking
  // position.
  const size_t at = head == std::string::npos ? head : head + kHead.size();
  bool marked = false;
  // The tests run left to right and each protects the next: head found, four digits, room for the
  // dash, the dash, two digits.
  if (at != std::string::npos && digits(at, 4) && at + 4 < row.size() && row[at + 4] == '-' && digits(at + 5, 2)) {
    // The error list name depends on the current period, so the row's period is set for one call
    // and put back at once. "Intrastat 2024-05" becomes "05-24" and leads to "I_ZP0524.ERR" in the
    // 2024 folder.
    const std::string saved = State().UcetniObdobi;
    State().UcetniObdobi = row.substr(at + 5, 2) + "-" + row.substr(at + 2, 2);
    const std::string errors = GetIntrastatErrorListName();
    State().UcetniObdobi = saved;
    marked = FileExists(errors);
  }
  // Both marks are seven characters wide, so the marked rows grow by the same amount.
  row += marked ? " Chyby " : " [OK]  ";
  return marked;
}

// Per-user names ------------------------------------------------------------------------

std::string UserFileStemCode(uint32_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string t(5, '0');
  // Fills the digits from the right and leaves zeros in front: 123 is 3 * 36 + 15 and gives
  // "0003F"; 456123 gives "09RY3". Five digits hold codes up to 60466175.
  for (int i = 4; i >= 0 && code > 0; --i) {
    t[size_t(i)] = kDigits[code % 36];
    code /= 36;
  }
  return t;
}

std::string GetUserFileStem() {
  std::string stem = "EA_00000";
  const std::string& st = StationSuffix();
  // The station number takes the place of "A_": station 05 gives "E0500000". Without a station the
  // letters stay.
  if (st != "00") stem.replace(1, 2, st);
  // The whole user code goes into the stem (five base-36 characters), so no
  // two users share their per-user files (three digits would let 123 and
  // 456123 meet).
  uint32_t user = State().CurrentUserNumber;
  // Keeps the first three characters and replaces the five zeros: station 05 with user 123 gives
  // "E050003F". User 0 keeps the zeros.
  if (user != 0) stem = stem.substr(0, 3) + UserFileStemCode(user);
  return stem;
}

std::string GetDiaryFileName() {
  std::string stem = GetUserFileStem();
  // The stem has a fixed length, so swapping the first letter is enough to separate the diary from
  // the environment file: "D050003F" beside "E050003F".
  stem[0] = 'D';
  return GetWorkingFolder() + stem;
}

std::string GetUserEnvironmentFileName() { return GetEnvironmentFolder() + GetUserFileStem(); }
std::string GetUserMenuFileName() { return GetEnvironmentFolder() + "MNU15_" + StationSuffix(); }

std::string GetCalendarFileName() {
  // Both conditions are needed for a personal calendar; with the switch off, or without a user
  // number, the shared "KALENDAR" is used. Without a station, user 123 gets "KA_0003F".
  if (State().KalendarPodleUzivatelu && State().CurrentUserNumber != 0) {
    std::string stem = GetUserFileStem().substr(0, 8);
    stem.replace(0, 2, "KA");
    return GetWorkingFolder() + stem;
  }
  return GetWorkingFolder() + "KALENDAR";
}

// Setting helpers -----------------------------------------------------------------------------

bool GetDefaultFolderName(int number, std::string& text) {
  static constexpr std::string_view kDefaults[] = {"\\FRM",    "\\DOC",      "\\LEG",      "\\DFP",     "\\LST",
                                                   "\\TMP",    "\\OUT",      "\\EI_",      "",          "\\INI",
                                                   "\\!_MAIL", "\\!_EXE",    "\\!_ZALOHA", "\\!_EXCEL", "\\!_WSH",
                                                   "\\!_SQL",  "\\!_ARCHIV", "\\!_SMETI",  "\\RB_DATA"};
  // Number 8 is a gap in the table and is refused like a number out of range. On false the
  // caller's text is left unchanged.
  if (number < 0 || number > 18 || number == 8) return false;
  text = std::string(kDefaults[number]);
  return true;
}

std::string NormalizeFolderSetting(std::string_view typed, size_t maximum) {
  // The text is cut to the maximum before the spaces are removed, so spaces count towards the
  // limit.
  std::string t(typed.substr(0, maximum));
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  if (!t.empty() && t.back() == '\\') t.pop_back();
  // An empty result or a bare drive such as "C:" is no folder to normalise, and the text is
  // returned exactly as typed.
  if (t.empty() || (t.size() == 2 && t[1] == ':')) return std::string(typed);
  if ((t.size() >= 2 && t[1] == ':') || t[0] == '\\') return t;
  // Makes room for the backslash put in front, so the result never exceeds the maximum. "MY DOC\"
  // ends up as "\MYDOC".
  if (t.size() >= maximum) t.pop_back();
  return "\\" + t;
}

bool CheckFormFileVariant(std::string_view name) {
  size_t dot = name.rfind('.');
  // At least three characters must follow the last dot, which also makes the reads at dot + 2 and
  // dot + 3 valid.
  if (dot == std::string_view::npos || name.size() < dot + 4) return false;
  char letter = UpperAscii(name.substr(dot + 1, 1))[0];
  if (std::string_view("FUSHDEIWXYZ").find(letter) == std::string_view::npos) return false;
  char a = name[dot + 2], b = name[dot + 3];
  // After the letter, which may be in either case, two digits must follow: "LIST.F01" passes and
  // "LIST.FRM" does not.
  return a >= '0' && a <= '9' && b >= '0' && b <= '9';
}

bool FindFormFileVariant(std::string& name) {
  std::string folder = GetFormsFolder();
  // False with the name unchanged means that the exact file is there and no variant is needed; the
  // same answer is given below when no variant is found.
  if (FileExists(folder + name)) return false;
  std::string stem = name.substr(0, name.rfind('.'));
  std::string native = NativePath(folder);
  // The order of the letters is the order of preference: an F variant wins over a U variant,
  // wherever they stand in the folder.
  for (char letter : std::string_view("FUSHDEIWXYZ")) {
    std::string mask = stem + "." + letter + "??";
    // Opened anew for each letter, since the reading loop uses up the directory stream. An empty
    // native path means the current directory.
    DIR* d = opendir(native.empty() ? "." : native.c_str());
    if (!d) return false;
    std::string found;
    while (dirent* e = readdir(d)) {
      std::string entry = e->d_name;
      // The mask alone would let letters through in the last two places, so the digits are checked
      // as well. Within one letter the first match in directory order is taken.
      if (MaskMatches(mask, entry) && CheckFormFileVariant(entry) && FileExists(folder + entry)) {
        found = entry;
        break;
      }
    }
    // Reached after a match too, because break leaves only the reading loop, so the stream is
    // closed in either case.
    closedir(d);
    if (!found.empty()) {
      // The caller's name is replaced only on success, cut to 12 characters, the length of an 8.3
      // name.
      name = found.substr(0, 12);
      return true;
    }
  }
  return false;
}

}  // namespace orb::shell
