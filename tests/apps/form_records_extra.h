// More records of the form tests of the real program (called with the
// program started in the unit, so the records go into its files): the
// small-asset cards in a register whose cards are edited through the
// state, and the user level at which the tax depreciation groups are
// edited.
#pragma once
#include <gtest/gtest.h>

#include <utility>

#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/periods.h"
#include "list_records.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/smallassets/small_asset_records.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::testing {

// Two small-asset cards held in the current period, quantity 1, in a
// register that takes changes through the state ("Pořizovat změny přes
// stav" Ano), so that F4 opens a card editable.
inline void AddSmallAssetCards() {
  smallassets::LoadSmallAssetConfig();
  smallassets::SmallAssetConfig().Period = int16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
  smallassets::SmallAssetConfig().EditThroughState = smallassets::syYes;
  smallassets::SaveSmallAssetConfig();
  ASSERT_TRUE(smallassets::OpenSmallAssetCards(true, false, true));
  int32_t internal = 0;
  for (auto [number, name] : {std::pair{"1", "Alfa stůl"}, std::pair{"2", "Beta židle"}}) {
    smallassets::TSmallAssetCard c{};
    c.Version = 2;
    c.DMDRUH = "1";
    c.DMINVCIS = number;
    c.DMNAZEV = Utf8ToKamenicky(name);
    c.DMMNOZSTVI = TReal48(1.0);
    c.DMJEDNCENA = TReal48(100.0);
    c.DMDZARAZEN = common::WorkingDate();
    c.DMDZMENY = common::WorkingDate();
    c.DMINTCIS = ++internal;
    c.DMPOCETDOK = 1;
    c.DMOBDOBIOD = int16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
    c.DMOBDOBIDO = 19999;
    smallassets::ComputeSmallAssetCardTotal(c);
    smallassets::NormaliseSmallAssetCard(c);
    EXPECT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetCards().File, Bytes(c)));
  }
  smallassets::CloseSmallAssetCards();
}

// The tax depreciation groups are edited from the user level 2 on (below it
// the list is only looked at).
inline void AllowTaxGroupEdits() { shell::InstallationRecord().UserLevel = 2; }

}  // namespace orb::testing
