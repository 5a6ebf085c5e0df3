// Folders of an accounting unit and the names of everything that lives in
// per-period, per-year, per-station or per-user places.
//
// Every builder computes its result anew from the naming state below (the
// current period, the folder settings, the station, the user) at each call.
// Folders come back with a trailing backslash unless said otherwise. A
// setting folder that cannot be created is replaced by its default (with a
// warning), and the default is stored in the setting.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace orb::shell {

// The folder settings of the installation record (25 characters each) and
// the report generator's DBF folder of the global register (64 characters).
struct TFolderSettings {
  std::string InsPathDoc, InsPathLeg, InsPathFrm, InsPathDfp, InsPathTmp, InsPathLst, InsPathEI_, InsPathPrn,
      InsPathIni, InsPathSmeti, InsPathArchiv;
  std::string AdresarRB_Data = "\\RB_DATA";
  bool AdresarPlusCisloStanice = true;
};

// What the names are built from. The installation record, the user record
// and the global register fill these when they are loaded; until then the
// values are the defaults below.
struct TNamingState {
  std::string UcetniObdobi = "00-00";  // the current period "MM-RR"
  bool TaxRecordsMode = false;         // single-entry tax records
  uint8_t ListNumber = 0;              // codes 44, 45, 47..52
  bool YearSplitArchives = true;
  bool ForeignLanguageMode = false;
  uint8_t ForeignLanguageCode = 0;  // 0 none, 1 DE, 2 EN, 3 IT
  uint8_t InsStanice = 0;           // stock-set number
  bool RocniPodnikoveCiselniky = false;
  int RocniPodnikoveCiselnikyOd = 0;  // four-digit year
  bool RocniUcty = false;
  int RocniUctyOd = 0;
  bool CtvrtletniZO = false;  // quarterly VAT
  bool KalendarPodleUzivatelu = false;
  uint32_t CurrentUserNumber = 0;  // 0 while nobody is logged in
  TFolderSettings Folders;
};
TNamingState& Naming();

// Makes another period current for one scope (the station's period and the
// one file names are built from) and puts both back at its end.
class TPeriodScope {
 public:
  explicit TPeriodScope(std::string_view period);
  ~TPeriodScope();
  TPeriodScope(const TPeriodScope&) = delete;
  TPeriodScope& operator=(const TPeriodScope&) = delete;

 private:
  std::string savedStation_, savedNaming_;
};
void ResetNaming();

// Period parts.
int PeriodMonth();                  // of UcetniObdobi
int PeriodYear4();                  // RR < 50 -> 20RR, else 19RR
std::string GetPeriodYear2();       // "RR"
std::string GetPeriodFileSuffix();  // "MMRR", the four-digit year in tax-records mode
std::string GetPeriodListExt();     // ".L" + year letter + month letter
std::string GetPeriodCheckExt();    // ".C.."
std::string GetPeriodDataExt();     // ".D.."
// The letters of the period (common::DigitChar of the four-digit year minus 1990).
char PeriodYearLetter();
// "!" + language code while the foreign-language mode is on and a language
// is chosen, else empty.
std::string LanguagePart();
// " [" + the language name + "]" for code-list titles, or empty.
std::string GetLanguageSuffix();
bool UsesYearlyCompanyCodeLists();
bool UsesYearlyCodeLists();
std::string ApplyYearSuffix(std::string_view twoLetters);

// Setting folders.
std::string GetDocFolder();
std::string GetLegislationFolder();
std::string GetFormsFolder();
std::string GetPrinterDefFolder();
std::string GetTempFolder();
std::string GetListFolder();          // station number appended
std::string GetExportImportFolder();  // station number appended
std::string GetOutputFolder();
std::string GetIniFolder();  // station number appended
std::string GetTrashFolder();
std::string GetArchiveFolder();
std::string GetStatementDataFolder();
std::string GetOrdersFolder();
std::string GetCashDeskFolder();
std::string GetUserFormsFolder();

// Fixed folders (created; empty when they cannot be).
std::string GetWorkingFolder();
std::string CopyWorkingFolder();
std::string GetWorkingFolderBackslash();
std::string GetStockFolder();
std::string GetGraphsFolder();
std::string GetBankFolder();
std::string GetBankBackupFolder();
std::string GetIntrastatFolder();
std::string GetIntrastatYearFolder();
std::string GetProgramExtFolder();
std::string GetBackupFolder();
std::string GetMikrosaldoFolder();
std::string GetEnvironmentFolder();
std::string GetAssetExchangeFolder();
std::string GetSmallAssetExchangeFolder();
std::string GetReportGenFolder();
std::string GetVatFolder();
std::string GetVatFolderName();  // without trailing backslash, not created
bool EnsureVatFolder();
std::string GetMikrosaldoDataFolder(uint8_t n);  // not created

// Period, year and all-years data folders and their files.
std::string GetPeriodDataFolder();  // working folder + "\DATA" + ppp, not created
bool EnsurePeriodDataFolder();
std::string GetPeriodDataFolderPath();  // with backslash, or empty
std::string GetPeriodBackupFolder();    // period folder + "\!_ZALOHA"
std::string GetPeriodLinkFileName();
std::string GetPeriodLinkFileDataName();
std::string GetPeriodLinkFileSName();
std::string GetPeriodSpFileName(char letter);
std::string GetStockPeriodName();
std::string GetPeriodPsmsName();
std::string GetPeriodLedgerName();
std::string GetPeriodPlanName();
std::string GetPeriodSaldoName();
std::string GetPeriodSaldoCopyName();
std::string GetPeriodInfoIniName();
std::string GetPeriodClosingProtocolName();
std::string GetPeriodErrorsName();
std::string GetAnalysisNumberText(uint8_t n);
std::string GetAnalysisFileName(uint8_t n);
std::string GetAnalysisFileNameI(uint8_t n);
std::string GetAnalysisFileNameO(uint8_t n);
std::string GetStatementExportName(std::string_view name);
std::string GetYearDataFolder();
bool EnsureYearDataFolder();
std::string GetYearLinkFileName();
std::string GetYearLedgerName();
std::string GetYearPlanName();
std::string GetAllYearsDataFolder();
bool EnsureAllYearsDataFolder();
std::string GetAllYearsLinkFileName();

// Work files.
std::string GetTextsWorkFileName(uint8_t n);
std::string GetFontWorkFileName();
std::string GetViewerWorkFileName();
std::string GetTempLedgerName();
std::string GetStockExchangeWorkName();
std::string GetSortWorkFileName();
std::string GetPaymentsExportName();
std::string GetStationFileStem();  // "SELECT" + station
std::string GetSelectionFileName();
std::string GetStationWorkName();

// List files and protocols.
std::string GetErrorProtocolName();
std::string GetNumberedProtocolName(uint32_t n);
std::string GetInstallProtocolName();
std::string GetStockTurnoverListName();
std::string GetStockSelectionListName();
std::string GetTaxRecordsExportName(int n);
std::string GetVatListName();

// Code-list names with a year.
std::string GetChartOfAccountsName();
std::string GetChartOfAccountsXName();
std::string GetCostCentreSetName();
std::string GetStockAccountsName();
std::string GetMaterialGroupsName();

// Other single names.
std::string GetAccountLinksName();
std::string GetSaldoKName();
std::string GetDeskSettingsName();
std::string GetExtDriveFileName(uint8_t n);
std::string GetPreviousFormName();
std::string GetDataFileFormName();
std::string GetCashSaleFileName(uint8_t code);  // codes 29..34, else "?"
std::string GetVatDataFileName();
std::string GetEuReportFileName();
// Header and line DBF names of a trade-document kind 0..6, else "CHYBA" twice.
std::pair<std::string, std::string> GetDbfExchangeName(int kind);
// Document export name of a document number (10 characters) of kind 0..6.
std::string GetDocumentFileName(std::string_view documentNumber, int kind);
// True when the folder equals the archive folder, both in upper case.
bool IsArchiveFolder(std::string_view folder);
// Row decorator of the list of Intrastat protocols.
bool MarkIntrastatProtocolRow(std::string& row);
// The decorator the file-list viewer applies to each row's description while
// it builds its rows; a caller sets it for the duration of one list (none by
// default).
extern std::function<bool(std::string& row)> FileListRowDecorator;
std::string GetIntrastatErrorListName();

// Per-user and per-station names.
std::string GetUserFileStem();
// The five characters a per-user file stem carries for a user code: the
// whole code 1..999999 in base 36 ("00000" for 0), so no two users share
// their files.
std::string UserFileStemCode(uint32_t code);
std::string GetDiaryFileName();
std::string GetUserEnvironmentFileName();
std::string GetUserMenuFileName();
std::string GetCalendarFileName();

// Setting helpers.
// The standard folder of a number (0..18 without 8); false leaves text as it is.
bool GetDefaultFolderName(int number, std::string& text);
std::string NormalizeFolderSetting(std::string_view typed, size_t maximum);
bool FindFormFileVariant(std::string& name);
bool CheckFormFileVariant(std::string_view name);

}  // namespace orb::shell
