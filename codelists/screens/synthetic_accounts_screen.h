// The browse, the form and the field check of the synthetic accounts
// (codelists/core/synthetic_accounts.h), and menu command 423.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/synthetic_accounts.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

std::string FormatSyntheticListLine(const TSyntheticAccountRecord& r, int order);
std::string SyntheticListHeaderText(int order);

bool BrowseSyntheticAccounts(recfile::TRecordFile* file, bool selectMode);
uint8_t EditSyntheticAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing);
// The synthetic list open for as long as the scope lives: opened (and closed
// again) only when it was not open already. The chart's form needs it for its
// account check and the proposed name, wherever that form is opened.
class TSyntheticListScope {
 public:
  TSyntheticListScope();
  ~TSyntheticListScope();
  TSyntheticListScope(const TSyntheticListScope&) = delete;
  TSyntheticListScope& operator=(const TSyntheticListScope&) = delete;

 private:
  bool opened_;
};

// The entry-field check of a synthetic account (the chart's account field).
bool ValidateSyntheticAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message);

// Menu command 423 (the list opened around it).
void RunSyntheticAccountsCommand();

}  // namespace orb::codelists
