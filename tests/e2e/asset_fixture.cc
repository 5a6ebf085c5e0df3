// asset_fixture: puts one asset card into the live state of an accounting
// unit, with its tax depreciation group and a record of the annual
// depreciation archive, for the end-to-end tests of the depreciation run.
//   asset_fixture <unit folder> <period MM-RR>
// The card "1" (Soustruh) of group "001 " (straight-line 20 / 40 / 33.3),
// tax and accounting price 100000, put into use on 1 January two years
// before the period's year, in its third year of depreciation with 60000
// written off before the year; the archive holds its last year: total price
// 100000, 40000 before that year, 20000 in it.
//   asset_fixture <unit folder> <period MM-RR> receipts
// puts in besides what a receipt of a machine needs to be saved: the
// movement kind "1" Nákup of the type Příjem with the access of its type,
// its posting rule for every SKP and the classification 31-00-00 in
// group 1.
//   asset_fixture <unit folder> <period MM-RR> reports
// gives the card the classification 31-00-00 and one applied receipt (kind
// "1", document 7 of the period), and puts in beside it the card "2"
// (Frezka, 42-00-00, 50000, put into use a year before) without documents.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

int main(int argc, char** argv) {
  using namespace orb;
  const bool receipts = argc == 4 && std::string(argv[3]) == "receipts";
  const bool reports = argc == 4 && std::string(argv[3]) == "reports";
  if ((argc != 3 && !receipts && !reports) || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: asset_fixture <unit folder> <period MM-RR> [receipts]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories("MAJ", ec);
  shell::SetProgramDirectoryOverride(std::filesystem::current_path().string());
  shell::Naming().UcetniObdobi = argv[2];
  const int year = common::YearOfPeriod(argv[2]);
  if (recfile::EngineInit(0, 16) < 8) return 1;

  assets::OpenAssetList(assets::TAssetListId::TaxGroups);
  assets::TTaxDepreciationGroup g{};
  g.Version = assets::kTaxGroupVersion;
  g.Number = "001 ";
  g.Name = "Stroje";
  const double rates[6] = {20, 40, 33.3, 3, 4, 4};
  for (int i = 0; i < 6; ++i) g.Rates[i] = rates[i];
  assets::NormalizeTaxDepreciationGroup(g);
  bool ok = recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::TaxGroups).File,
                                       reinterpret_cast<const uint8_t*>(&g));
  assets::CloseAssetList(assets::TAssetListId::TaxGroups);

  recfile::PRecordFile cards = nullptr;
  assets::SetUpAssetCardFile(cards, assets::AssetStateFileName());
  if (ok && recfile::OpenRecordFile(cards)) {
    assets::TAssetCard c;
    assets::ClearAssetCard(c, false);
    c.MAINVCIS = "       1";
    c.MANAZEV = "Soustruh";
    c.MAOS = "1 ";
    c.MATYPDANO = 1;
    c.MACELKDCEN = 100000.0;
    c.MACELKUCEN = 100000.0;
    c.MADPORICEN = 100000.0;
    c.MAUPORICEN = 100000.0;
    c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(1, 1, int16_t(year - 2));
    c.MAROKYDANO = c.MAROKYUCTO = 2;
    c.MADOKPR = 60000.0;
    c.MAUOKPR = 60000.0;
    c.MAOBDOBIOD = (year - 2) * 100 + 1;
    c.MAOBDOBIDO = assets::kOpenEndPeriod;
    if (reports) {
      c.MASKP = "310000";
      c.MAPOCETDOK = 1;
    }
    ok = recfile::AddRecordWithKeys(cards, reinterpret_cast<const uint8_t*>(&c));
    if (reports && ok) {
      assets::OpenAssetMovements();
      assets::TAssetMovement& m = assets::AssetMovements().Current;
      assets::ClearAssetMovement(m);
      m.Kind = " 1";
      m.Number = "     7";
      m.Sequence = 1;
      assets::BlockOfCard(c, m.After);
      ok = recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<const uint8_t*>(&m));
      assets::CloseAssetMovements();
      assets::TAssetCard second = c;
      second.MAINVCIS = "       2";
      second.MANAZEV = "Frezka";
      second.MASKP = "420000";
      second.MACELKDCEN = second.MACELKUCEN = second.MADPORICEN = second.MAUPORICEN = 50000.0;
      second.MADOKPR = second.MAUOKPR = 10000.0;
      second.MAROKYDANO = second.MAROKYUCTO = 1;
      second.MADZARAZEN = second.MADNAKUPU = common::DMYToDate(1, 1, int16_t(year - 1));
      second.MAOBDOBIOD = (year - 1) * 100 + 1;
      second.MAPOCETDOK = 0;
      ok = ok && recfile::AddRecordWithKeys(cards, reinterpret_cast<const uint8_t*>(&second));
    }
    recfile::CloseRecordFile(cards);
  } else {
    ok = false;
  }
  recfile::DisposeRecordFile(cards);
  // With receipts to come the card stood before the period: the period's
  // opening state holds it, as a unit's earlier work would have left it.
  if ((receipts || reports) && ok)
    ok = assets::CopyAssetTablePair(assets::AssetStateFileName(), assets::AssetPeriodSnapshotName());

  assets::OpenAnnualDepreciation();
  assets::TAnnualDepreciation a{};
  a.INVCIS = "1";
  a.ROKODP = int16_t(year - 1);
  a.TYPUO = 2;
  a.TYPDO = 1;
  a.ROKYUO = a.ROKYDO = 2;
  a.CUCENA = a.CDCENA = 100000.0;
  a.UOKPR = a.DOKPR = 40000.0;
  a.UOOPR = a.DOOPR = 20000.0;
  assets::NormalizeAnnualDepreciation(a);
  ok = recfile::AddRecordWithKeys(assets::AnnualDepreciationFile(), reinterpret_cast<const uint8_t*>(&a)) && ok;
  assets::CloseAnnualDepreciation();
  if (receipts) {
    assets::OpenAssetMovementKinds();
    assets::TAssetMovementKind k{};
    k.Version = assets::kMovementKindVersion;
    k.Number = "1";
    k.Name = "Nákup"_kam;
    k.Type = assets::mtReceipt;
    assets::NormalizeAssetMovementKind(k);
    assets::SetDefaultFieldAccess(k);
    ok = recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)) && ok;
    assets::CloseAssetMovementKinds();
    // The rule goes into the common file and the year's one, whichever the
    // unit's accounts use.
    for (bool yearly : {false, true}) {
      shell::Naming().RocniUcty = yearly;
      shell::Naming().RocniUctyOd = 0;
      assets::OpenAssetPostingRules();
      assets::TAssetPostingRule rule{};
      assets::NewAssetPostingRule(rule);
      rule.CISMDRPO = "1";
      rule.TYPMADO = 3;
      rule.CISSKPOD = "000000";
      rule.CISSKPDO = "999999";
      rule.PORADI = 1;
      rule.SUAUMD = "022000";
      rule.SUAUDAL = "321000";
      assets::NormalizeAssetPostingRule(rule);
      ok = recfile::AddRecordWithKeys(assets::AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)) && ok;
      assets::CloseAssetPostingRules();
    }
    shell::Naming().RocniUcty = false;
    assets::OpenAssetList(assets::TAssetListId::Classification);
    assets::TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = "310000";
    cl.Os = "1";
    cl.Name = "Stroje";
    assets::NormalizeClassification(cl);
    ok = recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Classification).File,
                                    reinterpret_cast<const uint8_t*>(&cl)) &&
         ok;
    assets::CloseAssetList(assets::TAssetListId::Classification);
  }
  recfile::EngineDone();
  return ok ? 0 : 1;
}
