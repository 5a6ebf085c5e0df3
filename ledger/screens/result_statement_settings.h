// The posting key that automatic postings of other modules ask once
// (" Zaúčtování ", remembered per caller in its settings file) and the two
// small settings dialogs of the accounting listings: "Podmínky výpisu" and
// "Editace plánu".
#pragma once
#include <string>
#include <string_view>

#include "ledger/reports/result_statement_levels.h"

namespace orb::ledger {

// True when the key is set (or no dimension is mandatory, then nothing is
// asked or touched); false when the user cancelled. With useGiven false the
// key is read from the section of "<fileName>.INI" (name cut to 8) of the
// working folder and written back there on confirmation. With allParts every
// part is asked, mandatory or not.
bool EditPostingKey(std::string_view section, std::string_view fileName, bool useGiven, TPostingKey& key,
                    bool allParts = false);
// The settings file of a caller.
std::string PostingKeyFileName(std::string_view fileName);
void LoadPostingKey(std::string_view section, std::string_view fileName, TPostingKey& key);
void SavePostingKey(std::string_view section, std::string_view fileName, const TPostingKey& key);

// Command 340 and command 382 (the installation record is saved by the
// command's handler).
void EditListingConditions();
void EditAnnualPlanSettings();

}  // namespace orb::ledger
