// small_asset_fixture: puts DKP.INS and two small-asset cards into an
// accounting unit for the end-to-end tests of the card register.
//   small_asset_fixture <unit folder> <period MM-RR> <small-asset period MM-RR> <edit Ano|Ne>
// DKP.INS (version 1062) holds the small-asset period and the switch
// "Pořizovat změny přes stav"; the cards of the year are "1" Židle
// (quantity 3 at 250) and "2" Lampa (quantity 0, disposed).
// With a fifth argument "pohyb" no cards are made: the movement kind "1"
// Nákup (a receipt), a posting rule of it for every small-asset kind and the
// period's update flag AKT_ are put in for the movement documents.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"

int main(int argc, char** argv) {
  using namespace orb;
  using namespace orb::smallassets;
  const bool movements = argc == 6 && std::string(argv[5]) == "pohyb";
  if ((argc != 5 && !movements) || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: small_asset_fixture <unit folder> <period> <small-asset period> <Ano|Ne>\n");
    return 2;
  }
  shell::SetProgramDirectoryOverride(std::filesystem::current_path().string());
  shell::Naming().UcetniObdobi = argv[2];
  if (recfile::EngineInit(0, 16) < 8) return 1;

  TSmallAssetConfig& c = SmallAssetConfig();
  c = TSmallAssetConfig{};
  c.Version = kSmallAssetConfigVersion;
  c.Period = common::PeriodNumber(argv[2]);
  c.EditThroughState = std::string(argv[4]) == "Ne" ? syNo : syYes;
  SaveSmallAssetConfig();

  bool ok = OpenSmallAssetCards(true, false, true);
  int32_t internal = 1;
  auto add = [&](const char* inv, std::string_view name, double quantity, double price) {
    TSmallAssetCard card{};
    card.Version = kSmallAssetCardVersion;
    card.DMDRUH = "1";
    card.DMINVCIS = inv;
    card.DMNAZEV = name;
    card.DMMNOZSTVI = quantity;
    card.DMJEDNCENA = price;
    card.DMDZARAZEN = common::DMYToDate(1, 2, 2024);
    card.DMINTCIS = internal++;
    card.DMOBDOBIOD = common::PeriodNumber(argv[2]);
    card.DMOBDOBIDO = quantity == 0 ? common::PeriodNumber(argv[2]) : kSmallAssetHeldPeriod;
    card.Disposed = quantity == 0 ? 1 : 0;
    NormaliseSmallAssetCard(card);
    ComputeSmallAssetCardTotal(card);
    return recfile::AddRecordWithKeys(SmallAssetCards().File, reinterpret_cast<const uint8_t*>(&card));
  };
  if (movements) {
    OpenSmallAssetMovementKinds();
    TSmallAssetMovementKind k{};
    k.Code = "1";
    k.Name = "Nákup"_kam;
    k.Type = smReceipt;
    DefaultKindAccess(k);
    NormaliseSmallAssetMovementKind(k);
    ok = ok && recfile::AddRecordWithKeys(SmallAssetMovementKinds().File, reinterpret_cast<const uint8_t*>(&k));
    CloseSmallAssetMovementKinds();
    // The rule goes into the common file and the year's one, whichever the
    // unit's code lists use.
    for (bool yearly : {false, true}) {
      shell::Naming().RocniUcty = yearly;
      shell::Naming().RocniUctyOd = 0;
      OpenSmallAssetPostingRules();
      TSmallAssetPostingRule r{};
      NewSmallAssetPostingRuleDefaults(r);
      r.DP = "1";
      r.KindTo = "99";
      r.AccountMD = "501000";
      r.AccountDAL = "321000";
      r.Amount = paTotal;
      NormaliseSmallAssetPostingRule(r);
      ok = ok && recfile::AddRecordWithKeys(SmallAssetPostingRules().File, reinterpret_cast<const uint8_t*>(&r));
      CloseSmallAssetPostingRules();
    }
    shell::Naming().RocniUcty = false;
    ok = ok && WriteSmallAssetUpdateFlag();
  } else {
    ok = ok && add("1", "Židle"_kam, 3, 250) && add("2", "Lampa", 0, 400);
  }
  CloseSmallAssetCards();

  // The small-asset period the test asks for, kept after the cards were made.
  c.Period = common::PeriodNumber(argv[3]);
  SaveSmallAssetConfig();
  recfile::EngineDone();
  return ok ? 0 : 1;
}
