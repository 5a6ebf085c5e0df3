// Commands 290 and 297 of the VAT returns: the run dialog ("Za období :"
// .. "až", in the second generation's processing also "Kontrola přiznání
// na sestavy") and the run with its closing report.
#pragma once
#include <cstdint>

#include "records/vat/vat_return.h"
#include "vat/core/vat_processing.h"

namespace orb::vat {

// The dialog over the range; false when it was left without "OK".
bool AskVatProcessingRange(TVatGeneration g, uint8_t mode, TVatProcessingRange& range);
// The whole command (mode 0 processing, otherwise cancelling the marks),
// within the load and save of the generation's settings.
void ProcessVatReturn(TVatGeneration g, uint8_t mode);

}  // namespace orb::vat
