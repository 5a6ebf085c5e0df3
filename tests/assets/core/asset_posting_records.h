// The records the posting tests and the end-to-end fixture maker put into a
// unit: the machines' tax group "001 " (straight line 20 / 40 / 33.3) and a
// posting rule of a kind over every SKP code and asset type.
#pragma once
#include <string_view>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_movement_kinds.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/assets/asset_movements.h"

namespace orb::assets::test {

inline bool AddMachineTaxGroup() {
  OpenAssetList(TAssetListId::TaxGroups);
  TTaxDepreciationGroup g{};
  g.Version = kTaxGroupVersion;
  g.Number = "001 ";
  g.Name = "Stroje";
  const double rates[6] = {20, 40, 33.3, 3, 4, 4};
  for (int i = 0; i < 6; ++i) g.Rates[i] = rates[i];
  NormalizeTaxDepreciationGroup(g);
  const bool ok =
      recfile::AddRecordWithKeys(AssetList(TAssetListId::TaxGroups).File, reinterpret_cast<const uint8_t*>(&g));
  CloseAssetList(TAssetListId::TaxGroups);
  return ok;
}

inline TAssetPostingRule PostingRule(std::string_view kind, std::string_view debit, std::string_view credit,
                                     uint8_t type) {
  TAssetPostingRule r{};
  NewAssetPostingRule(r);
  r.Version = kPostingRuleVersion;
  r.CISMDRPO = kind;
  r.CISSKPOD = "000000";
  r.CISSKPDO = "999999";
  r.SUAUMD = debit;
  r.SUAUDAL = credit;
  r.TYPUCTOVAN = type;
  r.PORADI = 1;
  r.TYPMAOD = 0;
  r.TYPMADO = 9;
  NormalizeAssetPostingRule(r);
  return r;
}

}  // namespace orb::assets::test
