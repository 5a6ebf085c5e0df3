// Two records in each of the asset code lists the list tests open: the tax
// depreciation groups, the accounting depreciation plans, the fixed-asset
// locations, acquisition methods and disposal reasons, the small-asset
// kinds, locations 1 to 3, movement kinds and cards. Called with the program
// started in the unit, so the records go into its files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/periods.h"
#include "list_records.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/smallassets/small_asset_movements.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"
#include "ui/lists/browse_access.h"

namespace orb::testing {

// Codes 1 and 2 of a list of a code and a name.
inline void AddAssetListRecords(assets::TAssetListId id, const char* first, const char* second) {
  assets::OpenAssetList(id);
  assets::TAssetListState& s = assets::AssetList(id);
  const assets::TCodeListLayout& l = assets::SimpleListInfo(id).layout;
  for (auto [code, name] : {std::pair{"1", first}, std::pair{"2", second}}) {
    std::fill(s.Record.begin(), s.Record.end(), 0);
    assets::SetCodeListCode(s.Current(), l, code);
    assets::SetCodeListName(s.Current(), l, Utf8ToKamenicky(name));
    assets::NormalizeCodeListRecord(s.Current(), l);
    EXPECT_TRUE(recfile::AddRecordWithKeys(s.File, s.Current()));
  }
  assets::CloseAssetList(id);
}

inline void AddAssetLocations() { AddAssetListRecords(assets::TAssetListId::Locations, "Alfa sklad", "Beta dílna"); }
inline void AddAcquisitionMethods() {
  AddAssetListRecords(assets::TAssetListId::Acquisition, "Alfa nákup", "Beta dar");
}
inline void AddDisposalReasons() {
  AddAssetListRecords(assets::TAssetListId::Disposal, "Alfa prodej", "Beta likvidace");
}
inline void AddSmallAssetLocations1() {
  AddAssetListRecords(assets::TAssetListId::Location1, "Alfa budova", "Beta hala");
}
inline void AddSmallAssetLocations2() {
  AddAssetListRecords(assets::TAssetListId::Location2, "Alfa patro", "Beta suterén");
}

// Kinds 1 and 2 with their value ranges and accounts.
inline void AddSmallAssetKinds() {
  assets::OpenAssetList(assets::TAssetListId::Kinds);
  assets::TAssetListState& s = assets::AssetList(assets::TAssetListId::Kinds);
  for (auto [code, name] : {std::pair{"1", "Alfa nábytek"}, std::pair{"2", "Beta technika"}}) {
    assets::TSmallAssetKind k{};
    k.Code = code;
    k.Name = Utf8ToKamenicky(name);
    k.ValueFrom = 0.0;
    k.ValueTo = 40000.0;
    k.StateAccount = "028100";
    k.DepreciationAccount = "088100";
    assets::NormalizeSmallAssetKind(k);
    EXPECT_TRUE(recfile::AddRecordWithKeys(s.File, Bytes(k)));
  }
  assets::CloseAssetList(assets::TAssetListId::Kinds);
}

// Groups 001 and 002 of this year's file.
inline void AddTaxDepreciationGroups() {
  assets::OpenAssetList(assets::TAssetListId::TaxGroups);
  assets::TAssetListState& s = assets::AssetList(assets::TAssetListId::TaxGroups);
  for (auto [number, name] : {std::pair{"001 ", "Alfa stroje"}, std::pair{"002 ", "Beta budovy"}}) {
    assets::TTaxDepreciationGroup g{};
    g.Version = assets::kTaxGroupVersion;
    g.Number = number;
    g.Name = Utf8ToKamenicky(name);
    g.Rates[0] = 20.0;
    g.Rates[1] = 40.0;
    assets::NormalizeTaxDepreciationGroup(g);
    EXPECT_TRUE(recfile::AddRecordWithKeys(s.File, Bytes(g)));
  }
  assets::CloseAssetList(assets::TAssetListId::TaxGroups);
}

// Plans 1 and 2, their first two years filled; 30 % for the further years
// holds the byte of a "p" in its binary amount.
inline void AddAccountingDepreciationPlans() {
  assets::OpenAssetList(assets::TAssetListId::Plans);
  assets::TAssetListState& s = assets::AssetList(assets::TAssetListId::Plans);
  for (auto [number, name] : {std::pair{"1", "Alfa plán"}, std::pair{"2", "Beta"}}) {
    assets::TAccountingDepreciationPlan p{};
    p.Number = number;
    p.Name = Utf8ToKamenicky(name);
    p.Further = 30.0;
    p.Years[0] = 40.0;
    p.Years[1] = 30.0;
    assets::NormalizeAccountingPlan(p);
    EXPECT_TRUE(recfile::AddRecordWithKeys(s.File, Bytes(p)));
  }
  assets::CloseAssetList(assets::TAssetListId::Plans);
}

// Kinds 1 "Příjem" and 2 "Výdej" of the small-asset movements.
inline void AddSmallAssetMovementKinds() {
  smallassets::OpenSmallAssetMovementKinds();
  auto& t = smallassets::SmallAssetMovementKinds();
  for (auto [code, name, type] : {std::tuple{"1", "Alfa příjem", 1}, std::tuple{"2", "Beta výdej", 2}}) {
    smallassets::TSmallAssetMovementKind k{};
    k.Code = code;
    k.Name = Utf8ToKamenicky(name);
    k.Type = uint8_t(type);
    k.PostAs = code;
    smallassets::DefaultKindAccess(k);
    smallassets::NormaliseSmallAssetMovementKind(k);
    EXPECT_TRUE(recfile::AddRecordWithKeys(t.File, Bytes(k)));
  }
  smallassets::CloseSmallAssetMovementKinds();
}

inline void AddSmallAssetLocations3() {
  smallassets::OpenLocation3();
  auto& t = smallassets::SmallAssetLocations3();
  for (auto [code, name] : {std::pair{"1", "Alfa kancelář"}, std::pair{"2", "Beta sklad"}}) {
    smallassets::TLocationRecord r{};
    r.Code = code;
    r.Name = Utf8ToKamenicky(name);
    assets::NormalizeCodeListRecord(reinterpret_cast<uint8_t*>(&r), smallassets::kLocation3Layout);
    EXPECT_TRUE(recfile::AddRecordWithKeys(t.File, Bytes(r)));
  }
  smallassets::CloseLocation3();
}

// Two cards held (one piece each) in the current period's state.
inline void AddSmallAssetCards() {
  ASSERT_TRUE(smallassets::OpenSmallAssetCards(false, true, true));
  auto& t = smallassets::SmallAssetCards();
  int32_t internal = 1;
  for (auto [number, name] : {std::pair{"1", "Alfa stůl"}, std::pair{"2", "Beta židle"}}) {
    smallassets::NewSmallAssetCardDefaults();
    smallassets::TSmallAssetCard& c = t.Record;
    c.DMINVCIS = number;
    c.DMNAZEV = Utf8ToKamenicky(name);
    c.DMMNOZSTVI = 1.0;
    c.DMJEDNCENA = 1500.0;
    c.DMINTCIS = internal++;
    c.DMOBDOBIOD = common::PeriodNumber(common::PeriodSettings.ucetniObdobi);
    c.DMOBDOBIDO = 19999;
    smallassets::NormaliseSmallAssetCard(c);
    smallassets::ComputeSmallAssetCardTotal(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(t.File, Bytes(c)));
  }
  smallassets::CloseSmallAssetCards();
}

// The two cards with documents applied to them: numbers 600001 and 600002
// on card 1 (its updates 1 and 2), 600003 on card 2.
inline void AddSmallAssetCardsWithDocuments() {
  AddSmallAssetCards();
  ASSERT_TRUE(smallassets::OpenSmallAssetMovements());
  for (auto [number, card, order] : {std::tuple{"1", 1, 1}, std::tuple{"2", 1, 2}, std::tuple{"3", 2, 1}}) {
    smallassets::TSmallAssetMovement m{};
    m.Version = 5;
    m.POOBDOBI = common::PeriodSettings.ucetniObdobi;
    m.PODDRPO = "1";
    m.PODOKLAD = std::string("60000") + number;
    m.PODATUMPO = common::WorkingDate();
    m.POTYPPOHYB = 1;
    m.DMINVCIS = std::to_string(card);
    m.DMNAZEV = Utf8ToKamenicky(card == 1 ? "Alfa stůl" : "Beta židle");
    m.TargetCard = card;
    m.DMPORADIAK = order;
    smallassets::NormaliseSmallAssetMovement(m);
    EXPECT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetMovements().File, Bytes(m)));
  }
  // The document list was left in its first order on card 2's document: the
  // place the station remembers for the file.
  recfile::TRecordFile* f = smallassets::SmallAssetMovements().File;
  f->CurrentKey = 1;
  f->CurrentRecord = 3;
  ui::RememberBrowsePlace(f);
  smallassets::CloseSmallAssetMovements();
}

}  // namespace orb::testing
