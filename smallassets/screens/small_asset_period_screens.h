// The period commands of the small-asset menu: the closing of the period
// (260), its cancelling (261), the window of the periods' processing state
// (262) and the recalculation from a period with the rebuild of the card
// file (285).
#pragma once

namespace orb::smallassets {

void SmallAssetProcessingState();
void CloseSmallAssetPeriodCommand();
void CancelSmallAssetClosingCommand();
void RecalculateFromPeriodCommand();
// The period dialog of the period processing (stored at start-up).
void InstallSmallAssetPeriodScreens();

}  // namespace orb::smallassets
