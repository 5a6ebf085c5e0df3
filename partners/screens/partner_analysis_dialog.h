// The dialog of the partner analysis "Analýza dat obchodních partnerů".
#pragma once
#include "partners/core/partner_analysis.h"

namespace orb::partners {

// The dialog; true when confirmed (it has then saved the settings).
bool PartnerAnalysisDialog(TPartnerAnalysisSettings& s);
// Stores the dialog and the key wait into PartnerAnalysisScreen (done when
// the screens are linked in, and again at start-up).
void StorePartnerAnalysisScreen();

}  // namespace orb::partners
