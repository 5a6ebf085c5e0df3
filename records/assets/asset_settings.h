// The fixed-asset module's two settings records: the unit record
// MAJETEK.INS and the period record MAJ_<MMRR>.INS, each one 128-byte record
// in a plain file of the asset folder. Their yes/no bytes hold 0 for "Ano"
// and 1 for "Ne".
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/real48.h"

namespace orb::assets {

enum TYesNo : uint8_t { ynYes = 0, ynNo = 1 };
enum TDepreciationInterval : uint8_t { diMonthly = 0, diQuarterly = 1, diHalfYearly = 2, diYearly = 3 };

#pragma pack(push, 1)
struct TAssetUnitSettings {
  uint8_t Reserved0[24];         // 0
  uint16_t AssetPeriod;          // 24: PeriodNumber of the period the asset data stand in
  int16_t LoadedStatePeriod;     // 26: PeriodNumber of the recomputed state last built
  uint8_t Reserved28[13];        // 28
  uint8_t ClosingAccessAllowed;  // 41: TYesNo, the asset closing commands
  uint8_t Reserved42[86];        // 42
};

struct TAssetPeriodSettings {
  uint16_t Version;                        // 0: 1000 when created, 1062 after the upgrade
  uint8_t DepreciationInterval;            // 2: TDepreciationInterval
  uint8_t CheckAcquisitionPrice;           // 3: TYesNo
  uint8_t PlannedDepreciationMode;         // 4: TYesNo
  uint8_t SuppressAccountingDepreciation;  // 5: TYesNo
  TReal48 SaleTaxDepreciationPercent;      // 6
  TReal48 MinPriceTangible;                // 12
  TReal48 MinPriceIntangible;              // 18
  uint8_t Reserved24[12];                  // 24
  uint8_t InLiquidation;                   // 36: TYesNo
  int32_t LiquidationDate;                 // 37: day number, 0 none
  int32_t SuccessorTransferDate;           // 41: day number, 0 none
  uint8_t FiscalYear;                      // 45: TYesNo
  uint16_t FiscalTransitionFirstPeriod;    // 46: PeriodNumber, 0 none
  uint16_t FiscalTransitionLastPeriod;     // 48
  uint16_t CalendarYearFirstPeriod;        // 50
  uint16_t CalendarYearLastPeriod;         // 52
  uint8_t Reserved54[74];                  // 54
};
#pragma pack(pop)
static_assert(sizeof(TAssetUnitSettings) == 128 && sizeof(TAssetPeriodSettings) == 128);
static_assert(offsetof(TAssetUnitSettings, AssetPeriod) == 24);
static_assert(offsetof(TAssetUnitSettings, LoadedStatePeriod) == 26);
static_assert(offsetof(TAssetUnitSettings, ClosingAccessAllowed) == 41);
static_assert(offsetof(TAssetPeriodSettings, DepreciationInterval) == 2);
static_assert(offsetof(TAssetPeriodSettings, SaleTaxDepreciationPercent) == 6);
static_assert(offsetof(TAssetPeriodSettings, MinPriceIntangible) == 18);
static_assert(offsetof(TAssetPeriodSettings, InLiquidation) == 36);
static_assert(offsetof(TAssetPeriodSettings, SuccessorTransferDate) == 41);
static_assert(offsetof(TAssetPeriodSettings, FiscalYear) == 45);
static_assert(offsetof(TAssetPeriodSettings, CalendarYearLastPeriod) == 52);

inline constexpr uint16_t kAssetSettingsCreatedVersion = 1000;
inline constexpr uint16_t kAssetSettingsVersion = 1062;

// The pair held in memory for the run.
struct TAssetConfiguration {
  TAssetUnitSettings Unit{};
  TAssetPeriodSettings Period{};
};

}  // namespace orb::assets
