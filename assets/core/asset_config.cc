#include "assets/core/asset_config.h"

#include <cstring>

#include "assets/core/asset_files.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "common/periods.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

constexpr size_t kRecordSize = 128;

bool& ReadFlag() {
  static bool read = false;
  return read;
}

std::string_view Caption() { return "Konfigurační soubor majetku"_kam; }

// Any failure of the settings files ends the program at once.
void Check(const std::string& name, platform::TDosError e) {
  if (ReportAssetFileError(Caption(), name, e)) Halt(kAssetConfigHaltCode);
}

// Record 0 of an open file; a file shorter than one record cannot be read.
void ReadRecord0(const std::string& name, platform::TFileHandle h, void* record) {
  size_t done = 0;
  platform::TDosError e = platform::ReadAt(h, 0, record, kRecordSize, done);
  if (e == platform::deNone && done != kRecordSize) e = 100;  // read beyond the end
  if (e != platform::deNone) platform::CloseFile(h);
  Check(name, e);
  Check(name, platform::CloseFile(h));
}

bool OpenForReading(const std::string& name, platform::TFileHandle& h) {
  return platform::OpenFile(name, true, true, h) == platform::deNone;
}

// Record 0 written over the file, which is created when it does not open.
void WriteRecord0(const std::string& name, const void* record) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, false, true, h) != platform::deNone) Check(name, platform::CreateFile(name, h));
  size_t done = 0;
  platform::TDosError e = platform::WriteAt(h, 0, record, kRecordSize, done);
  if (e == platform::deNone && done != kRecordSize) e = platform::deDiskFull;
  if (e != platform::deNone) platform::CloseFile(h);
  Check(name, e);
  Check(name, platform::CloseFile(h));
}

uint16_t CurrentPeriodNumber() { return uint16_t(common::PeriodNumber(shell::Naming().UcetniObdobi)); }

}  // namespace

TAssetConfiguration& AssetConfiguration() {
  static TAssetConfiguration c;
  return c;
}

void ResetAssetConfiguration() {
  AssetConfiguration() = TAssetConfiguration{};
  ReadFlag() = false;
}

int PeekAssetPeriodNumber() {
  if (ReadFlag()) return AssetPeriodNumberSetting();
  // Without a unit record the asset data count as standing in the current
  // period, whichever period that is now.
  if (!shell::FolderExists(shell::ExpandPath("\\MAJ"))) return CurrentPeriodNumber();
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (!OpenForReading(AssetFileName(29), h)) return CurrentPeriodNumber();
  TAssetUnitSettings stored{};
  size_t done = 0;
  const bool read = platform::ReadAt(h, 0, &stored, kRecordSize, done) == platform::deNone && done == kRecordSize;
  platform::CloseFile(h);
  if (!read) return CurrentPeriodNumber();
  AssetUnitSettings() = stored;
  ReadFlag() = true;
  return AssetPeriodNumberSetting();
}

TAssetUnitSettings NewAssetUnitSettings() {
  TAssetUnitSettings u{};
  u.AssetPeriod = CurrentPeriodNumber();
  u.LoadedStatePeriod = int16_t(u.AssetPeriod - 1);
  return u;
}

TAssetPeriodSettings NewAssetPeriodSettings() {
  TAssetPeriodSettings p{};
  p.Version = kAssetSettingsCreatedVersion;
  p.DepreciationInterval = diMonthly;
  p.CheckAcquisitionPrice = ynYes;
  p.PlannedDepreciationMode = ynYes;
  p.SuppressAccountingDepreciation = ynYes;
  p.SaleTaxDepreciationPercent = 50.0;
  p.MinPriceTangible = 40000.0;
  p.MinPriceIntangible = 60000.0;
  return p;
}

void ReadAssetConfiguration() {
  TAssetUnitSettings& u = AssetUnitSettings();
  u = TAssetUnitSettings{};
  const std::string name = AssetFileName(29);
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (OpenForReading(name, h)) {
    ReadRecord0(name, h, &u);
  } else if (OpenForReading("MAJETEK.INS", h)) {
    // A unit record of an older installation in the current directory moves
    // into the asset folder; a failed rename is not reported.
    ReadRecord0("MAJETEK.INS", h, &u);
    platform::RenameFile("MAJETEK.INS", name);
  } else {
    u = NewAssetUnitSettings();
    WriteRecord0(name, &u);
  }
  ReadFlag() = true;
  UpgradeAssetConfiguration();
}

void ReadAssetPeriodSettings() {
  TAssetPeriodSettings& p = AssetPeriodSettings();
  p = TAssetPeriodSettings{};
  const std::string name = AssetFileName(30);
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (OpenForReading(name, h)) {
    ReadRecord0(name, h, &p);
  } else {
    p = NewAssetPeriodSettings();
    WriteRecord0(name, &p);
  }
  // The upgrade's unit step is not this read's: a command reads the unit
  // record right after and takes its stored value, and a period read of its
  // own (the recalculation of a period whose record is new) must leave the
  // unit record in memory as it is, or the menu would lose the closing
  // commands and the next write would store the refused access.
  const TAssetUnitSettings unit = AssetUnitSettings();
  UpgradeAssetConfiguration();
  AssetUnitSettings() = unit;
}

void WriteAssetConfiguration() {
  WriteRecord0(AssetFileName(29), &AssetUnitSettings());
  WriteRecord0(AssetFileName(30), &AssetPeriodSettings());
}

void UpgradeAssetConfiguration() {
  TAssetConfiguration& c = AssetConfiguration();
  TAssetPeriodSettings& p = c.Period;
  // Each step runs while the version is below it and leaves its number.
  auto step = [&p](uint16_t number) {
    if (p.Version >= number) return false;
    p.Version = number;
    return true;
  };
  if (step(1027)) {
    p.InLiquidation = ynNo;
    p.LiquidationDate = 0;
  }
  // Acts on the unit record in memory: in the unit read, when no period
  // record was read before it (the period read keeps the unit record).
  if (step(1028)) c.Unit.ClosingAccessAllowed = ynNo;
  if (step(1029)) p.SuccessorTransferDate = 0;
  if (step(1038)) shell::InstallationRecord().SelectArc[4] = "*.DAT *.IX *.TXT *.I??";
  if (step(1056)) shell::InstallationRecord().SelectArc[4] = "*.DAT *.TXT *.INS";
  step(1057);
  step(1058);
  step(1059);
  if (step(1060)) {
    p.FiscalYear = ynNo;
    p.FiscalTransitionFirstPeriod = 0;
    p.FiscalTransitionLastPeriod = 0;
    p.CalendarYearFirstPeriod = 0;
    p.CalendarYearLastPeriod = 0;
  }
  step(1061);
  step(1062);
}

void DepreciationIntervalName(uint8_t interval, std::string& text) {
  switch (interval) {
    case diMonthly: text = std::string("Měsíční"_kam); break;
    case diQuarterly: text = std::string("Čtvrtletní"_kam); break;
    case diHalfYearly: text = std::string("Pololetní"_kam); break;
    case diYearly: text = std::string("Roční"_kam); break;
    default: break;
  }
}

std::string AssetYesNoText(uint8_t value) {
  if (value == ynYes) return "Ano";
  if (value == ynNo) return "Ne";
  return {};
}

int AssetPeriodNumberSetting() { return int(AssetUnitSettings().AssetPeriod); }

}  // namespace orb::assets
