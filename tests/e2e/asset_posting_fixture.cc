// asset_posting_fixture: a receipt of one machine for the end-to-end path of
// the asset postings and period closing.
//   asset_posting_fixture <unit folder> <period MM-RR>
// Writes the tax group "001 " (straight-line 20 / 40 / 33.3), the receipt
// kind "10" and the posting rules of the receipt (type 8, 022000 / 042000)
// and of the depreciation (kind "90", type 5, 551000 / 082000), then saves
// the receipt document 1 of the card "1" (Soustruh, 100000, put into use on
// the first day of the period) as the movement list does, with the empty
// opening snapshot of the period.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "asset_posting_records.h"
#include "common/dates.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"

namespace {

using namespace orb;

bool Add(recfile::TRecordFile* file, const void* record) {
  return recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: asset_posting_fixture <unit folder> <period MM-RR>\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories("MAJ", ec);
  shell::SetProgramDirectoryOverride(std::filesystem::current_path().string());
  shell::Naming().UcetniObdobi = argv[2];
  common::PeriodSettings.ucetniObdobi = argv[2];
  const int year = common::YearOfPeriod(argv[2]), month = common::PeriodMonth(argv[2]);
  if (recfile::EngineInit(0, 32) < 8) return 1;
  // The unit's register says whether the posting rules are kept per year.
  shell::LoadGlobalRegisterSettings();
  shell::PublishGlobalRegisterSettings();
  assets::ReadAssetPeriodSettings();
  assets::ReadAssetConfiguration();

  bool ok = assets::test::AddMachineTaxGroup();

  assets::OpenAssetMovementKinds();
  assets::TAssetMovementKind k{};
  k.Version = assets::kMovementKindVersion;
  k.Number = "10";
  k.Name = "Příjem";
  k.Type = assets::mtReceipt;
  assets::NormalizeAssetMovementKind(k);
  assets::SetDefaultFieldAccess(k);
  ok = Add(assets::AssetMovementKindFile(), &k) && ok;

  assets::OpenAssetPostingRules();
  for (const assets::TAssetPostingRule& r :
       {assets::test::PostingRule("10", "022000", "042000", 8), assets::test::PostingRule("90", "551000", "082000", 5)})
    ok = Add(assets::AssetPostingRuleFile(), &r) && ok;
  assets::CloseAssetPostingRules();

  if (ok && assets::OpenAssetState(0, true, 0)) {
    assets::OpenAssetMovements();
    assets::TAssetCard c;
    assets::ClearAssetCard(c, false);
    c.MAINVCIS = "1";
    c.MANAZEV = "Soustruh";
    c.MASKP = "310000";
    c.MAOS = "1 ";
    c.MATYPDANO = 1;
    c.MACELKDCEN = c.MACELKUCEN = c.MADPORICEN = c.MAUPORICEN = 100000.0;
    c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(1, int16_t(month), int16_t(year));
    assets::NormalizeAssetCard(c);
    assets::TAssetMovement& m = assets::AssetMovements().Current;
    assets::ClearAssetMovement(m);
    m.Kind = "10";
    m.Number = "     1";
    m.Type = assets::mtReceipt;
    assets::BlockOfCard(c, m.After);
    assets::NormalizeAssetMovement(m, m.After);
    assets::AssetMovements().Quiet = true;
    ok = assets::SaveMovementDocument(false) && Add(assets::AssetMovements().File, &m);
    assets::CloseAssetMovements();
    assets::CloseAssetState();
  } else {
    ok = false;
  }
  assets::CloseAssetMovementKinds();
  ok = ok && assets::CreateFirstPeriodSnapshot();
  recfile::EngineDone();
  return ok ? 0 : 1;
}
