// The station's installation record: the one in-memory copy of the
// station's settings (switches, numbers, accounts, form names, folders,
// printer slots, window rectangles, the current period), kept in the file
// of data-file code 6 ("ORB.&NS", the last two characters replaced by the
// station number). The file holds one record of 3584 bytes: 3580 bytes of
// settings and the unsigned 32-bit little-endian byte sum of them, written
// at every save and not tested at load.
//
// Loading completes the record: defaults of a new record, defaults of empty
// fields, the numbered upgrade steps that bring a record of an older
// program version up to date (the format number at byte 925 is the version
// that last wrote it), then the validation of install_vars.h and the
// application of apply_settings.h. Every save validates first, so a stored
// record is always within bounds.
//
// Stored layout: little-endian numbers, TStr texts (length byte and n
// Kamenický characters, zero beyond the length in a new record), six-byte
// reals, DATE a day number (0 = none), RECT left, top, right, bottom.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "records/shell/install_layout.h"

namespace orb::shell {

// The unsigned 32-bit sum of the first length bytes, wrapping at 2^32.
uint32_t RecordByteSum(const void* data, uint16_t length);
// True when the stored sum is RecordByteSum of the first length bytes;
// otherwise the message box "Instalační soubor" tells that the file (name
// cut to 67 characters) is damaged, and the answer is false.
bool CheckRecordFileIntegrity(std::string_view fileName, const void* data, uint16_t length, uint32_t stored);

// The one in-memory copy, read and written in place by every module.
TInstallationRecord& InstallationRecord();
// The unit's VAT-payer switch (PlatceSpotDane), the one every module reads.
inline bool UnitIsVatPayer() { return InstallationRecord().PlatceSpotDane != 0; }

// State of the records for the whole run.
struct TInstallationState {
  TInstallationRecord record{};
  uint16_t formatNumberAtLoad = 0;  // the format number found in the file
  bool newRecord = false;           // the last load treated the record as new
  std::string webBrowserPath;       // set by the upgrade step 12070
};
TInstallationState& InstallationState();
// Zeros, as at program load (tests).
void ResetInstallationState();

// Fills defaults and runs the upgrade steps whose number is above the
// record's format number (see install_record.cc for the order), then sets
// the format number to the current program version. Uses the working date
// (common/dates.h) and the standard folder names (records/shell/folders.h).
void FillInstallationDefaults(TInstallationRecord& rec);

// Settings the checks and the saldokonto keep in bytes the record holds
// under other names: the side-balance check switch is Settings971[5] (976),
// the tolerance of the book checks a 6-byte real over the three words
// LedgerPageSplit977..981, the saldokonto's difference limit for unsettled
// items a 6-byte real over Invoice1061.
inline uint8_t& SidesCheckSwitch(TInstallationRecord& r) { return r.Settings971[5]; }
inline uint8_t SidesCheckSwitch(const TInstallationRecord& r) { return r.Settings971[5]; }
TReal48 BookCheckToleranceReal(const TInstallationRecord& r);
void SetBookCheckToleranceReal(TInstallationRecord& r, const TReal48& value);
TReal48 SaldoDifferenceLimitReal(const TInstallationRecord& r);
void SetSaldoDifferenceLimitReal(TInstallationRecord& r, const TReal48& value);

// The reading half of the start-up loader (shell/install/install_wiring.h):
// zeros both records, reads the user record and the installation record (a
// missing file gives a new record; the byte sums of both are tested, a wrong
// one ends the program with 605), fills defaults, derives the stock-item
// number length, clears KeyRVY, validates and publishes the settings. An
// unreadable user or installation file ends the program with 605.
void ReadInstallationFiles();
// Writes the installation record (validated, fresh byte sum); 605 when the
// file cannot be created or written.
void SaveInstallationRecord();
// SaveInstallationRecord, then SaveUserRecord.
void SaveInstallationFiles();

// Copies the settings that other units read in their own state: the naming
// state of the file names and folders (period, folders, quarterly VAT,
// stock set, tax-records mode), the date and time formats and the period
// settings. Called after every load and save.
void PublishInstallationSettings();

// ---- Services of other subsystems used by the records ----
// The stock module's derivation of the item-number length from MaskaSklPol.
extern THook<void(TInstallationRecord&)> ApplyStockItemNumberMaskHook;
// The current choice of the help viewer, copied into InsHelpChoice at save.
extern THook<uint16_t()> HelpChoiceHook;
// Clears the read-only attributes of the folder's files before the second
// try of an open refused for access; true when no error occurred. The
// default clears the attribute of the one file (common/ini_file.h stand-in).
extern THook<bool(const std::string& fileName)> EditFileAttributesHook;

// The open of both record files (name, for writing, handle) -> DOS error;
// replaceable in tests to inject a refused open. Default: platform::OpenFile,
// shared, read-only unless for writing.
extern THook<platform::TDosError(const std::string& name, bool write, platform::TFileHandle& h)> SettingsFileOpenHook;

// The file-error box "Instalační soubor" (file, folder, error and its text);
// true when ioResult is an error.
bool ReportInstallFileError(const std::string& fileName, platform::TDosError ioResult);

// Reads record 0 of a file of records of the given size into buf; false
// after the file-error box. Writes likewise (opening, creating when needed).
// Used by the installation and the user record alike.
enum TRecordReadResult { rrRead, rrNotOpened, rrFailed };
TRecordReadResult ReadSettingsRecord(const std::string& name, void* buf, size_t size, platform::TDosError& openError,
                                     bool clearAttributesOnDenied);
bool WriteSettingsRecord(const std::string& name, const void* buf, size_t size);

}  // namespace orb::shell
