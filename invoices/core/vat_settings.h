// The VAT settings DPH_NAST ("Nastavení DPH"): for each country and each
// date from which a legal change applies, the reduced and the basic rate,
// the rounding of a computed VAT amount and the eight VAT accounts. The
// file is kept once for all accounting units, beside the program; every
// VAT computation first selects the setting valid on its date into
// CurrentVatSetting, which the VAT arithmetic and the zero-VAT texts read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/invoices/vat_settings.h"

namespace orb::invoices {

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
// Runs `check` with the setting valid on `date` selected (the file opened
// for it when it is closed) and gives back the selection as it was: the
// current setting, the installation's copy of it and the file's state. The
// result is the check's.
bool WithVatRatesOfDate(int32_t date, const std::function<bool()>& check);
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

}  // namespace orb::invoices
