// The reports over the small-asset documents: the movement report "Pohyb
// drobného majetku" of the year's movement documents in three forms (the
// complete listing, one line per movement kind, the listing with the cards
// and the former values), sorted into the movement file's work index (key
// 7), and the posting report "Zaúčtování drobného majetku" of the period's
// small-asset linking file in three forms (by debit account, by movement
// kind, the turnovers of account pairs), sorted by the linking-file layer.
// The conditions dialogs are the screens'.
#pragma once
#include <cstdint>
#include <string>

#include "records/ledger/link_record.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_report_pattern.h"

namespace orb::smallassets {

inline constexpr int kSmallAssetMovementWorkIndex = 7;

struct TMovementReportConditions {
  TReportRange period{{}, {}, 5}, movementKind{{}, {}, 2}, document{{}, {}, 6}, kind{{}, {}, 2};
  TReportRange inventory{{}, {}, 8}, location1{{}, {}, 2}, location2{{}, {}, 3}, location3{{}, {}, 6};
  TReportRange costCentre{{}, {}, 5};
  int8_t type = 0;
  bool aborted = false;
  std::string amountPicture;
};

std::string SmallAssetMovementTypeName(int type);
// The amount picture, the stored type, the period range the current
// period, the other ranges at their defaults.
TMovementReportConditions NewMovementReportConditions();
// Every range but the period right-aligned; the upper period bound the
// current period.
void NormaliseMovementReportConditions(TMovementReportConditions& c);
// The run after a confirmed dialog over the open movement file, movement
// kinds and code lists.
void RunSmallAssetMovementReport(TMovementReportConditions& c);

struct TPostingReportConditions {
  TReportRange movementKind{{}, {}, 2}, document{{}, {}, 6}, inventory{{}, {}, 8}, costCentre{{}, {}, 5};
  int8_t type = 0;
  bool aborted = false;
};

std::string SmallAssetPostingTypeName(int type);
TPostingReportConditions NewPostingReportConditions();
void NormalisePostingReportConditions(TPostingReportConditions& c);
// The run after a confirmed dialog: the period's small-asset linking file
// opened, sorted and listed; the chart of accounts and the movement kinds
// must be open.
void RunSmallAssetPostingReport(TPostingReportConditions& c);

}  // namespace orb::smallassets
