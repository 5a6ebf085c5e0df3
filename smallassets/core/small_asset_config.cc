/*
 * Keeps one configuration record in memory and moves it as raw bytes to and from DKP.INS. Loading
 * reads the file, or creates it from the installation record, then sets the read flag and raises
 * the version. The period query uses that flag to choose between memory, file and installation
 * record. The collision check and the menu state look at memory alone, so a load has to come
 * before them.
 */
#include "smallassets/core/small_asset_config.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_files.h"

namespace orb::smallassets {

namespace {

constexpr size_t kRecordSize = sizeof(TSmallAssetConfig);

// Set by a load and cleared by the reset; creating the record does not set it.
bool& ReadFlag() {
  static bool read = false;
  return read;
}

// Any failure of DKP.INS ends the program after its box.
void Check(const std::string& name, int e) {
  if (exchange::ReportFileError("Konfigurační soubor drobného majetku"_kam, name, e)) Halt(kSmallAssetHaltCode);
}

// An existing file is overwritten from offset 0; a new one is created when the open fails.
void WriteRecord(const TSmallAssetConfig& c) {
  const std::string name = SmallAssetFileName(23);
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, false, true, h) != platform::deNone) Check(name, platform::CreateFile(name, h));
  size_t done = 0;
  int e = platform::WriteAt(h, 0, &c, kRecordSize, done);
  // A write that reports no error but stores fewer bytes counts as a full disk, so a partial
  // record does not pass.
  if (e == platform::deNone && done != kRecordSize) e = platform::deDiskFull;
  // Closed before Check, which may end the program.
  if (e != platform::deNone) platform::CloseFile(h);
  Check(name, e);
  Check(name, platform::CloseFile(h));
}

bool Exists() {
  platform::TDosError e{};
  return platform::FileExists(SmallAssetFileName(23), e);
}

}  // namespace

TSmallAssetConfig& SmallAssetConfig() {
  static TSmallAssetConfig c{};
  return c;
}

void ResetSmallAssetConfig() {
  SmallAssetConfig() = TSmallAssetConfig{};
  ReadFlag() = false;
}

TSmallAssetConfig DefaultSmallAssetConfig() {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  TSmallAssetConfig c{};
  c.Version = kSmallAssetConfigCreatedVersion;
  c.EditThroughState = r.SmallAsset3554;
  c.Period = int16_t(uint16_t(r.SmallAssetPeriod));
  c.WorkStatePeriod = int16_t(uint16_t(r.SmallAsset3557));
  return c;
}

void CreateSmallAssetConfig() {
  SmallAssetConfig() = DefaultSmallAssetConfig();
  WriteRecord(SmallAssetConfig());
}

void LoadSmallAssetConfig() {
  const std::string name = SmallAssetFileName(23);
  TSmallAssetConfig& c = SmallAssetConfig();
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, true, true, h) == platform::deNone) {
    c = TSmallAssetConfig{};
    size_t done = 0;
    int e = platform::ReadAt(h, 0, &c, kRecordSize, done);
    // A file shorter than the record, say 40 bytes of 64, is an error and not a record padded with
    // zeros.
    if (e == platform::deNone && done != kRecordSize) e = 100;  // read beyond the end
    if (e != platform::deNone) platform::CloseFile(h);
    Check(name, e);
    Check(name, platform::CloseFile(h));
  } else {
    CreateSmallAssetConfig();
  }
  ReadFlag() = true;
  UpgradeSmallAssetConfig();
}

void SaveSmallAssetConfig() { WriteRecord(SmallAssetConfig()); }

// The steps build on each other in ascending order: version 900 passes 1000 and 1056 and ends at
// 1062, while 1060 goes through the last loop alone.
void UpgradeSmallAssetConfig() {
  TSmallAssetConfig& c = SmallAssetConfig();
  if (c.Version < 1000) {
    c.Version = 1000;
    c.ClosingAccess = syNo;
    c.EditThroughState = syNo;
  }
  if (c.Version < 1056) {
    // This changes the shell's record, not the one kept here. As the raised version stays in
    // memory, the step repeats at each load until a save.
    shell::InstallationRecord().SelectArc[5] = "*.DAT *.TXT *.INS";
    c.Version = 1056;
  }
  for (uint16_t v : {1057, 1058, 1059, 1061, 1062})
    if (c.Version < v) c.Version = v;
}

void SmallAssetsConfigCheck() {
  if (!Exists()) CreateSmallAssetConfig();
  LoadSmallAssetConfig();
}

int SmallAssetsPeriodNumber() {
  if (ReadFlag()) return SmallAssetConfig().Period;
  // Without the folder or the file the installation record answers, so that a mere question does
  // not create DKP.INS.
  if (!shell::FolderExists(shell::ExpandPath("\\DKP")) || !Exists())
    return int(shell::InstallationRecord().SmallAssetPeriod);
  LoadSmallAssetConfig();
  return SmallAssetConfig().Period;
}

bool SmallAssetPeriodCollision(std::string& title, std::string& text) {
  const std::string accounting = shell::Naming().UcetniObdobi;
  const int own = SmallAssetConfig().Period;
  // An equal or later period is no collision, and both texts are then left untouched.
  if (own >= common::PeriodNumber(accounting)) return false;
  const std::string mine = common::PeriodNumberToText(own);
  auto bracket = [](const std::string& p) { return "[\x01" + p + "\x01]"; };
  title = std::string("Kolize období"_kam);
  text = std::string("Aktuální účetní období "_kam) + bracket(accounting) +
         std::string(" je vyšší než období v evidenci drobného majetku "_kam) + bracket(mine) + ". ~~" +
         std::string("V evidenci drobného majetku lze pracovat se soubory do období "_kam) + bracket(mine) + ". ";
  return true;
}

bool ReportSmallAssetPeriodCollision() {
  std::string title, text;
  if (!SmallAssetPeriodCollision(title, text)) return false;
  ReportHook(BoxedLineHook(title) + text);
  return true;
}

TSmallAssetMenuState ComputeSmallAssetMenuState() {
  TSmallAssetMenuState s;
  const bool access = SmallAssetConfig().ClosingAccess == syYes;
  // Closing needs the access and a period not yet closed; cancelling depends on the access alone.
  s.closePeriod = access && !SmallAssetPeriodClosed();
  s.cancelClosing = access;
  return s;
}

}  // namespace orb::smallassets
