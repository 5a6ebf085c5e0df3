// The list of the VAT settings by date (" Nastavení DPH "), opened from the
// dialog "Nastavení DPH" by its button "Účtování a sazby".
#pragma once
#include "recfile/record_file.h"

namespace orb::invoices {

// The list over the file opened by the caller; false when a record was
// chosen in select mode.
bool BrowseVatSettings(recfile::TRecordFile* file, bool selectMode);
// The list with the file opened for it.
void RunVatSettingsCommand();

}  // namespace orb::invoices
