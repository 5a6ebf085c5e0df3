// The conditions dialogs of the small-asset reports and their runs: the
// state report (252), the movement report (253), the posting report (254)
// and the ledger (255), each over the files the command opened; and the
// import of the old text file of small-asset state (267) with its dialog.
#pragma once

namespace orb::smallassets {

void PrintSmallAssetStateReport();
void PrintSmallAssetMovementReport();
void PrintSmallAssetPostingReport();
void PrintSmallAssetLedger();
// True once the user started the import (also when the file could not be
// opened), false when the dialog was left.
bool ImportOldSmallAssetState();

}  // namespace orb::smallassets
