#include "assets/core/asset_state.h"

#include "assets/core/asset_movement_kinds.h"

#include "assets/core/asset_code_lists.h"

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_periods.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::assets {

THook<void(bool)> AssetNotesHook([](bool) {});

THook<void()> AssetStateReportHook([] {});

namespace {

std::string PeriodText(int periodNumber) { return common::PeriodNumberToText(periodNumber); }

bool DataFileExists(const std::string& name) { return shell::FileExists(name + ".DAT"); }

}  // namespace

TAssetStateFiles& AssetState() {
  static TAssetStateFiles s;
  return s;
}

void ResetAssetState() { AssetState() = TAssetStateFiles{}; }

bool AssetPeriodCollision(std::string& message, std::string& title) {
  const std::string& current = shell::Naming().UcetniObdobi;
  // Before the first read of the settings in this run the unit record is
  // looked at as it stands; a unit without one has its asset data in the
  // current period (not in the period 0 of an empty record in memory).
  const int assetPeriod = PeekAssetPeriodNumber();
  if (assetPeriod >= common::PeriodNumber(current)) return false;
  const std::string m = "\x01";
  const std::string held = PeriodText(assetPeriod);
  title = std::string("Kolize období"_kam);
  message = std::string("Aktuální účetní období "_kam) + m + "[" + current + "]" + m +
            std::string(" je vyšší než období v evidenci majetku "_kam) + m + "[" + held + "]" + m + ". ~~" +
            std::string("V evidenci majetku lze pracovat se soubory do období "_kam) + m + "[" + held + "]" + m + ". ";
  return true;
}

bool ReportAssetPeriodCollision() {
  std::string message, title;
  if (!AssetPeriodCollision(message, title)) return false;
  ReportHook(BoxedLineHook(title) + message);
  return true;
}

bool OpenAssetState(uint8_t recalculationFlag, bool live, uint8_t recalculationMode) {
  if (ReportAssetPeriodCollision()) return false;
  const int current = common::PeriodNumber(shell::Naming().UcetniObdobi);
  if (live || !AssetPeriodClosed()) {
    AssetStateTable() = TAssetStateTable::Live;
  } else if (DataFileExists(AssetClosingSnapshotName())) {
    AssetStateTable() = TAssetStateTable::ClosingSnapshot;
  } else {
    AssetStateTable() = TAssetStateTable::Recomputed;
    TAssetUnitSettings& u = AssetUnitSettings();
    if (u.LoadedStatePeriod != current) {
      if (!DataFileExists(AssetPeriodSnapshotName())) {
        WarningHook(BoxedLineHook("Obnova") + std::string("Soubor stavu nelze otevřít. ~Není počáteční stav."_kam));
        return false;
      }
      u.LoadedStatePeriod = int16_t(current);
      // The state recomputed from the period's opening snapshot (quietly in
      // a mode other than 0, with the data processing after a flag).
      if (!RecalculateAssets(recalculationMode != 0, recalculationFlag != 0, false)) return false;
    }
  }
  WriteAssetConfiguration();  // so that LoadedStatePeriod is stored
  AssetNotesHook(true);
  // The posting rules and the land register are opened with the state.
  OpenAssetPostingRules();
  OpenAssetList(TAssetListId::LandRegister);
  TAssetStateFiles& s = AssetState();
  s.Current = TAssetCard{};
  s.Old = TAssetCard{};
  std::fill(std::begin(s.WorkArea), std::end(s.WorkArea), uint8_t(0));
  SetUpAssetCardFile(s.File, AssetStateTableName());
  if (!recfile::OpenRecordFile(s.File)) Halt(kAssetStateHaltCode);
  return true;
}

void CloseAssetState() {
  CloseAssetList(TAssetListId::LandRegister);
  CloseAssetPostingRules();
  AssetNotesHook(false);
  TAssetStateFiles& s = AssetState();
  if (s.File != nullptr) {
    const bool closed = recfile::IsRecordFileClosed(s.File) || recfile::CloseRecordFile(s.File);
    if (closed) recfile::DisposeRecordFile(s.File);
  }
  s.Current = TAssetCard{};
  s.Old = TAssetCard{};
}

bool AssetStateOpen() {
  const TAssetStateFiles& s = AssetState();
  return s.File != nullptr && !recfile::IsRecordFileClosed(s.File);
}

}  // namespace orb::assets
