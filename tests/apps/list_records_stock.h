// The records of the list table's posting-rule and asset-document lists:
// two stock posting rules, two fixed-asset posting rules, two small-asset
// posting rules and two fixed-asset movement documents of the current
// period (with their cards). Called with the program started in the unit,
// so the records go into its files.
#pragma once
#include <gtest/gtest.h>

#include <string_view>
#include <tuple>
#include <utility>

#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "common/number_text.h"
#include "list_records.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_movements.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "stock_unit_records.h"

namespace orb::testing {

// The stock posting rules of kind 10 (MD 132000, DAL 321000) and of kind 50
// (MD 504000, DAL 132000), with the kinds and the stock item they serve.
inline void AddStockPostingRules() { ASSERT_TRUE(AddStockUnitRecords()); }

// Two fixed-asset posting rules over every SKP code: kind 10 posts the
// total accounting price 022000 / 042000, kind 90 the accounting
// depreciation 551000 / 082000.
inline void AddAssetPostingRules() {
  assets::OpenAssetPostingRules();
  for (auto [kind, md, dal, type] :
       {std::tuple{"10", "022000", "042000", 8}, std::tuple{"90", "551000", "082000", 6}}) {
    assets::TAssetPostingRule r{};
    assets::NewAssetPostingRule(r);
    r.Version = assets::kPostingRuleVersion;
    r.CISMDRPO = kind;
    r.CISSKPOD = "000000";
    r.CISSKPDO = "999999";
    r.TYPMAOD = 0;
    r.TYPMADO = 3;
    r.SUAUMD = md;
    r.SUAUDAL = dal;
    r.TYPUCTOVAN = uint8_t(type);
    r.PORADI = 1;
    assets::NormalizeAssetPostingRule(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetPostingRuleFile(), Bytes(r)));
  }
  assets::CloseAssetPostingRules();
}

// Two small-asset posting rules over every small-asset kind: movement kind
// 1 posts 022000 / 321000, movement kind 2 posts 501000 / 022000.
inline void AddSmallAssetPostingRules() {
  ASSERT_TRUE(smallassets::OpenSmallAssetPostingRules());
  for (auto [dp, md, dal] : {std::tuple{"1", "022000", "321000"}, std::tuple{"2", "501000", "022000"}}) {
    smallassets::TSmallAssetPostingRule r{};
    smallassets::NewSmallAssetPostingRuleDefaults(r);
    r.DP = dp;
    r.KindFrom = "0";
    r.KindTo = "99";
    r.AccountMD = md;
    r.AccountDAL = dal;
    r.Amount = 1;
    smallassets::NormaliseSmallAssetPostingRule(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetPostingRules().File, Bytes(r)));
  }
  smallassets::CloseSmallAssetPostingRules();
}

// The asset cards 1 "Alfa soustruh" and 2 "Beta lis" and a receipt
// document (kind 10) of each, documents 1 and 2, in the given periods
// (empty: the current one), the card as its after image; the posting rules
// above, so that the card state's recalculation after the list posts them
// without a protocol of faults.
inline void AddAssetMovementDocumentsOfPeriods(std::string_view first, std::string_view second) {
  AddAssetPostingRules();
  AddAssetCards();
  ASSERT_TRUE(assets::OpenAssetState(0, true, 0));
  assets::OpenAssetMovements();
  for (auto [inventory, period] : {std::pair{"1", first}, std::pair{"2", second}}) {
    assets::TAssetCard card{};
    card.MAINVCIS = common::RightAlignNumber(inventory, 8);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(assets::AssetState().File, reinterpret_cast<uint8_t*>(&card)))
        << inventory;
    assets::TAssetMovement m{};
    assets::ClearAssetMovement(m);
    m.Kind = "10";
    m.Number = inventory;
    if (!period.empty()) m.Period = period;
    assets::BlockOfCard(card, m.After);
    assets::NormalizeAssetMovement(m, m.After);
    EXPECT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, Bytes(m)));
  }
  recfile::ResetEngineStatus();
  assets::CloseAssetMovements();
  assets::CloseAssetState();
}
inline void AddAssetMovementDocuments() { AddAssetMovementDocumentsOfPeriods("", ""); }

}  // namespace orb::testing
