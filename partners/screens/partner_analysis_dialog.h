// The dialog of the partner analysis "Analýza dat obchodních partnerů".
#pragma once
#include "partners/core/partner_analysis.h"

namespace orb::partners {

// The dialog; true when confirmed (it has then saved the settings).
bool PartnerAnalysisDialog(TPartnerAnalysisSettings& s);
// Stores the dialog and the key wait into PartnerAnalysisScreen (the
// partners' start-up; a test that runs the analysis on the screen calls it).
void StorePartnerAnalysisScreen();

}  // namespace orb::partners
