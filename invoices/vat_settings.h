// The VAT settings DPH_NAST ("Nastavení DPH"): for each country and each
// date from which a legal change applies, the reduced and the basic rate,
// the rounding of a computed VAT amount and the eight VAT accounts. The
// file is kept once for all accounting units, beside the program; every
// VAT computation first selects the setting valid on its date into
// CurrentVatSetting, which the VAT arithmetic and the zero-VAT texts read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {

#pragma pack(push, 1)
struct TVatSettingsRecord {
  uint8_t Link[4];            // 0: the engine's (zero in a live record)
  TStr<2> Country;            // 4: upper case
  int32_t ValidFrom;          // 7: day number
  TReal48 ReducedRate;        // 11: percent ("SS%")
  TReal48 BasicRate;          // 17: percent ("ZS%")
  uint8_t RoundingOn;         // 23: rounding of the computed VAT
  uint8_t RoundingUnit;       // 24: 0 hundredths, 1 tenths, 15 halves, 2 units
  uint8_t RoundingDirection;  // 25: 0 up, 1 half up, 2 down
  TStr<6> InputReduced;       // 26: domestic input, reduced rate
  TStr<6> InputBasic;         // 33: domestic input, basic rate
  TStr<6> ImportReduced;      // 40: input VAT of imports, reduced rate
  TStr<6> ImportBasic;        // 47: input VAT of imports, basic rate
  TStr<6> BuyerReduced;       // 54: tax declared by the buyer, reduced rate
  TStr<6> BuyerBasic;         // 61: tax declared by the buyer, basic rate
  TStr<6> OutputReduced;      // 68: domestic output, reduced rate
  TStr<6> OutputBasic;        // 75: domestic output, basic rate
};
#pragma pack(pop)
static_assert(sizeof(TVatSettingsRecord) == 82);
static_assert(offsetof(TVatSettingsRecord, Country) == 4);
static_assert(offsetof(TVatSettingsRecord, ValidFrom) == 7);
static_assert(offsetof(TVatSettingsRecord, ReducedRate) == 11);
static_assert(offsetof(TVatSettingsRecord, BasicRate) == 17);
static_assert(offsetof(TVatSettingsRecord, RoundingOn) == 23);
static_assert(offsetof(TVatSettingsRecord, RoundingUnit) == 24);
static_assert(offsetof(TVatSettingsRecord, RoundingDirection) == 25);
static_assert(offsetof(TVatSettingsRecord, InputReduced) == 26);
static_assert(offsetof(TVatSettingsRecord, InputBasic) == 33);
static_assert(offsetof(TVatSettingsRecord, ImportReduced) == 40);
static_assert(offsetof(TVatSettingsRecord, ImportBasic) == 47);
static_assert(offsetof(TVatSettingsRecord, BuyerReduced) == 54);
static_assert(offsetof(TVatSettingsRecord, BuyerBasic) == 61);
static_assert(offsetof(TVatSettingsRecord, OutputReduced) == 68);
static_assert(offsetof(TVatSettingsRecord, OutputBasic) == 75);

inline constexpr uint16_t kVatSettingsRecordLength = 82;
inline constexpr char kVatSettingsFileName[] = "DPH_NAST";

// The setting selected last (program-wide).
struct TCurrentVatSetting {
  int32_t ValidFrom = 0;
  double ReducedRate = 0;
  double BasicRate = 0;
  bool RoundingOn = false;
  uint8_t RoundingUnit = 0;
  uint8_t RoundingDirection = 0;
  std::string InputReduced, InputBasic, ImportReduced, ImportBasic;
  // The two accounts of the tax the buyer declares, read by the linking of
  // the period processing.
  std::string BuyerReduced, BuyerBasic;
  std::string OutputReduced, OutputBasic;
};
TCurrentVatSetting& CurrentVatSetting();

struct TVatSettingsState {
  recfile::PRecordFile File = nullptr;
  TVatSettingsRecord* Record = nullptr;  // the record buffer (the browse edits it)
  TVatSettingsRecord* Work = nullptr;    // the work buffer (selection, defaults; the browse's saved image)
  int32_t MarkCount = 0;
  // The record number of the setting in use (the last selection for the
  // main loop's period or a document); 0 when none applies.
  int32_t SettingInUse = 0;
  // True when the date of the last successful selection lies on or after the
  // EU accession date.
  bool AfterEuAccession = false;
  // A non-zero rate up to it counts as reduced, above it as basic; 0 (no
  // routine sets it) stands for the current reduced rate.
  double ReducedRateLimit = 0;
  bool FolderLogged = false;
};
TVatSettingsState& VatSettings();
inline bool AfterEuAccession() { return VatSettings().AfterEuAccession; }
// Closes the file and forgets the current setting, the flag and the limit.
void ResetVatSettings();

// The folder of DPH_NAST: the program folder when it can be written, else
// the working folder of the shared data; the log says which (once a run).
std::string VatSettingsFolder();
// The firm's country code ("CZ" when it is not set).
std::string HomeCountryCode();

// The key: country (2) + LongKey of the valid-from date (4).
void BuildVatSettingsKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeVatSettingsKeys(recfile::TKeyDescriptors& keys);
// A stored record of another length over 82 zero bytes (at most 82 copied).
bool ConvertVatSettingsRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void InitVatSettingsFile(recfile::PRecordFile& file);

// Opens the file (nothing when it is open; run-time error 501 when it
// cannot be opened); an empty file gets the default records.
void OpenVatSettingsFile();
void CloseVatSettingsFile();
bool IsVatSettingsFileOpen();
// The four defaults of the firm's country, and the four VAT accounts of
// 2004 stored into the chart of accounts when the unit keeps double-entry
// books and the chart is open.
void WriteDefaultVatSettings();
// The "CZ" record of 01.01.2005 from that of 01.05.2004, when the one is
// missing and the other exists.
void AddVatSettingFrom2005();

bool IsVatSettingForCountry(std::string_view key, std::string_view country);
// The setting of the firm's country valid on the date into
// CurrentVatSetting and the installation's VAT accounts; its record number,
// 0 (nothing changed) when the date is 0 or no setting applies.
int32_t SelectVatRatesForDate(int32_t date);
// A document's setting: its taxable-supply date, its issue date when that is
// 0; the record number is kept as the setting in use.
int32_t SelectVatRatesForDocument(int32_t taxableSupplyDate, int32_t issueDate);
// The main loop's selection after every command: the first day of the
// current period; the file is closed again.
void SelectVatRatesForCurrentPeriod();

double GetReducedVatRate();
double GetBasicVatRate();
// The limit between reduced and basic rates (the reduced rate while the
// installation sets none).
double ReducedRateLimitValue();
std::string FormatReducedVatRate();  // "05%"
std::string FormatBasicVatRate();    // "19%", " 5%"
std::string FormatReducedBaseLabel();
std::string FormatReducedVatLabel();
std::string FormatBasicBaseLabel();
std::string FormatBasicVatLabel();

// The list row and heading.
std::string VatSettingsListLine(const TVatSettingsRecord& r);
std::string VatSettingsListHeading();
// The browse's frame counter: " Vybráno : " + count + " vět".
std::string VatSettingsMarkCountText(int32_t count);

// The list over the file opened by the caller; false when a record was
// chosen in select mode.
bool BrowseVatSettings(recfile::TRecordFile* file, bool selectMode);
// Command 613: the list with the file opened for it.
void RunVatSettingsCommand();

}  // namespace orb::invoices
